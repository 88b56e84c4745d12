/*
 * Reads a configuration block into a record, lets the user edit it in a form built from tables,
 * and writes the block back. Editar calls LerBloco, runs FormConfigs and calls EscreverBloco after
 * a save. The form's constructor builds tabs and groups and collects a Ligacao for each control
 * bound to a setting; Preencher then copies the record into the controls and notes their starting
 * values, and Salvar copies the values back. Numbers, dates and flags sit in the record as raw
 * 32-bit values, so the control's type decides the conversion both ways.
 */
#include "EditarConfigs.h"

#include "BotoesDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "BlocoConfig.h"
#include "Comportamentos.h"
#include "EditInteiroCortado.h"
#include "EditReal.h"
#include "ServicoMensagens.h"

namespace equip::dialogo {

namespace {

using dlg::Tipo;

// Texts of the tables are copied: nothing shown may point into a package that is unloaded later.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Puts n in place of '#', padded with zeros to the given digits: "checkNTC#" with 3 and two digits
// gives "checkNTC03". A pattern without '#' comes back as it is.
QString ComNumero(std::string_view padrao, int n, int digitos) {
    return Q(padrao).replace(QLatin1Char('#'), QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')));
}

// Rules a control inherits from its tab and groups.
struct Regras {
    bool ler = true;
    bool habilitado = true;
    // Options of the outer groups joined with OR, so one set on a group reaches the controls of
    // its subgroups.
    std::uint8_t opcoes = 0;
};

// A control bound to one element of a setting.
struct Ligacao {
    // Points into the dialog's table, which therefore has to outlive the form.
    const dlg::Controle* c;
    QWidget* w;
    std::size_t campo; // index in the record
    std::size_t elem;
    int bit;
    bool ler;         // read back on "Salvar"
    bool preencher;   // set from the record (else it keeps the form's value)
    QVariant inicial; // the control's value right after filling
};

// The date picker of a date setting: "dd/MM" of the current year; its lowest date is the empty
// date, shown "00/00".
QDate DataVazia() {
    // The last day of the previous year cannot be mistaken for a date the user picks, since the
    // picker's other dates lie in the current year.
    return QDate(QDate::currentDate().year() - 1, 12, 31);
}

// The day is in the low byte and the month in the next: 0x0C19 gives day 25 and month 12. 0x021D,
// 29 February, shows as empty in a year that is not a leap year.
QDate DataDoValor(std::uint32_t v) {
    const int dia = static_cast<int>(v & 0xFF);
    const int mes = static_cast<int>((v >> 8) & 0xFF);
    const QDate d(QDate::currentDate().year(), mes, dia);
    // No day, no month, or a date the current year lacks: shown empty; kept unless edited.
    return dia == 0 || mes == 0 || !d.isValid() ? DataVazia() : d;
}

// Reverse of DataDoValor: 25 December gives 12 * 256 + 25 = 3097, which is 0x0C19, and the empty
// date gives 0. The year is not stored.
std::uint32_t ValorDaData(const QDate& d) {
    return d == DataVazia() ? 0 : static_cast<std::uint32_t>(d.month() << 8 | d.day());
}

// The form works on its own copy of the record, so cancelling leaves the caller's record without
// the edits. Tabs, groups and controls are created even when the version hides them; the rules in
// the table then decide what is shown, filled and read back.
class FormConfigs : public QDialog {
public:
    FormConfigs(QWidget* dono, int versao, const Registro& registro, const dlg::Dialogo& d)
        : QDialog(dono), versao_(versao), registro_(registro) {
        setObjectName(Q(d.nomeForm));
        setWindowTitle(Q(d.titulo));
        auto* principal = new QVBoxLayout(this);
        abas_ = new QTabWidget(this);
        abas_->setObjectName(QStringLiteral("PageControl"));
        principal->addWidget(abas_);

        for (const dlg::Aba& a : d.abas) {
            auto* pagina = new QWidget;
            pagina->setObjectName(Q(a.nome));
            auto* colunas = new QHBoxLayout(pagina);
            // Null until the first group, which opens a column even if it is marked to go below.
            // For four repetitions of a group without that mark, 0 and 1 share a column and 2 and
            // 3 take the next.
            QVBoxLayout* coluna = nullptr;
            // The tab hands down its read rule alone. Its mostrar rule is not part of it, so a
            // hidden tab is still read on saving unless its table also limits ler.
            const Regras r{a.ler.Contem(versao_), true, 0};
            for (const dlg::Grupo& g : a.grupos)
                for (int rep = 0; rep < g.repeticoes; ++rep) {
                    // Repetitions of a group go two to a column.
                    if (coluna == nullptr || !(g.abaixo || rep % 2 == 1)) {
                        if (coluna != nullptr)
                            coluna->addStretch();
                        coluna = new QVBoxLayout;
                        colunas->addLayout(coluna);
                    }
                    coluna->addWidget(CriarGrupo(g, rep, r));
                }
            if (coluna != nullptr)
                coluna->addStretch();
            colunas->addStretch();
            const int i = abas_->addTab(pagina, Q(a.titulo));
            if (!a.dica.empty())
                abas_->setTabToolTip(i, Q(a.dica));
            // Hidden, not removed: the page keeps its index and its controls stay bound.
            abas_->setTabVisible(i, a.mostrar.Contem(versao_));
        }
        abas_->setCurrentIndex(0);
        // Every tab title in sight, with no scrolling of the tab bar.
        abas_->setMinimumWidth(abas_->tabBar()->sizeHint().width() +
                               2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);

        const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this,
                                                           QStringLiteral("Salvar"));
        QPushButton* salvar = botoes.aceitar;
        salvar->setObjectName(QStringLiteral("btnSalvar"));
        QPushButton* cancelar = botoes.cancelar;
        cancelar->setObjectName(QStringLiteral("btnCancelar"));
        principal->addWidget(botoes.caixa);
        connect(salvar, &QPushButton::clicked, this, [this] { Salvar(); });
        connect(cancelar, &QPushButton::clicked, this, [this] { done(kCancelar); });

        // Runs after all tabs exist, because the port rule looks up other controls by name, and
        // before adjustSize, so that the list items count in the size.
        Preencher();
        adjustSize();
        // Centres on the owner's screen, or on the form's own without an owner. rect() must
        // already have its final size, hence after adjustSize.
        if (QScreen* tela = dono != nullptr && dono->screen() != nullptr ? dono->screen() : screen())
            move(tela->availableGeometry().center() - rect().center());
    }

    // Modal results of the form.
    static constexpr int kSalvar = 1;
    // Editar compares with kSalvar alone, so any other way of closing counts as a cancel.
    static constexpr int kCancelar = 2;

    // Holds the edits once Salvar has gone through; until then, the record the form was given.
    const Registro& Resultado() const { return registro_; }

    // Esc and the window's close box cancel.
    void reject() override { done(kCancelar); }

private:
    // Builds one repetition of a group, and its subgroups by calling itself. The box is returned
    // without a parent; the layout the caller adds it to gives it one.
    QWidget* CriarGrupo(const dlg::Grupo& g, int rep, Regras herdadas) {
        QWidget* caixa;
        if (g.titulo.empty()) {
            caixa = new QWidget;
        } else {
            caixa =
                new QGroupBox(QStringLiteral("  ") + ComNumero(g.titulo, rep + 1, 1) + QStringLiteral("  "));
        }
        if (!g.nome.empty())
            caixa->setObjectName(ComNumero(g.nome, rep + 1, 1));
        if (!g.mostrar.Contem(versao_))
            caixa->setHidden(true);
        if (!g.habilitar.Contem(versao_))
            caixa->setEnabled(false);
        // A hidden group is not read back, whereas a disabled one still is. Rules add up on the
        // way down: once a level says no, a control inside cannot turn it on again.
        const Regras r{herdadas.ler && g.ler.Contem(versao_) && g.mostrar.Contem(versao_),
                       herdadas.habilitado && g.habilitar.Contem(versao_),
                       static_cast<std::uint8_t>(herdadas.opcoes | g.opcoes)};

        auto* grade = new QGridLayout(caixa);
        int linhaBase = 0;     // first row of the current control
        int linhaProxima = 0;  // first free row
        int blocoAnterior = 0; // column blocks the previous control used
        for (const dlg::Controle& c : g.controles) {
            int blocoIni = 0;
            // A control marked kAoLado starts at the same row as the previous one, in the next
            // free block. Others start below all rows used so far.
            if (c.opcoes & dlg::kAoLado) {
                blocoIni = blocoAnterior;
            } else {
                linhaBase = linhaProxima;
            }
            // At least 1, since the rows and blocks below divide by it.
            const int porColuna = std::max(1, static_cast<int>(g.porColuna));
            for (int i = 0; i < c.quantidade; ++i) {
                // Copies fill a block downwards and then go on to the next one. With 4 to a
                // column, copy 5 lands in the second row of the second block, grid column 3. A
                // block is three grid columns wide: label, control and suffix.
                const int linha = linhaBase + i % porColuna;
                const int bloco = blocoIni + i / porColuna;
                CriarControle(c, i, rep, r, grade, linha, bloco * 3);
                linhaProxima = std::max(linhaProxima, linha + 1);
            }
            // Division rounded up: 8 copies at 4 to a column use (8 + 3) / 4 = 2 blocks, 9 copies
            // use 3.
            blocoAnterior = blocoIni + (c.quantidade + porColuna - 1) / porColuna;
        }
        // Subgroups go under the controls, one to a row, and span the grid to its last column.
        for (const dlg::Grupo& s : g.subgrupos)
            grade->addWidget(CriarGrupo(s, 0, r), linhaProxima++, 0, 1, -1);
        return caixa;
    }

    void CriarControle(const dlg::Controle& c, int i, int rep, const Regras& r, QGridLayout* grade, int linha,
                       int coluna) {
        const int numero = c.numero + i + rep;
        // A label number of 0 means the same number as the name. It serves controls whose label
        // counts from another number.
        const int numeroRotulo = (c.numeroRotulo ? c.numeroRotulo : c.numero) + i + rep;
        const QString nome = ComNumero(c.nome, numero, c.digitos);
        const QString rotulo = ComNumero(c.rotulo, numeroRotulo, c.digitos);
        QWidget* w = nullptr;
        switch (c.tipo) {
        case Tipo::Lista:
            w = new QComboBox;
            break;
        case Tipo::Inteiro: {
            auto* s = new widgets::EditInteiroCortado;
            s->setRange(static_cast<int>(c.minimo), static_cast<int>(c.maximo));
            s->setSingleStep(static_cast<int>(c.passo));
            w = s;
            break;
        }
        case Tipo::Real: {
            // "2,5" and "2.5" are the same number whatever the machine's locale.
            auto* s = new widgets::EditReal;
            s->SetCasas(c.decimais);
            // Both limits at 0 stand for no limits; the field then takes plus or minus 1e9.
            const bool semLimites = c.minimo == 0 && c.maximo == 0;
            s->setRange(semLimites ? -1e9 : c.minimo, semLimites ? 1e9 : c.maximo);
            s->setSingleStep(c.passo);
            s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
            w = s;
            break;
        }
        case Tipo::Texto: {
            auto* e = new QLineEdit;
            // At most what the version's block keeps.
            std::size_t max = LarguraDoTexto(registro_.Tabela(), versao_, c.campo);
            // A width of 0 means no limit from the block, so the table's cap applies alone. With
            // both set the smaller wins, and with neither the edit keeps Qt's own limit.
            if (c.maxTexto != 0 && (max == 0 || c.maxTexto < max))
                max = c.maxTexto;
            if (max != 0)
                e->setMaxLength(static_cast<int>(max));
            w = e;
            break;
        }
        case Tipo::Data: {
            auto* d = new QDateEdit;
            d->setDisplayFormat(QStringLiteral("dd/MM"));
            d->setDateRange(DataVazia(), QDate(QDate::currentDate().year(), 12, 31));
            d->setSpecialValueText(QStringLiteral("00/00"));
            w = d;
            break;
        }
        case Tipo::Marca:
        case Tipo::Bit:
            w = new QCheckBox(rotulo);
            break;
        case Tipo::SenhaDisplay: {
            auto* e = new QLineEdit;
            PrepararSenhaDisplay(e);
            w = e;
            break;
        }
        case Tipo::Rotulo:
            w = new QLabel(rotulo);
            break;
        }
        w->setObjectName(nome);
        if (!c.dica.empty())
            w->setToolTip(Q(c.dica));
        // Check boxes and plain labels carry their text themselves; the other types get a separate
        // label in the first grid column.
        const bool comRotulo = c.tipo != Tipo::Marca && c.tipo != Tipo::Bit && c.tipo != Tipo::Rotulo;
        QLabel* l = nullptr;
        if (comRotulo && !rotulo.isEmpty()) {
            l = new QLabel(rotulo);
            l->setBuddy(w);
            grade->addWidget(l, linha, coluna);
        }
        grade->addWidget(w, linha, coluna + 1);
        QLabel* sufixo = nullptr;
        if (!c.sufixo.empty()) {
            sufixo = new QLabel(Q(c.sufixo));
            grade->addWidget(sufixo, linha, coluna + 2);
        }
        // Label and suffix are neighbours of the control in the grid, not its children, so hiding
        // the control alone would leave them in view.
        if (!c.mostrar.Contem(versao_)) {
            for (QWidget* x : {static_cast<QWidget*>(l), w, static_cast<QWidget*>(sufixo)})
                if (x != nullptr)
                    x->setHidden(true);
        }
        // The widget gets just its own rule, as a disabled group box already disables what it
        // contains. The joined value is needed for the choice of filling below.
        const bool habilitado = r.habilitado && c.habilitar.Contem(versao_);
        if (!c.habilitar.Contem(versao_))
            w->setEnabled(false);
        // A label edits no setting, so it leaves before its name is looked up in the record and
        // gets no Ligacao.
        if (c.tipo == Tipo::Rotulo)
            return;

        const std::size_t campo = registro_.Indice(c.campo);
        // Copy and repetition both advance the element: a control starting at element 18 edits
        // element 25 with its eighth copy (18 + 7).
        const std::size_t elem = static_cast<std::size_t>(c.elemento) + static_cast<std::size_t>(i + rep);
        // What the control edits, for whoever inspects the form (the tests do).
        w->setProperty("campo", Q(c.campo));
        w->setProperty("elemento", static_cast<int>(elem));
        const bool ler = r.ler && c.ler.Contem(versao_) && c.mostrar.Contem(versao_);
        // An enabled control is filled. A disabled one is filled too, unless
        // kPreencherSoHabilitado is set on it or on a group around it, or kLimparDesabilitado on
        // the control itself.
        const bool preencher = habilitado ? true
                                          : !((c.opcoes | r.opcoes) & dlg::kPreencherSoHabilitado) &&
                                                !(c.opcoes & dlg::kLimparDesabilitado);
        ligacoes_.push_back(Ligacao{&c, w, campo, elem, c.bit - i, ler, preencher, {}});
    }

    // Two passes: the first fills the controls and applies the port rule, the second records the
    // starting values that Salvar compares with.
    void Preencher() {
        for (Ligacao& g : ligacoes_) {
            const dlg::Controle& c = *g.c;
            if (c.tipo == Tipo::Lista) {
                // The items depend on the version and on the element; fill them in any case.
                auto* cb = static_cast<QComboBox*>(g.w);
                for (const dlg::ItemLista& it : c.itens)
                    if (it.desde <= versao_ && g.elem >= it.elemIni && g.elem <= it.elemFim)
                        cb->addItem(Q(it.texto), static_cast<int>(it.codigo));
            }
            if (g.preencher) {
                switch (c.tipo) {
                case Tipo::Lista: {
                    auto* cb = static_cast<QComboBox*>(g.w);
                    // Looks up the code, not the position. An unknown code gives -1, which clears
                    // the selection.
                    int i = cb->findData(static_cast<int>(registro_.Bruto(g.campo, g.elem)));
                    // A code the list does not offer shows no item and is kept.
                    if (i < 0 && (c.opcoes & dlg::kSemCodigoMostraPrimeiro) && cb->count() > 0)
                        i = 0;
                    cb->setCurrentIndex(i);
                    break;
                }
                case Tipo::Inteiro:
                    // A raw value above the largest int is cut to it first; converted directly it
                    // would turn negative and show as the minimum.
                    static_cast<QSpinBox*>(g.w)->setValue(static_cast<int>(std::min<std::uint32_t>(
                        registro_.Bruto(g.campo, g.elem), std::numeric_limits<int>::max())));
                    break;
                // The raw value holds the bits of a float, so it is reinterpreted and not
                // converted.
                case Tipo::Real:
                    static_cast<widgets::EditReal*>(g.w)->setValue(
                        std::bit_cast<float>(registro_.Bruto(g.campo, g.elem)));
                    break;
                case Tipo::Texto:
                    static_cast<QLineEdit*>(g.w)->setText(
                        QString::fromStdString(registro_.TextoBruto(g.campo)));
                    break;
                case Tipo::Data:
                    static_cast<QDateEdit*>(g.w)->setDate(DataDoValor(registro_.Bruto(g.campo, g.elem)));
                    break;
                case Tipo::Marca:
                    // Any nonzero value shows as ticked.
                    static_cast<QCheckBox*>(g.w)->setChecked(registro_.Bruto(g.campo, g.elem) != 0);
                    break;
                case Tipo::Bit:
                    static_cast<QCheckBox*>(g.w)->setChecked((registro_.Bruto(g.campo, g.elem) >> g.bit) &
                                                             1u);
                    break;
                case Tipo::SenhaDisplay:
                    static_cast<QLineEdit*>(g.w)->setText(QString::number(registro_.Bruto(g.campo, g.elem)));
                    break;
                case Tipo::Rotulo:
                    break;
                }
            }
            // The rule is applied once by hand because the list was set before the signal is
            // connected; from then on the connection repeats it at each change.
            if (c.aoMudar == dlg::Comportamento::PortaAuxiliar) {
                auto* cb = static_cast<QComboBox*>(g.w);
                AplicarPortaAuxiliar(this, cb);
                connect(cb, &QComboBox::currentIndexChanged, this,
                        [this, cb] { AplicarPortaAuxiliar(this, cb); });
            }
        }
        // Done after all controls are filled, since the port rule can change the limits of the
        // address and cut its value. Noted this late, such a cut does not pass for an edit by the
        // user.
        for (Ligacao& g : ligacoes_)
            g.inicial = Valor(g);
    }

    // The value in the form Salvar compares: for a list the position, so "no item" is -1 and
    // differs from any choice. The casts rely on CriarControle having made the widget that belongs
    // to the type.
    static QVariant Valor(const Ligacao& g) {
        switch (g.c->tipo) {
        case Tipo::Lista:
            return static_cast<QComboBox*>(g.w)->currentIndex();
        case Tipo::Inteiro:
            return static_cast<QSpinBox*>(g.w)->value();
        case Tipo::Real:
            return static_cast<widgets::EditReal*>(g.w)->value();
        case Tipo::Texto:
        case Tipo::SenhaDisplay:
            return static_cast<QLineEdit*>(g.w)->text();
        case Tipo::Data:
            return static_cast<QDateEdit*>(g.w)->date();
        case Tipo::Marca:
        case Tipo::Bit:
            return static_cast<QCheckBox*>(g.w)->isChecked();
        case Tipo::Rotulo:
            break;
        }
        return {};
    }

    // Shows the control's tab and puts the focus on it.
    void Apontar(QWidget* w) {
        // isAncestorOf finds the page however deep the control is nested. The tab has to change
        // first, as a control on a hidden page cannot show the focus.
        for (int i = 0; i < abas_->count(); ++i)
            if (abas_->widget(i)->isAncestorOf(w))
                abas_->setCurrentIndex(i);
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }

    // Changes go into a copy that replaces the record at the very end, so a refused password
    // halfway leaves no partial edit behind.
    void Salvar() {
        Registro novo = registro_;
        // Flags bytes edited through check boxes are rebuilt from them alone.
        std::set<std::pair<std::size_t, std::size_t>> flags;
        for (const Ligacao& g : ligacoes_)
            if (g.ler && g.c->tipo == Tipo::Bit)
                flags.insert({g.campo, g.elem});
        // Cleared before the main loop because a ticked box just adds its bit: with bits 0 and 2
        // ticked the value goes 0, 1, 5. Clearing inside the loop would lose the bits of earlier
        // boxes.
        for (const auto& [campo, elem] : flags)
            novo.Bruto(campo, elem) = 0;

        for (const Ligacao& g : ligacoes_) {
            // Controls hidden or not meant for this version leave the record's value as it was
            // read.
            if (!g.ler)
                continue;
            const QVariant v = Valor(g);
            const bool intocado = v == g.inicial;
            switch (g.c->tipo) {
            case Tipo::Lista: {
                // Take a stored code 12 that the list lacks. Normally the list shows nothing, the
                // index is -1 and 12 is kept. With kSemCodigoMostraPrimeiro the first item is
                // shown, and its code is saved even if nobody touched the list.
                const int i = v.toInt();
                // A list left alone keeps its code, one that shows no item in any case.
                if (i < 0 || (intocado && !(g.c->opcoes & dlg::kSemCodigoMostraPrimeiro)))
                    break;
                novo.Bruto(g.campo, g.elem) =
                    static_cast<std::uint32_t>(static_cast<QComboBox*>(g.w)->itemData(i).toInt());
                break;
            }
            case Tipo::Inteiro:
                // Untouched controls keep what they could not show (a value beyond their limits).
                if (!intocado)
                    novo.Bruto(g.campo, g.elem) = static_cast<std::uint32_t>(v.toInt());
                break;
            // An untouched number keeps its exact bits, which a trip through the field's limits
            // and decimals could change.
            case Tipo::Real:
                if (!intocado)
                    novo.Bruto(g.campo, g.elem) = std::bit_cast<std::uint32_t>(v.toFloat());
                break;
            // An untouched text is kept whole, even where the field's maximum length cut what it
            // showed.
            case Tipo::Texto:
                if (!intocado)
                    novo.TextoBruto(g.campo) = v.toString().toStdString();
                break;
            case Tipo::Data:
                if (!intocado)
                    novo.Bruto(g.campo, g.elem) = ValorDaData(v.toDate());
                break;
            case Tipo::Marca:
                // Written without asking whether it was touched, so a stored value such as 5
                // becomes 1.
                novo.Bruto(g.campo, g.elem) = v.toBool() ? 1 : 0;
                break;
            case Tipo::Bit:
                if (v.toBool())
                    novo.Bruto(g.campo, g.elem) |= 1u << g.bit;
                break;
            case Tipo::SenhaDisplay: {
                const QString t = v.toString();
                // Checked even when untouched, so an empty password stops the save. The return
                // comes before the record is replaced.
                if (!SenhaDisplayValida(t)) {
                    // Nothing is lost: the dialog stays open on the field.
                    MostrarMensagem(this, Icone::Aviso, windowTitle().toStdString(),
                                    "A senha do display deve ser um número de até quatro dígitos.");
                    Apontar(g.w);
                    return;
                }
                // Stored as a number, so leading zeros are lost: "0042" is saved as 42.
                if (!intocado)
                    novo.Bruto(g.campo, g.elem) = t.toUInt();
                break;
            }
            case Tipo::Rotulo:
                break;
            }
        }
        registro_ = std::move(novo);
        done(kSalvar);
    }

    int versao_;
    Registro registro_;
    QTabWidget* abas_ = nullptr;
    // In the order of the tables, which is also the order of filling and saving. When a save is
    // refused, the earliest bad password is the one pointed at.
    std::vector<Ligacao> ligacoes_;
};

} // namespace

// Shows the model's own CRC message, without an owner window. A model with no such text stays
// silent.
void AvisarErroCrc(const Modelo& m) {
    if (!m.mensagemErroCrc.empty())
        MostrarMensagem(nullptr, Icone::Erro, std::string(m.nome), std::string(m.mensagemErroCrc));
}

// True means the user saved and the block was written. LerBloco works on the caller's record
// directly, so cancelling drops the edits but does not bring back what the record held before the
// call.
bool Editar(QWidget* dono, int versao, std::uint8_t* bloco, std::size_t tamanho, Registro& registro,
            const dlg::Dialogo& dialogo) {
    // Widgets cannot be created without a QApplication, so nothing is read or written.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const Modelo& m = registro.Tabela();
    // A CRC error still leads to the dialog, after a warning; any other failure ends here with the
    // block untouched.
    const Resultado lido = LerBloco(m, versao, bloco, tamanho, registro);
    if (lido == kErroCrc) {
        // Said before the dialog shows, so that "Salvar" never replaces the block unnoticed.
        const std::string aviso =
            "O bloco de configuração gravado está danificado (erro de CRC). A janela mostra os valores "
            "padrão; "
            "\"Salvar\" os grava no lugar do bloco, \"Cancelar\" mantém o bloco como está.";
        if (!m.mensagemErroCrc.empty())
            MostrarMensagem(dono, Icone::Aviso, std::string(dialogo.titulo), std::string(m.mensagemErroCrc),
                            aviso);
        else
            MostrarMensagem(dono, Icone::Aviso, std::string(dialogo.titulo), aviso);
    } else if (lido != kOk) {
        return false;
    }
    bool salvo = false;
    {
        FormConfigs form(dono, versao, registro, dialogo);
        if (form.exec() == FormConfigs::kSalvar) {
            registro = form.Resultado();
            salvo = true;
        }
    }
    // After a cancel the write is not even tried. A failed write also answers false, although the
    // caller's record already holds the edits.
    return salvo && EscreverBloco(m, versao, registro, bloco, tamanho) == kOk;
}

} // namespace equip::dialogo
