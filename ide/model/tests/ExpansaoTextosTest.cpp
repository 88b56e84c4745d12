/*
 * Runs a table of texts through ExpansaoTextos::Expandir, with each lookup answered from the maps
 * of the row's Instancia. An empty optional means the text was left alone, which the table keeps
 * apart from an expansion that gives an empty string.
 */
#include <map>

#include <gtest/gtest.h>

#include "ExpansaoTextos.h"

namespace {

struct Instancia {
    std::map<QString, QString> params;
    std::map<QString, std::map<QString, QString>> modulos; // module -> (parameter -> value)

    std::optional<QString> Expandir(const QString& texto) const {
        return ExpansaoTextos::Expandir(
            texto,
            [this](const QString& n, QString& v) {
                // Exact match, so a row also shows the letter case in which Expandir asks for the
                // name.
                auto it = params.find(n);
                if (it == params.end()) return false;
                v = it->second;
                return true;
            },
            [this](const QString& m, const QString& n, QString& v) {
                // The module must match exactly; only its parameter names ignore case.
                auto it = modulos.find(m);
                if (it == modulos.end()) return false;
                for (const auto& [nome, valor] : it->second)
                    if (nome.compare(n, Qt::CaseInsensitive) == 0) {
                        v = valor;
                        return true;
                    }
                return false;
            });
    }
};

TEST(ExpansaoTextos, Cases) {
    Instancia i;
    // The value of "x" looks like a tag itself: "[#param(x)]" must give "[a#param(b)]", with the
    // inserted text not expanded again.
    i.params = {{"setpoint", "21,5"}, {"x", "a#param(b)"}};
    Instancia capitular;
    // The tag and this key are both spelled "SetPoint", yet the row expects "": the lookup gets
    // the name in another case and misses.
    capitular.params = {{"SetPoint", "99"}};
    i.modulos = {{"mdbs", {{"address", "7"}, {"object", "obj"}}}};
    Instancia maiusculas;
    maiusculas.modulos = {{"MDBS", {{"address", "7"}}}};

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
        {&i, "#modulo(-,-) #param(setpoint)", "#modulo(-,-) 21,5"},
        {&i, "Ação: #param(setpoint)", "Ação: 21,5"},
    };
    for (const auto& c : casos) {
        const auto r = c.inst->Expandir(QString::fromUtf8(c.texto));
        if (!c.esperado) {
            EXPECT_FALSE(r.has_value()) << c.texto;
        } else {
            // Stops the whole test at the first missing result, since r is dereferenced next.
            ASSERT_TRUE(r.has_value()) << c.texto;
            EXPECT_EQ(r->toStdString(), c.esperado) << c.texto;
        }
    }
}

} // namespace
