// A library block's drawing as the library loads, binds and previews it: fixture blocks written by
// our own block-file writer into a library folder and read back by the folder walk.
#include <memory>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "FuncoesFormas.h"
#include "OziGroupBox.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "PreviaBloco.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/RegistroClasses.h"

namespace {

// The drawing takes ownership of the new link; the pointer returned is a borrowed one, used for
// anchoring and grouping while the drawing lives.
OziLink* Link(dgr::Desenho& d, const QString& var, double x, double y) {
    auto* l = d.Adicionar(std::make_unique<OziLink>());
    l->SetNomeVar(var);
    l->SetLimites(QRectF(x, y, 12, 12));
    return l;
}

// The text goes into cell 0, the same cell the tests read back through TextoCelula(0).
OziTexto* Texto(dgr::Desenho& d, const QString& texto, double x, double y) {
    auto* t = d.Adicionar(std::make_unique<OziTexto>());
    t->SetTextoCelula(0, texto);
    t->SetLimites(QRectF(x, y, 80, 20));
    return t;
}

// The drawing of the fixture block, in the kit's text form. Link names: a variable, a
// configuration, an accumulator, a parameter (never bound), a name in other case, a name shared
// by a variable and a configuration, and one link inside an inner group.
QString DesenhoFixture() {
    // As in the program, the shapes are known before any drawing is written or read: the kit
    // writes a control of an unknown class without its geometry and properties.
    RegistrarFormas();
    dgr::Desenho d;
    OziLink* entrada = Link(d, "entrada", 0, 0);
    Link(d, "limite", 0, 40);
    Link(d, "total", 0, 80);
    Link(d, "sp", 0, 120);
    Link(d, "Entrada", 0, 160);
    OziLink* comum = Link(d, "comum", 200, 0);
    OziLink* interno = Link(d, "interna", 200, 40);
    OziGroupBox* caixa = d.Adicionar(std::make_unique<OziGroupBox>());
    caixa->SetLimites(QRectF(180, 30, 60, 40));
    // The box spans x 180 to 240 and y 30 to 70, so it encloses the link at (200, 40). Grouping
    // the two puts a link one level below the top, which binding must reach as well.
    d.Agrupar({caixa, interno});
    // The four texts are added in the order the text test expects them back. The first has plain
    // words before its tag and is still emptied whole; the last has a tag with nothing between the
    // parentheses and stays as it is.
    Texto(d, "SP: #param(sp)", 40, 0);
    Texto(d, "#MODULO(mdbs,Address)", 40, 40);
    Texto(d, "saida", 40, 80);
    Texto(d, "#param()", 40, 120);
    auto* linha = d.Adicionar(std::make_unique<OziLinha>());
    // Both ends are anchored to link points rather than placed by coordinates, so the connection
    // itself has to survive being written as text and read again.
    linha->Ancorar(dgr::ExtremoOrigem, entrada->GetLinkPoint());
    linha->Ancorar(dgr::ExtremoDestino, comum->GetLinkPoint());
    d.Adicionar(std::make_unique<OziLabel>())->SetLimites(QRectF(120, 160, 72, 14));
    return QString::fromLatin1(d.ParaTexto());
}

// The definitions are the same for every fixture block, so blocks differ only in version and
// drawing. "comum" is added both as a variable (tvU16) and as a configuration (tvU8) to show which
// one wins, and "Entrada" is defined nowhere.
void PreencherFixture(BlocoLib& b, const QString& versao, const QString& desenho) {
    b.DefinirVersao(versao);
    b.descricao = "fixture";
    b.desenho = desenho;
    b.vars.AddVar("entrada", tvBit, tvbEntrada, "0", -1, "");
    b.vars.AddVar("comum", tvU16, tvbInterna, "0", -1, "");
    b.vars.AddVar("interna", tvS32, tvbInterna, "0", -1, "");
    b.params.AddParam("sp", tvFloat, "", "", "20,0");
    b.configs.AddConfig("limite", tvFloat, "", "", "1,0", -1, "");
    b.configs.AddConfig("comum", tvU8, "", "", "1", -1, "");
    b.acumuladores.AddAcumulador("total", tvU32, -1);
}

QByteArray Bytes(const BlocoLib& b) {
    // The vector dies at the end of the function; QByteArray's constructor copies its bytes, so
    // the result does not point into it.
    const std::vector<std::uint8_t> v = ArquivoBlocoLib::Escrever(b);
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// Each test gets its own temporary folder with three blocks: one complete, one with an empty
// drawing and one with a broken drawing. The library is read only when a test first asks for a
// block.
class PreviaBlocoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be set before the first Instalar, which builds its paths from it.
        raiz = tmp.path() + QStringLiteral("/Biblioteca");
        Instalar("Controle/pid", QString::fromUtf8("2.1¿4"), DesenhoFixture());
        Instalar("Controle/vazio", "", "");
        // The drawing's text stops in the middle of a key, so it cannot be parsed, while the block
        // file around it is still written whole by the normal writer.
        Instalar("Controle/estragado", "1.0", "{\"formato\": \"dravik-desenho\", \"versao\": 1, \"con");
    }
    // A name such as "Controle/pid" becomes Controle/pid.bin and Controle/pid.kyobj under the
    // root. The tests then ask for it by the key "Controle\pid.bin", with a backslash and the
    // extension.
    void Instalar(const QString& nome, const QString& versao, const QString& desenho) {
        BlocoLib b;
        PreencherFixture(b, versao, desenho);
        EscreverArquivo(raiz + u'/' + nome + ".bin", Bytes(b));
        EscreverArquivo(raiz + u'/' + nome + ".kyobj", "obj");
    }
    // Loads the library on the first call and reuses it afterwards, so blocks must be installed
    // before that call. EXPECT_NE does not stop the test and null can be returned, which is why
    // callers assert on the result again.
    BlocoLib* Bloco(const char* chave) {
        if (!bib) {
            bib = std::make_unique<Biblioteca>(raiz);
            bib->Carregar();
        }
        BlocoLib* b = bib->GetBlocoPorArquivo(QString::fromLatin1(chave));
        EXPECT_NE(b, nullptr) << chave;
        return b;
    }

    DialogosRoteiro dialogos;
    QTemporaryDir tmp;
    QString raiz;
    std::unique_ptr<Biblioteca> bib;
};

// Returns the first link whose name matches exactly, case included, so "entrada" and "Entrada" are
// two different links. Null when there is none.
OziLink* LinkDe(dgr::Desenho& d, const QString& var) {
    for (int i = 0; i < d.NumControles(); ++i)
        if (auto* l = dynamic_cast<OziLink*>(d.ControleIndice(i)); l && l->nomeVar() == var)
            return l;
    return nullptr;
}

// Counts exact matches only: a pixel blended with its neighbour by smoothing does not count. The
// tests therefore ask for more than zero or exactly zero, never for a certain area.
int ContarCor(const QImage& img, QColor cor) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y).rgb() == cor.rgb();
    return n;
}

// Run alone (each test is a process of its own under CTest), nothing has registered them before.
TEST(PreviaBloco, TheLibraryRegistersTheShapesItsBlocksAreDrawnWith) {
    QTemporaryDir tmp;
    // Carregar is not called: constructing the library has to be enough to register the classes.
    Biblioteca b(tmp.path());
    for (const char* classe : {"OziLink", "OziLinha", "OziCirculo", "OziTriangulo", "OziLabel", "OziPoligono",
                               "OziGroupBox", "OziTexto", "OziImagem"})
        EXPECT_TRUE(dgr::RegistroClasses::Instancia().Registrada(QString::fromLatin1(classe))) << classe;
}

TEST_F(PreviaBlocoTest, PreviewGroupsTheDrawingAndBindsLinksToTheBlocksDefinitions) {
    BlocoLib* b = Bloco("Controle\\pid.bin");
    ASSERT_NE(b, nullptr);
    // Loading the library, damaged drawing included, must not have raised a dialog.
    EXPECT_TRUE(dialogos.caixas.empty());
    QString erro;
    const std::unique_ptr<dgr::Desenho> d = PreviaBloco::Criar(*b, &erro);
    ASSERT_NE(d, nullptr) << erro.toStdString();

    // One outer group holding everything, nothing selected, grid hidden.
    int grupos = 0;
    // Only groups without a parent are counted. The fixture's inner group is also a control of the
    // drawing, but by now it sits inside the outer one.
    dgr::Grupo* externo = nullptr;
    for (int i = 0; i < d->NumControles(); ++i)
        if (auto* g = dynamic_cast<dgr::Grupo*>(d->ControleIndice(i)); g && !g->GrupoMestre()) {
            ++grupos;
            externo = g;
        }
    ASSERT_EQ(grupos, 1);
    std::vector<dgr::Controle*> membros;
    externo->TodosMembros(membros);
    // The outer group is a control itself but not its own member, hence the minus one. The fixture
    // has 7 links, 4 texts, a box, a line, a label and the inner group, 15 in all; with the outer
    // group the drawing holds 16.
    EXPECT_EQ(static_cast<int>(membros.size()), d->NumControles() - 1);
    EXPECT_EQ(d->NumSelecionados(), 0);
    EXPECT_FALSE(d->GradeDesenho().visivel);

    // Variables first, then configurations, then accumulators; parameters and other cases never.
    struct Caso {
        const char* link;
        VarBloco* esperado;
    };
    // The expected values are the block's own definition objects and are compared by address, so a
    // copy with equal contents would fail.
    const Caso casos[] = {{"entrada", b->vars.GetVar("entrada")},
                          {"limite", b->configs.GetConfig("limite")},
                          {"total", b->acumuladores.GetAcumulador("total")},
                          {"sp", nullptr},
                          {"Entrada", nullptr},
                          {"comum", b->vars.GetVar("comum")},
                          {"interna", b->vars.GetVar("interna")}};
    for (const Caso& c : casos) {
        OziLink* l = LinkDe(*d, QString::fromLatin1(c.link));
        ASSERT_NE(l, nullptr) << c.link;
        EXPECT_EQ(l->GetVar(), c.esperado) << c.link;
    }
    // "limite" is tvFloat and gives lktReal; "total" is tvU32 and gives lktInt.
    EXPECT_EQ(LinkDe(*d, "limite")->formato(), lktReal) << "binding takes the variable's format";
    EXPECT_EQ(LinkDe(*d, "total")->formato(), lktInt);

    // The line still joins its two links.
    EXPECT_TRUE(LinkDe(*d, "entrada")->temLinha());
    EXPECT_EQ(LinkDe(*d, "entrada")->GetLinkConectado(), LinkDe(*d, "comum"));
}

TEST_F(PreviaBlocoTest, PreviewEmptiesTaggedTextsOnly) {
    BlocoLib* b = Bloco("Controle\\pid.bin");
    ASSERT_NE(b, nullptr);
    const std::unique_ptr<dgr::Desenho> d = PreviaBloco::Criar(*b);
    ASSERT_NE(d, nullptr);
    std::vector<QString> textos;
    for (int i = 0; i < d->NumControles(); ++i)
        if (auto* t = dynamic_cast<OziTexto*>(d->ControleIndice(i)))
            textos.push_back(t->TextoCelula(0));
    EXPECT_EQ(textos, (std::vector<QString>{"", "", "saida", "#param()"}));
    // The fixture is generated anew for the comparison, so this also relies on the same drawing
    // always giving the same text.
    EXPECT_EQ(b->desenho, DesenhoFixture()) << "the library's drawing text is left as read";
}

TEST_F(PreviaBlocoTest, AlreadyBoundLinksKeepTheirVariable) {
    BlocoLib* b = Bloco("Controle\\pid.bin");
    ASSERT_NE(b, nullptr);
    dgr::Desenho d;
    ASSERT_TRUE(b->CarregarDesenho(d));
    VarBloco outra("outra", tvU8, tvbInterna, "0", -1, "");
    // Setting a variable also renames the link: from here on it is found as "outra", no longer as
    // "entrada".
    LinkDe(d, "entrada")->SetVar(&outra);
    d.SelecionarTudo();
    // AssociarLinks works on a group, so the whole drawing is selected and grouped first.
    dgr::Grupo* g = d.AgruparSelecao();
    ASSERT_NE(g, nullptr);
    b->AssociarLinks(*g);
    EXPECT_EQ(LinkDe(d, "outra")->GetVar(), &outra);
    // An unbound link in the same group is still bound, so the bound one was passed over without
    // ending the walk.
    EXPECT_EQ(LinkDe(d, "total")->GetVar(), b->acumuladores.GetAcumulador("total"));
}

TEST_F(PreviaBlocoTest, EmptyAndDamagedDrawings) {
    BlocoLib* vazio = Bloco("Controle\\vazio.bin");
    ASSERT_NE(vazio, nullptr);
    const std::unique_ptr<dgr::Desenho> d = PreviaBloco::Criar(*vazio);
    ASSERT_NE(d, nullptr);
    // An empty drawing is a valid result with no controls, not even an outer group; null is kept
    // for a drawing that cannot be read.
    EXPECT_EQ(d->NumControles(), 0);

    BlocoLib* estragado = Bloco("Controle\\estragado.bin");
    ASSERT_NE(estragado, nullptr) << "a damaged drawing does not make the block file invalid";
    QString erro;
    EXPECT_EQ(PreviaBloco::Criar(*estragado, &erro), nullptr);
    EXPECT_FALSE(erro.isEmpty());
    dgr::Desenho destino;
    // This link is there beforehand so that a load which clears or half fills the drawing shows up
    // in the count.
    Link(destino, "x", 0, 0);
    EXPECT_FALSE(estragado->CarregarDesenho(destino));
    EXPECT_EQ(destino.NumControles(), 1) << "a failed load leaves the drawing as it was";

    // With no readable drawing the image still has the size asked for and carries the tag of
    // version "1.0".
    const QImage img = PreviaBloco::Renderizar(*estragado, QSize(200, 100));
    EXPECT_EQ(img.size(), QSize(200, 100));
    EXPECT_GT(ContarCor(img, QColor(172, 20, 174)), 0) << "the version tag is still shown";
}

TEST_F(PreviaBlocoTest, RenderedPreviewMarksBoundLinksByTypeAndShowsTheVersion) {
    BlocoLib* b = Bloco("Controle\\pid.bin");
    ASSERT_NE(b, nullptr);
    const QImage img = PreviaBloco::Renderizar(*b, QSize(480, 300));
    ASSERT_EQ(img.size(), QSize(480, 300));
    EXPECT_TRUE(img.save(QStringLiteral(PREVIA_PNG)));
    // The colours follow the types bound: "entrada" is the bit, "comum", "interna" and "total" are
    // integers, and "limite" is the float. "sp" is a float parameter and stays unbound, so it adds
    // no colour.
    EXPECT_GT(ContarCor(img, QColor(0, 126, 255)), 0) << "bit";
    EXPECT_GT(ContarCor(img, QColor(54, 175, 54)), 0) << "integer";
    EXPECT_GT(ContarCor(img, QColor(204, 50, 204)), 0) << "float";
    EXPECT_GT(ContarCor(img, QColor(172, 20, 174)), 0) << "version tag";
    // Names written beside the links fit: nothing is cut at the left or right edge.
    for (int y = 0; y < img.height(); ++y) {
        EXPECT_EQ(img.pixelColor(0, y), QColor(Qt::white)) << "left edge, row " << y;
        EXPECT_EQ(img.pixelColor(img.width() - 1, y), QColor(Qt::white)) << "right edge, row " << y;
    }

    // Without a logic version there is no tag; unbound links stay white.
    BlocoLib semVersao;
    // The drawing is the one just rendered with colours, so only the missing version and
    // definitions can make the difference.
    PreencherFixture(semVersao, "", b->desenho);
    semVersao.vars.Limpar();
    semVersao.configs.Limpar();
    // The parameters are left in place: "sp" still exists as a float, and the float colour must be
    // absent all the same because parameters are never bound.
    semVersao.acumuladores.Limpar();
    const QImage nada = PreviaBloco::Renderizar(semVersao, QSize(480, 300));
    EXPECT_EQ(ContarCor(nada, QColor(172, 20, 174)), 0);
    EXPECT_EQ(ContarCor(nada, QColor(0, 126, 255)), 0);
    EXPECT_EQ(ContarCor(nada, QColor(204, 50, 204)), 0);
}

} // namespace
