// The tags package through its exports: identity, default names, every check of the table and the
// table itself, assembled by our compiler.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "ProjetoFalso.h"

using kit::BlocoFalso;
using kit::GlobaisFalsos;

namespace {

const QString kTG = QStringLiteral("tags");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("TAGS");
}

// A null string leaves the entry out of the fake block, while an empty one is stored as an empty
// value. The check test needs both: `{}` as a name writes nothing, `""` writes an empty name.
struct Tag {
    QString nome, tipo, var; // null: absent
};

struct Projeto : kit::ProjetoFalso {
    // Gives each tag a TAG block whose one variable is VALOR, so another name in `var` cannot be
    // resolved. Variable and type are set as the library's defaults, the name as the block's own
    // module value.
    explicit Projeto(const std::vector<Tag>& tags) {
        for (const Tag& t : tags) {
            BlocoFalso& bloco = Novo(QStringLiteral("TAG"));
            bloco.Variavel("VALOR");
            if (!t.var.isNull())
                bloco.Padrao(kTG, "var", t.var);
            if (!t.tipo.isNull())
                bloco.Padrao(kTG, "type", t.tipo);
            if (!t.nome.isNull())
                bloco.ValorModulo(kTG, "name", t.nome);
        }
    }
};

using kit::Compilado;

Compilado Compilar(Projeto& p) {
    return Pacote().Compilar(p.blocos);
}

} // namespace

TEST(TAGSPacote, InfoAndVersion) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"tags", "TAGs",
                                                fmTemEditorPrincipal | fmTemEditorPropriedades | fmTemInit |
                                                    fmTemTabela | fmOcultaParams | fmUsaGlobais,
                                                "1.01"}));
    EXPECT_FALSE(Pacote().Exporta(contrato_modulo::kCreateDebugForm));
}

TEST(TAGSPacote, DefaultNamesFollowTheProjectsCounter) {
    // The three blocks share one globals object, so the counter must survive between calls. It
    // holds the number for the next block: after Tag_3 it stands at "4".
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    GlobaisFalsos g;
    QStringList nomes;
    for (int i = 0; i < 3; ++i) {
        BlocoFalso b;
        escrever(&b, &g);
        nomes << b.ValorModuloAtual(kTG, "name");
    }
    EXPECT_EQ(nomes, QStringList({"Tag_1", "Tag_2", "Tag_3"}));
    EXPECT_EQ(g.GlobalAtual(kTG, "next_tag"), "4");

    // A project reopened in a later run goes on from its own counter; a spoilt one starts again.
    for (const auto& [antes, nome] :
         std::vector<std::pair<QString, QString>>{{"41", "Tag_41"}, {"x", "Tag_1"}}) {
        GlobaisFalsos outro;
        outro.Global(kTG, "next_tag", antes);
        BlocoFalso b;
        escrever(&b, &outro);
        // Comparing the whole list of writes also shows that the name is the one thing written to
        // the block.
        EXPECT_EQ(b.escritas, QStringList({"tags.name=" + nome}));
    }
    // Without a project's globals the run counts on its own.
    BlocoFalso a, b;
    // With null globals no project counter can be read or set, so the test asks just that the two
    // names differ and fixes neither number.
    escrever(&a, nullptr);
    escrever(&b, nullptr);
    EXPECT_NE(a.ValorModuloAtual(kTG, "name"), b.ValorModuloAtual(kTG, "name"));
}

TEST(TAGSTabela, GoldenTableAssembles) {
    Projeto p({{"Sala", "bool", "VALOR"},
               {QString::fromUtf8("Temp 'ext' ação"), "int", "VALOR"},
               {"Vazão\r\nB", "float", "VALOR"}});
    const Compilado c = Compilar(p);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(c.erros.empty());
    EXPECT_TRUE(kit::IgualAAmostra(c.codigo, "tags_table.src"));
    const kit::TabelaMontada t = kit::MontarTabela(c.codigo);
    ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
    // count, then 9 bytes a tag, then the names.
    ASSERT_GE(t.pmem.size(), 4u + 27u);
    // The count is a 32-bit value with its most significant byte first.
    EXPECT_EQ(kit::Hex({t.pmem.begin(), t.pmem.begin() + 4}), "00 00 00 03");
    // Entry i starts at 4 + 9 * i, that is at 4, 13 and 22. The byte at offset 4 within it is the
    // type: 0 for bool, 1 for int, 2 for float.
    EXPECT_EQ(t.pmem[4 + 4], 0);
    EXPECT_EQ(t.pmem[13 + 4], 1);
    EXPECT_EQ(t.pmem[22 + 4], 2);
    // Three entries end at 4 + 27 = 31; from there to the end of the image there are just names.
    const QByteArray nomes(reinterpret_cast<const char*>(t.pmem.data()) + 31,
                           static_cast<qsizetype>(t.pmem.size()) - 31);
    // Names are stored as one byte per letter (ç is E7, ã is E3), each closed by a zero, and the
    // line break inside the last one is kept. `sizeof` counts the literal's own final zero, so the
    // last terminator is compared too.
    const char esperado[] = "Sala\0Temp 'ext' a\xe7\xe3o\0Vaz\xe3o\r\nB";
    EXPECT_EQ(nomes, QByteArray(esperado, sizeof esperado));

    // A project without tags still gets its exported label, followed by a count of zero.
    Projeto vazio({});
    const Compilado v = Compilar(vazio);
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.codigo, QStringList({".export label __module_tags_table", "__module_tags_table:", ".dd 0"}));
    EXPECT_TRUE(kit::MontarTabela(v.codigo).ok);
}

TEST(TAGSTabela, EveryCheckOnItsBlock) {
    Projeto p({{"Tag_1", "bool", "VALOR"},
               {"TAG_1", "int", "VALOR"}, // same name in other letters
               {"B", "text", "VALOR"},    // no type of the table
               {"C", {}, "VALOR"},        // no type
               {"D", "float", "OUTRA"},   // a variable the block has not
               {"E", "float", {}},        // no variable
               {{}, "int", "VALOR"},      // no name
               {"", "int", "VALOR"}});    // the same empty name
    const Compilado c = Compilar(p);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.codigo.isEmpty());
    // Each error becomes the index of its block plus its text. An error on a block outside the
    // project would get the index 8, which matches no expected line.
    std::vector<std::pair<int, QString>> vistos;
    for (const LinhaErroModulo& e : c.erros) {
        int i = 0;
        while (i < static_cast<int>(p.b.size()) && p.b[i]->GetBloco() != e.bloco)
            ++i;
        vistos.emplace_back(i, e.texto);
    }
    // Order and number of lines count as well. A duplicate is reported on the later block, so 0
    // and 6 have no line. Block 6 has no name at all, yet it makes block 7 a duplicate: a missing
    // name and an empty one compare equal.
    const std::vector<std::pair<int, QString>> esperado = {
        {1, "Bloco com TAG duplicado"},
        {2, "TAGS: tipo de variável inválido ('text') no bloco"},
        {3, "TAGS: tipo de variável inválido ('') no bloco"},
        {4, "TAGS: variável 'OUTRA' não existe no bloco"},
        {5, "TAGS: variável '' não existe no bloco"},
        {7, "Bloco com TAG duplicado"},
    };
    EXPECT_EQ(vistos, esperado);
}
