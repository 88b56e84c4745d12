// Every layout of every model covers its block exactly once: the CRC, the fields of the table and
// the reserved bytes the model's description lists, with no byte left over or taken twice.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "ApoioEquip.h"
#include "DadosDosModelos.h"
#include "ValidarDialogo.h"

using namespace teste;

namespace {

// Expands a list such as "3,10-12" into the bytes 3, 10, 11 and 12, with both ends of a range
// included. Empty text gives no bytes, because the first getline already fails. A part that does
// not begin with a number makes std::stoi throw, which fails the test that asked.
std::vector<int> Intervalos(std::string_view texto) {
    std::vector<int> bytes;
    std::stringstream ss{std::string(texto)};
    std::string parte;
    while (std::getline(ss, parte, ',')) {
        const auto traco = parte.find('-');
        const int ini = std::stoi(parte.substr(0, traco));
        // A part without a dash is a range of one: "7" gives ini = 7 and fim = 7, and the loop
        // below runs once.
        const int fim = traco == std::string::npos ? ini : std::stoi(parte.substr(traco + 1));
        for (int b = ini; b <= fim; ++b)
            bytes.push_back(b);
    }
    return bytes;
}

} // namespace

TEST(Cobertura, TablesAreConsistent) {
    for (const std::string& nome : kModelos) {
        // The check answers a list of the faults it found, so an empty list is the pass and the
        // printed list says what to mend in the table.
        const auto faltas = equip::ValidarModelo(Tabela(nome));
        EXPECT_TRUE(faltas.empty()) << ::testing::PrintToString(faltas);
    }
}

TEST(Cobertura, DialogTablesFitTheirRecords) {
    for (const std::string& nome : kModelos) {
        const auto faltas = equip::dlg::ValidarDialogo(Tabela(nome), DialogoDe(nome));
        EXPECT_TRUE(faltas.empty()) << nome << ": " << ::testing::PrintToString(faltas);
    }
}

// Feeds the check a dialog with one slip in each of its five controls. The count has to be exactly
// 5, so a slip that goes unnoticed fails the test, and so does one that is reported twice.
TEST(Cobertura, TheDialogCheckFindsSlips) {
    using namespace equip::dlg;
    static constexpr ItemLista kItens[] = {{"Um", 1}};
    static constexpr Controle kControles[] = {
        Lista("comboA#", "A#:", "feriados", 21, kItens),    // one element too many
        Real("editB", "B:", "modbusTimeout", 0, 1, 0.1, 1), // a real edit on a whole number
        Texto("editC", "C:", "naoExiste"),                  // no such setting
        Inteiro("comboA1", "D:", "modbusRetries", 1, 5),    // a name taken
        Lista("comboE", "E:", "modbusRetries", 1, {}),      // a list without items
    };
    static constexpr Grupo kGrupos[] = {G("G", kControles)};
    static constexpr Aba kAbas[] = {{"tab", "Aba", kGrupos}};
    const Dialogo d{"form", "Form", kAbas};
    const auto faltas = ValidarDialogo(Tabela("Kavir"), d);
    EXPECT_EQ(faltas.size(), 5u) << ::testing::PrintToString(faltas);
}

TEST(Cobertura, EveryVersionHasTheDescribedSizeAndCrcOffset) {
    ASSERT_EQ(kModelosEsperados.size(), kModelos.size());
    for (const ModeloEsperado& e : kModelosEsperados) {
        const equip::Modelo& m = Tabela(e.nome);
        EXPECT_EQ(std::string_view(m.versaoPacote), e.versaoPacote) << e.nome;
        // Versions are counted from 1, so the newest number equals how many versions are
        // described. This stops the test before the loop asks a model for the layout of a version
        // it does not have.
        ASSERT_EQ(m.VersaoMaisNova(), static_cast<int>(e.versoes.size())) << e.nome;
        for (const VersaoEsperada& v : e.versoes) {
            EXPECT_EQ(m.LayoutDaVersao(v.versao).tamanho, v.tamanho) << e.nome << " v" << v.versao;
            EXPECT_EQ(m.LayoutDaVersao(v.versao).posCrc, v.posCrc) << e.nome << " v" << v.versao;
        }
    }
}

TEST(Cobertura, EveryLayoutCoversItsBlockExactlyOnce) {
    std::map<std::string, std::set<int>> versoesVistas;
    for (const ReservadosEsperados& r : kReservados) {
        const equip::Modelo& m = Tabela(r.modelo);
        for (int versao : r.versoes) {
            // Kept as a set, so a version listed in two rows of the reserved table still counts
            // once in the closing check, which compares the number of versions seen with the
            // number described.
            versoesVistas[std::string(r.modelo)].insert(versao);
            const equip::Layout& l = m.LayoutDaVersao(versao);
            std::vector<int> vezes(l.tamanho, 0);
            // Collects the names of the takers of each byte. When a byte is counted 0 or 2 times,
            // the failure message can then name the two fields that overlap, or show none for a
            // gap.
            std::vector<std::string> quem(l.tamanho);
            // The ASSERT macros return from this lambda only. An offset outside the block is
            // reported and left uncounted, which keeps the vectors from being indexed out of
            // range, and the walk over the other items goes on.
            const auto marcar = [&](int b, const std::string& o_que) {
                ASSERT_GE(b, 0);
                ASSERT_LT(b, l.tamanho) << r.modelo << " v" << versao << " " << o_que;
                ++vezes[b];
                quem[b] += o_que + " ";
            };
            marcar(l.posCrc, "CRC");
            marcar(l.posCrc + 1, "CRC");
            // Marks byte w of element k at offset + k * step + w. With offset 70, step 16 and k =
            // 2 the element starts at byte 102. The step may be larger than the element, and the
            // bytes between two elements must then be claimed by other items or by the reserved
            // list.
            for (const equip::ItemLayout& it : l.itens)
                for (int k = 0; k < it.quantidade; ++k)
                    for (int w = 0; w < equip::LarguraElemento(it.cod, it.largura); ++w)
                        marcar(it.offset + k * equip::Passo(it) + w, std::string(it.campo));
            for (int b : Intervalos(r.reservados))
                marcar(b, "reservado");
            for (int b = 0; b < l.tamanho; ++b)
                EXPECT_EQ(vezes[b], 1) << r.modelo << " v" << versao << " byte " << b << ": " << quem[b];
        }
    }
    // Every version of every model was checked.
    for (const ModeloEsperado& e : kModelosEsperados)
        EXPECT_EQ(versoesVistas[std::string(e.nome)].size(), e.versoes.size()) << e.nome;
}

// Uses the same reserved list as the coverage test, so a byte moved from reserved to a field has
// to leave that list too. at() throws if a listed byte lies beyond the default block.
TEST(Cobertura, ReservedBytesOfADefaultBlockAreZero) {
    for (const ReservadosEsperados& r : kReservados) {
        Pacote p{std::string(r.modelo)};
        for (int versao : r.versoes) {
            const Bytes b = p.Padrao(versao);
            for (int k : Intervalos(r.reservados))
                EXPECT_EQ(b.at(static_cast<std::size_t>(k)), 0)
                    << r.modelo << " v" << versao << " byte " << k;
        }
    }
}
