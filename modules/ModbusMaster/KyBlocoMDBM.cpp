#include "KyBlocoMDBM.h"

#include <array>
#include <cstdint>
#include <string>

#include "EmissorTabela.h"
#include "EquipLista.h"
#include "ExportaProtegido.h"
#include "ModuloMDBM.h"
#include "NumerosModulo.h"

namespace mdbm {

namespace {

const QString kSecao = QStringLiteral("mdbm");

struct Subtipo {
    const char* nome;
    std::uint8_t codigo;
};

constexpr std::array<Subtipo, 6> kSubtipos{{
    {"bit", KyBlocoMDBM::tBit},
    {"int", KyBlocoMDBM::tInt},
    {"float", KyBlocoMDBM::tFloat},
    {"bit_mult", KyBlocoMDBM::tBitMult},
    {"int_mult", KyBlocoMDBM::tIntMult},
    {"float_mult", KyBlocoMDBM::tFloatMult},
}};

QString Msg(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

KyBlocoMDBM::KyBlocoMDBM(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* listaErros)
    : erros(listaErros) {
    if (bloco != nullptr)
        erro = !Ler(*bloco);
}

bool KyBlocoMDBM::Falha(const QString& texto) {
    if (erros != nullptr)
        erros->push_back(LinhaErroModulo{texto, objetoErro});
    return false;
}

bool KyBlocoMDBM::LerNumero(LeituraEscritaModuloGenerica&, const QString& texto, qint64& valor) {
    // The editors store decimals only; a hand-edited text that is none is reported, never read as 0.
    if (!kit::TextoParaInteiro(texto, valor))
        return Falha(Msg(kMsgInteiroInvalido).arg(texto));
    return true;
}

bool KyBlocoMDBM::Ler(LeituraEscritaModuloGenerica& bloco) {
    objetoErro = bloco.GetBloco();
    QString texto;
    qint64 n = 0;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("type"), texto))
        return Falha(Msg(kMsgSemTipo));
    if (!LerModo(texto))
        return Falha(Msg(kMsgTipoInvalido));
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), texto))
        return Falha(Msg(kMsgSemSubtipo));
    if (!LerTipo(texto))
        return Falha(Msg(kMsgSubtipoInvalido));

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("service"), texto))
        return Falha(Msg(kMsgSemServico));
    if (!LerNumero(bloco, texto, n))
        return false;
    servico = static_cast<std::uint8_t>(static_cast<quint64>(n));
    nomeServico = GetNomeServico(&bloco, servico);
    // Sent as neither a serial nor an IP request, it would reach no slave.
    if (CanalDoServico(nomeServico) == Canal::Nenhum) {
        const QString nome = kit::NomeBloco(bloco, kSecao, {"name", "description"});
        return Falha(Msg(kMsgServicoSemCanal).arg(nomeServico, nome, bloco.GetNomeDiagrama()));
    }

    std::uint32_t* escravo[] = {&enderecoEscravo, &porta, &unitId};
    const char* chaves[] = {"slave_addr1", "slave_addr2", "slave_addr3"};
    for (std::size_t i = 0; i < std::size(chaves); ++i) {
        if (!bloco.GetValorParamModulo(kSecao, QString::fromLatin1(chaves[i]), texto))
            return Falha(Msg(kMsgSemEscravo));
        if (!LerNumero(bloco, texto, n))
            return false;
        *escravo[i] = static_cast<std::uint32_t>(static_cast<quint64>(n));
    }

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("modbus_fun"), texto))
        return Falha(Msg(kMsgSemFuncao));
    if (!LerNumero(bloco, texto, n))
        return false;
    funcao = static_cast<std::uint8_t>(static_cast<quint64>(n));

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("register"), texto))
        return Falha(Msg(kMsgSemRegistro));
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        return Falha(Msg(kMsgInteiroInvalido).arg(texto));
    if (n < 0 || n > 65535)
        return Falha(Msg(kMsgRegistroForaDaFaixa));
    registro = static_cast<std::uint16_t>(n);

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("format"), texto))
        return Falha(Msg(kMsgSemFormato));
    if (!LerNumero(bloco, texto, n))
        return false;
    formato = static_cast<std::uint8_t>(static_cast<quint64>(n));
    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("byte_order"), texto))
        return Falha(Msg(kMsgSemByteOrder));
    if (!LerNumero(bloco, texto, n))
        return false;
    ordemBytes = static_cast<std::uint8_t>(static_cast<quint64>(n));

    QString var;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("var"), var))
        return Falha(Msg(kMsgSemVariavel));
    if (!bloco.GetNomeVar(var, nomeVar))
        return Falha(Msg(kMsgVariavelNaoExiste).arg(var));

    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("description"), descricao))
        descricao.clear();

    const QString nomeIntervalo =
        modo == 0 ? QStringLiteral("READ_INTERVAL") : QStringLiteral("WRITE_INTERVAL");
    if (!bloco.GetValorParam(nomeIntervalo, texto))
        return Falha(Msg(kMsgSemIntervalo));
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        return Falha(Msg(kMsgInteiroInvalido).arg(texto));
    if (n < 0 || n > 36000)
        return Falha(Msg(kMsgIntervaloForaDaFaixa));
    intervalo = static_cast<std::uint32_t>(n);

    if (modo == 1 && (tipo == tInt || tipo == tFloat)) {
        // A missing delta has no message of its own: it shares the interval's.
        if (!bloco.GetValorParam(QStringLiteral("DELTA_VALUE"), texto))
            return Falha(Msg(kMsgSemIntervalo));
        if (tipo == tFloat) {
            if (!kit::TextoParaFloat(texto, deltaReal))
                return Falha(Msg(kMsgFloatInvalido).arg(texto));
        } else {
            if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
                return Falha(Msg(kMsgInteiroInvalido).arg(texto));
            deltaInteiro = static_cast<std::int32_t>(n);
        }
    }

    if (bloco.GetValorParamModulo(kSecao, QStringLiteral("modbus_numregs"), texto)) {
        if (!LerNumero(bloco, texto, n))
            return false;
        numRegistros = static_cast<std::uint8_t>(static_cast<quint64>(n));
    }
    return true;
}

bool KyBlocoMDBM::LerModo(const QString& texto) {
    if (texto == QLatin1String("read"))
        modo = 0;
    else if (texto == QLatin1String("write"))
        modo = 1;
    else
        return false;
    return true;
}

bool KyBlocoMDBM::LerTipo(const QString& texto) {
    for (const Subtipo& s : kSubtipos)
        if (texto == QLatin1String(s.nome)) {
            tipo = s.codigo;
            return true;
        }
    return false;
}

QString KyBlocoMDBM::GetNomeServico(LeituraEscritaModuloGenerica* bloco, std::uint8_t numero) {
    EquipLista* lista = nullptr;
    if (bloco != nullptr && bloco->GetListaEquipamento(QString::fromLatin1(kListaServicos), lista) &&
        lista != nullptr && numero < lista->Count())
        return lista->Item(numero);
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
    e.Db(modo * 16 + tipo);
    e.Db(servico);
    if (ServicoRTU()) {
        e.Db(enderecoEscravo);
        for (int i = 0; i < 6; ++i)
            e.Db(0);
    } else {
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
