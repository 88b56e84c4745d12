// The block drawing window: pictures of image shapes, the property dialogs, its menu and closing.
#include <functional>

#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "Codigo.h"
#include "EditoresDiagrama.h"
#include "OziCirculo.h"
#include "OziImagem.h"
#include "OziTexto.h"
#include "ProjetoBlocoFormas.h"
#include "ServicoPropriedadesFormas.h"
#include "TFormDiagramaBloco.h"
#include "Textos.h"
#include "diagram/Linha.h"
#include "diagram/VistaDesenho.h"

namespace {

// Tests the block drawing window on a project built anew for each test. The fixture creates the
// project and its documents, declares one Bit input x, and holds the drawing twice: d is the
// document, w its editable shapes. Tests open a window on d, add shapes to w, then call the hooks
// in ganchos directly where a user would use the mouse. Results are read from the shapes, from the
// scripted dialogs in dialogos and from the modified flags. The window has to be open before a
// hook is called, and w has to be fetched again once closing with No has reloaded the drawing.
class EditorBloco : public ::testing::Test, public AmostraEditorDiagrama {
protected:
    EditorBloco() {
        // The project gets raw pointers to grupo and opcoes, which come from the base class.
        // Members are destroyed before bases, so both outlive it.
        projeto = std::make_unique<ProjetoBloco>(&grupo, "B", "d", QString::fromUtf8("1.0¿1"), opcoes.get());
        projeto->CriarDocumentosNovos();
        // The link dialog case expects exactly one definition, so a second variable declared here
        // would break it.
        projeto->MudarVars(*projeto->Licenciar(Ato::Variaveis)).AddVar("x", tvBit, tvbEntrada, "0", -1, "");
        d = projeto->GetDesenho();
        w = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar));
    }
    std::unique_ptr<ProjetoBloco> projeto;
    Diagrama* d = nullptr;
    // Borrowed from projeto, like d. A reload replaces the shapes behind it.
    dgr::Desenho* w = nullptr;
};

TEST_F(EditorBloco, AnImageShapeExistsOnlyWithAPicture) {
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString png = pasta + "/f.png", ruim = pasta + "/f.txt";
    ASSERT_TRUE(figura.save(png));
    // A file that exists but holds text separates an unreadable picture, which gives an error box,
    // from a cancelled choice, which gives none.
    EscreverArquivo(ruim, "isto não é figura");
    TFormDiagramaBloco j(nullptr, d);
    struct Caso {
        const char* nome;
        QString arquivo;
        bool fica;
        bool erro;
    };
    const Caso casos[] = {{"cancelled", QString(), false, false},
                          {"not a picture", ruim, false, true},
                          {"a picture", png, true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.caixas.clear();
        dialogos.abrir = [&](const QString&, const QString&) { return c.arquivo; };
        auto* img = w->Adicionar(std::make_unique<OziImagem>());
        // The picture is asked for in this hook, after the shape is already in the drawing, so a
        // refusal has to take the shape out again.
        w->ganchos.inserido(img);
        // In the two refused cases img serves as an address to look up. It is dereferenced under
        // c.fica, when the drawing still owns the shape.
        EXPECT_EQ(w->IndiceDe(img) >= 0, c.fica);
        if (c.fica) {
            EXPECT_FALSE(img->Imagem().isEmpty());
        }
        EXPECT_EQ(dialogos.caixas.size(), c.erro ? 1u : 0u);
        if (c.erro) {
            EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kFormatoImagemIncompativel));
        }
    }
}

TEST_F(EditorBloco, MenuOffersTurningSelectedLinesIntoABlock) {
    TFormDiagramaBloco j(nullptr, d);
    auto linha = [&](double y) {
        auto* l = w->Adicionar(std::make_unique<dgr::Linha>());
        l->SetPontos({{0, y}, {40, y}});
        return l;
    };
    dgr::Linha* l1 = linha(0);
    dgr::Linha* l2 = linha(20);
    auto* link = w->Adicionar(std::make_unique<OziLink>());
    w->Selecionar(l1);
    j.Vista()->ganchos.menuContexto(l1, QPoint(5, 5));
    EXPECT_FALSE(j.miPoligono->isVisible());
    // Each menu is hidden before the next request. Otherwise the last check, that a click on
    // nothing opens no menu, would see an earlier one still open.
    j.pmForma->hide();
    // This adds to the selection, so l1 and l2 are now both selected and the block item appears.
    w->Selecionar(l2);
    j.Vista()->ganchos.menuContexto(l1, QPoint(5, 5));
    EXPECT_TRUE(j.miPoligono->isVisible());
    EXPECT_TRUE(j.miEditarTexto->isEnabled());
    j.pmForma->hide();
    // The two lines are still selected here. The clicked shape is a link, and that is enough to
    // withdraw the item.
    j.Vista()->ganchos.menuContexto(link, QPoint(5, 5));
    EXPECT_FALSE(j.miPoligono->isVisible());
    EXPECT_FALSE(j.miEditarTexto->isEnabled()) << "a link has no text to edit";
    j.pmForma->hide();
    j.Vista()->ganchos.menuContexto(nullptr, QPoint(5, 5));
    EXPECT_FALSE(j.pmForma->isVisible());
}

TEST_F(EditorBloco, DoubleClickOpensTheShapeOrLinkDialog) {
    struct Servico : ServicoPropriedadesFormas {
        QStringList chamadas;
        bool EditarForma(QWidget*, dgr::Bloco*, ProjetoFormas* p) override { return Ok("forma", p); }
        bool EditarFormaLinha(QWidget*, dgr::Linha*, ProjetoFormas* p) override { return Ok("linha", p); }
        bool EditarGrupo(QWidget*, OziGroupBox*) override { return Ok("grupo", nullptr); }
        bool EditarLabel(QWidget*, OziLabel*, ProjetoFormas* p) override { return Ok("label", p); }
        bool EditarLink(QWidget*, OziLink*, ProjetoBlocoFormas* p) override {
            // The link dialog offers the block's definitions.
            EXPECT_EQ(p->Variaveis().size(), 1u);
            return Ok("link", p);
        }
        // Answering true means the dialog was accepted, which is why the drawing must end up
        // modified.
        bool Ok(const char* s, void*) {
            chamadas << QString::fromLatin1(s);
            return true;
        }
    } servico;
    // The service is global and servico is local, so the previous one is put back at the end. The
    // checks between are EXPECTs, which do not leave the test early.
    ServicoPropriedadesFormas* anterior = DefinirServicoPropriedadesFormas(&servico);
    TFormDiagramaBloco j(nullptr, d);
    auto* l = w->Adicionar(std::make_unique<dgr::Linha>());
    // The element type is spelled out because the pointers differ in type and could not be
    // deduced. Braced elements are evaluated in order, so the expected list follows it; the circle
    // and the text both open the general shape dialog.
    for (dgr::Controle* c : std::initializer_list<dgr::Controle*>{
             w->Adicionar(std::make_unique<OziLink>()), l, w->Adicionar(std::make_unique<OziCirculo>()),
             w->Adicionar(std::make_unique<OziTexto>())})
        j.Vista()->ganchos.duploClique(c);
    EXPECT_EQ(servico.chamadas, (QStringList{"link", "linha", "forma", "forma"}));
    EXPECT_TRUE(d->GetModificado());
    DefinirServicoPropriedadesFormas(anterior);
}

TEST_F(EditorBloco, ClosingWithNoShowsTheDrawingAsLastSaved) {
    ASSERT_TRUE(projeto->Salvar(pasta));
    const int salvos = w->NumControles();
    auto* j = static_cast<TFormDiagramaBloco*>(CriarEditorDiagrama(d));
    auto* c = w->Adicionar(std::make_unique<OziCirculo>());
    w->ganchos.inserido(c);
    w->NotificarModificacao();
    ASSERT_TRUE(d->GetModificado());
    dialogos.respostas = {mrNao};
    EXPECT_TRUE(j->close());
    // No event loop runs here, so the window's deferred deletion is delivered by hand before
    // GetEditor is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d->GetEditor(), nullptr);
    ASSERT_NE(d->GetDesenho(), nullptr);
    EXPECT_EQ(d->GetDesenho()->NumControles(), salvos);
    EXPECT_FALSE(d->GetModificado());
}

// "Não" on closing the drawing gives up the drawing's changes only: the project stays modified while
// another of its edits is unsaved, so quitting still asks.
TEST_F(EditorBloco, NoOnClosingTheDrawingKeepsTheProjectsOtherEditsUnsaved) {
    // outraEdicao runs before the drawing is changed, and modificado is what the project's flag
    // must be after the drawing's changes are given up.
    struct Caso {
        const char* nome;
        std::function<void()> outraEdicao;
        bool modificado;
    } casos[] = {
        {"only the drawing", [] {}, false},
        {"a variable added",
         [&] {
             projeto->MudarVars(*projeto->Licenciar(Ato::Variaveis))
                 .AddVar("novo", tvBit, tvbEntrada, "0", -1, "");
             projeto->SetModificado(true);
         },
         true},
        {"a routine edited",
         [&] {
             projeto->GetCodigoPorNome("exec")->SetLinhas(*projeto->Licenciar(Ato::Editar),
                                                          projeto->GetCodigoPorNome("exec")->GetLinhas() +
                                                              QStringList{"nop"});
             projeto->GetCodigoPorNome("exec")->SetModificado(true);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Saving also settles the edit left by the previous round, so each case starts with an
        // unmodified project.
        ASSERT_TRUE(projeto->Salvar(pasta));
        ASSERT_FALSE(projeto->GetModificado());
        auto* j = static_cast<TFormDiagramaBloco*>(CriarEditorDiagrama(d));
        c.outraEdicao();
        auto* circulo = w->Adicionar(std::make_unique<OziCirculo>());
        w->ganchos.inserido(circulo);
        w->NotificarModificacao();
        ASSERT_TRUE(d->GetModificado());
        ASSERT_TRUE(projeto->GetModificado());
        dialogos.respostas = {mrNao};
        EXPECT_TRUE(j->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reload replaced the shapes, and the next round adds its circle through w.
        w = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar));
        EXPECT_FALSE(d->GetModificado());
        EXPECT_EQ(projeto->GetModificado(), c.modificado);
    }
}

} // namespace
