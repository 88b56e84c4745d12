/*
 * Turns one request block into one row of the controller's table. Construction reads the block
 * through Ler, which fills the public fields in a fixed order and stops at the first failure;
 * EscreverTabela later emits those fields as bytes. The service's name ties the two together: Ler
 * refuses a name without a channel, and ServicoRTU goes by the same name to pick the serial or the
 * IP address layout. EscreverTabela does not look at erro, so its caller has to.
 */
#include "KyBlocoMDBM.h"

#include <cstdint>
#include <string>

#include "EmissorTabela.h"
#include "EquipLista.h"
#include "ExportaProtegido.h"
#include "LeitorRequisicao.h"
#include "ModuloMDBM.h"
#include "NumerosModulo.h"

namespace mdbm {

namespace {

const QString kSecao = QStringLiteral("mdbm");

// Each multiple code is its single one plus kMultiplo, so EscreverTabela can tell them by one bit:
// int_mult is 9, and 9 & 8 is not zero.
constexpr kit::SubtipoRequisicao kSubtipos[] = {
    {"bit", KyBlocoMDBM::tBit},          {"int", KyBlocoMDBM::tInt},
    {"float", KyBlocoMDBM::tFloat},      {"bit_mult", KyBlocoMDBM::tBitMult},
    {"int_mult", KyBlocoMDBM::tIntMult}, {"float_mult", KyBlocoMDBM::tFloatMult},
};

// Matched to the struct's fields by position alone, so a changed order would report the wrong
// message.
constexpr kit::MensagensRequisicao kMensagens{kMsgSemTipo,         kMsgTipoInvalido, kMsgSemSubtipo,
                                              kMsgSubtipoInvalido, kMsgSemVariavel,  kMsgVariavelNaoExiste,
                                              kMsgInteiroInvalido, kMsgFloatInvalido};

QString Msg(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

// With a null block nothing is read: the fields keep their defaults and erro stays false.
KyBlocoMDBM::KyBlocoMDBM(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* listaErros)
    : erros(listaErros) {
    if (bloco != nullptr)
        erro = !Ler(*bloco);
}

bool KyBlocoMDBM::Ler(LeituraEscritaModuloGenerica& bloco) {
    objetoErro = bloco.GetBloco();
    kit::LeitorRequisicao leitor(bloco, kSecao, kMensagens, erros);
    if (!leitor.Tipos(kSubtipos, modo, tipo))
        return false;
    QString texto;
    qint64 n = 0;

    if (!leitor.Inteiro("service", kMsgSemServico, n))
        return false;
    // Only the low 8 bits are kept, so 258 means service 2; TextosLinha cuts the number the same
    // way and so shows the same service.
    servico = static_cast<std::uint8_t>(static_cast<quint64>(n));
    nomeServico = GetNomeServico(&bloco, servico);
    // Sent as neither a serial nor an IP request, it would reach no slave.
    if (CanalDoServico(nomeServico) == Canal::Nenhum) {
        const QString nome = kit::NomeBloco(bloco, kSecao, {"name", "description"});
        return leitor.Falha(Msg(kMsgServicoSemCanal).arg(nomeServico, nome, bloco.GetNomeDiagrama()));
    }

    // All three keys are read for a serial service too, although its row carries only the first.
    std::uint32_t* escravo[] = {&enderecoEscravo, &porta, &unitId};
    const char* chaves[] = {"slave_addr1", "slave_addr2", "slave_addr3"};
    for (std::size_t i = 0; i < std::size(chaves); ++i) {
        if (!leitor.Inteiro(chaves[i], kMsgSemEscravo, n))
            return false;
        *escravo[i] = static_cast<std::uint32_t>(static_cast<quint64>(n));
    }

    if (!leitor.Inteiro("modbus_fun", kMsgSemFuncao, n))
        return false;
    funcao = static_cast<std::uint8_t>(static_cast<quint64>(n));

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("register"), texto))
        return leitor.Falha(Msg(kMsgSemRegistro));
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        return leitor.Falha(Msg(kMsgInteiroInvalido).arg(texto));
    if (n < 0 || n > 65535)
        return leitor.Falha(Msg(kMsgRegistroForaDaFaixa));
    registro = static_cast<std::uint16_t>(n);

    if (!leitor.Inteiro("format", kMsgSemFormato, n))
        return false;
    formato = static_cast<std::uint8_t>(static_cast<quint64>(n));
    if (!leitor.Inteiro("byte_order", kMsgSemByteOrder, n))
        return false;
    ordemBytes = static_cast<std::uint8_t>(static_cast<quint64>(n));

    if (!leitor.Variavel(nomeVar, descricao))
        return false;

    const QString nomeIntervalo =
        modo == 0 ? QStringLiteral("READ_INTERVAL") : QStringLiteral("WRITE_INTERVAL");
    if (!bloco.GetValorParam(nomeIntervalo, texto))
        return leitor.Falha(Msg(kMsgSemIntervalo));
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        return leitor.Falha(Msg(kMsgInteiroInvalido).arg(texto));
    if (n < 0 || n > 36000)
        return leitor.Falha(Msg(kMsgIntervaloForaDaFaixa));
    intervalo = static_cast<std::uint32_t>(n);

    // A missing delta has no message of its own: it shares the interval's.
    if (modo == 1 && (tipo == tInt || tipo == tFloat) &&
        !leitor.Delta(tipo == tFloat, kMsgSemIntervalo, deltaReal, deltaInteiro))
        return false;

    // Optional: without it the count stays 1, but a text that is no integer still fails the
    // request.
    if (bloco.GetValorParamModulo(kSecao, QStringLiteral("modbus_numregs"), texto)) {
        if (!kit::TextoParaInteiro(texto, n))
            return leitor.Falha(Msg(kMsgInteiroInvalido).arg(texto));
        numRegistros = static_cast<std::uint8_t>(static_cast<quint64>(n));
    }
    return true;
}

QString KyBlocoMDBM::GetNomeServico(LeituraEscritaModuloGenerica* bloco, std::uint8_t numero) {
    EquipLista* lista = nullptr;
    if (bloco != nullptr && bloco->GetListaEquipamento(QString::fromLatin1(kListaServicos), lista) &&
        lista != nullptr && numero < lista->Count())
        return lista->Item(numero);
    // This name holds none of the channel marks, so Ler refuses a service number beyond the list.
    return QString::fromLatin1(kServicoErro);
}

bool KyBlocoMDBM::ServicoRTU() const {
    return CanalDoServico(nomeServico) == Canal::Serial;
}

void KyBlocoMDBM::EscreverTabela(kit::EmissorTabela& e) const {
    // Format and byte order share one byte: a value beyond its nibble would change the other.
    if (formato > 15 || ordemBytes > 15)
        throw kit::ErroTabela("formato ou ordem de bytes fora da faixa: " + std::to_string(formato) + ", " +
                              std::to_string(ordemBytes));
    e.Endereco(nomeVar);
    // Mode in the high nibble, subtype in the low: a write of int_mult gives 1 * 16 + 9 = 25.
    e.Db(modo * 16 + tipo);
    e.Db(servico);
    if (ServicoRTU()) {
        e.Db(enderecoEscravo);
        for (int i = 0; i < 6; ++i)
            e.Db(0);
    } else {
        // Most significant byte first: 3232235530 goes out as 192, 168, 0, 10. With port and unit
        // this takes 7 bytes, as does the serial form with its six zeros, so the fields after it
        // keep their offsets.
        for (int deslocamento = 24; deslocamento >= 0; deslocamento -= 8)
            e.Db((enderecoEscravo >> deslocamento) & 0xFF);
        e.Dw(porta);
        e.Db(unitId);
    }
    e.Db(funcao);
    e.Dw(registro);
    e.Db(formato * 16 + ordemBytes);
    if ((tipo & kMultiplo) != 0)
        e.Db(numRegistros);
}

} // namespace mdbm
