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

// The changes the model descriptions single out: a block of one version, patched where the row
// says (the CRC stored again), changed to another version, checked byte by byte.
TEST(MudancaVersao, DescribedChanges) {
    struct Remendo {
        std::size_t offset;
        Bytes bytes;
    };
    struct Checagem {
        std::size_t offset;
        Bytes bytes;
    };
    struct Linha {
        std::string modelo;
        int de;
        std::vector<Remendo> remendos;
        int para;
        std::vector<Checagem> checagens;
    };
    const std::vector<Linha> linhas = {
        // Vesna 2 -> 3: inputs, outputs, communication, holidays, password kept; location gone;
        // analog outputs 5 to 8 take "0-10V"; every object flag 1.
        {"Vesna",
         2,
         {{0, U16((12 << 8) | 25)},
          {48, Bytes{0, 1, 3, 0}},
          {144, Bytes{3, 4, 5}},
          {162, Bytes{1}},
          {192, T("pw", 16)},
          {248, T("Sala 5", 32)},
          {296, Bytes{11}},
          {298, U16(900)}},
         3,
         {{0, U16((12 << 8) | 25)},
          {48, Bytes{0, 1, 3, 0, 2, 2, 2, 2}},
          {72, Rep(1, 24)},
          {168, Bytes{3, 4, 5}},
          {186, Bytes{1}},
          {216, Rep(1, 26)},
          {244, Rep(1, 18)},
          {264, T("pw", 16)},
          {320, Bytes{11}},
          {322, U16(900)}}},
        // Vesna 7 -> 4: input 5 code 5 stays 5; 3 -> 4 gains the pulse filters at 10 ms.
        {"Vesna", 7, {{172, Bytes{5}}}, 4, {{172, Bytes{5}}}},
        {"Vesna", 3, {}, 4, {{264, Cat({U16(10), U16(10), U16(10), U16(10)})}}},
        // Vesna 3 -> 1: the location takes its default.
        {"Vesna", 3, {}, 1, {{248, T("Local padrao", 32)}, {48, Bytes{2, 2, 2, 2, 0, 0, 0, 0}}}},
        // PelinA: max info frames 7 in version 1 is dropped by version 2 and comes back as 1.
        {"PelinA", 1, {{44, Bytes{7}}}, 2, {{44, U32(3)}}},
        {"PelinA", 2, {}, 1, {{44, Bytes{1}}}},
        // PelinA: a password of 16 characters fills its field; the device name behind it is intact.
        {"PelinA", 1, {{244, Rep('P', 16)}}, 1, {{244, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 2, {{256, Rep('P', 16)}}, 3, {{240, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 3, {{240, Rep('P', 16)}}, 6, {{308, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 6, {{308, Rep('P', 16)}}, 1, {{244, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        // PelinA 3: input polarities carried.
        {"PelinA", 3, {{152, Rep(1, 18)}}, 3, {{152, Rep(1, 18)}}},
        // PelinD: 15 October as daylight-saving start, version 2 then 3; max info frames dropped.
        {"PelinD", 2, {{252, Bytes{15, 10}}}, 3, {{308, Bytes{15, 10}}, {212, Rep(1, 26)}}},
        {"PelinD", 1, {{44, Bytes{4}}}, 2, {{44, U32(3)}}},
        {"PelinD", 2, {}, 1, {{44, Bytes{1}}}},
        // SembraIOT: code 9 kept by version 4; version 4 -> 5 gains the pulse filters at 10.
        {"SembraIOT", 5, {{8, Bytes{9, 9}}, {12, Bytes{8}}}, 4, {{8, Bytes{9, 9}}, {12, Bytes{8}}}},
        {"SembraIOT", 4, {{142, Bytes{1}}}, 5, {{140, Rep(10, 8)}, {150, Bytes{1}}}},
        {"SembraIOT", 1, {}, 2, {{132, Cat({T("5860", 8), T("Tarko", 16)})}}},
        {"SembraIOT", 2, {}, 3, {{128, Cat({Bytes{0, 0, 0, 0}, F32(1.0f), F32(1.0f)})}}},
        {"SembraIOT",
         6,
         {{8, Bytes{3}}, {72, U16((5 << 8) | 1)}, {112, U16((3 << 8) | 9)}, {176, Bytes{1}}},
         7,
         {{16, Bytes{3}}, {80, U16((5 << 8) | 1)}, {72, U16((3 << 8) | 9)}, {176, Bytes{1}}}},
        // LurinETH: 4 -> 5 puts 1 at 303 and the old ZEB instance at 304.
        {"LurinETH", 4, {{303, Bytes{9}}}, 5, {{302, Bytes{0, 1, 9}}}},
        {"LurinETH", 1, {{187, Bytes{6}}}, 2, {{303, Bytes{6}}}},
        {"LurinETH", 5, {{303, Bytes{4}}, {304, Bytes{7}}}, 4, {{302, Bytes{0, 7}}}},
        // Lurin: 2 -> 3 drops byte 44 and moves the APDU retries from 48 to 44; back writes 1 at 44.
        {"Lurin", 2, {{44, Bytes{6}}, {48, U32(4)}}, 3, {{44, U32(4)}}},
        {"Lurin", 3, {{44, U32(4)}}, 2, {{44, Bytes{1, 0, 0, 0}}, {48, U32(4)}}},
        // Lurin: 3 -> 4 sets all 25 object flags.
        {"Lurin", 3, {}, 4, {{100, Rep(1, 16)}, {176, Rep(1, 3)}, {180, Rep(1, 6)}}},
        // Lurin_3: 1 -> 2 writes 0 at 60 and moves the I1 offset from 60 to 64, AI_1 from 100 to 104.
        {"Lurin_3",
         1,
         {{60, F32(1.5f)}, {100, Bytes{0}}},
         2,
         {{60, Bytes{0, 0, 0, 0}}, {64, F32(1.5f)}, {104, Bytes{0}}}},
        {"Lurin_3", 2, {{60, Bytes{1}}}, 3, {{60, Bytes{1}}}},
        // Kavir: 1 -> 2 keeps parity and stop bits, which trade places; analog input types move.
        {"Kavir",
         1,
         {{76, Bytes{1, 1}}, {169, Bytes{2}}, {170, Bytes{0}}},
         2,
         {{72, Bytes{1, 1}}, {165, Bytes{0}}, {166, Bytes{2}}}},
        {"Kavir", 2, {{132, Bytes{15, 10}}}, 5, {{132, Bytes{15, 10}}, {167, Bytes{0}}}},
        {"Kavir", 1, {{80, Bytes{1, 1, 1, 1}}}, 1, {{80, Bytes{1, 1, 1, 1}}}},
        {"Kavir", 5, {{167, Bytes{3}}}, 3, {{167, Bytes{3}}}},
        {"Kavir", 3, {}, 1, {{44, Bytes{1}}}},
        // DorvaETH and Dorva: a ZEB mode byte of 5 reads as enabled and is written back as 1.
        {"DorvaETH", 1, {{256, Bytes{5}}, {240, Bytes{7}}}, 1, {{256, Bytes{1}}, {240, Bytes{1}}}},
        {"Dorva", 1, {{46, Bytes{5}}, {168, Bytes{9}}}, 1, {{46, Bytes{1}}, {168, Bytes{1}}}},
        // DorvaETH: a web password of 15 characters fills 332..346; 347 stays zero; the location is
        // untouched.
        {"DorvaETH",
         1,
         {{332, Rep('w', 15)}},
         1,
         {{332, Cat({Rep('w', 15), Bytes{0}, T("Local padrao", 32)})}}},
        // DorvaETH: alarm flags of one entry.
        {"DorvaETH",
         1,
         {{126, Bytes{1}}, {142, Bytes{2}}, {158, Bytes{3}}},
         1,
         {{126, Bytes{1}}, {142, Bytes{2}}, {158, Bytes{3}}}},
        // VAV: a damper time of 120 in version 1 sits at 190; 1 -> 2 keeps all but max info frames.
        {"VAV", 1, {{190, Bytes{120}}, {80, Bytes{5}}, {84, U32(4)}}, 2, {{186, Bytes{120}}, {80, U32(4)}}},
        {"VAV", 2, {{186, Bytes{120}}}, 1, {{190, Bytes{120}}, {80, Bytes{1}}}},
        // Ventrax: "2 stops" and "Par" at 121 and 122.
        {"Ventrax", 1, {{121, Bytes{1, 2}}}, 1, {{121, Bytes{1, 2}}}},
        // Nuvo: a device name of exactly 32 characters fills 140..171; 172 stays 0.
        {"Nuvo", 2, {{140, Rep('N', 32)}}, 1, {{140, Cat({Rep('N', 32), Rep(0, 4)})}}},
    };
    for (const Linha& l : linhas) {
        Pacote p(l.modelo);
        const equip::Modelo& m = Tabela(l.modelo);
        Bytes b = p.Padrao(l.de);
        for (const Remendo& r : l.remendos)
            Remendar(b, r.offset, r.bytes, m.LayoutDaVersao(l.de).posCrc);
        const Bytes novo = p.Mudar(l.de, b, l.para);
        for (const Checagem& c : l.checagens)
            EXPECT_EQ(Trecho(novo, c.offset, c.bytes.size()), c.bytes)
                << l.modelo << " " << l.de << "->" << l.para << " @" << c.offset;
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
