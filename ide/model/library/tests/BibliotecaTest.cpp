/*
 * Runs the library loader on real folders in a temporary directory. The fixture writes a small
 * tree of good, old, damaged and incomplete blocks; the tests load it, then examine the category
 * tree, the error boxes shown and the look-ups by path, name and index. DialogosRoteiro is created
 * before loading because it records the boxes that loading raises. Further tests cover reloading,
 * look-ups from several threads, a missing folder and the choice of help by language.
 */
#include <atomic>
#include <functional>
#include <thread>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BytesBloco.h"
#include "Textos.h"

namespace {

// QByteArray copies the bytes, so the result stays valid after a temporary vector passed in is
// gone.
QByteArray Arquivo(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// The description is the caller's text, which lets a test tell from the content which file a block
// was read from.
QByteArray BlocoNovo(const QString& descricao) {
    BlocoLib b;
    b.DefinirVersao(QString::fromUtf8("1.0¿1"));
    b.descricao = descricao;
    b.params.AddParam("sp", tvFloat, "", "", "20,0");
    return Arquivo(ArquivoBlocoLib::Escrever(b));
}

// A library written by our own block-file writer:
//   A/x.bin + x.kyobj, A/B/y.bin + y.KYOBJ, A/B/velho.bin (old form) + .kyobj,
//   z.bin without object, A/x.BIN (ignored), Vazia/ (empty), A/ruim.bin (damaged) + .kyobj,
//   A/sem.bin + a folder named sem.kyobj.
class BibliotecaTest : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = tmp.path() + QStringLiteral("/Biblioteca");
        EscreverArquivo(raiz + "/A/x.bin", BlocoNovo("x"));
        EscreverArquivo(raiz + "/A/x.kyobj", "obj");
        EscreverArquivo(raiz + "/A/B/y.bin", BlocoNovo("y"));
        // The object's extension may be in upper case; y still loads.
        EscreverArquivo(raiz + "/A/B/y.KYOBJ", "obj");
        EscreverArquivo(raiz + "/A/B/velho.bin", Arquivo(bytes_bloco::BlocoAntigo("0.9")));
        EscreverArquivo(raiz + "/A/B/velho.kyobj", "obj");
        EscreverArquivo(raiz + "/z.bin", BlocoNovo("z"));
        // Has its object beside it, so only the upper-case .BIN keeps q out of the tree, and it
        // raises no error box.
        EscreverArquivo(raiz + "/A/q.BIN", BlocoNovo("q"));
        EscreverArquivo(raiz + "/A/q.kyobj", "obj");
        QDir().mkpath(raiz + "/Vazia");
        QByteArray ruim = BlocoNovo("ruim");
        // Cuts into the last four-byte count, so the reader meets the end of the file early. The
        // object exists, which makes the damage the only possible complaint.
        ruim.chop(3);
        EscreverArquivo(raiz + "/A/ruim.bin", ruim);
        EscreverArquivo(raiz + "/A/ruim.kyobj", "obj");
        EscreverArquivo(raiz + "/A/sem.bin", BlocoNovo("sem"));
        // A folder with the object's name does not count as the object, so sem is reported as
        // lacking its code.
        QDir().mkpath(raiz + "/A/sem.kyobj");
    }

    QTemporaryDir tmp;
    QString raiz;
};

// Type 0 is a category and gets a trailing slash, so one comparison checks names, order and kind
// together.
std::vector<QString> Nomes(const ListaBlocosLib* c) {
    std::vector<QString> r;
    for (const LibObj* o : c->itens)
        r.push_back(o->nome + (o->tipo == 0 ? QStringLiteral("/") : QString()));
    return r;
}

TEST_F(BibliotecaTest, FolderWalkBuildsTheTreeAndReportsBadBlocks) {
    DialogosRoteiro dialogos;
    Biblioteca bib(raiz);
    bib.Carregar();

    const ListaBlocosLib* r = bib.GetRaiz();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nome, "Biblioteca");
    // Loose z.bin is absent because it has no object; an empty folder still becomes a category.
    EXPECT_EQ(Nomes(r), (std::vector<QString>{"A/", "Vazia/"}));
    const auto* a = static_cast<const ListaBlocosLib*>(r->itens[0]);
    // Categories come before blocks, and each group is sorted by name.
    EXPECT_EQ(Nomes(a), (std::vector<QString>{"B/", "sem.kyobj/", "x"})); // a folder is a category
    const auto* b = static_cast<const ListaBlocosLib*>(a->itens[0]);
    EXPECT_EQ(Nomes(b), (std::vector<QString>{"velho", "y"}));
    EXPECT_TRUE(static_cast<const ListaBlocosLib*>(r->itens[1])->itens.empty());

    EXPECT_EQ(dialogos.Contar(TextoF(textos::kBlocoSemCodigo, {"z"})), 1);
    EXPECT_EQ(dialogos.Contar(TextoF(textos::kBlocoSemCodigo, {"sem"})), 1);
    EXPECT_EQ(dialogos.Contar(TextoF(textos::kBlocoInvalido, {"ruim"})), 1);
    // The total proves that no other file, such as q.BIN, raised a box beyond the three counted
    // above.
    EXPECT_EQ(dialogos.caixas.size(), 3u);
    for (const auto& c : dialogos.caixas)
        EXPECT_EQ(c.tipo, TipoDialogo::Erro);
}

TEST_F(BibliotecaTest, LookUps) {
    DialogosRoteiro dialogos;
    Biblioteca bib(raiz);
    bib.Carregar();

    // Path look-ups ignore case and take either slash, but need the whole path from the root. Name
    // look-ups are exact in case and find blocks only, so the category A gives null.
    BlocoLib* x = bib.GetBlocoPorArquivo("a\\x.bin");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->arquivo, "A\\x.bin");
    EXPECT_EQ(x->descricao, "x");
    BlocoLib* y = bib.GetBlocoPorArquivo("A\\B\\Y.BIN");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->nome, "y");
    EXPECT_EQ(bib.GetBlocoPorArquivo("a/b/y.bin"), y);
    EXPECT_EQ(bib.GetBlocoPorArquivo("y.bin"), nullptr);
    EXPECT_EQ(bib.GetBlocoPorNome("y"), y);
    EXPECT_EQ(bib.GetBlocoPorNome("Y"), nullptr);
    EXPECT_EQ(bib.GetBlocoPorNome("A"), nullptr);

    EXPECT_EQ(bib.GetObjPorIndices({}), bib.GetRaiz());
    // Each index selects a child one level further down: 0 is A, then 2 is x after B and
    // sem.kyobj. An index past the end, or one applied to a block, gives null.
    EXPECT_EQ(bib.GetObjPorIndices({0, 2}), x);
    EXPECT_EQ(bib.GetObjPorIndices({0, 0, 1}), y);
    EXPECT_EQ(bib.GetObjPorIndices({0, 0})->tipo, 0);
    EXPECT_EQ(bib.GetObjPorIndices({0, 5}), nullptr);
    EXPECT_EQ(bib.GetObjPorIndices({0, 2, 0}), nullptr);

    BlocoLib* velho = bib.GetBlocoPorArquivo("a\\b\\velho.bin");
    ASSERT_NE(velho, nullptr);
    EXPECT_EQ(velho->formato, '0');
    EXPECT_EQ(velho->params[0]->max, "2,5");
}

TEST_F(BibliotecaTest, ReloadReplacesTheTree) {
    DialogosRoteiro dialogos;
    Biblioteca bib(raiz);
    bib.Carregar();
    // The object x.kyobj stays behind; without its .bin it makes no block.
    QFile::remove(raiz + "/A/x.bin");
    bib.Carregar();
    EXPECT_EQ(bib.GetBlocoPorArquivo("a\\x.bin"), nullptr);
    EXPECT_NE(bib.GetBlocoPorArquivo("a\\b\\y.bin"), nullptr);
}

// The build thread looks blocks up while the user-interface thread reads the tree: look-ups of
// absent names must not add anything.
TEST_F(BibliotecaTest, LookUpsFromSeveralThreadsChangeNothing) {
    DialogosRoteiro dialogos;
    Biblioteca bib(raiz);
    bib.Carregar();
    const auto contar = [&] {
        std::size_t n = 0;
        // Held in a std::function because the lambda has to call itself.
        std::function<void(const ListaBlocosLib*)> andar = [&](const ListaBlocosLib* c) {
            for (const LibObj* o : c->itens) {
                ++n;
                if (o->tipo == 0)
                    andar(static_cast<const ListaBlocosLib*>(o));
            }
        };
        andar(bib.GetRaiz());
        return n;
    };
    const std::size_t antes = contar();
    std::vector<std::thread> leitores;
    std::atomic<int> achados{0};
    for (int t = 0; t < 4; ++t)
        leitores.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                achados += bib.GetBlocoPorArquivo("a\\x.bin") != nullptr;
                // t * 1000 + i differs for each thread and round, so a look-up that inserted
                // missing names would make the tree grow visibly.
                achados +=
                    bib.GetBlocoPorArquivo(QStringLiteral("nada\\%1.bin").arg(t * 1000 + i)) != nullptr;
                achados += bib.GetBlocoPorNome(QStringLiteral("n%1").arg(i)) != nullptr;
            }
        });
    // The tree is counted again only after all readers have ended.
    for (auto& t : leitores)
        t.join();
    // Only the first look-up of each round succeeds, giving 4 threads times 500 rounds, or 2000.
    EXPECT_EQ(achados.load(), 4 * 500);
    EXPECT_EQ(contar(), antes);
}

TEST(Biblioteca, MissingFolderGivesAnEmptyRoot) {
    DialogosRoteiro dialogos;
    Biblioteca bib(QStringLiteral("/nao/existe/Biblioteca"));
    bib.Carregar();
    // The root exists even without a folder, and the missing folder is not reported to the user.
    ASSERT_NE(bib.GetRaiz(), nullptr);
    EXPECT_TRUE(bib.GetRaiz()->itens.empty());
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST(Biblioteca, HelpFollowsTheLanguageSetting) {
    BlocoLib b;
    b.ajuda = "pt";
    EXPECT_EQ(b.GetAjuda(1046), &b.ajuda);
    EXPECT_EQ(b.GetAjuda(1033), nullptr); // only the Portuguese help
    // Index 1 sets the English help and 2 the Spanish one; once English is no longer empty, 1033
    // stops giving null.
    b.SetAjuda(1, "en");
    EXPECT_EQ(*b.GetAjuda(1033), "en");
    b.SetAjuda(2, "es");
    EXPECT_EQ(b.ajudaES, "es");
}

} // namespace
