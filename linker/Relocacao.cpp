#include "Relocacao.h"

#include <algorithm>

namespace kylinker {

std::uint8_t Relocacao::TamanhoSemSinal(std::uint32_t v) {
    if (v <= 0xFF)
        return 1;
    if (v <= 0xFFFF)
        return 2;
    if (v <= 0xFFFFFF)
        return 3;
    return 4;
}

std::uint8_t Relocacao::TamanhoComSinal(std::int64_t v) {
    if (v < 0) {
        if (v >= -128)
            return 1;
        if (v >= -32768)
            return 2;
        if (v >= -8388608)
            return 3;
        return 4;
    }
    if (v <= 127)
        return 1;
    if (v <= 32767)
        return 2;
    if (v <= 8388607)
        return 3;
    return 4;
}

Relocacao::Relocacao(std::vector<Campo> campos) : campos_(std::move(campos)), finais_(campos_.size()) {}

std::int64_t Relocacao::MapearVars(std::int64_t x) const {
    const auto it = std::lower_bound(posVars_.begin(), posVars_.end(), x,
                                     [](std::uint32_t p, std::int64_t v) { return std::int64_t{p} < v; });
    return x + somaVars_[static_cast<std::size_t>(it - posVars_.begin())];
}

std::size_t Relocacao::Posto(std::int64_t xv) const {
    return static_cast<std::size_t>(std::lower_bound(pv_.begin(), pv_.end(), xv) - pv_.begin());
}

void Relocacao::Resolver() {
    std::size_t nLabels = 0;
    for (const Campo& c : campos_)
        nLabels += c.label;
    posVars_.reserve(campos_.size() - nLabels);
    somaVars_.reserve(campos_.size() - nLabels + 1);
    labels_.reserve(nLabels);
    pv_.reserve(nLabels);
    tv_.reserve(nLabels);

    // Variables: the address alone decides the width, so one pass settles them.
    somaVars_.assign(1, 0);
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        const Campo& c = campos_[i];
        CampoFinal& f = finais_[i];
        f.tamanho = c.tamanho;
        if (c.label)
            continue;
        if (!c.fixo)
            f.tamanho = TamanhoSemSinal(c.alvo);
        f.alterado = f.tamanho != c.tamanho;
        f.valor = c.alvo + c.adicional;
        posVars_.push_back(c.posicao);
        somaVars_.push_back(somaVars_.back() + (f.tamanho - c.tamanho));
    }

    // Fields are in position order, so a label field's position after the variable pass and the
    // rank of its opcode byte come from a running count; its target may lie anywhere.
    std::size_t varsAntes = 0;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        if (!campos_[i].label) {
            ++varsAntes;
            continue;
        }
        labels_.push_back(static_cast<std::uint32_t>(i));
        pv_.push_back(campos_[i].posicao + somaVars_[varsAntes]);
        tv_.push_back(MapearVars(campos_[i].alvo));
    }
    postoAlvo_.resize(labels_.size());
    for (std::size_t k = 0; k < labels_.size(); ++k)
        postoAlvo_[k] = static_cast<std::uint32_t>(Posto(tv_[k]));

    // Each sweep writes every value as it stands; the last sweep changes no size, so the values
    // it wrote are those of the settled layout.
    const std::size_t n = labels_.size();
    std::vector<std::int8_t> delta(n, 0); // current width minus the compiled one
    soma_.assign(n + 1, 0);
    std::vector<std::int32_t> nesta(n + 1, 0); // changes made in this sweep, before index i
    bool mudou = n > 0;
    while (mudou) {
        mudou = false;
        const bool soCrescer = passagens_ >= kPassagensLivres;
        ++passagens_;
        for (std::size_t k = 0; k < n; ++k) {
            // Width changes of the fields before rank r, as they stand now: those at the start of
            // the sweep plus those this sweep already made (all of them at indices below k).
            auto antes = [&](std::size_t r) { return soma_[r] + nesta[std::min(r, k)]; };
            const Campo& c = campos_[labels_[k]];
            CampoFinal& f = finais_[labels_[k]];
            std::int64_t valor = tv_[k] + antes(postoAlvo_[k]);
            if (c.modo == 1)
                // Counted from the byte in front of the field where the field now is: moved by
                // every field that begins before it, also one whose last byte is that byte.
                valor -= pv_[k] + antes(k) - 1;
            f.valor = static_cast<std::uint32_t>(valor);
            int d = 0;
            if (!c.fixo) {
                std::uint8_t novo = TamanhoComSinal(valor);
                if (soCrescer)
                    novo = std::max(novo, f.tamanho);
                if (novo != f.tamanho) {
                    d = novo - f.tamanho;
                    delta[k] = static_cast<std::int8_t>(delta[k] + d);
                    f.tamanho = novo;
                    f.alterado = true;
                    mudou = true;
                }
            }
            nesta[k + 1] = nesta[k] + d;
        }
        for (std::size_t k = 0; k < n; ++k)
            soma_[k + 1] = soma_[k] + delta[k];
    }
}

std::uint32_t Relocacao::Mapear(std::uint32_t original) const {
    const std::int64_t xv = MapearVars(original);
    return static_cast<std::uint32_t>(xv + soma_[Posto(xv)]);
}

} // namespace kylinker
