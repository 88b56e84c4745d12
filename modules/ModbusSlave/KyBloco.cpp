/*
 * Reads one block into a register map entry and writes that entry as table rows. The constructor
 * runs Ler, which takes the type first because the register count, the address check and the
 * parsing of the limits all depend on it. Each failure adds one line to the error list and ends
 * the reading, leaving later fields at their defaults. Room display entries skip Ler: they are
 * filled from outside and share GetNumRegistros, GetNomeTipo and EscreverTabela.
 */
#include "KyBloco.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "EmissorTabela.h"
#include "ModuloMDBS.h"
#include "NumerosModulo.h"

namespace mdbs {

namespace {

const QString kSecao = QStringLiteral("mdbs");

// The position is the type code, so the order must follow the enum from tBit to tSchedule. tHora
// has no name here and cannot come from a block's text.
constexpr std::array<const char*, 9> kNomes{"bit", "u8",  "s8",    "u16",     "s16",
                                            "u32", "s32", "float", "schedule"};

void Linha(ListaErrosModulo* erros, const QString& texto, BlocoProjetoExe* bloco) {
    if (erros != nullptr)
        erros->push_back(LinhaErroModulo{texto, bloco});
}

} // namespace

KyBloco::KyBloco(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* listaErros) : erros(listaErros) {
    if (bloco != nullptr)
        erro = !Ler(*bloco);
}

// Returns false so that Ler and LerLimite can report and leave in one statement. It needs
// objetoErro set first to tie the line to its block.
bool KyBloco::Falha(const QString& texto) {
    Linha(erros, texto, objetoErro);
    return false;
}

bool KyBloco::Ler(LeituraEscritaModuloGenerica& bloco) {
    objetoErro = bloco.GetBloco();
    QString texto;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("type"), texto))
        return Falha(QString::fromUtf8(kMsgSemTipo));
    if (!LerTipo(texto, tipo))
        return Falha(QString::fromUtf8(kMsgTipoInvalido));
    numRegistros = GetNumRegistros();
    escrita = Padrao(bloco, QStringLiteral("write")) == QLatin1String("y");
    config = Padrao(bloco, QStringLiteral("config")) == QLatin1String("y");
    QString var;
    if (!bloco.GetDefaultParamModulo(kSecao, QStringLiteral("var"), var))
        return Falha(QString::fromUtf8(kMsgSemVariavel));
    if (!bloco.GetNomeVar(var, nomeVar))
        return Falha(QString::fromUtf8(kMsgVariavelNaoEncontrada).arg(var));
    if (!LerEndereco(bloco, numRegistros, endereco, erros))
        return false;
    // Limits are read just for writable values; otherwise both stay 0 in the table. A schedule has
    // none even when writable.
    if (!escrita || tipo == tSchedule)
        return true;
    // A bit needs no limit texts: minimo keeps its default 0, giving the range 0 to 1.
    if (tipo == tBit) {
        maximo = 1;
        return true;
    }
    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("min_val"), texto))
        return Falha(QString::fromUtf8(kMsgSemMinimo));
    if (!LerLimite(texto, minimo, minimoReal))
        return false;
    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("max_val"), texto))
        return Falha(QString::fromUtf8(kMsgSemMaximo));
    return LerLimite(texto, maximo, maximoReal);
}

bool KyBloco::LerEndereco(LeituraEscritaModuloGenerica& bloco, int registros, std::int32_t& endereco,
                          ListaErrosModulo* erros) {
    BlocoProjetoExe* objeto = bloco.GetBloco();
    QString texto;
    if (!bloco.GetValorParamModulo(kSecao, QStringLiteral("address"), texto)) {
        Linha(erros, QString::fromUtf8(kMsgSemEndereco), objeto);
        return false;
    }
    qint64 valor = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, valor)) {
        Linha(erros, QString::fromUtf8(kMsgInteiroInvalido).arg(texto), objeto);
        return false;
    }
    // Stored before the range test, so a rejected address still remains in the output. A
    // two-register value at 9999 is refused, since 9999 + 2 - 1 = 10000; a schedule of 12 can
    // start at 9988 at the latest.
    endereco = static_cast<std::int32_t>(valor);
    // The whole range must lie in the map, not only its first register.
    if (valor < 0 || valor + std::max(registros, 1) - 1 > kRegistroMaximo) {
        Linha(erros, QString::fromUtf8(kMsgEnderecoForaDaFaixa), objeto);
        return false;
    }
    return true;
}

bool KyBloco::LerTipo(const QString& texto, std::uint8_t& codigo) {
    for (std::size_t i = 0; i < kNomes.size(); ++i)
        if (texto == QLatin1String(kNomes[i])) {
            codigo = static_cast<std::uint8_t>(i);
            return true;
        }
    return false;
}

bool KyBloco::LerLimite(const QString& texto, std::int32_t& inteiro, float& real) {
    if (tipo == tFloat) {
        if (!kit::TextoParaFloat(texto, real))
            return Falha(QString::fromUtf8(kMsgDecimalInvalido).arg(texto));
        return true;
    }
    qint64 valor = 0;
    if (!kit::TextoParaInteiro(texto, valor))
        return Falha(QString::fromUtf8(kMsgInteiroInvalido).arg(texto));
    // The low 32 bits: 4294967295 is the limit -1.
    inteiro = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<quint64>(valor)));
    return true;
}

int KyBloco::GetNumRegistros() const {
    if (tipo == tSchedule)
        return 12;
    if (tipo == tU32 || tipo == tS32 || tipo == tFloat)
        return 2;
    return 1;
}

// The type under which the variable is imported, not the type code written in the rows. A schedule
// is imported as u8 and a period time as u16; tNenhum gives an empty name.
QString KyBloco::GetNomeTipo() const {
    if (tipo < tSchedule)
        return QString::fromLatin1(kNomes[tipo]);
    if (tipo == tSchedule)
        return QStringLiteral("u8");
    if (tipo == tHora)
        return QStringLiteral("u16");
    return {};
}

void KyBloco::EscreverTabela(kit::EmissorTabela& e) const {
    e.Dw(endereco);
    e.Db(tipo);
    e.Endereco(nomeVar);
    // One bit per flag, with brackets because ?: binds more loosely than |. A room display
    // setpoint gives 1 + 2 + 8 = 11 and a mode register 1 + 4 + 8 = 13.
    e.Db((escrita ? 1 : 0) | (config ? 2 : 0) | (registroModo ? 4 : 0) | (registroZEB ? 8 : 0));
    // Each branch writes two rows, so an entry has the same number of rows whatever its type.
    if (tipo == tFloat) {
        e.Df(minimoReal);
        e.Df(maximoReal);
    } else {
        e.Dd(minimo);
        e.Dd(maximo);
    }
}

} // namespace mdbs
