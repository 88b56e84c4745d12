/*
 * Builds the ZEB block's property page, fills it from the block and writes it back when the user
 * confirms. The constructor only creates and wires the fields; Carregar then fills them, and a
 * false result means the stored data cannot be shown. Click handlers enable or disable the fields
 * beside a check box and are also called by hand after loading. Aplicar runs its checks before the
 * first write, so a refusal leaves the block as it was. Limits and the block number are kept with
 * their stored text, so opening and confirming the page does not reformat or cut them.
 */
#include "TFrameZEB0__PropertyEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "CampoAtivo.h"
#include "CampoReal.h"
#include "CampoTexto.h"
#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloZEB0.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace zeb0 {

namespace {

// The position in this list is the number of decimals, and the position is what gets stored:
// "0.000" is entry 3. Reordering the entries would change the meaning of stored blocks.
const QStringList kDecimais = {"0", "0.0", "0.00", "0.000", "0.0000"};

// Returns the same pointer so that a widget can be created, named and assigned in one expression.
// The tests find the fields by these names.
template <typename W> W* Nomeado(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

kit::CampoTexto* Edit(const QString& nome, int limite) {
    auto* e = Nomeado(new kit::CampoTexto(limite), nome);
    return e;
}

QComboBox* ListaDecimais(const QString& nome) {
    auto* c = Nomeado(new QComboBox, nome);
    c->addItems(kDecimais);
    return c;
}

// Gives the third argument a default, so that only the lists of decimals have to pass false.
constexpr auto Ativar = [](QWidget* w, bool ativo, bool pintar = true) {
    kit::AtivarCampo(w, ativo, pintar);
};

// A list position from a stored whole number; false when it is none.
bool Posicao(QComboBox* c, const QString& texto) {
    // The whole int range is accepted here, so a number with no entry is not an error: "7" leaves
    // the list without a selection and returns true, while "x" returns false.
    qint64 v;
    if (!kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                    v))
        return false;
    c->setCurrentIndex(v >= 0 && v < c->count() ? static_cast<int>(v) : -1);
    return true;
}

} // namespace

// The block is kept as a plain pointer that the page does not delete, so it must outlive the page.
// Widgets are created without a parent and get one when their layout is installed on a widget,
// which then deletes them.
TFrameZEB0__PropertyEditor::TFrameZEB0__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameZEB0__PropertyEditor"));
    resize(428, 555);
    paginas_ = Nomeado(new QTabWidget, QStringLiteral("paginas"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas_);

    auto* tabVar = new QWidget;
    auto* lv = new QVBoxLayout(tabVar);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        checkVar_[i] = Nomeado(new QCheckBox(QStringLiteral("Variável ") + n), "checkVar" + n);
        editVarName_[i] = Edit("editVar" + n + "Name", 16);
        editVarUnit_[i] = Edit("editVar" + n + "Unit", 3);
        comboVarDec_[i] = ListaDecimais("comboVar" + n + "Dec");
        auto* g = new QGroupBox;
        auto* f = new QFormLayout(g);
        f->addRow(checkVar_[i]);
        f->addRow(QStringLiteral("Texto:"), editVarName_[i]);
        f->addRow(QStringLiteral("Unidade:"), editVarUnit_[i]);
        f->addRow(QStringLiteral("Decimais:"), comboVarDec_[i]);
        lv->addWidget(g);
        // clicked is emitted for the user's clicks but not for setChecked, which is why loading
        // calls the handler itself. The index is captured by value because the loop variable is
        // gone when the click comes.
        connect(checkVar_[i], &QCheckBox::clicked, this, [this, i] { checkVarClick(i); });
    }
    lv->addStretch();
    paginas_->addTab(tabVar, QStringLiteral("Variáveis"));

    auto* tabSP = new QWidget;
    auto* ls = new QVBoxLayout(tabSP);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        checkSP_[i] = Nomeado(new QCheckBox(QStringLiteral("Setpoint ") + n), "checkSP" + n);
        editSPName_[i] = Edit("editSP" + n + "Name", 16);
        comboSPDec_[i] = ListaDecimais("comboSP" + n + "Dec");
        editSPMin_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Min");
        editSPMax_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Max");
        editSPInitial_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Initial");
        auto* g = new QGroupBox;
        auto* grade = new QGridLayout(g);
        grade->addWidget(checkSP_[i], 0, 0, 1, 4);
        grade->addWidget(new QLabel(QStringLiteral("Nome:")), 1, 0);
        grade->addWidget(editSPName_[i], 1, 1);
        grade->addWidget(new QLabel(QStringLiteral("Dec:")), 1, 2);
        grade->addWidget(comboSPDec_[i], 1, 3);
        grade->addWidget(new QLabel(QStringLiteral("Min:")), 2, 0);
        grade->addWidget(editSPMin_[i], 2, 1);
        grade->addWidget(new QLabel(QStringLiteral("Máx:")), 2, 2);
        grade->addWidget(editSPMax_[i], 2, 3);
        grade->addWidget(new QLabel(QStringLiteral("Valor inicial:")), 3, 0);
        grade->addWidget(editSPInitial_[i], 3, 1);
        ls->addWidget(g);
        connect(checkSP_[i], &QCheckBox::clicked, this, [this, i] { checkSPClick(i); });
        // activated reports only a choice made by the user. With currentIndexChanged, loading a
        // block would count as choosing decimals and the limits would be stored in a new form.
        connect(comboSPDec_[i], &QComboBox::activated, this, [this, i] { comboSPDecChange(i); });
    }
    ls->addStretch();
    paginas_->addTab(tabSP, QStringLiteral("Setpoints"));

    auto* tabPH = new QWidget;
    auto* lp = new QVBoxLayout(tabPH);
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        checkPH_[i] = Nomeado(new QCheckBox(QStringLiteral("Programação horária ") + n), "checkPH" + n);
        editPHName_[i] = Edit("editPH" + n + "Name", 16);
        auto* g = new QGroupBox;
        auto* f = new QFormLayout(g);
        f->addRow(checkPH_[i]);
        f->addRow(QStringLiteral("Nome:"), editPHName_[i]);
        lp->addWidget(g);
        connect(checkPH_[i], &QCheckBox::clicked, this, [this, i] { checkPHClick(i); });
    }
    lp->addStretch();
    paginas_->addTab(tabPH, QStringLiteral("Prog horarias"));

    auto* tabDiv = new QWidget;
    auto* ld = new QVBoxLayout(tabDiv);
    auto* estados = new QGroupBox(QStringLiteral("  Nomes dos estados (entrada STATE)  "));
    auto* ge = new QGridLayout(estados);
    for (int k = 0; k < 8; ++k) {
        editState_[k] = Edit("editState" + QString::number(k), 16);
        // Fills two columns of four, each a label and a field: state 5 goes to row 1, with its
        // label in column 2 and its field in column 3.
        ge->addWidget(new QLabel(QStringLiteral("Valor %1:").arg(k)), k % 4, (k / 4) * 2);
        ge->addWidget(editState_[k], k % 4, (k / 4) * 2 + 1);
    }
    ld->addWidget(estados);
    auto* ctrls = new QGroupBox(QStringLiteral("  Códigos entrada CTRLx  "));
    auto* gc = new QGridLayout(ctrls);
    for (int c = 0; c < 4; ++c) {
        editCtrl_[c] = Edit("editCtrl" + QString::number(c + 1), 1);
        editCtrl_[c]->setAlignment(Qt::AlignCenter);
        gc->addWidget(new QLabel(QStringLiteral("CTRL%1:").arg(c + 1)), 0, c * 2);
        gc->addWidget(editCtrl_[c], 0, c * 2 + 1);
    }
    ld->addWidget(ctrls);
    checkModo_ =
        Nomeado(new QCheckBox(QStringLiteral("Ajuste de MODO habilitado")), QStringLiteral("checkModo"));
    ld->addWidget(checkModo_);
    editNumBloco_ = Nomeado(new widgets::EditInteiroCortado, QStringLiteral("editNumBloco"));
    // The range limits what the field can show, so a stored number outside it has to be remembered
    // apart from the field.
    editNumBloco_->setRange(0, kNumeroMaximo);
    editNumBloco_->setAlignment(Qt::AlignCenter);
    auto* fn = new QFormLayout;
    fn->addRow(QStringLiteral("Número do bloco:"), editNumBloco_);
    ld->addLayout(fn);
    ld->addStretch();
    paginas_->addTab(tabDiv, QStringLiteral("Diversos"));
    paginas_->setCurrentIndex(0);
}

// Reads one value of the block by name; an absent var3_name gives "Variavel 3".
QString TFrameZEB0__PropertyEditor::Valor(const QString& nome) const {
    // An absent value shows its default, never the value read before it.
    QString v;
    if (!bloco_->GetValorParamModulo(QString::fromLatin1(kId), nome, v))
        v = ValorPadrao(nome);
    return v;
}

// Stops at the first decimals value that is no whole number, leaving the remaining fields
// unfilled, so the page must not be used after a false result.
bool TFrameZEB0__PropertyEditor::CarregarVariaveis() {
    for (int i = 0; i < 4; ++i) {
        const QString p = QStringLiteral("var%1_").arg(i + 1);
        // Only the exact text "1" counts as enabled; other texts leave the box unchecked.
        checkVar_[i]->setChecked(Valor(p + "enable") == QLatin1String("1"));
        editVarName_[i]->SetTextoGuardado(Valor(p + "name"));
        editVarUnit_[i]->SetTextoGuardado(Valor(p + "unit"));
        if (!Posicao(comboVarDec_[i], Valor(p + "dec")))
            return false;
    }
    // setChecked does not run the click handlers, so the enabled state of the fields is brought
    // into line here.
    for (int i = 0; i < 4; ++i)
        checkVarClick(i);
    return true;
}

// Fills the setpoints from two places: name, decimals and limits are module values, while the
// initial value is a configuration of the block, SP1 to SP4. The stored decimals select the list
// entry but are not applied to the limit fields, which change only when the user picks from the
// list.
bool TFrameZEB0__PropertyEditor::CarregarSetpoints() {
    for (int i = 0; i < 4; ++i) {
        const QString p = QStringLiteral("setp%1_").arg(i + 1);
        checkSP_[i]->setChecked(Valor(p + "enable") == QLatin1String("1"));
        editSPName_[i]->SetTextoGuardado(Valor(p + "name"));
        if (!Posicao(comboSPDec_[i], Valor(p + "dec")))
            return false;
        editSPMin_[i]->SetTextoArmazenado(Valor(p + "min"));
        editSPMax_[i]->SetTextoArmazenado(Valor(p + "max"));
        QString inicial;
        // Without the configuration the field keeps the state it was built with; there is no
        // default to fall back on, unlike for the module values.
        if (bloco_->GetValorConfig(QStringLiteral("SP%1").arg(i + 1), inicial))
            editSPInitial_[i]->SetTextoArmazenado(inicial);
    }
    for (int i = 0; i < 4; ++i)
        checkSPClick(i);
    return true;
}

void TFrameZEB0__PropertyEditor::CarregarProgHorarias() {
    for (int i = 0; i < 2; ++i) {
        const QString p = QStringLiteral("sch%1_").arg(i + 1);
        checkPH_[i]->setChecked(Valor(p + "enable") == QLatin1String("1"));
        editPHName_[i]->SetTextoGuardado(Valor(p + "name"));
    }
    for (int i = 0; i < 2; ++i)
        checkPHClick(i);
}

bool TFrameZEB0__PropertyEditor::CarregarDiversos() {
    for (int k = 0; k < 8; ++k)
        editState_[k]->SetTextoGuardado(Valor(QStringLiteral("state%1_name").arg(k)));
    for (int c = 0; c < 4; ++c)
        editCtrl_[c]->SetTextoGuardado(Valor(QStringLiteral("ctrl%1_char").arg(c + 1)));
    checkModo_->setChecked(Valor(QStringLiteral("mode_enable")) == QLatin1String("1"));
    qint64 numero;
    // Parsed over the whole int range rather than 0 to 15, so that a block with the number 20
    // still opens and can be corrected. Only text that is no such number fails the load.
    if (!kit::TextoParaInteiroEntre(Valor(QStringLiteral("instance")), std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(), numero))
        return false;
    // The field shows the nearest allowed number, 15 for a stored 20. The original text is handed
    // over next to it, so that confirming an untouched field is judged by 20 and not by 15.
    editNumBloco_->setValue(static_cast<int>(std::clamp<qint64>(numero, 0, kNumeroMaximo)));
    numBlocoLido_.Guardar(editNumBloco_, Valor(QStringLiteral("instance")));
    return true;
}

// Disabling leaves the contents alone: the fields of a variable that is switched off are still
// checked and saved.
void TFrameZEB0__PropertyEditor::checkVarClick(int i) {
    const bool ativo = checkVar_[i]->isChecked();
    Ativar(editVarName_[i], ativo);
    Ativar(editVarUnit_[i], ativo);
    Ativar(comboVarDec_[i], ativo, false);
}

void TFrameZEB0__PropertyEditor::checkSPClick(int i) {
    const bool ativo = checkSP_[i]->isChecked();
    Ativar(editSPName_[i], ativo);
    Ativar(comboSPDec_[i], ativo, false);
    Ativar(editSPMin_[i], ativo);
    Ativar(editSPMax_[i], ativo);
    Ativar(editSPInitial_[i], ativo);
}

void TFrameZEB0__PropertyEditor::checkPHClick(int i) {
    Ativar(editPHName_[i], checkPH_[i]->isChecked());
}

// Runs for the user's choice only and notes it for the save, where it lets the limits be stored
// with the new decimals. Both limits change their display; the initial value keeps its own.
void TFrameZEB0__PropertyEditor::comboSPDecChange(int i) {
    const int casas = comboSPDec_[i]->currentIndex();
    // SetCasas needs a real count, so a list without a selection is left alone.
    if (casas < 0)
        return;
    casasEscolhidas_[i] = true;
    editSPMin_[i]->SetCasas(casas);
    editSPMax_[i]->SetCasas(casas);
}

// Returns false in every case, so a check can show its message and fail in one statement.
bool TFrameZEB0__PropertyEditor::Recusar(int id) {
    kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), Texto(id));
    return false;
}

// Checks the four texts in order and stops at the first blank one, whether or not its variable is
// enabled. A blank third text gives i = 2 and id 20057, "Texto da variável 3 inválido!". Trimming
// is for the test only; the text is saved with its spaces.
bool TFrameZEB0__PropertyEditor::ValidarVariaveis() {
    for (int i = 0; i < 4; ++i)
        if (kit::EmissorTabela::Aparar(editVarName_[i]->text()).isEmpty())
            return Recusar(kMsgTextoVariavel + i);
    return true;
}

bool TFrameZEB0__PropertyEditor::ValidarSetpoints() {
    for (int i = 0; i < 4; ++i)
        if (kit::EmissorTabela::Aparar(editSPName_[i]->text()).isEmpty())
            return Recusar(kMsgNomeSetpoint + i);
    return true;
}

bool TFrameZEB0__PropertyEditor::ValidarProgHorarias() {
    for (int i = 0; i < 2; ++i)
        if (kit::EmissorTabela::Aparar(editPHName_[i]->text()).isEmpty())
            return Recusar(kMsgNomeProgHoraria + i);
    return true;
}

void TFrameZEB0__PropertyEditor::Gravar(const QString& nome, const QString& valor) {
    bloco_->SetValorParamModulo(QString::fromLatin1(kId), nome, valor);
}

namespace {
// Writes the same "1" that loading compares with.
QString Flag(const QCheckBox* c) {
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// A limit the user set, by its value or by the decimals chosen for it, as its field shows it
// ("0,000" with three decimals) when that is the value it holds; else, and for a value the field
// rounds or a whole one shown without decimals, its stored text.
QString ComoMostrado(const kit::CampoReal* campo, bool casasEscolhidas) {
    const QString guardado = campo->TextoArmazenado();
    // A field that was neither edited nor given new decimals returns its text untouched, so "21.5"
    // stays with its point although the field shows "21,5".
    if (!campo->Alterado() && !casasEscolhidas)
        return guardado;
    const QString mostrado = campo->textFromValue(campo->value());
    double g = 0, m = 0;
    // The shown text is taken only if it has a comma and parses to the same number. "0,0" shown as
    // "0,000" becomes "0,000"; "22,35" shown as "22,4" differs and is kept; "100,0" shown as "100"
    // has no comma and is kept. Exact comparison works because both numbers come from text through
    // the same parser.
    if (!mostrado.contains(u',') || !kit::TextoParaReal(guardado, g) || !kit::TextoParaReal(mostrado, m) ||
        g != m)
        return guardado;
    return mostrado;
}
} // namespace

// Values are written kind by kind, all enables, then all names, and so on, not variable by
// variable. The page's test compares this sequence, so regrouping the loops changes what it sees.
void TFrameZEB0__PropertyEditor::SalvarVariaveis() {
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("var%1_enable").arg(i + 1), Flag(checkVar_[i]));
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("var%1_name").arg(i + 1), editVarName_[i]->text());
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("var%1_unit").arg(i + 1), editVarUnit_[i]->text());
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("var%1_dec").arg(i + 1), QString::number(comboVarDec_[i]->currentIndex()));
}

void TFrameZEB0__PropertyEditor::SalvarProgHorarias() {
    for (int i = 0; i < 2; ++i)
        Gravar(QStringLiteral("sch%1_enable").arg(i + 1), Flag(checkPH_[i]));
    for (int i = 0; i < 2; ++i)
        Gravar(QStringLiteral("sch%1_name").arg(i + 1), editPHName_[i]->text());
}

void TFrameZEB0__PropertyEditor::SalvarDiversos() {
    for (int k = 0; k < 8; ++k)
        Gravar(QStringLiteral("state%1_name").arg(k), editState_[k]->text());
    for (int c = 0; c < 4; ++c)
        Gravar(QStringLiteral("ctrl%1_char").arg(c + 1), editCtrl_[c]->text());
    Gravar(QStringLiteral("mode_enable"), Flag(checkModo_));
    // Takes the number from the remembered text and not straight from the field; Aplicar has
    // already checked that same text.
    Gravar(QStringLiteral("instance"), numBlocoLido_.Texto(editNumBloco_));
}

// Limits go through ComoMostrado and may take on the decimals shown, while the initial values are
// written as their stored text, to the block's configurations and after the module values.
void TFrameZEB0__PropertyEditor::SalvarSetpoints() {
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("setp%1_enable").arg(i + 1), Flag(checkSP_[i]));
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("setp%1_name").arg(i + 1), editSPName_[i]->text());
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("setp%1_min").arg(i + 1), ComoMostrado(editSPMin_[i], casasEscolhidas_[i]));
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("setp%1_max").arg(i + 1), ComoMostrado(editSPMax_[i], casasEscolhidas_[i]));
    for (int i = 0; i < 4; ++i)
        Gravar(QStringLiteral("setp%1_dec").arg(i + 1), QString::number(comboSPDec_[i]->currentIndex()));
    for (int i = 0; i < 4; ++i)
        bloco_->SetValorConfig(QStringLiteral("SP%1").arg(i + 1), editSPInitial_[i]->TextoArmazenado());
}

// The first failing step ends the load. Creating the page then yields null, as the test with the
// decimals "x" shows, so a half-filled page is not shown.
bool TFrameZEB0__PropertyEditor::Carregar() {
    if (!CarregarVariaveis() || !CarregarSetpoints())
        return false;
    CarregarProgHorarias();
    return CarregarDiversos();
}

// The order of the checks decides which message appears when several fields are wrong: variables,
// setpoints, schedules, then the block number. One message is shown per attempt.
bool TFrameZEB0__PropertyEditor::Aplicar() {
    if (!ValidarVariaveis() || !ValidarSetpoints() || !ValidarProgHorarias())
        return false;
    qint64 numero = 0;
    // An untouched stored "20" is refused here although the field shows 15; once the user enters
    // 12, the text is "12" and passes.
    if (!kit::TextoParaInteiroEntre(numBlocoLido_.Texto(editNumBloco_), 0, kNumeroMaximo, numero))
        return Recusar(kMsgNumeroBlocoPagina);
    SalvarVariaveis();
    SalvarProgHorarias();
    SalvarDiversos();
    SalvarSetpoints();
    return true;
}

} // namespace zeb0
