#include "KyBlocoBACC.h"

#include <string>

#include "EmissorTabela.h"
#include "ModuloBACC.h"
#include "NumerosModulo.h"

namespace bacc {

namespace {

const QString kSecao = QStringLiteral("bacc");

QString Msg(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

KyBlocoBACC::KyBlocoBACC(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* erros) : erros_(erros) {
    if (bloco != nullptr)
        erro = !Ler(*bloco);
    else
        erro = true;
}

bool KyBlocoBACC::Falha(const QString& texto) {
    if (erros_ != nullptr)
        erros_->push_back(LinhaErroModulo{texto, objetoBloco});
    return false;
}

bool KyBlocoBACC::LerNumero(LeituraEscritaModuloGenerica& bloco, const char* nome, const char* semValor,
                            qint64& valor) {
    QString texto;
    if (!bloco.GetValorParamModulo(kSecao, QString::fromLatin1(nome), texto))
        return Falha(Msg(semValor));
    if (!kit::TextoParaInteiro(texto, valor))
        return Falha(Msg(kMsgInteiroInvalido).arg(texto));
    return true;
}

bool KyBlocoBACC::LerTipo(const QString& texto) {
    if (texto == QLatin1String("read"))
        tipo = 0;
    else if (texto == QLatin1String("write"))
        tipo = 1;
    else
        return false;
    return true;
}

bool KyBlocoBACC::LerSubtipo(const QString& texto) {
    if (texto == QLatin1String("bit"))
        subtipo = 0;
    else if (texto == QLatin1String("int"))
        subtipo = 1;
    else if (texto == QLatin1String("float"))
        subtipo = 2;
    else
        return false;
    return true;
}

bool KyBlocoBACC::Ler(LeituraEscritaModuloGenerica& bloco) {
    objetoBloco = bloco.GetBloco();
    QString texto;
    qint64 n = 0;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("type"), texto))
        return Falha(Msg(kMsgSemTipo));
    if (!LerTipo(texto))
        return Falha(Msg(kMsgTipoInvalido));
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), texto))
        return Falha(Msg(kMsgSemSubtipo));
    if (!LerSubtipo(texto))
        return Falha(Msg(kMsgSubtipoInvalido));
    // The library's layout version is never an error: what is no number counts as none.
    if (bloco.GetDefaultParamModulo(kSecao, QStringLiteral("version"), texto) &&
        kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        versao = static_cast<std::int32_t>(n);

    if (!LerNumero(bloco, "service", kMsgSemServico, n))
        return false;
    servico = static_cast<std::uint8_t>(static_cast<quint64>(n));
    if (!LerNumero(bloco, "device_id", kMsgSemDevice, n))
        return false;
    deviceId = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!LerNumero(bloco, "object", kMsgSemObjeto, n))
        return false;
    objeto = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!LerNumero(bloco, "property", kMsgSemPropriedade, n))
        return false;
    propriedade = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!LerNumero(bloco, "index", kMsgSemIndice, n))
        return false;
    indice = static_cast<std::int32_t>(static_cast<quint64>(n));

    QString var;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("var"), var))
        return Falha(Msg(kMsgSemVariavel));
    if (!bloco.GetNomeVar(var, variavel))
        return Falha(Msg(kMsgVariavelNaoExiste).arg(var));

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("description"), descricao))
        descricao.clear();

    if (!bloco.GetValorParam(QStringLiteral("RW_INTERVAL"), texto))
        return Falha(Msg(kMsgSemIntervalo));
    if (!kit::TextoParaInteiro(texto, n))
        return Falha(Msg(kMsgInteiroInvalido).arg(texto));
    intervalo = static_cast<std::uint32_t>(static_cast<quint64>(n));

    if (tipo == 1 && subtipo != 0) {
        if (!bloco.GetValorParam(QStringLiteral("DELTA_VALUE"), texto))
            return Falha(Msg(kMsgSemDelta));
        if (subtipo == 2) {
            // Stored with the user's decimal separator; read whatever the machine's locale.
            if (!kit::TextoParaFloat(texto, deltaReal))
                return Falha(Msg(kMsgFloatInvalido).arg(texto));
        } else {
            if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
                return Falha(Msg(kMsgInteiroInvalido).arg(texto));
            deltaInteiro = static_cast<std::int32_t>(n);
        }
    }

    if (tipo == 0) {
        if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("read_reliability"), texto))
            return Falha(Msg(kMsgSemReliability));
        lerReliability = texto != QLatin1String("0");
        if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("use_rpm"), texto))
            return Falha(Msg(kMsgSemRpm));
        usarRpm = texto != QLatin1String("0");
    }

    if (!LerNumero(bloco, "write_priority", kMsgSemPrioridade, n))
        return false;
    prioridadeEscrita = static_cast<std::uint32_t>(static_cast<quint64>(n));

    if (tipo == 1) {
        if (!LerNumero(bloco, "write_type", kMsgSemTipoEscrita, n))
            return false;
        tipoEscrita = static_cast<std::uint8_t>(static_cast<quint64>(n));
    }
    return true;
}

void KyBlocoBACC::EscreverTabela(kit::EmissorTabela& e) const {
    // The priority shares its byte with the flags: one beyond 16 would set the version flag.
    if (prioridadeEscrita > 16)
        throw kit::ErroTabela("prioridade de escrita fora da faixa: " + std::to_string(prioridadeEscrita));
    e.Endereco(variavel);
    e.Db(subtipo + 8 * tipo + 16 * tipoEscrita);
    e.Db(servico);
    e.Db((deviceId >> 16) & 0xFF);
    e.Db((deviceId >> 8) & 0xFF);
    e.Db(deviceId & 0xFF);
    e.Dd(static_cast<std::int32_t>(objeto));
    e.Dw(propriedade);
    e.Dw(indice == -1 ? 65535 : indice);
    int flags = 0;
    if (usarRpm)
        flags |= 0x80;
    if (prioridadeEscrita != 0)
        flags |= 0x40 | static_cast<int>(prioridadeEscrita - 1);
    if (lerReliability)
        flags |= 0x20;
    if (versao > 0)
        flags |= 0x10;
    e.Db(flags);
    e.Dw(indiceDevice);
    if (versao > 0)
        e.Db(versao);
}

} // namespace bacc
