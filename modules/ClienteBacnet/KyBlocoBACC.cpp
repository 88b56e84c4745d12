/*
 * Turns the stored texts of one block into typed fields, and those fields into a table row. Ler
 * runs from the constructor and stops at the first value it cannot use, so the later fields keep
 * their defaults and `erro` is set; such a request must not reach EscreverTabela. The device index
 * is filled in from outside between reading and writing.
 */
#include "KyBlocoBACC.h"

#include <string>

#include "EmissorTabela.h"
#include "LeitorRequisicao.h"
#include "ModuloBACC.h"
#include "NumerosModulo.h"

namespace bacc {

namespace {

const QString kSecao = QStringLiteral("bacc");

constexpr kit::SubtipoRequisicao kSubtipos[] = {{"bit", 0}, {"int", 1}, {"float", 2}};

constexpr kit::MensagensRequisicao kMensagens{kMsgSemTipo,         kMsgTipoInvalido, kMsgSemSubtipo,
                                              kMsgSubtipoInvalido, kMsgSemVariavel,  kMsgVariavelNaoExiste,
                                              kMsgInteiroInvalido, kMsgFloatInvalido};

} // namespace

// A null block counts as faulty but adds no error line.
KyBlocoBACC::KyBlocoBACC(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* erros) : erros_(erros) {
    if (bloco != nullptr)
        erro = !Ler(*bloco);
    else
        erro = true;
}

bool KyBlocoBACC::Ler(LeituraEscritaModuloGenerica& bloco) {
    objetoBloco = bloco.GetBloco();
    kit::LeitorRequisicao leitor(bloco, kSecao, kMensagens, erros_);
    if (!leitor.Tipos(kSubtipos, tipo, subtipo))
        return false;
    QString texto;
    qint64 n = 0;
    // The library's layout version is never an error: what is no number counts as none.
    if (bloco.GetDefaultParamModulo(kSecao, QStringLiteral("version"), texto) &&
        kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        versao = static_cast<std::int32_t>(n);

    if (!leitor.Inteiro("service", kMsgSemServico, n))
        return false;
    // Going through quint64 keeps the low bits of the number. For the 32-bit fields below, a
    // negative text and its unsigned form give the same value: -2147483648 and 2147483648 both
    // become 0x80000000.
    servico = static_cast<std::uint8_t>(static_cast<quint64>(n));
    if (!leitor.Inteiro("device_id", kMsgSemDevice, n))
        return false;
    deviceId = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!leitor.Inteiro("object", kMsgSemObjeto, n))
        return false;
    objeto = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!leitor.Inteiro("property", kMsgSemPropriedade, n))
        return false;
    propriedade = static_cast<std::uint32_t>(static_cast<quint64>(n));
    if (!leitor.Inteiro("index", kMsgSemIndice, n))
        return false;
    indice = static_cast<std::int32_t>(static_cast<quint64>(n));

    if (!leitor.Variavel(variavel, descricao))
        return false;

    if (!bloco.GetValorParam(QStringLiteral("RW_INTERVAL"), texto))
        return leitor.Falha(QString::fromUtf8(kMsgSemIntervalo));
    if (!kit::TextoParaInteiro(texto, n))
        return leitor.Falha(QString::fromUtf8(kMsgInteiroInvalido).arg(texto));
    intervalo = static_cast<std::uint32_t>(static_cast<quint64>(n));

    // A bit has no delta, and a request of type 0 is not asked for one.
    if (tipo == 1 && subtipo != 0 && !leitor.Delta(subtipo == 2, kMsgSemDelta, deltaReal, deltaInteiro))
        return false;

    if (tipo == 0) {
        if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("read_reliability"), texto))
            return leitor.Falha(QString::fromUtf8(kMsgSemReliability));
        // Any text but "0" counts as set. A request of type 1 skips this branch and keeps both
        // flags true.
        lerReliability = texto != QLatin1String("0");
        if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("use_rpm"), texto))
            return leitor.Falha(QString::fromUtf8(kMsgSemRpm));
        usarRpm = texto != QLatin1String("0");
    }

    // Asked of both types, so a read without the value fails too.
    if (!leitor.Inteiro("write_priority", kMsgSemPrioridade, n))
        return false;
    prioridadeEscrita = static_cast<std::uint32_t>(static_cast<quint64>(n));

    if (tipo == 1) {
        if (!leitor.Inteiro("write_type", kMsgSemTipoEscrita, n))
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
    // Subtype from bit 0, type from bit 3, write type from bit 4: subtype 2, type 1 and write type
    // 3 give 2 + 8 + 48 = 58.
    e.Db(subtipo + 8 * tipo + 16 * tipoEscrita);
    e.Db(servico);
    // The low 24 bits of the id, high byte first: 0x012345 goes out as 01, 23, 45.
    e.Db((deviceId >> 16) & 0xFF);
    e.Db((deviceId >> 8) & 0xFF);
    e.Db(deviceId & 0xFF);
    e.Dd(static_cast<std::int32_t>(objeto));
    e.Dw(propriedade);
    // No index is written as 65535, all ones in the 16-bit field.
    e.Dw(indice == -1 ? 65535 : indice);
    int flags = 0;
    if (usarRpm)
        flags |= 0x80;
    // Storing the priority minus 1 lets 1 to 16 fit in four bits, and 0x40 tells priority 1 from
    // none: 8 gives 0x47, 16 gives 0x4F.
    if (prioridadeEscrita != 0)
        flags |= 0x40 | static_cast<int>(prioridadeEscrita - 1);
    if (lerReliability)
        flags |= 0x20;
    if (versao > 0)
        flags |= 0x10;
    e.Db(flags);
    e.Dw(indiceDevice);
    // Flag 0x10 announces this extra byte, so both must keep the same condition.
    if (versao > 0)
        e.Db(versao);
}

} // namespace bacc
