// Version changes through the packages: for every model and every pair of versions, what both
// layouts hold is carried, what only the new one holds takes the default, what only the old one
// holds is dropped; then the changes the model descriptions single out.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>

#include "ApoioEquip.h"

using namespace teste;
using equip::Codificacao;
using equip::TipoCampo;

namespace {

// Where a layout holds each setting: per element the encoding, per text its width.
struct Ocupacao {
    std::map<std::pair<std::size_t, std::size_t>, Codificacao> elementos;
    std::map<std::size_t, std::size_t> larguraTexto;
};

Ocupacao OcupacaoDe(const equip::Modelo& m, const equip::Layout& l, const equip::Registro& r) {
    Ocupacao o;
    for (const equip::ItemLayout& it : l.itens) {
        const std::size_t campo = r.Indice(it.campo);
        if (it.cod == Codificacao::Texto)
            o.larguraTexto[campo] = it.largura;
        else
            for (std::size_t k = 0; k < it.quantidade; ++k)
                o.elementos[{campo, it.primeiro + k}] = it.cod;
    }
    (void)m;
    return o;
}

// A record in which every setting differs from its default and fits every encoding it has.
equip::Registro Distinto(const equip::Modelo& m) {
    equip::Registro r(m, equip::SenhasPadrao{});
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> largura; // narrowest byte width
    std::map<std::pair<std::size_t, std::size_t>, bool> booleano;
    for (const equip::Layout& l : m.layouts)
        for (const auto& [el, cod] : OcupacaoDe(m, l, r).elementos) {
            const std::size_t w = equip::LarguraElemento(cod, 0);
            largura[el] = largura.count(el) ? std::min(largura[el], w) : w;
            booleano[el] = booleano[el] || cod == Codificacao::Bool;
        }
    for (std::size_t c = 0; c < m.campos.size(); ++c) {
        const equip::DefCampo& d = m.campos[c];
        if (d.tipo == TipoCampo::Texto) {
            std::string t;
            for (std::size_t k = 0; k < 40; ++k)
                t += static_cast<char>('!' + (c * 7 + k) % 90);
            r.TextoBruto(c) = t;
            continue;
        }
        for (std::size_t e = 0; e < d.quantidade; ++e) {
            std::uint32_t& v = r.Bruto(c, e);
            if (d.tipo == TipoCampo::Real) {
                v = std::bit_cast<std::uint32_t>(1.25f + static_cast<float>(c) +
                                                 0.5f * static_cast<float>(e));
            } else if (booleano[{c, e}]) {
                v = v ? 0 : 1;
            } else {
                const std::size_t w = largura.count({c, e}) ? largura[{c, e}] : 4;
                const std::uint32_t mascara = w >= 4 ? 0xFFFFFFFFu : (1u << (8 * w)) - 1;
                const std::uint32_t novo =
                    (v + 1 + 17 * static_cast<std::uint32_t>(c) + 5 * static_cast<std::uint32_t>(e)) &
                    mascara;
                v = novo == v ? (v + 1) & mascara : novo;
            }
        }
    }
    return r;
}

} // namespace

TEST(MudancaVersao, EveryPairCarriesDefaultsAndDropsAsTheLayoutsSay) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        const equip::SenhasPadrao fabrica;
        const equip::Registro padrao(m, fabrica);
        const equip::Registro distinto = Distinto(m);
        for (int de = 1; de <= m.VersaoMaisNova(); ++de) {
            const equip::Layout& lDe = m.LayoutDaVersao(de);
            Bytes antigo(lDe.tamanho);
            ASSERT_EQ(equip::EscreverBloco(m, de, distinto, antigo.data(), antigo.size()), equip::kOk);
            const Ocupacao oDe = OcupacaoDe(m, lDe, padrao);
            for (int para = 1; para <= m.VersaoMaisNova(); ++para) {
                const equip::Layout& lPara = m.LayoutDaVersao(para);
                const Bytes copia = antigo;
                const Bytes novo = p.Mudar(de, antigo, para);
                EXPECT_EQ(antigo, copia) << "the old block is read only";

                equip::Registro lido(m, fabrica);
                ASSERT_EQ(equip::LerBloco(m, para, novo.data(), novo.size(), lido), equip::kOk)
                    << nome << " " << de << "->" << para;

                // Expected: the defaults, then whatever both layouts hold, then the new layout's fixed
                // values.
                equip::Registro esperado = padrao;
                const Ocupacao oPara = OcupacaoDe(m, lPara, padrao);
                for (const auto& [el, cod] : oPara.elementos)
                    if (oDe.elementos.count(el))
                        esperado.Bruto(el.first, el.second) = distinto.Bruto(el.first, el.second);
                for (const auto& [campo, w] : oPara.larguraTexto)
                    if (oDe.larguraTexto.count(campo))
                        esperado.TextoBruto(campo) =
                            distinto.TextoBruto(campo).substr(0, std::min(w, oDe.larguraTexto.at(campo)));
                for (const equip::FixoNaLeitura& f : lPara.fixos)
                    esperado.Bruto(esperado.Indice(f.campo), 0) = f.valor;
                EXPECT_EQ(lido, esperado) << nome << " " << de << "->" << para;
                if (de == para) {
                    EXPECT_EQ(novo, antigo) << nome << " v" << de;
                }
            }
        }
    }
}

// Changes that come back to where they started give the first block again.
TEST(MudancaVersao, RoundTripsGiveTheSameBytes) {
    const std::vector<std::tuple<std::string, int, int>> idasEVoltas = {
        {"SembraIOT", 6, 7}, {"Lurin_3", 1, 2}, {"Nuvo", 2, 1},  {"LurinETH", 2, 4},
        {"Lurin", 4, 6},     {"Lurin_3", 2, 3}, {"Kavir", 3, 5}, {"Vesna", 4, 7},
    };
    for (const auto& [nome, a, b] : idasEVoltas) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        // Every field away from its default; the second version holds every field of the first.
        Bytes bloco(m.LayoutDaVersao(a).tamanho);
        ASSERT_EQ(equip::EscreverBloco(m, a, Distinto(m), bloco.data(), bloco.size()), equip::kOk);
        const Bytes ida = p.Mudar(a, bloco, b);
        EXPECT_EQ(p.Mudar(b, ida, a), bloco) << nome << " " << a << "->" << b << "->" << a;
        if (m.layoutDaVersao[a - 1] == m.layoutDaVersao[b - 1]) {
            EXPECT_EQ(ida, bloco) << nome << " shares one layout between " << a << " and " << b;
        }
    }
}

// A text longer than its field keeps what fits, cut again to the narrower field of another version.
TEST(MudancaVersao, LongTextsKeepWhatFits) {
    Pacote p("SembraIOT");
    const equip::Modelo& m = Tabela("SembraIOT");
    equip::Registro r(m, equip::SenhasPadrao{});
    r.DefinirTexto("smsNomeDispositivo", "Dispositivo-12345678"); // 20 characters, field of 16
    r.DefinirTexto("senhaWeb", "senha-de-vinte-chars");
    Bytes b(252);
    ASSERT_EQ(equip::EscreverBloco(m, 7, r, b.data(), b.size()), equip::kOk);
    EXPECT_EQ(Trecho(b, 160, 16), T("Dispositivo-1234", 16));
    EXPECT_EQ(Trecho(b, 216, 16), T("senha-de-vinte-c", 16));
    const Bytes v2 = p.Mudar(7, b, 2);
    EXPECT_EQ(Trecho(v2, 140, 16), T("Dispositivo-1234", 16));
    EXPECT_EQ(Trecho(v2, 192, 16), T("senha-de-vinte-c", 16));
}
