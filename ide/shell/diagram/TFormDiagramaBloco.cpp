/*
 * Runs the editing window of a block project's drawing on top of the shared diagram window. A
 * newly inserted shape either gets its picture from a file or has its corner put on the grid. A
 * double click hands the shape to the property dialogs, which reach the project through a small
 * adapter and report back whether something changed. Closing settles unsaved edits first: they are
 * either written with the project or dropped by reading the drawing again, and the view lets go of
 * the drawing before that reload.
 */
#include "TFormDiagramaBloco.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QImage>
#include <QMenu>

#include "Diagrama.h"
#include "GrupoJanela.h"
#include "GrupoProjetosBase.h"
#include "OziImagem.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "ProjetoBloco.h"
#include "ProjetoBlocoFormas.h"
#include "ServicoDialogos.h"
#include "ServicoPropriedadesFormas.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/VistaDesenho.h"

namespace {

// The link dialog's view of the block project.
class FormasBloco : public ProjetoBlocoFormas {
public:
    // For a project of another kind the cast leaves bloco_ null: the lists then come back empty
    // and unbinding reports success, while p_ still takes the modified mark.
    FormasBloco(std::function<void()> modificado, Projeto* p)
        : modificado_(std::move(modificado)), p_(p), bloco_(dynamic_cast<ProjetoBloco*>(p)) {}
    void DesenhoModificado(dgr::Controle*) override { modificado_(); }
    void SetModificado() override {
        if (p_)
            p_->SetModificado(true);
    }
    std::vector<const VarBloco*> Variaveis() const override {
        return bloco_ ? Lista(bloco_->vars) : Nenhuma();
    }
    std::vector<const VarBloco*> Configuracoes() const override {
        return bloco_ ? Lista(bloco_->configs) : Nenhuma();
    }
    std::vector<const VarBloco*> Acumuladores() const override {
        return bloco_ ? Lista(bloco_->acumuladores) : Nenhuma();
    }
    // The dialog unbinds the other links of a definition it binds: an edit of the drawing, which
    // the gate may have come to refuse while the dialog was open (its box says why).
    bool RemoverVarDosLinks(const VarBloco* definicao) override {
        if (!bloco_)
            return true;
        // A refused request tests false: nothing is unbound and the caller gets false.
        const Pedido pedido = bloco_->Licenciar(Ato::Editar);
        if (pedido)
            bloco_->RemoverVarDosLinks(*pedido, definicao);
        return static_cast<bool>(pedido);
    }

private:
    static std::vector<const VarBloco*> Nenhuma() { return {}; }
    // Copies pointers, not definitions: they still belong to the project's list, so the result is
    // for use while that list stays unchanged.
    template <class L> static std::vector<const VarBloco*> Lista(const L& lista) {
        return {lista.Itens().begin(), lista.Itens().end()};
    }
    std::function<void()> modificado_;
    Projeto* p_;
    ProjetoBloco* bloco_;
};

} // namespace

TFormDiagramaBloco::TFormDiagramaBloco(QWidget* dono, Diagrama* diagrama, Servicos servicos)
    : TFormDiagramaBase(dono, diagrama, std::move(servicos)) {}

// The caller must have checked that the control is an OziImagem, as the cast here does not.
bool TFormDiagramaBloco::CarregarImagem(dgr::Controle* c) {
    auto* img = static_cast<OziImagem*>(c);
    const QString arquivo = Dialogos().AbrirArquivo(this, QStringLiteral("Abrir"), QString(), QString());
    QImage imagem;
    if (!arquivo.isEmpty() && !imagem.load(arquivo)) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kFormatoImagemIncompativel));
        // A null image sends an unreadable file down the same path as a cancelled dialog.
        imagem = QImage();
    }
    if (imagem.isNull()) {
        // An image shape exists only with a picture; inside the insertion the window allowed.
        img->DesenhoDono()->Remover(img);
        return false;
    }
    // Whatever format the file had, the shape receives PNG bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    img->SetImagem(png);
    return true;
}

void TFormDiagramaBloco::ControleInserido(dgr::Controle* c) {
    TFormDiagramaBase::ControleInserido(c);
    // A shape that arrives with its picture already set is not asked for one.
    if (dynamic_cast<OziImagem*>(c) && static_cast<OziImagem*>(c)->Imagem().isEmpty()) {
        CarregarImagem(c);
        // The shape may have just been removed, so c must not be touched after the call.
        return;
    }
    auto* b = dynamic_cast<dgr::Bloco*>(c);
    if (!b || dynamic_cast<dgr::Grupo*>(c) || c->GrupoMestre())
        return;
    // Only the corner is snapped and the size is kept: a 50-wide shape at (37.6, 21.2) goes to
    // (32, 16) and ends at x = 82, off the grid.
    const QRectF r = b->Limites();
    b->SetLimites(QRectF(AlinharCoordenada(r.left()), AlinharCoordenada(r.top()), r.width(), r.height()));
}

void TFormDiagramaBloco::DuploClique(dgr::Controle* c) {
    ServicoPropriedadesFormas* s = PropriedadesFormas();
    // PodeAlterar comes last because asking can show the gate's box, which a click on empty
    // drawing should not do.
    if (!s || !c || !PodeAlterar())
        return;
    FormasBloco formas([this] { Modificado(); }, GetProjeto());
    bool ok = false;
    // The most specific type is tried first; a group matches no branch, so ok stays false and
    // nothing is marked modified.
    if (auto* link = dynamic_cast<OziLink*>(c))
        ok = s->EditarLink(this, link, &formas);
    else if (auto* l = dynamic_cast<dgr::Linha*>(c))
        ok = s->EditarFormaLinha(this, l, &formas);
    else if (auto* b = dynamic_cast<dgr::Bloco*>(c); b && !dynamic_cast<dgr::Grupo*>(c))
        ok = s->EditarForma(this, b, &formas);
    if (ok)
        Modificado();
}

void TFormDiagramaBloco::MenuContexto(dgr::Controle* c, QPoint tela) {
    if (!c)
        return;
    // The menu is kept between clicks, so both entries are hidden again before the selection is
    // judged.
    miPoligono->setVisible(false);
    separador->setVisible(false);
    controleContexto_ = c;
    if (dynamic_cast<dgr::Linha*>(c)) {
        const std::vector<const dgr::Controle*> sel = GetDesenho()->Selecionados();
        // Offered for two or more selected controls, each a line or outside a group: two lines
        // qualify, but two lines plus a grouped rectangle do not.
        bool livre = sel.size() >= 2;
        for (const dgr::Controle* s : sel)
            livre = livre && (dynamic_cast<const dgr::Linha*>(s) || !s->GrupoMestre());
        miPoligono->setVisible(livre);
        separador->setVisible(livre);
    }
    miEditarTexto->setVisible(true);
    miSep1->setVisible(true);
    miEditarTexto->setEnabled(!dynamic_cast<OziLink*>(c));
    AbrirMenu(pmForma, tela);
}

void TFormDiagramaBloco::closeEvent(QCloseEvent* e) {
    Diagrama* d = GetDiagrama();
    bool recusou = false;
    if (d->GetModificado()) {
        if (MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kSalvarAlteracoes), RespostaSegura::Sim) ==
            mrSim) {
            // The drawing lives in the block project's file: the project is written.
            GrupoJanela* g = MainForm ? MainForm->GetGrupo() : nullptr;
            Projeto* p = d->GetProjeto();
            // A group that already has a file gives the folder to write this project into;
            // otherwise the group's own save runs.
            if (g && !g->GetArquivo().isEmpty()) {
                if (p && p->Salvar(g->GetPasta()))
                    d->SetModificado(false);
            } else if (g && g->Salvar(false)) {
                d->SetModificado(false);
            }
        } else {
            // Closing without saving reads the drawing again, freeing what a build may be reading:
            // asked after the user's choice, which may be a save.
            if (!d->GetProjeto()->Licenciar(Ato::Recarregar)) {
                // Refused before anything was changed: the window stays open with its edits and
                // modified flag.
                e->ignore();
                return;
            }
            d->SetModificado(false);
            recusou = true;
        }
    }
    // Must precede the reload, which frees shapes the view would otherwise still be showing.
    SoltarDesenho();
    // Nothing ran between the answer above and here: the gate still allows it.
    if (const Pedido pedido = d->GetProjeto()->Pedir(Ato::Recarregar); recusou && pedido)
        d->Recarregar(*pedido);
    Fechar(e);
}
