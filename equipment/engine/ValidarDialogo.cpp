/*
 * Walks every tab, group and control of a dialog table, expanding repetitions and runs into object
 * names, and collects one message per fault instead of stopping at the first. A single accumulator
 * holds the faults and the names seen so far, so a clash is found across the whole dialog. An
 * empty result means no fault was found.
 */
#include "ValidarDialogo.h"

#include <set>

namespace equip::dlg {

namespace {

// Every '#' becomes the number, zero-padded to at least digitos: "ai#" with 3 and 2 gives "ai03".
// A pattern without '#' comes back unchanged, so a run of two such controls clashes with itself.
std::string ComNumero(std::string_view padrao, int n, int digitos) {
    std::string num = std::to_string(n);
    if (num.size() < static_cast<std::size_t>(digitos))
        num.insert(0, digitos - num.size(), '0');
    std::string r;
    for (char c : padrao)
        r += c == '#' ? num : std::string(1, c);
    return r;
}

bool TipoServe(Tipo t, TipoCampo c) {
    switch (t) {
    case Tipo::Real:
        return c == TipoCampo::Real;
    case Tipo::Texto:
        return c == TipoCampo::Texto;
    case Tipo::Rotulo:
        return true;
    default:
        return c == TipoCampo::Inteiro;
    }
}

struct Validacao {
    const Modelo& m;
    std::vector<std::string> faltas;
    std::set<std::string> nomes;

    void VerGrupo(const Grupo& g) {
        for (int rep = 0; rep < g.repeticoes; ++rep) {
            for (const Controle& c : g.controles)
                VerControle(c, rep);
            for (const Grupo& s : g.subgrupos)
                VerGrupo(s);
        }
    }

    void VerControle(const Controle& c, int rep) {
        for (int i = 0; i < c.quantidade; ++i) {
            const std::string nome = ComNumero(c.nome, c.numero + i + rep, c.digitos);
            if (!nomes.insert(nome).second)
                faltas.push_back(nome + ": nome repetido");
        }
        const std::string nome = ComNumero(c.nome, c.numero + rep, c.digitos);
        if (c.tipo == Tipo::Rotulo)
            return;
        const DefCampo* d = nullptr;
        for (const DefCampo& x : m.campos)
            if (x.nome == c.campo)
                d = &x;
        if (d == nullptr) {
            faltas.push_back(nome + ": campo inexistente " + std::string(c.campo));
            return;
        }
        if (!TipoServe(c.tipo, d->tipo))
            faltas.push_back(nome + ": controle não serve ao campo");
        // The last element touched must exist: elemento 2, rep 1 and quantidade 4 need a setting
        // of at least 7 elements.
        if (d->tipo != TipoCampo::Texto && c.elemento + rep + c.quantidade > d->quantidade)
            faltas.push_back(nome + ": elementos fora do campo");
        if (c.tipo == Tipo::Lista && c.itens.empty())
            faltas.push_back(nome + ": lista sem itens");
        if (c.tipo == Tipo::Inteiro && c.minimo > c.maximo)
            faltas.push_back(nome + ": limites trocados");
        // Bits count down from c.bit along the run: bit 7 with 8 controls ends at bit 0, while bit
        // 6 would end at -1.
        if (c.tipo == Tipo::Bit && c.bit + 1 < c.quantidade)
            faltas.push_back(nome + ": bit negativo");
    }
};

} // namespace

std::vector<std::string> ValidarDialogo(const Modelo& m, const Dialogo& d) {
    Validacao v{m, {}, {}};
    for (const Aba& a : d.abas)
        for (const Grupo& g : a.grupos)
            v.VerGrupo(g);
    return v.faltas;
}

} // namespace equip::dlg
