/*
 * Edits a working copy of one module reference: its name in a line edit, its parameters as rows of
 * a two-column tree. The constructor fills the controls from the given module and nothing here
 * writes back to it; the caller reads the result through the getters once the dialog is accepted.
 * Cell edits pass through the delegate, which sends a name to RenomearParametro for the duplicate
 * check and lets a value go straight into its row. btOKClick checks the module's name before it
 * accepts.
 */
#include "TFormModulo.h"

#include "BotoesDialogo.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ListasBloco.h"
#include "ModuloProjeto.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

// What an empty cell shows, and so what the row gives back.
QString TextoCelula(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral("-") : texto;
}

// Shows an empty cell as "-" and routes a name's edit through the dialog's check.
class DelegadoParametros : public QStyledItemDelegate {
public:
    DelegadoParametros(TFormModulo* dialogo) : QStyledItemDelegate(dialogo), dialogo_(dialogo) {}
    QString displayText(const QVariant& valor, const QLocale& local) const override {
        return TextoCelula(QStyledItemDelegate::displayText(valor, local));
    }
    // Only a name, in column 0, is diverted: the delegate leaves the model untouched and
    // RenomearParametro writes the cell once the name has passed. A value takes the standard path
    // into the model.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || indice.column() != 0) {
            QStyledItemDelegate::setModelData(editor, modelo, indice);
            return;
        }
        dialogo_->RenomearParametro(indice.row(), e->text());
    }

private:
    TFormModulo* dialogo_;
};

} // namespace

TFormModulo::TFormModulo(QWidget* dono, const ModuloProjeto* modulo, const ListaModulos* lista)
    : QDialog(dono), modulo_(modulo), lista_(lista) {
    setWindowTitle(QString::fromUtf8("Módulo"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edNome = new QLineEdit(this);
    edNome->setMaxLength(4);
    campos->addRow(QStringLiteral("Nome:"), edNome);
    layout->addLayout(campos);
    auto* meio = new QHBoxLayout;
    lvParams = new QTreeWidget(this);
    lvParams->setColumnCount(2);
    lvParams->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Valor")});
    lvParams->setRootIsDecorated(false);
    lvParams->setItemDelegate(new DelegadoParametros(this));
    lvParams->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lvParams->installEventFilter(this);
    meio->addWidget(lvParams);
    auto* lateral = new QVBoxLayout;
    btAdicionar = new QPushButton(QStringLiteral("+"), this);
    btAdicionar->setToolTip(QString::fromUtf8("Adicionar parâmetro"));
    btEditar = new QPushButton(QStringLiteral("..."), this);
    btEditar->setToolTip(QString::fromUtf8("Editar parâmetro"));
    btRemover = new QPushButton(QStringLiteral("-"), this);
    btRemover->setToolTip(QString::fromUtf8("Remover parâmetro"));
    for (QPushButton* b : {btAdicionar, btEditar, btRemover}) {
        b->setFixedWidth(32);
        // Push buttons in a QDialog are auto-default, so without this Enter in the name field
        // could press one of these three instead of OK.
        b->setAutoDefault(false);
        lateral->addWidget(b);
    }
    lateral->addStretch();
    meio->addLayout(lateral);
    layout->addLayout(meio);
    const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this);
    btOK = botoes.aceitar;
    btCancelar = botoes.cancelar;
    btCancelar->setAutoDefault(false);
    layout->addWidget(botoes.caixa);
    connect(btAdicionar, &QPushButton::clicked, this, [this] { AdicionarParametro(); });
    connect(btEditar, &QPushButton::clicked, this, [this] { EditarParametro(); });
    connect(btRemover, &QPushButton::clicked, this, [this] { RemoverParametro(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 300);

    if (modulo) {
        edNome->setText(modulo->GetNome());
        for (const ParamModulo& p : modulo->GetParametros()) {
            auto* item = new QTreeWidgetItem(lvParams, {p.nome, p.valor});
            // Tree widget items are not editable by default; without the flag neither a double
            // click nor editItem would open an editor on the row.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    }
}

QString TFormModulo::GetNome() const {
    return edNome->text();
}

int TFormModulo::GetNumParams() const {
    return lvParams->topLevelItemCount();
}

QString TFormModulo::GetNomeParam(int linha) const {
    return lvParams->topLevelItem(linha)->text(0);
}

QString TFormModulo::GetValorParam(int linha) const {
    return TextoCelula(lvParams->topLevelItem(linha)->text(1));
}

void TFormModulo::btOKClick() {
    const QString nome = edNome->text();
    // The field's limit stops a longer name but not a shorter one, so "AB" is caught here and the
    // dialog stays open.
    if (nome.size() != 4) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kNomeModuloQuatroCaracteres));
        return;
    }
    // When a reference is edited, the list may hold that reference itself, so its unchanged name
    // must not count as a duplicate. The lookup runs for a new reference or a changed name, and
    // not at all when no list was given.
    if ((!modulo_ || nome != modulo_->GetNome()) && lista_ && lista_->GetModulo(nome)) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kModuloJaExiste));
        return;
    }
    accept();
}

void TFormModulo::AdicionarParametro() {
    const auto usado = [this](const QString& nome) {
        for (int i = 0; i < GetNumParams(); ++i)
            if (GetNomeParam(i) == nome)
                return true;
        return false;
    };
    // Takes the lowest free number: with Param1 and Param3 in the tree, n stops at 2 and the new
    // row is Param2. The loop ends because the tree has a finite number of rows.
    int n = 1;
    while (usado(QStringLiteral("Param%1").arg(n)))
        ++n;
    auto* item = new QTreeWidgetItem(lvParams, {QStringLiteral("Param%1").arg(n), QString()});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The new row becomes the current one, so that EditarParametro and RemoverParametro act on it
    // next.
    lvParams->setCurrentItem(item, 0);
}

void TFormModulo::EditarParametro() {
    if (QTreeWidgetItem* item = lvParams->currentItem())
        lvParams->editItem(item, std::max(0, lvParams->currentColumn()));
}

void TFormModulo::RemoverParametro() {
    // Deleting an item also takes it out of the tree. With no current row the pointer is null and
    // nothing happens.
    delete lvParams->currentItem();
}

void TFormModulo::RenomearParametro(int linha, const QString& nome) {
    if (nome.isEmpty() || linha < 0 || linha >= GetNumParams())
        return;
    for (int i = 0; i < GetNumParams(); ++i)
        if (GetNomeParam(i) == nome) {
            MostrarDialogo(TipoDialogo::Erro, Texto(textos::kParametroJaExiste));
            return;
        }
    lvParams->topLevelItem(linha)->setText(0, nome);
}

bool TFormModulo::eventFilter(QObject* objeto, QEvent* evento) {
    // Delete is caught on the tree alone, so in the name field it still deletes text. Returning
    // true keeps the tree from handling the key as well.
    if (objeto == lvParams && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        RemoverParametro();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
