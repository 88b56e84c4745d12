/*
 * Checks how #param(...) and #modulo(...,...) tags in drawing texts are replaced by an instance's
 * values. Instancia stands for the placed block and supplies the two look-up callbacks that the
 * expansion calls for each tag. The tests go from single texts, through the blanking of tags in a
 * preview, to a group whose original texts are recorded first and then expanded again whenever
 * values change. A value put in is never scanned for further tags.
 */
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "ExpansaoTextos.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace {

struct Instancia {
    std::map<QString, QString> params;
    std::map<QString, std::map<QString, QString>> modulos; // module -> (parameter -> value)

    // The callable keeps a pointer to this object, which must outlive it. Names match exactly;
    // returning false marks the parameter as absent, and its tag then becomes empty text.
    ExpansaoTextos::BuscaParam Param() const {
        return [this](const QString& n, QString& v) {
            auto it = params.find(n);
            if (it == params.end())
                return false;
            v = it->second;
            return true;
        };
    }
    // The module name must match exactly, while the parameter name ignores case, hence the loop
    // instead of a map look-up.
    ExpansaoTextos::BuscaModulo Modulo() const {
        return [this](const QString& m, const QString& n, QString& v) {
            auto it = modulos.find(m);
            if (it == modulos.end())
                return false;
            for (const auto& [nome, valor] : it->second)
                if (nome.compare(n, Qt::CaseInsensitive) == 0) {
                    v = valor;
                    return true;
                }
            return false;
        };
    }
    // Gives no value when the text holds no complete tag, which differs from a tag that expands to
    // an empty text.
    std::optional<QString> Expandir(const QString& texto) const {
        return ExpansaoTextos::Expandir(texto, Param(), Modulo());
    }
};

TEST(ExpansaoTextos, Cases) {
    Instancia i;
    // The values of x and m contain tag texts on purpose, to expose an expansion that runs over
    // its own output.
    i.params = {{"setpoint", "21,5"}, {"x", "a#param(b)"}, {"b", "B"}, {"m", "#modulo(mdbs,address)"}};
    Instancia capitular;
    // The key equals the name written in the tag, yet the expected result is empty: the name
    // reaches the callback in changed case. Parameters are thus found only under lower-case names.
    capitular.params = {{"SetPoint", "99"}};
    i.modulos = {{"mdbs", {{"address", "7"}, {"object", "obj"}}}};
    Instancia maiusculas;
    maiusculas.modulos = {{"MDBS", {{"address", "7"}}}};

    // Blanks around a name are dropped, and "object name" is looked up as "object". An unclosed
    // tag leaves the whole text alone, while an unknown name gives an empty value: "#param(nada)!"
    // becomes "!". The form with dashes is kept literally beside a tag that is expanded.
    const struct {
        const Instancia* inst;
        const char* texto;
        const char* esperado; // null: left alone
    } casos[] = {
        {&i, "SP: #param(setpoint)", "SP: 21,5"},
        {&i, "#PARAM(setpoint) / #param(setpoint)", "21,5 / 21,5"},
        {&capitular, "#param(SetPoint)", ""},
        {&i, "#param( setpoint )", "21,5"},
        {&i, "Addr #modulo(mdbs,Address)", "Addr 7"},
        {&maiusculas, "Addr #modulo(mdbs,Address)", "Addr "},
        {&i, "#modulo(mdbs, object name)", "obj"},
        {&i, "#param(x", nullptr},
        {&i, "sem tags", nullptr},
        {&i, "#param(nada)!", "!"},
        {&i, "[#param(x)]", "[a#param(b)]"},
        // A value holding another tag's text stays as it is, whichever tag comes first.
        {&i, "[#param(x)] #param(b)", "[a#param(b)] B"},
        {&i, "#param(b) [#param(x)]", "B [a#param(b)]"},
        {&i, "#param(m) #modulo(mdbs,address)", "#modulo(mdbs,address) 7"},
        {&i, "#modulo(mdbs,object)#param(m)", "obj#modulo(mdbs,address)"},
        {&i, "#modulo(-,-) #param(setpoint)", "#modulo(-,-) 21,5"},
        {&i, "Ação: #param(setpoint)", "Ação: 21,5"},
        {&i, "\U0001F321 #param(setpoint) \u00B0C",
         "\U0001F321 21,5 \u00B0C"}, // beyond 16 bits, then Latin-1
    };
    for (const auto& c : casos) {
        const auto r = c.inst->Expandir(QString::fromUtf8(c.texto));
        if (!c.esperado) {
            EXPECT_FALSE(r.has_value()) << c.texto;
        } else {
            // Has to stop the test, as the next line dereferences the optional.
            ASSERT_TRUE(r.has_value()) << c.texto;
            EXPECT_EQ(r->toStdString(), c.esperado) << c.texto;
        }
    }
}

// The tags a preview blanks: either pattern, in any case; an empty or unclosed tag is no tag.
TEST(ExpansaoTextos, TagsAPreviewBlanks) {
    // #modulo needs both of its parts, so "#modulo(a)" is no tag.
    const struct {
        const char* texto;
        bool tag;
    } casos[] = {
        {"SP: #param(sp)", true}, {"#MODULO(bacs,objeto)", true}, {"#Param(a b)", true}, {"#param()", false},
        {"#param(x", false},      {"#modulo(a)", false},          {"sem tags", false},   {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExpansaoTextos::TemTag(QString::fromUtf8(c.texto)), c.tag) << c.texto;

    dgr::Desenho d;
    auto* a = d.Adicionar(std::make_unique<dgr::BlocoTexto>());
    a->SetTextoCelula(0, "Addr #MODULO(mdbs,Address)");
    auto* b = d.Adicionar(std::make_unique<dgr::BlocoTexto>());
    b->SetTextoCelula(0, "fixo");
    auto* c = d.Adicionar(std::make_unique<dgr::BlocoTexto>());
    c->SetTextoCelula(0, "#param(sp) e mais");
    d.Agrupar({b, c});
    // Blanks the whole text and not just the tag, so " e mais" disappears too.
    ExpansaoTextos::ApagarTextosComTag(d);
    EXPECT_EQ(a->TextoCelula(0), "");
    EXPECT_EQ(b->TextoCelula(0), "fixo");
    EXPECT_EQ(c->TextoCelula(0), "") << "members of groups are controls of the drawing too";
}

// A placed block's texts: rewritten from the library texts recorded with its group, so values
// put in earlier are never read as tags and a later change of value shows.
TEST(ExpansaoTextos, GroupTextsFollowTheInstancesValues) {
    dgr::Desenho d;
    auto novo = [&](const char* t) {
        auto* b = d.Adicionar(std::make_unique<dgr::BlocoTexto>());
        b->SetTextoCelula(0, QString::fromUtf8(t));
        return b;
    };
    auto* sp = novo("SP: #param(setpoint)");
    auto* addr = novo("Addr #modulo(mdbs,Address)");
    auto* fixo = novo("fixo");
    auto* interno = novo("#param(setpoint)!");
    dgr::Grupo* dentro = d.Agrupar({interno});
    dgr::Grupo* g = d.Agrupar({sp, addr, fixo, dentro});
    ASSERT_NE(g, nullptr);

    ExpansaoTextos::TextosOriginais originais;
    ExpansaoTextos::GravarTextosOriginais(*g, originais);
    // Four records: the text inside the nested group is included, and so is the one without tags.
    EXPECT_EQ(originais.size(), 4u);

    Instancia i;
    // The value is the tag's own text. After the first update sp looks unexpanded, and the second
    // still works because it starts from the recorded original.
    i.params = {{"setpoint", "#param(setpoint)"}};
    i.modulos = {{"mdbs", {{"address", "7"}}}};
    ExpansaoTextos::AtualizarTextos(*g, originais, i.Param(), i.Modulo());
    EXPECT_EQ(sp->TextoCelula(0), "SP: #param(setpoint)");
    EXPECT_EQ(addr->TextoCelula(0), "Addr 7");
    EXPECT_EQ(interno->TextoCelula(0), "#param(setpoint)!");

    i.params = {{"setpoint", "21,5"}};
    // Changed by hand after recording; an update that wrote back all originals would undo it.
    fixo->SetTextoCelula(0, "mudado");
    ExpansaoTextos::AtualizarTextos(*g, originais, i.Param(), i.Modulo());
    EXPECT_EQ(sp->TextoCelula(0), "SP: 21,5");
    EXPECT_EQ(interno->TextoCelula(0), "21,5!");
    EXPECT_EQ(fixo->TextoCelula(0), "mudado") << "a text without tags is not touched";

    // A text block without a recorded library text gets an empty one and keeps its text.
    originais.erase(sp);
    sp->SetTextoCelula(0, "#param(setpoint)");
    ExpansaoTextos::AtualizarTextos(*g, originais, i.Param(), i.Modulo());
    EXPECT_EQ(sp->TextoCelula(0), "#param(setpoint)");
    ASSERT_EQ(originais.count(sp), 1u);
    // The empty record has no tags, so later updates leave this block's text alone as well.
    EXPECT_EQ(originais.at(sp), "");
}

} // namespace
