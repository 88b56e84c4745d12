/*
 * Holds the library's own JSON reader to the behaviour of Qt's parser, with Qt as the reference.
 * ComoQt parses each text both ways and demands the same verdict: a refusal must carry the same
 * message and offset, while an accepted text is walked recursively by Comparar. The inputs are a
 * hand-written table, a generated drawing damaged at random places, and that kind of drawing at a
 * large size. The last is also loaded into a Desenho and written out again, to check that no byte
 * changes.
 */
#include <gtest/gtest.h>

#include "diagram/ArvoreJson.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>
#include <random>

using namespace dgr;

namespace {

// A scalar of the tree as Qt's value.
QJsonValue ParaQt(const ValorJson& v) {
    if (v.EhTexto())
        return v.Texto();
    if (v.EhNumero())
        return v.Numero();
    if (v.EhLogico())
        return v.Logico();
    return QJsonValue(QJsonValue::Null);
}

// Compares the tree with Qt's value, member by member.
void Comparar(const ValorJson& v, const QJsonValue& q, const std::string& onde) {
    // Gives each failure the path to the value: in {"g":[1,[2,{}]]} the 2 is reported at
    // raiz.g[1][0].
    SCOPED_TRACE(onde);
    if (q.isObject()) {
        ASSERT_TRUE(v.EhObjeto());
        const QJsonObject o = q.toObject();
        ASSERT_GE(v.Tamanho(), o.size()); // more when a name repeats: the last one counts
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string chave = it.key().toStdString();
            // For {"a":1,"a":2} Qt keeps a single "a" holding 2, so the lookup by name must give
            // the last value as well.
            const ValorJson m = v.Membro(chave);
            ASSERT_FALSE(m.EhIndefinido()) << chave;
            Comparar(m, it.value(), onde + "." + chave);
        }
        return;
    }
    if (q.isArray()) {
        ASSERT_TRUE(v.EhLista());
        const QJsonArray a = q.toArray();
        // Must stop here on a mismatch, since the loop below indexes the tree by Qt's size.
        ASSERT_EQ(v.Tamanho(), a.size());
        for (int i = 0; i < a.size(); ++i)
            Comparar(v.Elemento(i), a[i], onde + "[" + std::to_string(i) + "]");
        return;
    }
    EXPECT_EQ(ParaQt(v), q);
    // 0.0 == -0.0 holds for doubles, so a lost minus sign in "-0" would pass the comparison above;
    // the sign bit is compared separately.
    if (q.isDouble()) {
        EXPECT_EQ(std::signbit(v.Numero()), std::signbit(q.toDouble()));
    }
}

// What the tree and Qt make of one text: both refuse it with Qt's words, or both read the same.
void ComoQt(const QByteArray& texto) {
    // Keeps the JSON punctuation readable in the trace while control and non-ASCII bytes show as
    // percent codes.
    SCOPED_TRACE(texto.toPercentEncoding(" {}[]:,\"").toStdString());
    ArvoreJson arvore;
    QString erro;
    int posicao = -1;
    const bool lido = arvore.Ler(texto, &erro, &posicao);
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &e);
    // A differing verdict ends the check, because there is then no pair of errors or pair of trees
    // to compare.
    ASSERT_EQ(lido, e.error == QJsonParseError::NoError) << erro.toStdString();
    if (!lido) {
        EXPECT_EQ(erro, e.errorString());
        EXPECT_EQ(posicao, e.offset);
        return;
    }
    Comparar(arvore.Raiz(), doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), "raiz");
}

TEST(ArvoreJson, ReadsEveryTextAsQtDoesAndFailsWithItsWords) {
    // Raw literals leave backslash escapes for the JSON readers to decode; ordinary ones are used
    // where the text itself needs raw bytes such as \xC3.
    const char* casos[] = {
        // Plain JSON, as the writer writes it and as people type it.
        R"({"a":1,"b":-2.5,"c":"x","d":true,"e":false,"f":null,"g":[1,[2,{}]],"h":{}})",
        " {\n\t\"a\" : [ 1 , 2 ] \r\n} ",
        R"([])",
        R"({"a":"\"\\\/\b\f\n\r\t\u00e9\u20ac\ud83d\ude00"})",
        "{\"a\":\"A\xC3\xA7\xC3\xA3o \xE2\x9C\x93 \xF0\x9F\x98\x80\"}",
        R"({"a":0,"b":-0,"c":-0.0,"d":1e3,"e":1E+2,"f":2.5e-3,"g":123456789012345678})",
        R"({"a":0.1,"b":1.7976931348623157e308,"c":2.2250738585072014e-308,"d":5e-324})",
        R"({"a":1,"a":2})",
        R"({"\u0061":1,"a":[3]})",
        R"({"":""})",
        // What plain JSON does not allow, in Qt's own way.
        "\xEF\xBB\xBF{\"a\":1}",
        R"({"a":1.})",
        R"({"a":.5})",
        R"({"a":"\x"})",
        "{\"a\":\"x\ty\x01\x7F\"}",
        R"({"a":"\ud800","b":"\udc00\ud800"})",
        R"({"a":99999999999999999999,"b":-9223372036854775809,"c":9223372036854775807})",
        "{\"a\":\"\xEF\xBF\xBF\"}",
        // Errors.
        "",
        "   ",
        "null",
        "\"s\"",
        "{",
        R"({"a":1)",
        R"({"a":1,})",
        R"([1,])",
        R"({"a" 1})",
        R"({1:1})",
        R"({"a":[1 2]})",
        R"({"a":tru})",
        R"({"a":nul})",
        R"({"a":01})",
        R"({"a":-})",
        R"({"a":1e})",
        R"({"a":+1})",
        R"({"a":NaN})",
        R"({"a":1e999})",
        R"({"a":-1e999})",
        R"({"a":1e-999})",
        R"({"a":"\u12"})",
        R"({"a":"\uZZZZ"})",
        R"({"a":"abc)",
        "{\"a\":\"\xC3\"}",
        "{\"a\":\"\xC0\x80\"}",
        "{\"a\":\"\xED\xA0\x80\"}",
        "{\"a\":\"\xF4\x90\x80\x80\"}",
        "\f{\"a\":1}",
        R"({"a":1} x)",
        R"({"a":1}{)",
    };
    for (const char* c : casos)
        ComoQt(QByteArray(c));
    // The char* constructor above stops at the first NUL, so texts containing one need an explicit
    // length: 7 characters plus the NUL here, 11 bytes in the next.
    ComoQt(QByteArray("{\"a\":1}\0", 8));
    ComoQt(QByteArray("{\"a\":\"x\0y\"}", 11));
    // The outer object adds one level, so 1023 and 1024 give depths of 1024 and 1025.
    for (int n : {100, 300, 1023, 1024, 2000}) {
        SCOPED_TRACE(n);
        ComoQt("{\"a\":" + QByteArray(n, '[') + QByteArray(n, ']') + "}");
    }
}

// A drawing of every kind of control: groups, joins, lines anchored at both ends, texts.
QByteArray TextoDeAmostra(int blocos) {
    Desenho d;
    std::vector<JuncaoLinha*> juncoes;
    for (int i = 0; i < blocos; ++i) {
        auto* b = d.Adicionar(std::make_unique<Bloco>());
        b->SetLimites({i * 160.5, (i % 7) * 120.25, 96, 64});
        b->SetTextoCelula(0, QStringLiteral("Ação %1 \"°C\" \\").arg(i));
        auto* t = d.Adicionar(std::make_unique<BlocoTexto>());
        t->SetLimites({i * 160.5 + 8, 8, 80, 16});
        auto* j = d.Adicionar(std::make_unique<JuncaoLinha>());
        j->SetLimites({i * 160.5 + 96, 25, 14, 14});
        juncoes.push_back(j);
        Grupo* g = d.Agrupar(std::vector<Controle*>{b, t, j});
        g->SetTag(i + 1);
        g->SetDados(QStringLiteral("Cat\\Bloco%1.bin").arg(i % 5));
    }
    // Chains each join to the next, giving blocos - 1 lines, and none for a single block.
    for (int i = 0; i + 1 < blocos; ++i) {
        auto* l = d.Adicionar(std::make_unique<LinhaLateral>());
        l->Ancorar(ExtremoOrigem, juncoes[static_cast<std::size_t>(i)]->Ponto(0));
        l->Ancorar(ExtremoDestino, juncoes[static_cast<std::size_t>(i + 1)]->Ponto(0));
    }
    return d.ParaTexto();
}

TEST(ArvoreJson, DamagedDrawingTextsReadAsQtReadsThem) {
    const QByteArray bom = TextoDeAmostra(3);
    ComoQt(bom);
    // Bytes changed, cut and doubled at random places: each text read or refused as Qt does.
    std::mt19937 gerador(34);
    const char trocas[] = {'"', '\\', '{', '}', '[',    ']',    ',',    ':',    '-',    '.', 'e', '0',
                           '9', ' ',  'u', 'x', '\x7F', '\x01', '\xC3', '\x80', '\xFF', 't', 'n'};
    // Each round starts again from the good text, so damage does not pile up beyond three changes.
    for (int n = 0; n < 3000; ++n) {
        QByteArray t = bom;
        const int mudancas = 1 + static_cast<int>(gerador() % 3);
        for (int k = 0; k < mudancas; ++k) {
            const auto i = static_cast<qsizetype>(gerador() % static_cast<unsigned>(t.size()));
            switch (gerador() % 4) {
            case 0:
                // The array holds single bytes, so sizeof is also its element count.
                t[i] = trocas[gerador() % sizeof trocas];
                break;
            case 1:
                t.remove(i, 1 + static_cast<qsizetype>(gerador() % 4));
                break;
            case 2:
                t.insert(i, trocas[gerador() % sizeof trocas]);
                break;
            default:
                t.truncate(i);
                break;
            }
            // The next change would take a position modulo a size of zero.
            if (t.isEmpty())
                break;
        }
        ComoQt(t);
        // A fatal failure inside ComoQt returns only from ComoQt; without this check the loop
        // would go on through the remaining texts.
        if (HasFatalFailure())
            return;
    }
}

TEST(ArvoreJson, ALargeDrawingReadsBackToTheSameText) {
    const QByteArray texto = TextoDeAmostra(2000);
    ComoQt(texto);
    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(texto, &erro)) << erro.toStdString();
    // Each block brings a text, a join and a group, so 8000 controls, plus 1999 lines between
    // neighbours.
    EXPECT_EQ(lido.NumControles(), 2000 * 4 + 1999);
    EXPECT_EQ(lido.ParaTexto(), texto);
}

} // namespace
