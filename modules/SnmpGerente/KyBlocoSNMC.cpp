/*
 * Reads one block's parameters and variable names into the values its table row needs. The
 * constructor runs Ler, which checks in a fixed order and stops at the first fault; Falha files
 * the error against the block and returns false, which ends up in erro. Fields read after the
 * failing check keep their initial values, so look at erro before using them.
 */
#include "KyBlocoSNMC.h"

#include "ModuloSNMC.h"
#include "NumerosModulo.h"

namespace snmc {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

KyBlocoSNMC::KyBlocoSNMC(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros)
    : blocoRef(bloco.GetBloco()), erros_(erros) {
    erro = !Ler(bloco);
}

bool KyBlocoSNMC::Falha(const char* texto) {
    erros_.push_back(LinhaErroModulo{QString::fromUtf8(texto), blocoRef});
    return false;
}

bool KyBlocoSNMC::Ler(LeituraEscritaModuloGenerica& bloco) {
    QString v;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("type"), v))
        return Falha("Bloco sem tipo definido!");
    if (v != QLatin1String("read") && v != QLatin1String("write"))
        return Falha("Bloco com tipo inválido!");
    tipo = v == QLatin1String("write") ? 1 : 0;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("format"), v))
        return Falha("Bloco sem formato definido!");
    // The position in this list is the code stored in the row: bit 0, int 1, float 2; an unknown
    // name gives -1.
    const int f = QStringList{"bit", "int", "float"}.indexOf(v);
    if (f < 0)
        return Falha("Bloco com formato inválido!");
    formato = static_cast<quint8>(f);
    // The version is optional: when the block has none, n stays 1. A text such as "256" is
    // refused.
    qint64 n = 1;
    if (bloco.GetDefaultParamModulo(kModulo, QStringLiteral("version"), v) &&
        !kit::TextoParaInteiroEntre(v, 0, 255, n))
        return Falha("Bloco com versão inválida! Use de 0 a 255.");
    versao = static_cast<quint8>(n);
    // Numbers the table carries in fewer bits are refused, never cut.
    if (!bloco.GetValorParamModulo(kModulo, QStringLiteral("agent_ip"), v))
        return Falha("Bloco sem endereço IP do agente");
    // The address is stored as one decimal number, not dotted: 3221225991 is 0xC0000207, or
    // 192.0.2.7.
    if (!kit::TextoParaInteiroEntre(v, 0, 0xFFFFFFFFLL, n))
        return Falha("Bloco com endereço IP do agente inválido");
    enderecoAgente = static_cast<quint32>(n);
    if (!bloco.GetValorParamModulo(kModulo, QStringLiteral("agent_port"), v))
        return Falha("Bloco sem porta do agente");
    if (!kit::TextoParaInteiroEntre(v, 0, 65535, n))
        return Falha("Bloco com porta do agente inválida! Use de 0 a 65535.");
    portaAgente = static_cast<qint32>(n);
    // The description may be missing, so the result isn't checked.
    bloco.GetValorParamModulo(kModulo, QStringLiteral("description"), descricao);
    if (!bloco.GetNomeVar(QStringLiteral("STATE"), simboloEstado))
        return Falha("Bloco sem variável STATE");
    // The variable's name depends on the direction, so tipo must already be set here.
    if (!bloco.GetNomeVar(tipo == 1 ? QStringLiteral("INT_VALUE") : QStringLiteral("VALUE"), simboloValor))
        return Falha("Bloco sem variável VALUE");
    if (!bloco.GetNomeVar(QStringLiteral("ERROR"), simboloErro))
        return Falha("Bloco sem variável ERRO");
    if (!bloco.GetValorParamModulo(kModulo, QStringLiteral("object_id"), v))
        return Falha("Bloco sem 'object_id'");
    if (!objeto.Parse(v))
        return Falha("Objeto inválido");
    if (!bloco.GetValorParamModulo(kModulo, QStringLiteral("community"), community))
        return Falha("Bloco sem 'community'");
    return true;
}

} // namespace snmc
