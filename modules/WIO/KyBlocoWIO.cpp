/*
 * Reads one WebIO point from its block and checks it for the table. The constructor runs Ler,
 * which takes type, version and variable name from the library defaults and the remaining values
 * from the block itself. The LerTexto, LerInteiro and LerFloat helpers report their own fault
 * through Erro and return false, so Ler just stops at the first one. The type is read first
 * because its family decides which further values are needed.
 */
#include "KyBlocoWIO.h"

#include <limits>

#include "ExportaProtegido.h"
#include "NumerosModulo.h"

namespace wio {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

KyBlocoWIO::KyBlocoWIO(LeituraEscritaModuloGenerica& b, ListaErrosModulo& erros) : bloco(&b), erros_(erros) {
    // Set after Ler returns, so the flag falls to false just when the full read succeeded.
    faulty = !Ler();
}

// Also called after creation, by CompiladorWIO for a repeated id, so a point that was read well
// can still become faulty.
void KyBlocoWIO::Erro(const QString& texto) {
    faulty = true;
    kit::ErroBloco(&erros_, texto, bloco);
}

bool KyBlocoWIO::LerTexto(const QString& nome, QString& valor) {
    if (bloco->GetValorParamModulo(kModulo, nome, valor))
        return true;
    Erro(QStringLiteral("WebIO: parametro '%1' não existe no bloco!").arg(nome));
    return false;
}

// Values that the table carries in fewer bits are checked against that width, never cut.
bool KyBlocoWIO::LerInteiro(const QString& nome, qint64 minimo, qint64 maximo, qint64& valor) {
    QString texto;
    if (!LerTexto(nome, texto))
        return false;
    if (!kit::TextoParaInteiro(texto, valor)) {
        Erro(QStringLiteral("WebIO: valor '%1' não é um inteiro válido!").arg(texto));
        return false;
    }
    // At this point valor already holds the refused number. Ler therefore reads into a local and
    // copies it to a member only after success.
    if (valor < minimo || valor > maximo) {
        Erro(QStringLiteral("WebIO: valor '%1' de '%2' fora da faixa de %3 a %4!")
                 .arg(texto, nome)
                 .arg(minimo)
                 .arg(maximo));
        return false;
    }
    return true;
}

bool KyBlocoWIO::LerFloat(const QString& nome, float& valor) {
    QString texto;
    if (!LerTexto(nome, texto))
        return false;
    // A magnitude the table can only write in exponent form is no number to the assembler.
    if (!LimiteFloat(texto, valor)) {
        Erro(QStringLiteral("WebIO: valor '%1' não é um float válido!").arg(texto));
        return false;
    }
    return true;
}

bool KyBlocoWIO::Ler() {
    QString texto;
    if (!bloco->GetDefaultParamModulo(kModulo, QStringLiteral("type"), texto)) {
        Erro(QStringLiteral("WebIO: bloco sem tipo definido!"));
        return false;
    }
    // Points into the fixed table of types, so it stays valid for the life of the point and needs
    // no release.
    tipo = TipoPorTexto(texto);
    if (tipo == nullptr) {
        Erro(QStringLiteral("WebIO: tipo de bloco desconhecido!"));
        return false;
    }
    if (!bloco->GetDefaultParamModulo(kModulo, QStringLiteral("version"), texto)) {
        Erro(QStringLiteral("WebIO: bloco sem versão definida!"));
        return false;
    }
    qint64 v = 0;
    if (!kit::TextoParaInteiroEntre(texto, 0, 255, v)) {
        Erro(QStringLiteral("WebIO: versão '%1' inválida! Use de 0 a 255.").arg(texto));
        return false;
    }
    versao = static_cast<int>(v);
    // The id fills 32 unsigned bits, up to 4294967295, which is why it is read as a qint64 and
    // cast afterwards.
    if (!LerInteiro(QStringLiteral("id"), 0, std::numeric_limits<quint32>::max(), v))
        return false;
    id = static_cast<quint32>(v);
    QString var;
    if (!bloco->GetDefaultParamModulo(kModulo, QStringLiteral("var"), var)) {
        Erro(QStringLiteral("WebIO: variável não definida no bloco"));
        return false;
    }
    // Two steps: the library's "var" says which variable of the block to use, and the block gives
    // its actual name, which the table imports and points to.
    if (!bloco->GetNomeVar(var, variavel)) {
        Erro(QStringLiteral("WebIO: variável %1 não existe no bloco").arg(var));
        return false;
    }
    if (!LerTexto(QStringLiteral("tag"), tag))
        return false;
    // Members that the family does not use keep their initial zeros or empty texts, and
    // GerarTabela does not write them. A value added here needs its counterpart there and in the
    // defaults.
    switch (FamiliaDe(*tipo)) {
    case Familia::BI:
        if (!LerInteiro(QStringLiteral("mode"), 0, 255, v))
            return false;
        modo = static_cast<int>(v);
        break;
    case Familia::AIF:
        if (!LerInteiro(QStringLiteral("decimals"), 0, 255, v))
            return false;
        decimais = static_cast<int>(v);
        if (!LerFloat(QStringLiteral("min"), floatMin) || !LerFloat(QStringLiteral("max"), floatMax))
            return false;
        break;
    case Familia::AII: {
        // Pairs each name with the address of its member, so both limits share one check; "min" is
        // read first and a fault in it leaves "max" unread.
        for (auto [nome, destino] :
             {std::pair{QStringLiteral("min"), &intMin}, std::pair{QStringLiteral("max"), &intMax}}) {
            QString t;
            if (!LerTexto(nome, t))
                return false;
            if (!LimiteInteiro(t, *destino)) {
                Erro(QStringLiteral("WebIO: valor '%1' não é um inteiro válido!").arg(t));
                return false;
            }
        }
        break;
    }
    case Familia::BO:
        if (!LerTexto(QStringLiteral("text_on"), textoOn) || !LerTexto(QStringLiteral("text_off"), textoOff))
            return false;
        break;
    case Familia::AOF:
        if (!LerInteiro(QStringLiteral("decimals"), 0, 255, v))
            return false;
        decimais = static_cast<int>(v);
        break;
    case Familia::AOI:
        break;
    }
    return true;
}

} // namespace wio
