/*
 * Lays out the fields of one variable definition, keeps them in step with its category and type,
 * and turns them back into the text to store. The category, fixed at construction, picks the type
 * list and decides whether the default and the limits are shown; the type then decides whether the
 * default is typed in edValor or picked in cbBool. The OK button runs accept, which closes the
 * dialog only when Verificar returns no message. The getters read the widgets directly and check
 * nothing, so their results are known to be acceptable only after that.
 */
#include "TFormAddEditVariavel.h"

#include <cstdint>
#include <limits>
#include <span>

#include "BotoesDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include "DebugVarListaCollection.h"
#include "EditInteiroCortado.h"
#include "Numeros.h"
#include "ServicoDialogos.h"
#include "Textos.h"
#include "TipoVar.h"
#include "VarBloco.h"

namespace {

// The range of an integer type: the start of the limits check.
FaixaInteiros FaixaDoTipo(std::uint8_t tipo) {
    // A type without an integer range of its own falls back to the signed 32-bit one.
    return FaixaTipoVar(tipo).value_or(
        FaixaInteiros{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()});
}

QString NomeTipo(int tipo, bool curto) {
    return QString::fromUtf8(NomeTipoVar(tipo, curto));
}

// Bit has to stay first in both lists: MudouTipo, Verificar and ValorPadrao recognise it by index
// 0 of cbTipo, not by its type code.
QStringList NomesTipos(bool curto) {
    // Short list: the types a block's inputs and parameters take, by their user-facing names.
    static constexpr TipoVar kCurtos[] = {tvBit, tvS32, tvFloat};
    static constexpr TipoVar kCompletos[] = {tvBit, tvU8,  tvS8,    tvU16,   tvS16,
                                             tvU32, tvS32, tvFloat, tvArray, tvDynArray};
    QStringList l;
    // The two arrays differ in length, so they are different types; the spans give the conditional
    // one common type to yield.
    for (const TipoVar t : curto ? std::span<const TipoVar>(kCurtos) : std::span<const TipoVar>(kCompletos))
        l << NomeTipo(t, curto);
    return l;
}

} // namespace

// The order of the steps matters. The type and limits of `var` go in first, then MudouTipo runs
// once to show the matching controls, and only then is the default filled in, because MudouTipo
// clears edValor and cbBool. The signals are connected last, so that none of this filling sets off
// the handlers.
TFormAddEditVariavel::TFormAddEditVariavel(QWidget* dono, const VarBloco* var, std::uint8_t categoria)
    : QDialog(dono), categoria_(categoria) {
    setWindowTitle(var ? Texto(textos::kEditar) : QStringLiteral("Adicionar"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    edNome = new QLineEdit(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->installEventFilter(this);
    form->addRow(QStringLiteral("Nome:"), edNome);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    form->addRow(QStringLiteral("Tipo:"), cbTipo);
    lbMin = new QLabel(QString::fromUtf8("Mínimo:"), this);
    edMin = new QLineEdit(this);
    edMin->setObjectName(QStringLiteral("edMin"));
    form->addRow(lbMin, edMin);
    lbMax = new QLabel(QString::fromUtf8("Máximo:"), this);
    edMax = new QLineEdit(this);
    edMax->setObjectName(QStringLiteral("edMax"));
    form->addRow(lbMax, edMax);
    cbValorPadrao = new QCheckBox(QString::fromUtf8("Valor Padrão:"), this);
    cbValorPadrao->setObjectName(QStringLiteral("cbValorPadrao"));
    auto* valores = new QHBoxLayout;
    edValor = new QLineEdit(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    cbBool = new QComboBox(this);
    cbBool->setObjectName(QStringLiteral("cbBool"));
    cbBool->addItems({Texto(textos::kFalso), Texto(textos::kVerdadeiro)});
    // Nothing is preselected, so Verificar can tell a default not yet chosen from a chosen false.
    cbBool->setCurrentIndex(-1);
    cbBool->hide();
    valores->addWidget(edValor);
    valores->addWidget(cbBool);
    form->addRow(cbValorPadrao, valores);
    lbTamArray = new QLabel(QStringLiteral("Tamanho Array:"), this);
    seTamArray = new widgets::EditInteiroCortado(this);
    seTamArray->setObjectName(QStringLiteral("seTamArray"));
    // Zero can be entered and is the starting value; Verificar refuses it for the array types
    // only.
    seTamArray->setRange(0, std::numeric_limits<int>::max());
    seTamArray->setValue(0);
    form->addRow(lbTamArray, seTamArray);
    cbDebugAs = new QComboBox(this);
    cbDebugAs->setObjectName(QStringLiteral("cbDebugAs"));
    form->addRow(QStringLiteral("Debug as:"), cbDebugAs);
    const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this);
    btOK = botoes.aceitar;
    btCancelar = botoes.cancelar;
    layout->addWidget(botoes.caixa);
    connect(btOK, &QPushButton::clicked, this, &TFormAddEditVariavel::accept);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Debug watch lists, then the type list and the controls of the category.
    QStringList listas;
    DebugVarListaCollection::GetInstancia()->GetNomes(listas);
    // The list gets an empty first entry, unless it already has one, so that "no watch list" can
    // be chosen.
    if (listas.isEmpty() || !listas.first().isEmpty())
        listas.prepend(QString());
    cbDebugAs->addItems(listas);
    cbTipo->addItems(NomesTipos(ListaCurta()));
    cbTipo->setCurrentIndex(-1);
    // Limits exist for parameters and configurations; a default exists for those two and for
    // inputs. Internal variables and accumulators show neither.
    const bool limites = categoria_ == tvbParametro || categoria_ == tvbConfiguracao;
    const bool padrao = categoria_ == tvbEntrada || limites;
    for (QWidget* w : {static_cast<QWidget*>(lbMin), static_cast<QWidget*>(edMin),
                       static_cast<QWidget*>(lbMax), static_cast<QWidget*>(edMax)})
        w->setVisible(limites);
    cbValorPadrao->setVisible(padrao);
    edValor->setVisible(padrao);
    lbTamArray->hide();
    seTamArray->hide();
    // A parameter always carries a default; ValorPadraoClick puts the tick back when the user
    // clears it.
    if (categoria_ == tvbParametro)
        cbValorPadrao->setChecked(true);

    if (var) {
        edNome->setText(var->nome);
        const QString tipo = NomeTipo(var->tipo_var, ListaCurta());
        const QSignalBlocker bloqueio(cbTipo);
        // A type missing from this category's list gives index -1, which leaves the box empty, and
        // Verificar then asks for a type.
        cbTipo->setCurrentIndex(cbTipo->findText(tipo, Qt::MatchFixedString));
        if (var->EhArray())
            seTamArray->setValue(std::max(0, var->tam_array));
        if (limites) {
            // The cast is unchecked: with a parameter or configuration category, the caller must
            // pass a `var` that really is a ParamBloco.
            const auto* p = static_cast<const ParamBloco*>(var);
            edMin->setText(p->min);
            edMax->setText(p->max);
        }
    }
    MudouTipo();
    if (var && !var->vdefault.isEmpty()) {
        cbValorPadrao->setChecked(true);
        if (var->tipo_var == tvBit) {
            cbBool->setCurrentIndex(var->vdefault.trimmed() == QLatin1String("1") ? 1 : 0);
        } else if (var->tipo_var == tvFloat) {
            // Shown as stored, never rounded: confirming unchanged keeps the value.
            double v = 0;
            edValor->setText(TextoParaReal(var->vdefault.trimmed(), v) ? RealParaTexto(v) : var->vdefault);
        } else {
            qint64 v = 0;
            // A stored text that does not parse is shown as it is, so the user sees it instead of
            // an empty field.
            edValor->setText(TextoParaInteiroTipo(var->vdefault.trimmed(), var->tipo_var, v)
                                 ? QString::number(v)
                                 : var->vdefault);
        }
    }
    HabilitarValor();
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { MudouTipo(); });
    // The clicked signal comes from the user only, not from setChecked, so the tick set again
    // inside the handler does not call it a second time.
    connect(cbValorPadrao, &QCheckBox::clicked, this, [this] { ValorPadraoClick(); });
    // Spaces that come in by pasting go too.
    connect(edNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(u' ')) {
            // setText does not emit textEdited, so this replacement does not come back into the
            // handler.
            edNome->setText(QString(t).remove(u' '));
            MostrarBalao();
        }
    });
}

bool TFormAddEditVariavel::ListaCurta() const {
    return categoria_ == tvbEntrada || categoria_ == tvbParametro;
}

std::uint8_t TFormAddEditVariavel::Tipo() const {
    if (cbTipo->currentIndex() < 0)
        return tvInvalido;
    // The name is looked up with the same short or full naming that filled the box; with the other
    // one it might not be found.
    return TipoVarPorNome(cbTipo->currentText().toStdString(), ListaCurta());
}

bool TFormAddEditVariavel::EhReal() const {
    return Tipo() == tvFloat;
}

// Besides showing the right controls, a change of type drops the default already entered, since it
// belonged to the previous type. Limits survive a change between types other than Bit.
void TFormAddEditVariavel::MudouTipo() {
    const std::uint8_t t = Tipo();
    const bool array = t == tvArray || t == tvDynArray;
    lbTamArray->setVisible(array);
    seTamArray->setVisible(array);
    // These categories have no default or limits; going on would make edValor or cbBool visible
    // for them.
    if (categoria_ == tvbInterna || categoria_ == tvbAcumulador)
        return;
    cbBool->setCurrentIndex(-1);
    if (cbTipo->currentIndex() == 0) {
        // Cleared as well as disabled, because Minimo and Maximo read the text whether or not the
        // fields are enabled.
        edMin->clear();
        edMax->clear();
        edMin->setEnabled(false);
        edMax->setEnabled(false);
        edValor->hide();
        cbBool->show();
        lbTamArray->hide();
        seTamArray->hide();
    } else {
        edMin->setEnabled(true);
        edMax->setEnabled(true);
        edValor->clear();
        cbBool->hide();
        edValor->show();
    }
}

void TFormAddEditVariavel::ValorPadraoClick() {
    if (categoria_ == tvbParametro) {
        cbValorPadrao->setChecked(true);
    } else {
        // Both ticking and unticking start from an empty value.
        cbBool->setCurrentIndex(-1);
        edValor->clear();
    }
    HabilitarValor();
}

void TFormAddEditVariavel::HabilitarValor() {
    // Both editors follow the tick, though at most one of them is visible.
    edValor->setEnabled(cbValorPadrao->isChecked());
    cbBool->setEnabled(cbValorPadrao->isChecked());
}

void TFormAddEditVariavel::MostrarBalao() {
    QToolTip::showText(edNome->mapToGlobal(QPoint(0, edNome->height())), Texto(textos::kNomeSemEspaco),
                       edNome, QRect(), 3000);
}

// Each key press in the name field takes down the balloon; a space is swallowed here before the
// field receives it, and brings the balloon up again.
bool TFormAddEditVariavel::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edNome && evento->type() == QEvent::KeyPress) {
        QToolTip::hideText();
        if (static_cast<QKeyEvent*>(evento)->text() == QLatin1String(" ")) {
            MostrarBalao();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The checks on name, type, array size and default return at the first problem. Those on the
// limits add their messages together, so several can be shown at once.
QString TFormAddEditVariavel::Verificar() const {
    if (edNome->text().trimmed().isEmpty())
        return Texto(textos::kDigiteNome);
    if (cbTipo->currentIndex() < 0)
        return Texto(textos::kEscolhaTipo);
    const std::uint8_t tipo = Tipo();
    // The build declares no array of 0 bytes.
    if ((tipo == tvArray || tipo == tvDynArray) && seTamArray->value() < 1)
        return Texto(textos::kTamanhoArrayInvalido);
    const bool primeiro = cbTipo->currentIndex() == 0;
    const QString valor = edValor->text().trimmed();
    if (cbValorPadrao->isChecked()) {
        if (primeiro) {
            if (cbBool->currentIndex() < 0)
                return Texto(textos::kSelecioneValorPadrao);
        } else if (edValor->text().isEmpty()) {
            return Texto(textos::kDigiteValorPadrao);
        } else if (EhReal()) {
            // A 32-bit Real: a value beyond it would be stored as another.
            float v = 0;
            if (!TextoParaFloat(valor, v))
                return Texto(textos::kRealInvalidoDefault);
        } else {
            // Within 32 bits, or the type's own range where it is wider (U32).
            const FaixaInteiros f = FaixaDoTipo(tipo);
            qint64 v = 0;
            // The accepted span is the union of both ranges: a type range of 0 to 4294967295 gives
            // -2147483648 to 4294967295. A narrower type's own range is applied further down, and
            // only where limits are shown.
            if (!TextoParaInteiroTipo(valor, tipo, v) || v < std::min<qint64>(f.minimo, INT32_MIN) ||
                v > std::max<qint64>(f.maximo, INT32_MAX))
                return Texto(textos::kInteiroInvalidoDefault);
        }
    }
    // isHidden tells whether the field itself was hidden, so the answer is the same before the
    // dialog is on screen. Inputs stop here by the first test, Bit by the second.
    if (edMin->isHidden() || !edMin->isEnabled())
        return QString();

    // The value box counts only while a default is given.
    const QString padrao = cbValorPadrao->isChecked() ? valor : QString();
    QString m;
    const QString minimo = edMin->text().trimmed();
    const QString maximo = edMax->text().trimmed();
    if (EhReal()) {
        // An empty limit leaves the end of the float range in place, so it restricts nothing.
        float inferior = -3.4028235e38f, superior = 3.4028235e38f;
        if (!minimo.isEmpty() && !TextoParaFloat(minimo, inferior))
            m += Texto(textos::kRealInvalidoMinimo);
        if (!maximo.isEmpty() && !TextoParaFloat(maximo, superior))
            m += Texto(textos::kRealInvalidoMaximo);
        if (inferior > superior)
            m += Texto(textos::kMinimoMaiorQueMaximo);
        double v = 0;
        if (!padrao.isEmpty() && TextoParaReal(padrao, v) && (v < double(inferior) || v > double(superior)))
            m += Texto(textos::kDefaultForaDoIntervalo);
        return m;
    }
    // Each typed limit replaces one end of the type's range. With a range of 0 to 255, a minimum
    // of 10 and no maximum, the interval is 10 to 255 and a default of 5 is refused. A limit that
    // does not parse is reported and leaves its end unchanged.
    FaixaInteiros f = FaixaDoTipo(tipo);
    qint64 limite = 0;
    if (!minimo.isEmpty()) {
        if (TextoParaInteiroTipo(minimo, tipo, limite))
            f.minimo = limite;
        else
            m += Texto(textos::kInteiroInvalidoMinimo);
    }
    if (!maximo.isEmpty()) {
        if (TextoParaInteiroTipo(maximo, tipo, limite))
            f.maximo = limite;
        else
            m += Texto(textos::kInteiroInvalidoMaximo);
    }
    if (f.minimo > f.maximo)
        m += Texto(textos::kMinimoMaiorQueMaximo);
    qint64 v = 0;
    // A default that does not parse was already turned down above, so here it only needs the
    // interval test.
    if (!padrao.isEmpty() && TextoParaInteiroTipo(padrao, tipo, v) && (v < f.minimo || v > f.maximo))
        m += Texto(textos::kDefaultForaDoIntervalo);
    return m;
}

void TFormAddEditVariavel::accept() {
    const QString m = Verificar();
    if (!m.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, m);
        return;
    }
    QDialog::accept();
}

QString TFormAddEditVariavel::Nome() const {
    return edNome->text().trimmed();
}

QString TFormAddEditVariavel::ValorPadrao() const {
    if (!cbValorPadrao->isChecked())
        return QString();
    // Bit is stored as the index in cbBool, 0 for false and 1 for true; no choice (-1) is raised
    // to 0.
    if (cbTipo->currentIndex() == 0)
        return QString::number(std::max(0, cbBool->currentIndex()));
    return TextoGuardado(edValor);
}

QString TFormAddEditVariavel::Minimo() const {
    return TextoGuardado(edMin);
}

QString TFormAddEditVariavel::Maximo() const {
    return TextoGuardado(edMax);
}

QString TFormAddEditVariavel::TextoGuardado(const QLineEdit* campo) const {
    const QString texto = campo->text().trimmed();
    // A real in the one stored form, exponent texts included: what the dialog shows when opened
    // again, so a plain OK then stores the same text.
    double v = 0;
    // Only a Real that parses is rewritten; other text is returned as typed, without the outer
    // spaces.
    return EhReal() && TextoParaReal(texto, v) ? RealParaTexto(v) : texto;
}

// The size stays in the hidden box when the type changes away from an array, so read it together
// with Tipo.
int TFormAddEditVariavel::TamanhoArray() const {
    return seTamArray->value();
}

QString TFormAddEditVariavel::DebugAs() const {
    return cbDebugAs->currentIndex() < 0 ? QString() : cbDebugAs->currentText();
}

void TFormAddEditVariavel::SelecionarDebugAs(const QString& nome) {
    // A name not in the list gives index -1, and DebugAs then returns an empty string.
    cbDebugAs->setCurrentIndex(cbDebugAs->findText(nome, Qt::MatchExactly));
}
