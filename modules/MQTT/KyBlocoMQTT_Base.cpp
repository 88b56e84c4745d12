/*
 * Reads the parameters of one MQTT block and turns each fault into an error line on that block.
 * The constructor finds the variable the block names; derived readers then fetch their own fields
 * through the Ler helpers and report the outcome to Concluir, which clears the error flag only if
 * both parts went well. The helpers return false after adding their line, so callers can chain
 * them and stop at the first fault. AddString is used later, when the entries are generated.
 */
#include "KyBlocoMQTT_Base.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloMQTT.h"

namespace mqtt {

// A fault here does not stop the derived reader from reading its own fields, so one block can show
// both a variable error and a parameter error.
KyBlocoMQTT_Base::KyBlocoMQTT_Base(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : bloco_(bloco), erros_(erros) {
    QString var;
    if (!bloco_->GetDefaultParamModulo(Modulo(), QStringLiteral("var"), var)) {
        Falha(QStringLiteral("MQTT: variável não definida no bloco"));
    } else if (!bloco_->GetNomeVar(var, nomeVM_) || !kit::EmissorTabela::NomeValido(nomeVM_)) {
        Falha(QStringLiteral("MQTT: variável '%1' não existe no bloco").arg(var));
    } else {
        variavelOk_ = true;
    }
}

// Adds the line only; the block stays flagged because Concluir is given false or the variable was
// not found.
void KyBlocoMQTT_Base::Falha(const QString& texto) {
    kit::ErroBloco(&erros_, texto, bloco_);
}

bool KyBlocoMQTT_Base::LerBiblioteca(const char* nome, QString& valor, const char* semValor) {
    if (bloco_->GetDefaultParamModulo(Modulo(), QLatin1String(nome), valor))
        return true;
    Falha(QString::fromUtf8(semValor));
    return false;
}

bool KyBlocoMQTT_Base::LerTexto(const char* nome, QString& valor, const char* extra) {
    // Only absence is a fault: a value that is present but empty passes, and callers that need
    // content check it themselves.
    if (bloco_->GetValorParamModulo(Modulo(), QLatin1String(nome), valor))
        return true;
    Falha(QStringLiteral("MQTT: bloco sem parâmetro '%1' definido!").arg(QLatin1String(nome)));
    if (extra != nullptr)
        Falha(QString::fromUtf8(extra));
    return false;
}

bool KyBlocoMQTT_Base::LerNumero(const char* nome, qint64 minimo, qint64 maximo, qint64& valor,
                                 const char* extra) {
    QString texto;
    if (!LerTexto(nome, texto, extra))
        return false;
    // The prefix is tested apart so that hexadecimal text such as "0x10" is refused even where it
    // would parse within the limits.
    if (kit::EmissorTabela::LerInteiro(texto, valor) && !texto.trimmed().startsWith(QLatin1String("0x")) &&
        valor >= minimo && valor <= maximo)
        return true;
    Falha(QStringLiteral("MQTT: parâmetro '%1' com valor inválido ('%2')!").arg(QLatin1String(nome), texto));
    return false;
}

bool KyBlocoMQTT_Base::LerVersao(qint64& versao) {
    QString texto;
    if (!LerBiblioteca("version", texto, "MQTT: bloco sem versão definida!"))
        return false;
    // The limit of 127 keeps bit 7 free, which the client entry uses as a flag in the same byte.
    if (kit::EmissorTabela::LerInteiro(texto, versao) && versao >= 0 && versao <= 127)
        return true;
    Falha(QStringLiteral("MQTT: parâmetro '%1' com valor inválido ('%2')!")
              .arg(QStringLiteral("version"), texto));
    return false;
}

void KyBlocoMQTT_Base::AddString(QStringList& codigo, QStringList& strings, int& contador,
                                 const QString& texto) {
    // Counts up before use, so a counter of 0 gives mqtt_string_1.
    const QString label = QStringLiteral("mqtt_string_%1").arg(++contador);
    kit::EmissorTabela(codigo).Endereco(label);
    kit::EmissorTabela(strings).EntradaTexto(label, texto);
}

} // namespace mqtt
