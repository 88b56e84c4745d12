/*
 * Reads one display block into typed fields and writes them out as its table entry. The
 * constructor does all the reading through Ler, which stops at the first fault, and Falha records
 * that fault against the block. GerarEntrada relies on fields filled by a complete reading, so it
 * is meant for blocks whose Erro() is false. Texts are not written in the entry: it holds
 * addresses of labels, and the texts go to a list shared by the blocks.
 */
#include "KyBlocoZEB0.h"

#include <limits>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloZEB0.h"
#include "NumerosModulo.h"

namespace zeb0 {

namespace {

// On failure valor keeps its earlier content.
bool Inteiro32(const QString& texto, std::int32_t& valor) {
    qint64 v;
    if (!kit::TextoParaInteiroEntre(texto, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), v))
        return false;
    valor = static_cast<std::int32_t>(v);
    return true;
}

QString Rotulo(int indice) {
    return QStringLiteral("zeb0_string_%1").arg(indice);
}

} // namespace

KyBlocoZEB0::KyBlocoZEB0(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros)
    : blocoInstancia_(bloco.GetBloco()), erros_(erros) {
    erro_ = !Ler(bloco);
}

// A null argument is not substituted, so the same method serves messages with no, one or two
// placeholders. It returns false so that Ler can report and stop in one statement.
bool KyBlocoZEB0::Falha(int id, const QString& a, const QString& b) {
    QString texto = Texto(id);
    if (!a.isNull())
        texto = texto.arg(a);
    if (!b.isNull())
        texto = texto.arg(b);
    erros_.push_back(LinhaErroModulo{texto, blocoInstancia_});
    return false;
}

bool KyBlocoZEB0::Ler(LeituraEscritaModuloGenerica& bloco) {
    const QString m = QString::fromLatin1(kId);
    QString versao;
    // A block without a version counts as version 0, which GerarEntrada writes as the bare unit
    // number.
    if (!bloco.GetDefaultParamModulo(m, QStringLiteral("version"), versao))
        versao = QStringLiteral("0");
    if (!Inteiro32(versao, versao_))
        return Falha(kMsgValorInvalido, QStringLiteral("version"), versao);

    QString v[kNumValores];
    // Presence is checked for all values before any is converted, so a missing value is reported
    // ahead of a malformed one. The message ids must run in the order of kValores, since k picks
    // both.
    for (int k = 0; k < kNumValores; ++k)
        if (!bloco.GetValorParamModulo(m, QString::fromLatin1(kValores[k]), v[k]))
            return Falha(kMsgSemValor + k);

    // Conversions, in the order of the values; an index into v[] and kValores[].
    const auto inteiro = [&](int k, std::int32_t& saida) {
        return Inteiro32(v[k], saida) ? true : Falha(kMsgValorInvalido, QLatin1String(kValores[k]), v[k]);
    };
    const auto real = [&](int k, float& saida) {
        return kit::TextoParaFloat(v[k], saida) ? true
                                                : Falha(kMsgValorInvalido, QLatin1String(kValores[k]), v[k]);
    };
    std::int32_t n = 0;
    // The values lie in groups of four: for i = 2 this reads 2, 6, 10 and 14. Any switch text
    // other than "1" means off and is no error.
    for (int i = 0; i < 4; ++i) {
        varHabilitada_[i] = v[i] == QLatin1String("1");
        varTexto_[i] = v[4 + i];
        varUnidade_[i] = v[8 + i];
        if (!inteiro(12 + i, n))
            return false;
        varDecimais_[i] = static_cast<std::uint8_t>(n);
    }
    for (int j = 0; j < 4; ++j) {
        spHabilitado_[j] = v[16 + j] == QLatin1String("1");
        spNome_[j] = v[20 + j];
        if (!real(24 + j, spMinimo_[j]) || !real(28 + j, spMaximo_[j]) || !inteiro(32 + j, n))
            return false;
        spDecimais_[j] = static_cast<std::uint8_t>(n);
    }
    for (int i = 0; i < 2; ++i) {
        phHabilitada_[i] = v[36 + i] == QLatin1String("1");
        phNome_[i] = v[38 + i];
    }
    for (int k = 0; k < 8; ++k)
        estado_[k] = v[40 + k];
    // An empty control text becomes a space; otherwise the low byte of its first character is
    // kept.
    for (int c = 0; c < 4; ++c)
        ctrl_[c] =
            v[48 + c].isEmpty() ? std::uint8_t{' '} : static_cast<std::uint8_t>(v[48 + c][0].unicode());
    modoHabilitado_ = v[52] == QLatin1String("1");
    if (!inteiro(53, numero_))
        return false;
    // Set before the range check, so TemNumero() means that a number was read, not that it was
    // accepted.
    numeroLido_ = true;
    // A number beyond 0..15 would be shown as another unit by the display.
    if (numero_ < 0 || numero_ > kNumeroMaximo)
        return Falha(kMsgNumeroForaDaFaixa, QString::number(numero_));
    // The name is written into the source as an import and an address, so it must also be a valid
    // symbol.
    if (!bloco.GetNomeVar(QStringLiteral("INT_VAR1"), intVar1_) || !kit::EmissorTabela::NomeValido(intVar1_))
        return Falha(kMsgSemVariavel, QStringLiteral("INT_VAR1"));
    return true;
}

void KyBlocoZEB0::GerarEntrada(kit::EmissorTabela& e, QStringList& textos) const {
    // The label number is the text's position in the shared list, so it continues from one block
    // to the next.
    const auto texto = [&](const QString& t) {
        textos.append(t);
        e.Endereco(Rotulo(static_cast<int>(textos.size()) - 1));
    };
    // The parts add up, with four bytes per address and float: 1 + 4 + 4 * 9 + 4 * 13 + 1 + 8 + 32
    // + 4 + 1 = 139.
    e.Comentario(QString(50, u'-'));
    const qint64 unidade = numero_ & 15;
    // The version goes in the high four bits and the unit in the low four: version 3 with unit 5
    // gives 53. The mask keeps one byte, so version 17 is written like version 1.
    e.Db(versao_ > 0 ? (static_cast<qint64>(versao_) * 16 + unidade) & 255 : unidade);
    e.Endereco(intVar1_);
    for (int i = 0; i < 4; ++i) {
        // Bit 7 is the switch and the low four bits the decimals: enabled with 2 decimals gives
        // 0x82.
        e.Db((varHabilitada_[i] ? 0x80 : 0) | (varDecimais_[i] & 15));
        texto(varTexto_[i]);
        texto(varUnidade_[i]);
    }
    for (int j = 0; j < 4; ++j) {
        e.Db((spHabilitado_[j] ? 0x80 : 0) | (spDecimais_[j] & 15));
        texto(spNome_[j]);
        e.Df(static_cast<double>(spMinimo_[j]));
        e.Df(static_cast<double>(spMaximo_[j]));
    }
    e.Db((phHabilitada_[0] ? 1 : 0) | (phHabilitada_[1] ? 2 : 0));
    texto(phNome_[0]);
    texto(phNome_[1]);
    // An empty state text is replaced by a space.
    for (const QString& estado : estado_)
        texto(estado.isEmpty() ? QStringLiteral(" ") : estado);
    for (std::uint8_t c : ctrl_) {
        const QString caractere(QChar(static_cast<char16_t>(c)));
        if (c >= 0x20 && c < 0x7F && kit::EmissorTabela::CabeEmDc(caractere))
            e.Linhas().append(QStringLiteral(".dc '") + caractere + u'\'');
        else
            e.Db(c); // a quote or a character `.dc` would not give as this byte
    }
    e.Db(modoHabilitado_ ? 1 : 0);
}

} // namespace zeb0
