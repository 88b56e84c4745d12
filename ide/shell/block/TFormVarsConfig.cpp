/*
 * Lists, adds, edits and removes the definitions of a block project, one category at a time. Abrir
 * reuses the editor registered in Abertos or creates one. Buttons, keys and double clicks lead to
 * Adicionar, Editar and Remover, which ask the user and change the project inside
 * PerguntarComLicenca, with the Licenca its last callback receives. After a change
 * MostrarCategoria refills the table, because a row is tied to its definition only by its index.
 * The project is held through a reference that can become empty, so it is fetched again at each
 * use.
 */
#include "TFormVarsConfig.h"

#include <algorithm>
#include <vector>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "GrupoProjetosBase.h"
#include "OziLink.h"
#include "ProjetoBloco.h"
#include "ServicoDialogos.h"
#include "TFormAddEditVariavel.h"
#include "TMainForm.h"
#include "Textos.h"
#include "TipoVar.h"

namespace {

// The dialog run until it gives a name no other definition of the project has, whatever its kind
// or letter case (the edited definition may keep its own); false when cancelled or the project is
// gone.
bool NomeLivre(TFormAddEditVariavel& f, const RefRemovivel<ProjetoBloco>& projeto, const VarBloco* editada) {
    for (;;) {
        // The project is fetched only after the dialog is accepted, since it may be removed while
        // exec runs the event loop. It is also checked before `editada` is read, because that
        // definition belongs to it.
        const ProjetoBloco* p = nullptr;
        if (f.exec() != QDialog::Accepted || !(p = projeto.Get()))
            return false;
        // An unchanged name is accepted before the lookup, which would otherwise find the edited
        // definition itself and report a clash.
        if ((editada && f.Nome() == editada->nome.trimmed()) || !p->GetVarPorNome(f.Nome()))
            return true;
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kVariavelJaExiste));
    }
}

// The editors not closed yet; each is found by the project it still refers to.
std::vector<TFormVarsConfig*>& Abertos() {
    // The pointers do not own the editors; an editor leaves the list when it is closed or
    // destroyed.
    static std::vector<TFormVarsConfig*> v;
    return v;
}

// Runs from both closeEvent and the destructor; the second call finds nothing to erase.
void Esquecer(const TFormVarsConfig* f) {
    std::erase(Abertos(), f);
}

// The order must match the header labels set in the constructor and the cells built in
// MostrarCategoria.
enum Coluna { cNome, cTipo, cMinimo, cMaximo, cValorPadrao, cDebugAs };

// Inputs and parameters get the short type name and no array size. In the other categories an
// array of 8 has " (8)" after its type name.
QString TextoTipo(const VarBloco& v, std::uint8_t categoria) {
    const bool curto = categoria == tvbEntrada || categoria == tvbParametro;
    QString t = QString::fromUtf8(NomeTipoVar(v.tipo_var, curto));
    if (!curto && v.EhArray())
        t += QStringLiteral(" (%1)").arg(v.tam_array);
    return t;
}

// Only a bit holding exactly "0" or "1" is shown as a word; a bit holding anything else, and every
// other type, shows the stored text, and an empty default shows "-".
QString TextoValorPadrao(const VarBloco& v) {
    if (v.vdefault.isEmpty())
        return QStringLiteral("-");
    if (v.tipo_var == tvBit && v.vdefault == QLatin1String("0"))
        return Texto(textos::kFalso);
    if (v.tipo_var == tvBit && v.vdefault == QLatin1String("1"))
        return Texto(textos::kVerdadeiro);
    return v.vdefault;
}

} // namespace

// `projeto` must not be null, as its name goes into the title. With an owner the editor is a
// window of its own; without one it stays a plain widget that an MDI area can wrap.
TFormVarsConfig::TFormVarsConfig(QWidget* dono, ProjetoBloco* projeto)
    : QWidget(dono, dono ? Qt::Window : Qt::Widget), projeto_(projeto) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormVarsConfig"));
    setWindowTitle(Texto(textos::kVariaveisAbre) + projeto->GetNome() + u')');
    setWindowIcon(TMainForm::Figura(3));
    resize(760, 360);

    auto* layout = new QHBoxLayout(this);
    auto* painel = new QVBoxLayout;
    // A button group is exclusive by default, so checking one category unchecks the previous one.
    auto* grupo = new QButtonGroup(this);
    // The position here is the category value given to MostrarCategoria and the index into
    // pCategorias, so the order must follow the tvb constants.
    const char* const nomes[] = {"Entradas", "Variáveis", "Parâmetros", "Configurações", "Acumuladores"};
    for (int i = 0; i < 5; ++i) {
        pCategorias[i] = new QPushButton(QString::fromUtf8(nomes[i]), this);
        pCategorias[i]->setCheckable(true);
        grupo->addButton(pCategorias[i], i);
        painel->addWidget(pCategorias[i]);
        connect(pCategorias[i], &QPushButton::clicked, this,
                [this, i] { MostrarCategoria(static_cast<std::uint8_t>(i)); });
    }
    painel->addStretch();
    layout->addLayout(painel);

    auto* direita = new QVBoxLayout;
    auto* botoes = new QHBoxLayout;
    btAdicionar = new QPushButton(QString::fromUtf8("Adicionar variável"), this);
    btEditar = new QPushButton(QString::fromUtf8("Editar variável"), this);
    btRemover = new QPushButton(QString::fromUtf8("Remover variável"), this);
    for (QPushButton* b : {btAdicionar, btEditar, btRemover})
        botoes->addWidget(b);
    botoes->addStretch();
    direita->addLayout(botoes);
    lista = new QTreeWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setRootIsDecorated(false);
    lista->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tipo"), QString::fromUtf8("Mínimo"),
                            QString::fromUtf8("Máximo"), QString::fromUtf8("Valor Padrão"),
                            QStringLiteral("DebugAs")});
    // The list has the focus when a row is selected, so Insert and Delete are caught on it before
    // it handles them.
    lista->installEventFilter(this);
    direita->addWidget(lista, 1);
    layout->addLayout(direita, 1);

    connect(btAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(btEditar, &QPushButton::clicked, this, [this] { Editar(); });
    connect(btRemover, &QPushButton::clicked, this, [this] { Remover(); });
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this] { Editar(); });

    // Needs the buttons and the list, so it comes after both are built.
    MostrarCategoria(tvbEntrada);
    Abertos().push_back(this);
}

// Covers an editor destroyed without a close event, for instance together with its parent.
TFormVarsConfig::~TFormVarsConfig() {
    Esquecer(this);
}

TFormVarsConfig* TFormVarsConfig::Abrir(QWidget* dono, ProjetoBloco* projeto) {
    TFormVarsConfig* f = GetAberto(projeto);
    auto* principal = dynamic_cast<TMainForm*>(dono);
    if (!f && principal && principal->MDI) {
        // A child window of the main window, beside the document editors.
        f = new TFormVarsConfig(nullptr, projeto);
        // addSubWindow wraps the editor in a new subwindow; without this attribute, closing would
        // only hide that wrapper.
        principal->MDI->addSubWindow(f)->setAttribute(Qt::WA_DeleteOnClose);
    } else if (!f) {
        f = new TFormVarsConfig(dono, projeto);
    }
    f->show();
    // Holds for an editor just wrapped and for one found already open in the MDI area; a separate
    // window skips this.
    if (auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget())) {
        s->show();
        s->mdiArea()->setActiveSubWindow(s);
    }
    f->raise();
    f->activateWindow();
    return f;
}

// Null is refused first, so that it cannot be matched with an editor whose project is gone.
TFormVarsConfig* TFormVarsConfig::GetAberto(const ProjetoBloco* projeto) {
    if (!projeto)
        return nullptr;
    const auto it = std::find_if(Abertos().begin(), Abertos().end(),
                                 [projeto](const TFormVarsConfig* f) { return f->projeto_ == projeto; });
    return it == Abertos().end() ? nullptr : *it;
}

// Deletion on close happens later, from the event loop. Leaving the list now makes an Abrir in
// between create a new editor instead of returning the closing one.
void TFormVarsConfig::closeEvent(QCloseEvent* e) {
    // The project no longer has an editor; the window frees itself.
    Esquecer(this);
    e->accept();
}

// Returning true consumes the key, so the list does not act on it as well.
bool TFormVarsConfig::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Insert) {
            Adicionar();
            return true;
        }
        if (tecla == Qt::Key_Delete) {
            Remover();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Inputs and internal variables share the `vars` list and are counted by kind. A removed project
// counts as 0, which empties the table and makes GetDefinicao return null.
int TFormVarsConfig::NumDefinicoes() const {
    const ProjetoBloco* p = projeto_.Get();
    if (!p)
        return 0;
    switch (categoria_) {
    case tvbEntrada:
    case tvbInterna:
        return p->vars.GetNumVarsPorTipo(categoria_);
    case tvbParametro:
        return static_cast<int>(p->params.Count());
    case tvbConfiguracao:
        return static_cast<int>(p->configs.Count());
    default:
        return static_cast<int>(p->acumuladores.Count());
    }
}

// With 3 rows, 0 to 2 are valid, while -1 (no current row) and 3 give null. For inputs and
// internal variables the row counts only definitions of that kind, not positions in `vars`.
const VarBloco* TFormVarsConfig::GetDefinicao(int linha) const {
    if (linha < 0 || linha >= NumDefinicoes())
        return nullptr;
    const ProjetoBloco* p = projeto_.Get(); // there are rows: it is there
    const auto i = static_cast<std::size_t>(linha);
    switch (categoria_) {
    case tvbEntrada:
    case tvbInterna:
        return p->vars.GetVarPorTipo(categoria_, linha);
    case tvbParametro:
        return p->params[i];
    case tvbConfiguracao:
        return p->configs[i];
    default:
        return p->acumuladores[i];
    }
}

void TFormVarsConfig::MostrarCategoria(std::uint8_t categoria) {
    categoria_ = categoria;
    // setChecked does not emit clicked, so this does not call the method again.
    pCategorias[categoria]->setChecked(true);
    // Inputs thus show a default but no limits; internal variables and accumulators show neither.
    const bool limites = categoria == tvbParametro || categoria == tvbConfiguracao;
    const bool padrao = limites || categoria == tvbEntrada;
    lista->setColumnHidden(cMinimo, !limites);
    lista->setColumnHidden(cMaximo, !limites);
    lista->setColumnHidden(cValorPadrao, !padrao);
    lista->clear();
    // Rows are appended in index order and the tree is not sorted, which lets Editar and Remover
    // turn a row back into its definition.
    for (int i = 0; i < NumDefinicoes(); ++i) {
        const VarBloco* v = GetDefinicao(i);
        QStringList celulas = {v->nome,   TextoTipo(*v, categoria), QString(),
                               QString(), TextoValorPadrao(*v),     v->debug_as};
        if (limites) {
            // The cast is valid only under `limites`: just parameters and configurations are
            // ParamBloco objects.
            celulas[cMinimo] = static_cast<const ParamBloco*>(v)->min;
            celulas[cMaximo] = static_cast<const ParamBloco*>(v)->max;
        }
        new QTreeWidgetItem(lista, celulas);
    }
}

// The callbacks capture the local dialog by reference, so they may run only while this call lasts.
void TFormVarsConfig::Adicionar() {
    TFormAddEditVariavel f(this, nullptr, categoria_);
    // A build of the block, or a session, reads its variables.
    PerguntarComLicenca(
        Ato::Variaveis, [this] { return projeto_.Get(); }, [&] { return NomeLivre(f, projeto_, nullptr); },
        [&](const Licenca& licenca) {
            ProjetoBloco* p = projeto_.Get();
            const QString nome = f.Nome();
            const std::uint8_t tipo = f.Tipo();
            // Inputs and internal variables go to the same list, so AddVar also takes the
            // category. Accumulators take no default, limits or DebugAs, and parameters no array
            // size or DebugAs.
            switch (categoria_) {
            case tvbEntrada:
            case tvbInterna:
                p->MudarVars(licenca).AddVar(nome, tipo, categoria_, f.ValorPadrao(), f.TamanhoArray(),
                                             f.DebugAs());
                break;
            case tvbParametro:
                p->MudarParams(licenca).AddParam(nome, tipo, f.Minimo(), f.Maximo(), f.ValorPadrao());
                break;
            case tvbConfiguracao:
                p->MudarConfigs(licenca).AddConfig(nome, tipo, f.Minimo(), f.Maximo(), f.ValorPadrao(),
                                                   f.TamanhoArray(), f.DebugAs());
                break;
            default:
                p->MudarAcumuladores(licenca).AddAcumulador(nome, tipo, f.TamanhoArray());
                break;
            }
            MostrarCategoria(categoria_);
            p->SetModificado(true);
        });
}

void TFormVarsConfig::Editar() {
    // With no current item the index is -1, GetDefinicao gives null and nothing opens.
    const VarBloco* definicao = GetDefinicao(lista->indexOfTopLevelItem(lista->currentItem()));
    if (!definicao)
        return;
    TFormAddEditVariavel f(this, definicao, categoria_);
    f.SelecionarDebugAs(definicao->debug_as);
    PerguntarComLicenca(
        Ato::Variaveis, [this] { return projeto_.Get(); }, [&] { return NomeLivre(f, projeto_, definicao); },
        [&](const Licenca& licenca) {
            ProjetoBloco* p = projeto_.Get();
            // Exchanges the read-only pointer taken before the dialog for a writable one; on null
            // the project stays as it was and is not marked modified.
            VarBloco* v = p->MudarDefinicao(licenca, definicao);
            if (!v)
                return;
            // The link is looked up before the name and type change and associated again right
            // after, so AssociarVar sees the new ones, but still the old default and limits.
            OziLink* link = p->MudarLinkPorVar(licenca, v);
            v->nome = f.Nome();
            v->tipo_var = f.Tipo();
            if (link)
                link->AssociarVar(v);
            v->vdefault = f.ValorPadrao();
            if (categoria_ == tvbParametro || categoria_ == tvbConfiguracao)
                static_cast<ParamBloco*>(v)->SetLimites(f.Minimo(), f.Maximo());
            // Tested after the new type is stored; when it is not an array, the stored size is
            // left alone.
            if (v->EhArray())
                v->tam_array = f.TamanhoArray();
            v->debug_as = f.DebugAs();
            MostrarCategoria(categoria_);
            p->SetModificado(true);
        });
}

// `v` is picked before the question, and a null pick, from an empty table or no current row, asks
// nothing.
void TFormVarsConfig::Remover() {
    const VarBloco* v = GetDefinicao(lista->indexOfTopLevelItem(lista->currentItem()));
    if (!v)
        return;
    PerguntarComLicenca(
        Ato::Variaveis, [this] { return projeto_.Get(); },
        [] {
            return MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kConfirmaRemoverVariavel)) == mrSim;
        },
        [&](const Licenca& licenca) {
            ProjetoBloco* p = projeto_.Get();
            // A pin may be bound to a definition of any kind; none may keep it once it is freed.
            p->RemoverVarDosLinks(licenca, v);
            // The category is the one `v` was read from, so each cast matches the list that holds
            // it. After this switch `v` must not be used.
            switch (categoria_) {
            case tvbEntrada:
            case tvbInterna:
                p->MudarVars(licenca).Remover(v);
                break;
            case tvbParametro:
                p->MudarParams(licenca).Remover(static_cast<const ParamBloco*>(v));
                break;
            case tvbConfiguracao:
                p->MudarConfigs(licenca).Remover(static_cast<const ConfigBloco*>(v));
                break;
            default:
                p->MudarAcumuladores(licenca).Remover(static_cast<const AcumuladorBloco*>(v));
                break;
            }
            // The rows hold copies of the texts, so the removed definition would stay visible
            // without this refill.
            MostrarCategoria(categoria_);
            p->SetModificado(true);
        });
}
