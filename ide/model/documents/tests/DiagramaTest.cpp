/*
 * Tests diagrams end to end: building them, saving and loading their XML, inserting, removing and
 * pasting blocks, grouping labels and producing the compile listing. The fixture gives a test a
 * new project, and edits go through licences that a project hands out. Many tests build the same
 * three-block diagram, save it, sometimes alter the bytes, and load the file into a second project
 * to check ids, values, counts and dialog boxes. Dialog answers are queued before the call that
 * asks, and label groups are read after the project's label update, so the order of those steps
 * matters.
 */
#include <deque>
#include <functional>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "AmostraTexto.h"
#include "ArquivoXml.h"
#include "BlocosSemDesenho.h"
#include "LigarFormas.h"
#include "ListaLabels.h"
#include "MudarDesenho.h"
#include "ObjCompilacao.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziTexto.h"
#include "ProjetoTeste.h"
#include "Textos.h"
#include "diagram/Grupo.h"

namespace {

// The base class supplies what the tests use without declaring it, such as the scripted dialogs,
// the library and the working folder. The fixture adds the project and the helpers that draw in
// it.
class DiagramaTest : public ::testing::Test, public ComBiblioteca {
protected:
    // Runs before each test, so block ids start again from 0 and the expected id lists below can
    // be written as plain numbers.
    void SetUp() override { projeto = NovoProjeto(); }

    // A new, empty diagram of the project (owned by the project).
    Diagrama* NovoDiagrama(const QString& nome) {
        // The raw pointer is taken before the move because the project becomes the owner. It stays
        // usable while the project keeps the diagram, and callers must not delete it. The check is
        // an EXPECT since gtest's ASSERT macros return void and cannot be used in a function that
        // returns a value.
        auto d = std::make_unique<Diagrama>(projeto.get(), nome, QString());
        Diagrama* p = d.get();
        EXPECT_TRUE(projeto->AddDiagrama(*projeto->Licenciar(Ato::NovoDiagrama), std::move(d), true));
        return p;
    }

    // The ends are given as origin first, then destination; the paste test relies on this order
    // when it asks which control is anchored at each end.
    static OziLinha* Ligar(dgr::Desenho& d, const dgr::Controle* de, const dgr::Controle* para) {
        return LigarNoDesenho(d, de, para);
    }

    // Makes a new control at each call, even for a name already used. Two calls with "T1"
    // therefore give two separate labels that the label update joins by their name.
    static OziLabel* Label(dgr::Desenho& d, const QString& nome) {
        auto* l = d.Adicionar(std::make_unique<OziLabel>());
        l->SetNomeLabel(nome);
        return l;
    }

    // Three soma blocks: every value kind set; lines s(0)->a(1), f(1)->b(2); a label pair carrying
    // s(2) to a(0); a free text; execution order 2, 0, 1.
    Diagrama* DiagramaCompleto() {
        // The steps build on one another: the blocks must exist before their values are set, the
        // values before the texts are refreshed, and the links before the lines are drawn. Tests
        // that count things rely on the result: 3 blocks, 4 lines, 2 labels and 15 links, five for
        // each block.
        Diagrama* d = NovoDiagrama("Principal");
        dgr::Desenho& dd = *Mudar(d);
        BlocoProjetoExe* b[3];
        // Places the blocks at x = 0, 100 and 200 without centring, so their left edges follow the
        // order of insertion. In a new project they get ids 0, 1 and 2, which the tests use to
        // tell them apart after the order of execution changes.
        for (int i = 0; i < 3; ++i)
            b[i] = d->InserirBloco(*projeto->Licenciar(Ato::Editar), 100 * i, 40, *Soma(), false);
        // The default is given with a decimal point but is read back as "1,5"; the tests that load
        // or paste this block compare with the comma form.
        b[0]->SetVarDefault(*b[0]->GetProjeto()->Licenciar(Ato::Editar), "b", "1.5");
        b[0]->SetVarDefault(*b[0]->GetProjeto()->Licenciar(Ato::Editar), "e", "0");
        b[1]->SetParamDefault(*b[1]->GetProjeto()->Licenciar(Ato::Editar), "k", "42");
        b[1]->SetConfigDefault(*b[1]->GetProjeto()->Licenciar(Ato::Editar), "c", "-5");
        b[2]->SetParamModulo(*b[2]->GetProjeto()->Licenciar(Ato::Editar), "bacs", "instance", "12");
        b[2]->SetTamanhoArray(*b[2]->GetProjeto()->Licenciar(Ato::Editar), "arr", 16);
        for (BlocoProjetoExe* x : b)
            x->AtualizarTextos(*projeto->Licenciar(Ato::Editar)); // as the property dialog does
        Ligar(dd, b[0]->GetLinkPorVar("s"), b[1]->GetLinkPorVar("a"));
        Ligar(dd, b[1]->GetLinkPorVar("f"), b[2]->GetLinkPorVar("b"));
        // The two labels are different controls with the same name and no line between them. The
        // signal passes from s of block 2 to a of block 0 by the name alone.
        Ligar(dd, b[2]->GetLinkPorVar("s"), Label(dd, "T1"));
        Ligar(dd, Label(dd, "T1"), b[0]->GetLinkPorVar("a"));
        dd.Adicionar(std::make_unique<OziTexto>())->SetTextoCelula(0, "nota & \"aspas\"\nlinha 2");
        // Each call exchanges two places in the execution order and leaves the drawing where it
        // was. From 0, 1, 2 the first exchange gives 2, 1, 0 and the second, of blocks 1 and 0,
        // gives 2, 0, 1. The result differs from the drawing order, so a test can see which of the
        // two a load restores.
        d->TrocarBlocos(*projeto->Licenciar(Ato::Ordenar), b[0], b[2]);
        d->TrocarBlocos(*projeto->Licenciar(Ato::Ordenar), b[1], b[0]);
        // Has to follow the drawing of the labels and their lines, since this is the step that
        // builds the groups from them.
        projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);
        // A save to the diagram's own folder writes nothing when there is no unsaved change, so
        // the mark is set here to make sure that the first save in a test produces a file.
        d->SetModificado(true);
        return d;
    }

    // Block index is the place in the execution order, so the list reads as the order in which the
    // blocks run, not as the order in which they were drawn.
    std::vector<int> Ids(const Diagrama& d) {
        std::vector<int> r;
        for (int i = 0; i < d.GetNumBlocos(); ++i)
            r.push_back(d.GetBloco(i)->GetId());
        return r;
    }

    // Owns the diagrams given to it by NovoDiagrama. As a member of the derived class it is
    // destroyed before anything held by the ComBiblioteca base.
    std::unique_ptr<ProjetoTeste> projeto;
};

TEST_F(DiagramaTest, SaveAndLoadKeepEverythingAndASecondSaveIsTheSameBytes) {
    // Replaces the GUID source with a counter for this test. Saving gives the controls new names,
    // so without it two saves could not have the same bytes.
    GuidsFixos guids;
    QDir().mkpath(pasta + "/um");
    QDir().mkpath(pasta + "/dois");
    Diagrama* d = DiagramaCompleto();
    EXPECT_EQ(Ids(*d), (std::vector<int>{2, 0, 1}));
    // Building the diagram may already have used some names. Starting again from 0 just before the
    // save gives both saves the same sequence.
    guids.n = 0;
    ASSERT_TRUE(d->Salvar(pasta + "/um"));
    const QString arquivo = pasta + "/um/Principal.dvdgr";
    EXPECT_EQ(d->GetArquivo(), arquivo);
    const QByteArray primeiro = LerArquivo(arquivo);
    ASSERT_FALSE(primeiro.isEmpty());

    auto outro = NovoProjeto();
    // This diagram is held by the test and not added to the project, which is declared first and
    // so outlives it.
    auto d2 = std::make_unique<Diagrama>(outro.get(), "Principal", arquivo);
    ASSERT_TRUE(d2->Carregar()) << (dialogos.caixas.empty() ? "" : dialogos.caixas[0].texto.toStdString());
    ASSERT_EQ(d2->GetNumBlocos(), 3);
    // Fresh ids in drawing order; the saved execution order (2, 0, 1) holds.
    EXPECT_EQ(Ids(*d2), (std::vector<int>{2, 0, 1})) << "the smallest free ids, given in drawing order";
    // The list of groups has to stay parallel to the list of blocks: entry i of one belongs to
    // entry i of the other, also after a load has restored an execution order that is not the
    // drawing order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d2->GetGrupos()[static_cast<std::size_t>(i)], d2->GetBloco(i)->GetGrupo());
    const double x0 = d2->GetBloco(0)->GetGrupo()->Limites().left();
    EXPECT_LT(d2->GetBloco(1)->GetGrupo()->Limites().left(), x0) << "the first block runs the third placed";
    // With the order 2, 0, 1, index 1 holds id 0, index 2 holds id 1 and index 0 holds id 2. The
    // three names below follow the order of placement, to match b[0], b[1] and b[2] of the
    // builder.
    BlocoProjetoExe* a = d2->GetBloco(1); // placed first
    BlocoProjetoExe* b = d2->GetBloco(2);
    BlocoProjetoExe* c = d2->GetBloco(0);
    EXPECT_EQ(a->GetVarDefault("b"), "1,5");
    EXPECT_EQ(a->GetVarDefault("e"), "0");
    QString v;
    EXPECT_TRUE(b->GetParamDefault("k", v));
    EXPECT_EQ(v, "42");
    EXPECT_TRUE(b->GetConfigDefault("c", v));
    EXPECT_EQ(v, "-5");
    EXPECT_TRUE(c->GetParamModulo("bacs", "instance", v));
    EXPECT_EQ(v, "12");
    int tam = 0;
    c->GetTamanhoArray("arr", tam);
    EXPECT_EQ(tam, 16);
    EXPECT_EQ(c->GetVersao(), "2");
    EXPECT_EQ(d2->GetLabels().size(), 2u);
    EXPECT_EQ(d2->GetLinhas().size(), 4u);
    EXPECT_EQ(d2->GetLinks().size(), 15u);
    // Checks the connection itself and not just the number of lines: the link s of the first
    // placed block must lead to the link a of the second, and to nothing else.
    EXPECT_EQ(MudarForma(d2.get(), a->GetLinkPorVar("s"))->GetLinksConectados(),
              (std::vector<dgr::Controle*>{MudarForma(d2.get(), b->GetLinkPorVar("a"))}));
    EXPECT_FALSE(d2->GetModificado());

    guids.n = 0; // the same names as the first save
    // The load leaves the diagram unmodified. The mark is set so that the save would write even if
    // the folder were the same.
    d2->SetModificado(true);
    ASSERT_TRUE(d2->Salvar(pasta + "/dois"));
    const QByteArray segundo = LerArquivo(pasta + "/dois/Principal.dvdgr");
    // The comparison sits inside EXPECT_TRUE so that a failure prints both files as readable text,
    // one after the other, for a comparison by eye.
    EXPECT_TRUE(segundo == primeiro) << primeiro.toStdString() << "\n----\n" << segundo.toStdString();
}

TEST_F(DiagramaTest, SavingWritesOnlyWhatChangedOrMoved) {
    Diagrama* d = DiagramaCompleto();
    // The folder argument is empty, yet the file appears in the working folder, as the next lines
    // check. It is this save that clears the unsaved change.
    ASSERT_TRUE(d->Salvar(QString())) << "an empty folder is the group's";
    const QString arquivo = pasta + "/Principal.dvdgr";
    ASSERT_TRUE(QFile::exists(arquivo));
    // Deleting the file makes a write visible: if the next save wrote anything, the file would be
    // back. The save still returns true, so true means that nothing failed, not that a file was
    // written.
    QFile::remove(arquivo);
    EXPECT_TRUE(d->Salvar(pasta));
    EXPECT_FALSE(QFile::exists(arquivo)) << "no unsaved change, same folder: nothing written";
    QDir().mkpath(pasta + "/outra");
    // Nothing was modified here either, but the folder is a new one, which is enough reason to
    // write. The diagram then takes the new path as its own.
    EXPECT_TRUE(d->Salvar(pasta + "/outra"));
    EXPECT_EQ(d->GetArquivo(), pasta + "/outra/Principal.dvdgr");

    // Names differ at every save, GUID form.
    const QByteArray a = LerArquivo(d->GetArquivo());
    d->SetModificado(true);
    ASSERT_TRUE(d->Salvar(pasta + "/outra"));
    EXPECT_NE(LerArquivo(d->GetArquivo()), a);
    // The name is read from the drawing in memory, not from the file, so a save also renames the
    // controls of the open diagram. Code that keeps a control's name across a save would no longer
    // find it.
    EXPECT_TRUE(QRegularExpression("^OziLink_[0-9A-F]{32}$").match(d->GetLinks()[0]->Nome()).hasMatch())
        << d->GetLinks()[0]->Nome().toStdString();

    // A file that cannot be written is reported and the old one stays whole.
    d->SetModificado(true);
    // The folder named here does not exist, so the write fails. The path and the unsaved mark must
    // stay as they were; otherwise a later save would take the change as already stored.
    EXPECT_FALSE(d->Salvar(pasta + "/Principal.dvdgr/x"));
    EXPECT_EQ(d->GetArquivo(), pasta + "/outra/Principal.dvdgr");
    EXPECT_TRUE(d->GetModificado());
}

// Each failure leaves no drawing, no instance, no vector entry and no id behind.
TEST_F(DiagramaTest, FailedLoadsLeaveNothingBehind) {
    Diagrama* d = DiagramaCompleto();
    ASSERT_TRUE(d->Salvar(pasta));
    // The one good file from which the cases are made. Each case replaces a few bytes in its own
    // copy, so the case differs from a loadable file in that one respect.
    const QByteArray bom = LerArquivo(pasta + "/Principal.dvdgr");
    const QString caminho = pasta + "/caso.dvdgr";
    // The diagram named once, its file, then why.
    const QString erro = TextoF(textos::kErroCarregarDiagramaNomeado, {"caso"}) + "\r\n";
    // The expected texts grow from a common start: the diagram's name, then for most cases the
    // path in the platform's form, then the reason. Cases with a different shape start from the
    // shorter text or from none.
    const QString geral = erro + QDir::toNativeSeparators(caminho);
    // Writes the broken XML just to obtain the reader's own reason for it, so the expected text
    // does not repeat the wording of the XML parser. The "not XML" case later writes the same
    // bytes to the same path.
    EscreverArquivo(caminho, "<diagrama desenho='");
    const QString naoXml = geral + "\r\n" + MotivoXmlInvalido(caminho);
    const QString desenho = geral + QString::fromUtf8("\r\nO desenho do diagrama está danificado.");
    // One way to break the file, the exact text of the last box and the answers for any question
    // on the way. A case without answers gets an empty queue.
    struct Caso {
        const char* nome;
        std::function<QByteArray(QByteArray)> arquivo; // null: no file
        QString texto;
        std::deque<int> respostas = {};
    };
    // The cases go from the outside inwards: no file, bad XML, bad drawing text, then blocks that
    // do not fit the library or their own values. A bad value fails the whole load instead of
    // being dropped: "1;call x" is no number and -3 is no array size. With "sem" put before the
    // group name, the element no longer matches its group in the drawing. The last case is a
    // refusal by the user, not damage.
    const std::vector<Caso> casos = {
        {"missing file", nullptr, erro + TextoF(textos::kArquivoNaoEncontradoAspas, {caminho})},
        {"not XML", [](QByteArray) { return QByteArray("<diagrama desenho='"); }, naoXml},
        {"damaged drawing", [](QByteArray b) { return b.replace("desenho=\"{", "desenho=\"[{"); }, desenho},
        {"library block missing", [](QByteArray b) { return b.replace("soma.bin", "sumiu.bin"); },
         geral + "\r\n" + TextoF(textos::kBlocoDaBibliotecaNaoCarregado, {"A\\sumiu.bin"})},
        {"group unlike its library drawing of the same version",
         [](QByteArray b) {
             // The version is emptied together with the change of file, so that the block counts
             // as current. Otherwise the load would ask about an outdated block and not reach the
             // comparison of the drawings.
             return b.replace("soma.bin", "pino.bin").replace("versao=\"2\"", "versao=\"\"");
         },
         geral + "\r\n" + TextoF(textos::kBlocoDiferenteDaBiblioteca, {"pino"})},
        {"value that is no number",
         [](QByteArray b) { return b.replace("v_def=\"42\"", "v_def=\"1;call x\""); }, geral},
        {"array size out of range", [](QByteArray b) { return b.replace("tam=\"16\"", "tam=\"-3\""); },
         geral},
        {"placed block without its element",
         [](QByteArray b) { return b.replace("nome_grupo=\"", "nome_grupo=\"sem"); },
         erro + TextoF(textos::kBlocoSemValores, {"soma", caminho})},
        {"outdated blocks not replaced",
         [](QByteArray b) { return b.replace("versao=\"2\"", "versao=\"1\""); },
         TextoF(textos::kDiagramaNaoCarregado, {"caso"}),
         {mrNao}},
    };
    // Every case gets its own project, file and dialog script, so a case cannot pass or fail
    // because of what an earlier one left behind.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho);
        if (c.arquivo)
            EscreverArquivo(caminho, c.arquivo(bom));
        auto p = NovoProjeto();
        // Takes id 0. After the failed load the set must be exactly {0}: a missing 0 would mean
        // that the clean-up gave back an id it did not own, and a further id that a block of the
        // failed load kept its own.
        p->NovoIdBloco(); // an id held before the load stays held
        dialogos.caixas.clear();
        dialogos.respostas = c.respostas;
        Diagrama dc(p.get(), "caso", caminho);
        EXPECT_FALSE(dc.Carregar());
        ASSERT_FALSE(dialogos.caixas.empty());
        // The last box is compared because a question may come first, as in the case of the
        // outdated blocks, where the error follows the answer no.
        EXPECT_EQ(dialogos.caixas.back(), (DialogosRoteiro::Caixa{TipoDialogo::Erro, c.texto}));
        EXPECT_EQ(dc.GetDesenho(), nullptr);
        EXPECT_FALSE(dc.GetCarregado());
        EXPECT_EQ(dc.GetNumBlocos(), 0);
        EXPECT_TRUE(dc.GetGrupos().empty());
        EXPECT_TRUE(dc.GetLabels().empty());
        EXPECT_TRUE(dc.GetLinhas().empty());
        EXPECT_TRUE(dc.GetLinks().empty());
        EXPECT_EQ(p->GetIdsBlocos(), (std::set<int>{0}));
        // The replacement gives the same bytes for the same input, so it can be run again to get
        // the expected content. The case without a file has nothing to compare.
        if (c.arquivo) {
            EXPECT_EQ(LerArquivo(caminho), c.arquivo(bom)) << "loading never writes the file";
        }
    }
}

// A read diagram is read again only by a reload with the licence: a load on demand elsewhere (a
// build, a window) leaves the drawing a build may be reading.
TEST_F(DiagramaTest, AReadDiagramIsReadAgainOnlyByAReloadWithTheLicence) {
    Diagrama* d = DiagramaCompleto();
    ASSERT_TRUE(d->Salvar(pasta));
    const std::size_t links = d->GetLinks().size();
    // An edit that is not saved makes the two outcomes differ: 2 blocks if the drawing in memory
    // was kept, 3 if the file was read again.
    d->RemoverBloco(*projeto->Licenciar(Ato::Editar), d->GetBloco(0)->GetId());
    const QByteArray editado = d->GetDesenho()->ParaTexto();
    const dgr::Desenho* antes = d->GetDesenho();
    EXPECT_TRUE(d->Carregar());
    // The address is compared as well as the text. A drawing that was read again and happened to
    // be equal would still leave other holders of the old pointer with a deleted object.
    EXPECT_EQ(d->GetDesenho(), antes);
    EXPECT_EQ(d->GetDesenho()->ParaTexto(), editado);
    EXPECT_EQ(d->GetNumBlocos(), 2);
    // The reload discards the unsaved removal: the third block and its links come back from the
    // file.
    ASSERT_TRUE(d->Recarregar(*projeto->Licenciar(Ato::Recarregar)));
    EXPECT_NE(d->GetDesenho()->ParaTexto(), editado);
    EXPECT_EQ(d->GetNumBlocos(), 3);
    EXPECT_EQ(d->GetLinks().size(), links);
}

TEST_F(DiagramaTest, OutdatedBlocksAreReplacedInTheirOwnPlace) {
    Diagrama* d = DiagramaCompleto();
    ASSERT_TRUE(d->Salvar(pasta));
    QByteArray bytes = LerArquivo(d->GetArquivo());
    // The block that runs second (placed first) is outdated.
    const int i = bytes.indexOf("versao=\"2\"", bytes.indexOf("versao=\"2\"") + 1);
    // The text replaced and its replacement are both 10 bytes long, so the rest of the file stays
    // unchanged. The block elements follow the execution order, which is why the second match is
    // the block that runs second.
    bytes.replace(i, 10, "versao=\"1\"");
    EscreverArquivo(d->GetArquivo(), bytes);

    auto p = NovoProjeto();
    // The answer must be waiting before the load, since the question is asked while Carregar runs.
    dialogos.respostas = {mrSim};
    Diagrama d2(p.get(), "Principal", d->GetArquivo());
    ASSERT_TRUE(d2.Carregar());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, TextoF(textos::kBlocosDesatualizados, {"Principal"}) + "- soma\r\n" +
                                            Texto(textos::kSubstituirBlocosAtualizados));
    ASSERT_EQ(d2.GetNumBlocos(), 3);
    BlocoProjetoExe* novo = d2.GetBloco(1);
    EXPECT_FALSE(novo->GetDesatualizado());
    EXPECT_EQ(novo->GetVersao(), "2");
    EXPECT_EQ(novo->GetVarDefault("b"), "1,5") << "values carried over";
    // The load gives ids 0, 1 and 2. The replacement is created while the old block still holds 0,
    // so it gets 3, and then 0 is released. That leaves 1, 2 and 3 in the project.
    EXPECT_EQ(novo->GetId(), 3) << "a new id; the old one was given back";
    EXPECT_EQ(p->GetIdsBlocos(), (std::set<int>{1, 2, 3}));
    // Its lines follow the new links.
    EXPECT_TRUE(novo->GetLinkPorVar("s")->temLinha());
    EXPECT_TRUE(novo->GetLinkPorVar("a")->temLinha());
    EXPECT_EQ(d2.GetLinks().size(), 15u);
    // Saved at once, as the question says; the new block keeps its place.
    EXPECT_FALSE(d2.GetModificado());
    EXPECT_NE(LerArquivo(d->GetArquivo()), bytes);
    // A third project reads the file once more to show that the values carried over reached the
    // disk and not just the diagram in memory.
    auto p3 = NovoProjeto();
    Diagrama d3(p3.get(), "Principal", d->GetArquivo());
    ASSERT_TRUE(d3.Carregar());
    EXPECT_EQ(d3.GetBloco(1)->GetVarDefault("b"), "1,5");
}

TEST_F(DiagramaTest, InsertPlacesAndRounds) {
    Diagrama* d = NovoDiagrama("D");
    struct Caso {
        bool centralizar;
        const char* bloco;
        bool arredondar;
    };
    // The first row shows that a block placed without centring stays exactly at 13, -13, although
    // it has links; rounding belongs to the centred insertion.
    const Caso casos[] = {
        {false, "A\\soma.bin", false},
        {true, "A\\soma.bin", true},
        {true, "A\\nota.bin", false}, // no link: centred, never rounded
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloco);
        BlocoLib* lib = bib->GetBlocoPorArquivo(c.bloco);
        const int antes = projeto->padroesEscritos;
        // The point is the top left corner of the block, or its centre when the last argument is
        // true.
        BlocoProjetoExe* b =
            d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 13, -13, *lib, c.centralizar);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(projeto->padroesEscritos, antes + 1);
        const QRectF g = b->GetGrupo()->Limites();
        int x = 13, y = -13;
        if (c.centralizar) {
            // The cast drops the fraction before the rounding, and both steps go towards zero. A
            // centred position of -27.5 becomes -27; then -27 % 8 is -3 and the result is -24, not
            // -32. Code that rounds down would differ for negative positions.
            x = static_cast<int>(13 - g.width() / 2);
            y = static_cast<int>(-13 - g.height() / 2);
        }
        if (c.arredondar) {
            x -= x % 8;
            y -= y % 8;
            EXPECT_EQ(x % 8, 0);
        }
        EXPECT_EQ(g.left(), x);
        EXPECT_EQ(g.top(), y);
        EXPECT_EQ(b->GetGrupo()->Tag(), b->GetId());
        EXPECT_EQ(b->GetGrupo()->Dados(), lib->arquivo);
        EXPECT_EQ(d->GetBloco(d->GetNumBlocos() - 1), b) << "runs last";
    }
    EXPECT_EQ(projeto->GetIdsBlocos(), (std::set<int>{0, 1, 2}));
    QString v;
    EXPECT_TRUE(d->GetBloco(0)->GetParamModulo("bacs", "instance", v));
    EXPECT_EQ(v, "9") << "module defaults written at insertion";
    // Two of the three blocks are soma with five links each; nota has none.
    EXPECT_EQ(d->GetLinks().size(), 10u) << "the drawing's new links joined the document";

    // A block project's drawing gets the group, no instance and no id.
    auto pb = NovoProjeto(Projeto::kProjetoBloco);
    auto db = std::make_unique<Diagrama>(pb.get(), "Desenho", QString());
    ASSERT_TRUE(db->Carregar());
    // The null result does not mean failure here: the group is in the drawing, as the next line
    // checks. Callers have to allow for it before they use the block.
    EXPECT_EQ(db->InserirBloco(*db->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *Soma(), true), nullptr);
    EXPECT_EQ(db->GetGrupos().size(), 1u);
    EXPECT_TRUE(pb->GetIdsBlocos().empty());
}

TEST_F(DiagramaTest, ABlockAPackageRefusesIsNotPlacedAndTheUserIsToldWhy) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* antes = d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *Soma(), false);
    ASSERT_NE(antes, nullptr);
    const int controles = d->GetDesenho()->NumControles();
    const std::size_t links = d->GetLinks().size();
    projeto->SetModificado(false);

    // This script hides the fixture's one of the same name inside the test, so its list of boxes
    // starts empty and can be compared as a whole.
    DialogosRoteiro dialogos;
    projeto->recusa = QStringLiteral("Bloco não suportado pelo equipamento!");
    // The refused insertion must undo everything it touched: the block, its group, the controls,
    // the links, the id and the modified mark, which was cleared above for this check.
    EXPECT_EQ(d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 200, 0, *Soma(), true), nullptr);
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{
                  {TipoDialogo::Erro, QStringLiteral("Bloco não suportado pelo equipamento!")}}));
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_EQ(d->GetGrupos().size(), 1u);
    EXPECT_EQ(d->GetDesenho()->NumControles(), controles);
    EXPECT_EQ(d->GetLinks().size(), links);
    EXPECT_EQ(projeto->GetIdsBlocos(), (std::set<int>{antes->GetId()})) << "the refused block's id is free";
    EXPECT_FALSE(projeto->GetModificado());

    projeto->recusa.clear();
    BlocoProjetoExe* depois =
        d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 200, 0, *Soma(), true);
    ASSERT_NE(depois, nullptr);
    // Block 0 is still there, so the next free id is 1. A refused block that had kept its id would
    // push this one to 2.
    EXPECT_EQ(depois->GetId(), 1);
    EXPECT_EQ(d->GetNumBlocos(), 2);
}

TEST_F(DiagramaTest, RemovingABlockThroughTheDrawingRemovesItOnce) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* a = d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *Soma(), false);
    d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 100, 0, *Soma(), false);
    // Cleared so that the mark checked further down can come only from the removal.
    projeto->SetModificado(false);
    // The kit's removal notification comes back for the block while its removal runs.
    d->RemoverBloco(*projeto->Licenciar(Ato::Editar), a->GetId());
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_EQ(d->GetGrupos().size(), 1u);
    EXPECT_EQ(d->GetLinks().size(), 5u) << "the deleted links left the document";
    EXPECT_EQ(projeto->GetIdsBlocos(), (std::set<int>{1}));
    EXPECT_TRUE(projeto->GetModificado());
    // The user deletes the other one in the editor.
    dgr::Desenho& dd = *Mudar(d);
    // Here the removal starts in the drawing and not in RemoverBloco. The notification has to take
    // the block, its group entry, its links and its id out of the diagram as well.
    dd.Selecionar(dd.Alteravel(d->GetBloco(0)->GetGrupo()));
    dd.ApagarSelecao();
    EXPECT_EQ(d->GetNumBlocos(), 0);
    EXPECT_TRUE(d->GetGrupos().empty());
    EXPECT_TRUE(d->GetLinks().empty());
    EXPECT_TRUE(projeto->GetIdsBlocos().empty());
    // An id no block has is still given back; one the project does not hold is ignored.
    const int livre = projeto->NovoIdBloco();
    d->RemoverBloco(*projeto->Licenciar(Ato::Editar), livre);
    d->RemoverBloco(*projeto->Licenciar(Ato::Editar), 77);
    EXPECT_TRUE(projeto->GetIdsBlocos().empty());
}

// The drawing, a paste and a cut's removal change a diagram only with a licence the gate gave for
// its own project: one asked for another project is a fault of the caller, and nothing changes.
TEST_F(DiagramaTest, TheDrawingChangesOnlyWithALicenceForItsOwnProject) {
    Diagrama* d = DiagramaCompleto();
    std::unique_ptr<ProjetoTeste> outro = NovoProjeto();
    const std::vector<const dgr::Controle*> formas{d->GetLabels()[0]};
    const std::vector<BlocoProjetoExe*> blocos{d->GetBloco(0)};
    // A door pairs a name for the trace with the call to try, so all of them go through the same
    // checks.
    struct Porta {
        const char* nome;
        std::function<void(const Licenca&)> fazer;
    };
    const Porta portas[] = {
        {"MudarDesenho", [&](const Licenca& l) { d->MudarDesenho(l)->ApagarSelecao(); }},
        {"Colar", [&](const Licenca& l) { d->Colar(l, formas, blocos); }},
        {"ApagarRecortados", [&](const Licenca& l) { d->ApagarRecortados(l, formas, blocos); }},
        {"InserirBloco", [&](const Licenca& l) { d->InserirBloco(l, 0, 300, *Soma(), false); }},
        {"EnviarLinhasParaTras", [&](const Licenca& l) { d->EnviarLinhasParaTras(l); }},
        {"RemoverBloco", [&](const Licenca& l) { d->RemoverBloco(l, d->GetBloco(0)->GetId()); }},
    };
    // The selection gives the first door something to delete. Without it, ApagarSelecao would
    // change nothing and the last check of the test could not tell an accepted licence from a
    // refused one.
    d->Selecionar(d->GetBloco(1)->GetGrupo());
    const QByteArray antes = d->GetDesenho()->ParaTexto();
    for (const Porta& p : portas) {
        SCOPED_TRACE(p.nome);
        // The licence is real but comes from another project. The throw has to come before any
        // change, as the text of the drawing and the number of blocks show after each door; the
        // next door also relies on the same blocks still being there.
        EXPECT_THROW(p.fazer(*outro->Licenciar(Ato::Editar)), std::logic_error);
        EXPECT_EQ(d->GetDesenho()->ParaTexto(), antes);
        EXPECT_EQ(d->GetNumBlocos(), 3);
    }
    // With its own project's licence the first door changes the drawing.
    portas[0].fazer(*projeto->Licenciar(Ato::Editar));
    EXPECT_NE(d->GetDesenho()->ParaTexto(), antes);
}

TEST_F(DiagramaTest, PasteNamesOffsetsAndReconnects) {
    Diagrama* origem = DiagramaCompleto();
    Diagrama* d = NovoDiagrama("Destino");
    dgr::Desenho& od = *Mudar(origem);
    const OziLinha* linha = origem->GetLinhas()[0]; // s of the first placed block to a of the second
    BlocoProjetoExe* b0 = origem->GetBlocoPorId(0);
    BlocoProjetoExe* b1 = origem->GetBlocoPorId(1);
    ASSERT_EQ(linha->ControleAncorado(dgr::ExtremoOrigem), b0->GetLinkPorVar("s"));
    // The last control of the drawing is the free text, because the builder adds it after the
    // blocks, lines and labels. The copy thus holds a line, a label and a text, with the blocks
    // given separately.
    std::vector<const dgr::Controle*> formas{linha, origem->GetLabels()[0],
                                             od.ControleIndice(od.NumControles() - 1)};
    std::vector<BlocoProjetoExe*> blocos{b0, b1};

    struct Passo {
        int contador; // the suffix the copies get
    };
    // Pasting the same things twice shows that the suffix counts up while the offset does not:
    // both copies lie 16 to the right of and below the original, not 16 and then 32.
    for (const Passo& passo : {Passo{1}, Passo{2}}) {
        SCOPED_TRACE(passo.contador);
        d->Colar(*d->GetProjeto()->Licenciar(Ato::Editar), formas, blocos);
        // The number is filled with zeros to four digits, so the first paste gives "_copy0001" and
        // the second "_copy0002".
        const QString sufixo = QStringLiteral("_copy%1").arg(passo.contador, 4, 10, QChar(u'0'));
        ASSERT_EQ(d->GetLinhasColadas().size(), 1u);
        const OziLinha* colada = d->GetLinhasColadas()[0];
        EXPECT_EQ(colada->Nome(), linha->Nome() + sufixo);
        EXPECT_EQ(colada->Pontos()[0], linha->Pontos()[0] + QPointF(16, 16));
        auto* label =
            dynamic_cast<const OziLabel*>(d->GetDesenho()->PorNome(origem->GetLabels()[0]->Nome() + sufixo));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->nomeLabel(), "T1");
        EXPECT_EQ(label->Esquerda(), origem->GetLabels()[0]->Esquerda() + 16);
        auto* texto = dynamic_cast<const OziTexto*>(d->GetDesenho()->PorNome(formas[2]->Nome() + sufixo));
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->TextoCelula(0), "nota & \"aspas\"\nlinha 2");
        // Both ends reach the pasted blocks of this paste.
        BlocoProjetoExe* c0 = d->GetBloco(d->GetNumBlocos() - 2);
        BlocoProjetoExe* c1 = d->GetBloco(d->GetNumBlocos() - 1);
        EXPECT_EQ(colada->ControleAncorado(dgr::ExtremoOrigem), c0->GetLinkPorVar("s"));
        EXPECT_EQ(colada->ControleAncorado(dgr::ExtremoDestino), c1->GetLinkPorVar("a"));
        EXPECT_EQ(c0->GetGrupo()->Nome(), b0->GetGrupo()->Nome() + sufixo);
        EXPECT_EQ(c0->GetGrupo()->Limites().topLeft(), b0->GetGrupo()->Limites().topLeft() + QPointF(16, 16));
        EXPECT_EQ(c0->GetVarDefault("b"), "1,5") << "values of the copied block";
    }
    // Both diagrams belong to one project and share its ids. The source holds 0, 1 and 2, so the
    // first paste gets 3 and 4 and the second 5 and 6.
    EXPECT_EQ(Ids(*d), (std::vector<int>{3, 4, 5, 6})) << "fresh ids, after every existing block";
    EXPECT_EQ(d->GetContadorCopia(), 2);
}

// Rules A (same diagram), B (through labels, here and elsewhere) and C (defaults), as the listing
// shows them.
TEST_F(DiagramaTest, CompileObjectConnectionsAndListing) {
    Diagrama* d = DiagramaCompleto();
    Diagrama* outro = NovoDiagrama("Outro");
    BlocoProjetoExe* x =
        outro->InserirBloco(*outro->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *Soma(), false);
    // Adds a third "T1" in another diagram, so the output s of block 2 feeds an input here as
    // well, with no line crossing between the diagrams.
    Ligar(*Mudar(outro), Label(*Mudar(outro), "T1"), x->GetLinkPorVar("b"));
    // Needed again because the label above was added after the builder's own update; the groups
    // would not contain it yet.
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);

    ObjCompilacao o(outro);
    EXPECT_EQ(o.GetNumBlocos(), 1);
    ObjCompilacao p(d);
    EXPECT_EQ(p.GetNumBlocos(), 3);
    const QString txt = p.TextoTXT() + o.TextoTXT();
    EXPECT_TRUE(teste::IgualAAmostra(txt.toUtf8(), AMOSTRA_LIGACOES, AMOSTRA_LIGACOES_ATUAL));
    // The saved file must hold the same text, encoded as UTF-8.
    ASSERT_TRUE(p.SalvarTXT(pasta + "/Principal.txt"));
    EXPECT_EQ(LerArquivo(pasta + "/Principal.txt"), p.TextoTXT().toUtf8());

    // Two inputs on one output give the same source.
    EXPECT_EQ(p.GetLigacao(3)->valor, "soma_2_s");
    EXPECT_EQ(o.GetLigacao(1)->valor, "soma_2_s");
}

TEST_F(DiagramaTest, CompileObjectErrors) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* b = d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *Soma(), false);
    // A label whose source is no block output: a graphic error, not a silent gap.
    OziLabel* fonte = Label(*Mudar(d), "L");
    OziLabel* destino = Label(*Mudar(d), "L");
    Ligar(*Mudar(d), destino, b->GetLinkPorVar("a"));
    // This label is left without a name, so it does not join group "L". It gives the line of the
    // first "L" a far end that is no block output.
    auto* t = Mudar(d)->Adicionar(std::make_unique<OziLabel>());
    Ligar(*Mudar(d), fonte, t);
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);
    try {
        ObjCompilacao o(d);
        FAIL() << "no error";
    } catch (const ErroObjCompilacao& e) {
        EXPECT_EQ(e.Texto(), TextoF(textos::kLabelSemOrigem, {"L"}));
        // The error carries the label that lacks a source, the one that feeds the input, and not
        // the label at the other end of the group.
        EXPECT_EQ(e.GetControle(), destino);
    }
    // A block missing from the library.
    Diagrama* vazio = NovoDiagrama("E");
    // Makes a block with no drawing whose library file does not exist, a state that an ordinary
    // insertion could not produce since it starts from a library block.
    BlocosSemDesenho::Criar(*vazio, "A\\sumiu.bin", 1);
    try {
        ObjCompilacao o(vazio);
        FAIL() << "no error";
    } catch (const ErroObjCompilacao& e) {
        EXPECT_EQ(e.Texto(), TextoF(textos::kBlocoNoEnderecoNaoEncontrado, {"A\\sumiu.bin"}));
    }
    // An empty diagram has the header only.
    ObjCompilacao nada(NovoDiagrama("F"));
    EXPECT_EQ(nada.TextoTXT(), "Diagrama: F.kyobj\n\nVar entrada ---> Tipo elemento | Valor/var (Tipo)\n\n");
}

TEST(LigacaoCompilacao, NamesAndFloatValues) {
    // The input value, then the value stored and the two names shown for the codes.
    struct Caso {
        std::uint8_t tipo, ligacao;
        const char* valor;
        const char* guardado;
        const char* nomeTipo;
        const char* nomeLigacao;
    };
    // Float values get a decimal part when they have none, so "3" becomes "3,0", while "3,5" is
    // kept and an s32 "3" stays whole. Codes outside the known ones give empty names instead of an
    // error.
    const Caso casos[] = {
        {7, 1, "3", "3,0", "float", "Default"},
        {7, 1, "3,5", "3,5", "float", "Default"},
        {6, 0, "3", "3", "s32", "Var"},
        {0, 2, "x", "x", "bit", "Label (var externa)"},
        {8, 3, "1", "1", "", ""},
    };
    for (const Caso& c : casos) {
        const LigacaoCompilacao l("b_0", "v", c.valor, c.tipo, c.ligacao);
        EXPECT_EQ(l.valor, c.guardado);
        EXPECT_EQ(l.GetNomeTipo(), c.nomeTipo);
        EXPECT_EQ(l.GetNomeLigacao(), c.nomeLigacao);
    }
}

} // namespace

namespace {

// Label groups: every wrong case, then the right one, as the project's update colours them.
TEST_F(DiagramaTest, LabelGroupChecks) {
    // Describes one line by indexes, because the controls do not exist until the case runs.
    struct Ligacao {
        int label; // index into the case's labels
        int bloco; // index of the block
        const char* var;
    };
    struct Caso {
        const char* nome;
        int labels;
        std::vector<Ligacao> ligacoes;
        bool erro;
        FormatoLink formato;
    };
    // A valid group has one output, at least one input of a fitting type and a line on each label.
    // In an invalid group all the lines lose their format, even those that would be right alone:
    // with two outputs and one input, the three of them show lktNenhum.
    const std::vector<Caso> casos = {
        {"S32 output to S32 and Float inputs", 3, {{0, 0, "s"}, {1, 1, "a"}, {2, 2, "a"}}, false, lktInt},
        {"Float output to Float input", 2, {{0, 0, "f"}, {1, 1, "b"}}, false, lktReal},
        {"a label without a line", 3, {{0, 0, "s"}, {1, 1, "a"}}, true, lktNenhum},
        {"two outputs", 3, {{0, 0, "s"}, {1, 1, "s"}, {2, 2, "a"}}, true, lktNenhum},
        {"no input", 1, {{0, 0, "s"}}, true, lktNenhum},
        {"output then input on one label", 2, {{0, 0, "s"}, {0, 1, "a"}, {1, 2, "a"}}, true, lktNenhum},
        {"Float output to S32 input", 2, {{0, 0, "f"}, {1, 1, "a"}}, true, lktNenhum},
        {"S32 output to Bit input", 2, {{0, 0, "s"}, {1, 1, "e"}}, true, lktNenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A project of its own for each case keeps the label groups apart; with a shared one, the
        // "T" labels of earlier cases would join the same group.
        auto p = NovoProjeto();
        auto dd = std::make_unique<Diagrama>(p.get(), "D", QString());
        Diagrama* d = dd.get();
        ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(dd), true));
        std::vector<BlocoProjetoExe*> blocos;
        for (int i = 0; i < 3; ++i)
            blocos.push_back(
                d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 100 * i, 0, *Soma(), false));
        std::vector<OziLabel*> labels;
        for (int i = 0; i < c.labels; ++i)
            labels.push_back(Label(*Mudar(d), "T"));
        std::vector<OziLinha*> linhas;
        // The block's link is given as the origin even when it is an input. The outcome must
        // therefore depend on the kind of the variable and not on the direction in which the line
        // was drawn.
        for (const Ligacao& l : c.ligacoes)
            linhas.push_back(Ligar(*Mudar(d), blocos[static_cast<std::size_t>(l.bloco)]->GetLinkPorVar(l.var),
                                   labels[static_cast<std::size_t>(l.label)]));
        p->AtualizarLabels(*p->Licenciar(Ato::Editar), nullptr, nullptr);
        ASSERT_EQ(p->GetNumGruposLabels(), 1);
        EXPECT_EQ(p->GetGrupoLabels(0)->TemErro(), c.erro);
        for (OziLinha* l : linhas)
            EXPECT_EQ(l->GetFormato(), c.formato);
        // A label's own group: the others of its name, with the source among them.
        const ListaLabels& proprio = *labels.back()->GetListaLabels();
        // A label's own list leaves the label itself out: 3 labels give a list of 2, and a single
        // label gives an empty one.
        EXPECT_EQ(proprio.GetNumLabels(), c.labels - 1);
        for (int i = 0; i < proprio.GetNumLabels(); ++i)
            EXPECT_NE(proprio.GetLabel(i), labels.back());
    }
}

TEST_F(DiagramaTest, LabelGroupsByExactName) {
    Diagrama* a = NovoDiagrama("A");
    Diagrama* b = NovoDiagrama("B");
    OziLabel* a1 = Label(*Mudar(a), "T1");
    Label(*Mudar(a), "T1");
    OziLabel* b1 = Label(*Mudar(b), "T1");
    Label(*Mudar(b), "t1");
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);
    // Upper and lower case count: the three "T1" from both diagrams make one group and "t1" makes
    // another with a single label.
    ASSERT_EQ(projeto->GetNumGruposLabels(), 2);
    EXPECT_EQ(projeto->GetGrupoLabels(0)->GetNumLabels(), 3);
    EXPECT_EQ(projeto->GetGrupoLabels(1)->GetNumLabels(), 1);
    EXPECT_EQ(a1->GetListaLabels()->GetNumLabels(), 2);
    // A group without labels changes no label's own group.
    b1->SetNomeLabel("outro");
    ListaLabels vazio;
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, &vazio);
    EXPECT_EQ(b1->GetListaLabels()->GetNumLabels(), 2);
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);
    EXPECT_EQ(b1->GetListaLabels()->GetNumLabels(), 0);
}

} // namespace

// A library block updated to a new graphic version, its drawing changed: the diagrams that use
// it ask to replace it instead of refusing to load, and keep what the question promised.
TEST_F(DiagramaTest, ABlockOfANewGraphicVersionIsReplacedAndSaved) {
    Diagrama* d = DiagramaCompleto();
    ASSERT_TRUE(d->Salvar(pasta));
    const QString arquivo = d->GetArquivo();

    BlocoLib soma;
    // Starts from the block already in the library, so just the version and the drawing differ and
    // the values of the saved diagram still have variables to go to.
    const QByteArray bin = LerArquivo(raiz + "/A/soma.bin");
    ASSERT_TRUE(ArquivoBlocoLib::Ler(reinterpret_cast<const std::uint8_t*>(bin.constData()),
                                     static_cast<std::size_t>(bin.size()), soma));
    // The part after the separator is the version that blocks report, as the "3" checked below
    // shows. The text is decoded as UTF-8 because the separator is not ASCII.
    soma.DefinirVersao(QString::fromUtf8("1.0¿3"));
    // The new drawing has the same five links as the old, a, b, e, s and f, in another
    // arrangement, so the lines of the diagram can find their links by variable name.
    dgr::Desenho novo;
    novo.Adicionar(std::make_unique<OziLink>())->SetNomeVar("a"); // a link where the text was
    novo.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "soma k=#param(k)");
    for (const char* n : {"b", "e", "s", "f"})
        novo.Adicionar(std::make_unique<OziLink>())->SetNomeVar(QString::fromLatin1(n));
    soma.desenho = QString::fromUtf8(novo.ParaTexto());
    Gravar("soma", soma);
    // The library in memory still holds the old block until it is read again, so this must come
    // before the diagram is loaded.
    bib->Carregar();

    auto p = NovoProjeto();
    dialogos.caixas.clear();
    dialogos.respostas = {mrSim};
    Diagrama d2(p.get(), "Principal", arquivo);
    ASSERT_TRUE(d2.Carregar()) << (dialogos.caixas.empty() ? "" : dialogos.caixas.back().texto.toStdString());
    // All three blocks are outdated, yet there is one question for the diagram and not one for
    // each block.
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Confirmacao);
    ASSERT_EQ(d2.GetNumBlocos(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d2.GetBloco(i)->GetVersao(), "3");
        EXPECT_FALSE(d2.GetBloco(i)->GetDesatualizado());
    }
    EXPECT_FALSE(d2.GetModificado()) << "saved with the new blocks";
    const QByteArray salvo = LerArquivo(arquivo);
    EXPECT_EQ(salvo.count("versao=\"3\""), 3);

    // Read again: nothing outdated, nothing asked.
    auto p3 = NovoProjeto();
    dialogos.caixas.clear();
    Diagrama d3(p3.get(), "Principal", arquivo);
    // No answer is queued for this load, and none is needed: the file now holds the current
    // version, so the list of boxes stays empty.
    ASSERT_TRUE(d3.Carregar());
    EXPECT_TRUE(dialogos.caixas.empty());
    EXPECT_EQ(d3.GetBloco(1)->GetVarDefault("b"), d->GetBloco(1)->GetVarDefault("b"));
}
