/*
 * Asks for the kind, name and controller model of a new project; it creates nothing itself. The
 * two kind buttons go through Selecionar, which stores the kind in tipo_, shows or hides the model
 * box and repaints through Pintar. Criar accepts the dialog only when the name and, for equipment,
 * the model pass. The getters read the widgets directly, so a caller uses them once the dialog has
 * been accepted.
 */
#include "TFormNovoProjeto.h"

#include "BotoesDialogo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Equipamento.h"
#include "EditTexto.h"
#include "ListaGlobalEquips.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {
const char* kCinza = "background:#404040;color:white;border:none;padding:12px;";
const char* kSelecionado = "background:palette(highlight);color:white;border:none;padding:12px;";
} // namespace

TFormNovoProjeto::TFormNovoProjeto(QWidget* dono, const GrupoProjetosBase* grupo)
    : QDialog(dono), grupo_(grupo) {
    setWindowTitle(QStringLiteral("Novo"));
    setStyleSheet(QStringLiteral("TFormNovoProjeto{background:white;}"));
    auto* raiz = new QHBoxLayout(this);
    auto* Panel1 = new QWidget(this);
    Panel1->setStyleSheet(QStringLiteral("background:#404040;"));
    auto* lp = new QVBoxLayout(Panel1);
    pExe = new QPushButton(QStringLiteral("Equipamento"), Panel1);
    pBloco = new QPushButton(QStringLiteral("Bloco"), Panel1);
    lp->addWidget(pExe);
    lp->addWidget(pBloco);
    lp->addStretch();
    raiz->addWidget(Panel1);
    auto* direita = new QVBoxLayout;
    auto* topo = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setFixedSize(128, 128);
    topo->addWidget(Image1);
    Memo1 = new widgets::EditTexto(this);
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    Memo1->setFixedHeight(128);
    topo->addWidget(Memo1);
    direita->addLayout(topo);
    edNome = new QLineEdit(this);
    // Counts the characters as entered, before GetNome trims the spaces around them.
    edNome->setMaxLength(32);
    edNome->setPlaceholderText(QStringLiteral("Nome..."));
    edNome->setToolTip(QStringLiteral("Nome..."));
    direita->addWidget(edNome);
    cboxEquips = new QComboBox(this);
    cboxEquips->setToolTip(QStringLiteral("Equipamento"));
    // Entries keep the order of the global list, so a combo index is also an index into that list.
    // Without the list the box stays empty and an equipment project cannot pass Criar.
    if (ListaGlobalEquips* r = ListaGlobalEquips::GetInstancia())
        for (std::size_t i = 0; i < r->Count(); ++i)
            cboxEquips->addItem((*r)[i]->nome);
    // A combo box selects its first entry when it is filled; -1 makes the user choose a model.
    cboxEquips->setCurrentIndex(-1);
    direita->addWidget(cboxEquips);
    const auto botoes =
        widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this, QStringLiteral("Criar"));
    btCriar = botoes.aceitar;
    Button2 = botoes.cancelar;
    direita->addStretch();
    direita->addWidget(botoes.caixa);
    raiz->addLayout(direita);
    connect(pExe, &QPushButton::clicked, this, [this] { Selecionar(1); });
    connect(pBloco, &QPushButton::clicked, this, [this] { Selecionar(0); });
    connect(btCriar, &QPushButton::clicked, this, [this] { Criar(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 300);
    // Selecionar(1) would return at once because tipo_ starts at 1, so the first painting is asked
    // for directly.
    Pintar();
}

QString TFormNovoProjeto::GetNome() const {
    return edNome->text().trimmed();
}

// Is -1 while no model is chosen. Selecionar(0) only hides the box, so for a block this can still
// be an earlier choice: look at GetTipo first.
int TFormNovoProjeto::GetIndiceEquipamento() const {
    return cboxEquips->currentIndex();
}

// A click on the kind already selected keeps the chosen model. Going to block and back to
// equipment clears it.
void TFormNovoProjeto::Selecionar(int tipo) {
    if (tipo == tipo_)
        return;
    tipo_ = tipo;
    if (tipo_ == 1) {
        cboxEquips->setCurrentIndex(-1);
        cboxEquips->show();
    } else {
        cboxEquips->hide();
    }
    Pintar();
}

void TFormNovoProjeto::Pintar() {
    pExe->setStyleSheet(QString::fromLatin1(tipo_ == 1 ? kSelecionado : kCinza));
    pBloco->setStyleSheet(QString::fromLatin1(tipo_ == 0 ? kSelecionado : kCinza));
    Memo1->setPlainText(
        Texto(tipo_ == 1 ? textos::kDescricaoProjetoEquipamento : textos::kDescricaoProjetoBloco));
    Image1->setPixmap(
        style()
            ->standardIcon(tipo_ == 1 ? QStyle::SP_ComputerIcon : QStyle::SP_FileDialogContentsView)
            .pixmap(128, 128));
}

// Checks the name trimmed just as GetNome returns it. After a refusal the dialog stays open with
// its entries, and only the first problem found is reported.
void TFormNovoProjeto::Criar() {
    if (const QString recusa = RecusaNomeProjeto(grupo_, edNome->text().trimmed(), nullptr);
        !recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return;
    }
    // Index 0 is a valid model, so only a negative index counts as no choice.
    if (tipo_ == 1 && cboxEquips->currentIndex() < 0) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kEscolhaEquipamento));
        return;
    }
    accept();
}
