/*
 * Builds the settings page of one block, fills it from the block's stored parameters and writes it
 * back on request. The constructor creates the widgets and, once they all exist, calls Carregar,
 * which reads through Valor so that absent parameters show defaults. Check box clicks switch the
 * fields of their own item on and off, and choosing a setpoint's decimals reformats its limits.
 * Aplicar validates the widgets and writes nothing unless the checks pass; then it stores the
 * parameters through Gravar. Texts, flags and list positions are converted by the small helpers,
 * and the parameter names must match between Carregar and Aplicar.
 */
#include "TFrameZEBT__PropertyEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

#include "CampoAtivo.h"
#include "CampoReal.h"
#include "CampoTexto.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace zebt {

namespace {

// The position in this list is both the stored code and the number of decimals: "0.00" is at 2 and
// comboSPDecChange passes that 2 to the number fields. Reordering the entries would break both
// uses.
const QStringList kDecimais = {"0", "0.0", "0.00", "0.000", "0.0000"};
// Stored as positions 0 to 7 for variables and setpoints, so an entry inserted in the middle would
// change the icon of blocks already saved.
const QStringList kIconesValor = {"Nenhum",  "Temperatura", "Umidade", "CO2",
                                  "Pressão", "Vazão",       "VOC",     "Ponto de orvalho"};
// Stored as 0 or 1 in the sch%1_type parameter.
const QStringList kTiposProg = {"Climate/Modbus (MDBS_SCHEDULE)", "BACnet BIN (BACS_SCHEDULEx_BIN)"};
// Stored codes start at 1, unlike the other lists: "Indicativo" is 1 and "Falha" is 2. That is why
// the severity calls to Posicao and Pos pass a base of 1.
const QStringList kSeveridades = {"Indicativo", "Falha"};
// Shared by the climate modes and the CTRL inputs. Valid codes are 0 to 7; an 8 selects nothing,
// and for a CTRL input Aplicar then refuses the page.
const QStringList kIconesClima = {"Nenhum",       "Refrigeração",    "Aquecimento", "Ventilação",
                                  "Umidificação", "Desumidificação", "CO2",         "Pressão"};
// Position is the stored tipo_modo, 0 to 2.
const QStringList kTiposModo = {"Sem ajuste de modo", "Somente liga/desliga", "Liga/Desliga/Auto"};
// Position is the stored tipo_ventilador, 0 to 3.
const QStringList kTiposVentilador = {"Sem ventilador", "1 velocidade", "3 velocidades",
                                      "3 velocidades + automático"};

// "Nenhum" takes position 0, so each position equals the setpoint's own number: a stored var3_sp
// of 2 selects "Setpoint 2" without any offset. The list has kSetpoints + 1 entries.
QStringList Setpoints() {
    QStringList l{QStringLiteral("Nenhum")};
    for (int k = 1; k <= kSetpoints; ++k)
        l << QStringLiteral("Setpoint %1").arg(k);
    return l;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The tests find the widgets by these object names, so renaming one breaks them.
template <typename W> W* Nomeado(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// Callers pass 16 or 3 for the short names and units; the others take 32767, which is also the
// default maximum length of a QLineEdit.
kit::CampoTexto* Edit(const QString& nome, int limite = 32767) {
    auto* e = Nomeado(new kit::CampoTexto(limite), nome);
    return e;
}

// Filling an empty QComboBox selects its first entry, so a new list stands at 0 until Carregar
// sets the stored position.
QComboBox* Lista(const QString& nome, const QStringList& itens) {
    auto* c = Nomeado(new QComboBox, nome);
    c->addItems(itens);
    return c;
}

// A lambda, so that calls can leave out the last argument, which is then true. The variable and
// setpoint lists pass false; the text and number fields keep the default.
constexpr auto Ativar = [](QWidget* w, bool ativo, bool pintar = true) {
    kit::AtivarCampo(w, ativo, pintar);
};

// A stored code, less `base`, as a list position; a code outside the list or no number at all
// leaves the list without a selection.
void Posicao(QComboBox* c, const QString& texto, int base = 0) {
    // The difference is compared as a 64-bit number before it is narrowed to int, so a huge stored
    // code cannot wrap into a valid position. With base 1 a stored "2" gives position 1; with base
    // 0 a stored "99" in a list of 8 gives -1, no selection.
    qint64 v;
    const bool ok = kit::TextoParaInteiro(texto, v);
    v -= base;
    c->setCurrentIndex(ok && v >= 0 && v < c->count() ? static_cast<int>(v) : -1);
}

// Carregar checks a box only for the exact text "1", so another stored text, such as "true", is
// written back as "0".
QString Flag(const QCheckBox* c) {
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The inverse of Posicao: position 1 with base 1 gives "2". A list without a selection is at -1,
// so it yields base - 1; Aplicar rules this out beforehand only for the icons it checks.
QString Pos(const QComboBox* c, int base = 0) {
    return QString::number(c->currentIndex() + base);
}

// A tab of group boxes, scrolled when it does not fit.
QWidget* Aba(QWidget* conteudo) {
    // The scroll area takes ownership of `conteudo`. The callers fill the content's layout before
    // calling, since QScrollArea expects the layout to be in place when setWidget is called.
    auto* s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(conteudo);
    return s;
}

} // namespace

// The block pointer is kept, not copied: Carregar reads through it here and Aplicar writes through
// it later, so the block must still exist when Aplicar runs.
TFrameZEBT__PropertyEditor::TFrameZEBT__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameZEBT__PropertyEditor"));
    resize(584, 650);
    paginas_ = Nomeado(new QTabWidget, QStringLiteral("paginas"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas_);

    // Widgets made here without a parent get one when a layout or a tab takes them, so the page
    // deletes them with itself and has no destructor of its own.
    QWidget* abasVar[2] = {new QWidget, new QWidget};
    QGridLayout* gradesVar[2] = {new QGridLayout(abasVar[0]), new QGridLayout(abasVar[1])};
    for (int i = 0; i < kVariaveis; ++i) {
        // Array indexes start at 0, while labels, object names and parameter names start at 1:
        // index 0 is "checkVar1" and var1_enable.
        const QString n = QString::number(i + 1);
        checkVar_[i] = Nomeado(new QCheckBox(QStringLiteral("Variável ") + n), "checkVar" + n);
        editVarName_[i] = Edit("editVar" + n + "Name", 16);
        editVarUnit_[i] = Edit("editVar" + n + "Unit", 3);
        comboVarDec_[i] = Lista("comboVar" + n + "Dec", kDecimais);
        comboVarSetpoint_[i] = Lista("comboVar" + n + "Setpoint", Setpoints());
        comboVarIcon_[i] = Lista("comboVar" + n + "Icon", kIconesValor);
        auto* g = new QGroupBox;
        auto* f = new QFormLayout(g);
        f->addRow(checkVar_[i]);
        f->addRow(QStringLiteral("Nome:"), editVarName_[i]);
        f->addRow(QStringLiteral("Unidade:"), editVarUnit_[i]);
        f->addRow(QStringLiteral("Decimais:"), comboVarDec_[i]);
        f->addRow(QStringLiteral("Setpoint:"), comboVarSetpoint_[i]);
        f->addRow(QStringLiteral("Ícone:"), comboVarIcon_[i]);
        // Six groups to a tab, in two columns. For i = 7, variable 8, i / 6 picks the second tab,
        // (7 % 6) / 2 is row 0 and 7 % 2 is column 1.
        gradesVar[i / 6]->addWidget(g, (i % 6) / 2, i % 2);
        // `clicked` comes from the user and not from setChecked, so Carregar has to call the
        // handler itself after loading. The lambda copies `i`, as the loop variable is gone when
        // the signal arrives.
        connect(checkVar_[i], &QCheckBox::clicked, this, [this, i] { checkVarClick(i); });
    }
    paginas_->addTab(Aba(abasVar[0]), QStringLiteral("Variáveis 1-6"));
    paginas_->addTab(Aba(abasVar[1]), QStringLiteral("Variáveis 7-12"));

    QWidget* abasSP[2] = {new QWidget, new QWidget};
    QGridLayout* gradesSP[2] = {new QGridLayout(abasSP[0]), new QGridLayout(abasSP[1])};
    for (int i = 0; i < kSetpoints; ++i) {
        const QString n = QString::number(i + 1);
        checkSP_[i] = Nomeado(new QCheckBox(QStringLiteral("Setpoint ") + n), "checkSP" + n);
        editSPName_[i] = Edit("editSP" + n + "Name", 16);
        editSPUnit_[i] = Edit("editSP" + n + "Unit", 16);
        editSPMin_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Min");
        editSPMax_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Max");
        editSPIncr_[i] = Nomeado(new kit::CampoReal, "editSP" + n + "Incr");
        // The minimum of 0.1 applies to typed values. A stored step below it, such as "0,05",
        // stays as it is when the page is opened and applied, while typing 0.05 gives 0.1.
        editSPIncr_[i]->SetMinimoDigitado(0.1);
        editSPIncr_[i]->setValue(0.1);
        comboSPDec_[i] = Lista("comboSP" + n + "Dec", kDecimais);
        comboSPIcon_[i] = Lista("comboSP" + n + "Icon", kIconesValor);
        auto* g = new QGroupBox;
        auto* f = new QFormLayout(g);
        f->addRow(checkSP_[i]);
        f->addRow(QStringLiteral("Nome:"), editSPName_[i]);
        f->addRow(QStringLiteral("Unidade:"), editSPUnit_[i]);
        f->addRow(QStringLiteral("Min:"), editSPMin_[i]);
        f->addRow(QStringLiteral("Máx:"), editSPMax_[i]);
        f->addRow(QStringLiteral("Incr:"), editSPIncr_[i]);
        f->addRow(QStringLiteral("Dec:"), comboSPDec_[i]);
        f->addRow(QStringLiteral("Ícone:"), comboSPIcon_[i]);
        // Same placement as the variables: six groups to a tab, two to a row.
        gradesSP[i / 6]->addWidget(g, (i % 6) / 2, i % 2);
        connect(checkSP_[i], &QCheckBox::clicked, this, [this, i] { checkSPClick(i); });
        // `activated` is emitted for a choice by the user, not for setCurrentIndex, so loading the
        // stored decimals does not run this handler.
        connect(comboSPDec_[i], &QComboBox::activated, this, [this, i] { comboSPDecChange(i); });
    }
    paginas_->addTab(Aba(abasSP[0]), QStringLiteral("Setpoints 1-6"));
    paginas_->addTab(Aba(abasSP[1]), QStringLiteral("Setpoints 7-12"));

    auto* abaPH = new QWidget;
    auto* lp = new QVBoxLayout(abaPH);
    for (int i = 0; i < kProgHorarias; ++i) {
        const QString n = QString::number(i + 1);
        checkPH_[i] = Nomeado(new QCheckBox(QStringLiteral("Programação horária ") + n), "checkPH" + n);
        editPHName_[i] = Edit("editPH" + n + "Name", 16);
        comboPHType_[i] = Lista("comboPH" + n + "Type", kTiposProg);
        // Free text here; Aplicar checks that it is a 32-bit integer, and only when the schedule
        // is enabled.
        editPHInstance_[i] = Edit("editPH" + n + "Instance");
        auto* g = new QGroupBox;
        auto* f = new QFormLayout(g);
        f->addRow(checkPH_[i]);
        f->addRow(QStringLiteral("Nome:"), editPHName_[i]);
        f->addRow(QStringLiteral("Tipo:"), comboPHType_[i]);
        f->addRow(QStringLiteral("Registro/Instância:"), editPHInstance_[i]);
        lp->addWidget(g);
        connect(checkPH_[i], &QCheckBox::clicked, this, [this, i] { checkPHClick(i); });
    }
    lp->addStretch();
    paginas_->addTab(Aba(abaPH), QStringLiteral("Prog horarias"));

    auto* abaAlm = new QWidget;
    auto* ga = new QGridLayout(abaAlm);
    for (int i = 0; i < kAlarmes; ++i) {
        const QString n = QString::number(i + 1);
        // Alarm names carry an underscore, as in "editAlm1_Text", unlike the other groups' object
        // names.
        editAlmText_[i] = Edit("editAlm" + n + "_Text");
        comboAlmSev_[i] = Lista("comboAlm" + n + "_Sev", kSeveridades);
        ga->addWidget(new QLabel(QStringLiteral("Texto alarme %1:").arg(i + 1)), i, 0);
        ga->addWidget(editAlmText_[i], i, 1);
        ga->addWidget(new QLabel(QStringLiteral("Severidade:")), i, 2);
        ga->addWidget(comboAlmSev_[i], i, 3);
    }
    paginas_->addTab(Aba(abaAlm), QStringLiteral("Alarmes"));

    auto* abaClima = new QWidget;
    auto* lc = new QVBoxLayout(abaClima);
    auto* nomesClima = new QGroupBox(QStringLiteral("  Nomes dos modos de clima  "));
    auto* gc = new QGridLayout(nomesClima);
    for (int i = 0; i < kModosClima; ++i) {
        // Climate modes count from 0 in names and labels, because the label shows the input value
        // that selects the mode: "Valor 0:" goes with clima0_text.
        editClima_[i] = Edit("editClima" + QString::number(i), 16);
        comboClimateIcon_[i] = Lista("comboClimateIcon" + QString::number(i), kIconesClima);
        gc->addWidget(new QLabel(QStringLiteral("Valor %1:").arg(i)), i, 0);
        gc->addWidget(editClima_[i], i, 1);
        gc->addWidget(new QLabel(QStringLiteral("Ícone %1:").arg(i)), i, 2);
        gc->addWidget(comboClimateIcon_[i], i, 3);
    }
    lc->addWidget(nomesClima);
    lc->addStretch();
    paginas_->addTab(Aba(abaClima), QStringLiteral("Modo clima"));

    auto* abaDiv = new QWidget;
    auto* ld = new QVBoxLayout(abaDiv);
    auto* modo = new QGroupBox(QStringLiteral("  Tipo de modo de operação  "));
    comboTipoModo_ = Lista(QStringLiteral("comboTipoModo"), kTiposModo);
    (new QFormLayout(modo))->addRow(QStringLiteral("Tipo:"), comboTipoModo_);
    ld->addWidget(modo);
    auto* vent = new QGroupBox(QStringLiteral("  Tipo de ventilador  "));
    comboTipoVentilador_ = Lista(QStringLiteral("comboTipoVentilador"), kTiposVentilador);
    (new QFormLayout(vent))->addRow(QStringLiteral("Tipo:"), comboTipoVentilador_);
    ld->addWidget(vent);
    auto* estados = new QGroupBox(QStringLiteral("  Nomes dos estados (entrada STATE)  "));
    auto* ge = new QGridLayout(estados);
    for (int k = 0; k < kEstados; ++k) {
        editState_[k] = Edit("editState" + QString::number(k), 16);
        // Fills two side by side blocks of four rows, each a label column and a field column. For
        // k = 5 the row is 1, the label is in column 2 and the field in column 3.
        ge->addWidget(new QLabel(QStringLiteral("Valor %1:").arg(k)), k % 4, (k / 4) * 2);
        ge->addWidget(editState_[k], k % 4, (k / 4) * 2 + 1);
    }
    ld->addWidget(estados);
    auto* ctrls = new QGroupBox(QStringLiteral("  Códigos entrada CTRLx  "));
    auto* gt = new QGridLayout(ctrls);
    for (int k = 0; k < kCtrls; ++k) {
        comboCTRLIcon_[k] = Lista(QStringLiteral("comboCTRL%1Icon").arg(k + 1), kIconesClima);
        gt->addWidget(new QLabel(QStringLiteral("CTRL%1:").arg(k + 1)), k % 4, (k / 4) * 2);
        gt->addWidget(comboCTRLIcon_[k], k % 4, (k / 4) * 2 + 1);
    }
    ld->addWidget(ctrls);
    ld->addStretch();
    paginas_->addTab(Aba(abaDiv), QStringLiteral("Diversos"));
    paginas_->setCurrentIndex(0);
    // Last, because it writes to the widgets of all tabs and calls the click handlers, which use
    // the pointers set above.
    Carregar();
}

// Reads one parameter by its full name, such as "sp1_icon". GetValorParamModulo answers false for
// an absent one, and the text then comes from ValorPadrao.
QString TFrameZEBT__PropertyEditor::Valor(const QString& nome) const {
    // An absent parameter shows its own default, never the text read before it.
    QString v;
    if (!bloco_->GetValorParamModulo(QString::fromLatin1(kId), nome, v))
        v = ValorPadrao(nome);
    return v;
}

// Copies the stored parameters into the widgets without checking them. A code that fits no list
// entry shows as no selection, and Aplicar decides later whether that matters.
void TFrameZEBT__PropertyEditor::Carregar() {
    const auto nome = [](const char* f, int i) { return QString::fromLatin1(f).arg(i); };
    for (int i = 0; i < kVariaveis; ++i)
        checkVar_[i]->setChecked(Valor(nome("var%1_enable", i + 1)) == QLatin1String("1"));
    for (int i = 0; i < kVariaveis; ++i) {
        editVarName_[i]->SetTextoGuardado(Valor(nome("var%1_name", i + 1)));
        editVarUnit_[i]->SetTextoGuardado(Valor(nome("var%1_unit", i + 1)));
        Posicao(comboVarDec_[i], Valor(nome("var%1_dec", i + 1)));
        Posicao(comboVarSetpoint_[i], Valor(nome("var%1_sp", i + 1)));
        Posicao(comboVarIcon_[i], Valor(nome("var%1_icon", i + 1)));
    }
    // Brings the fields into line with the check boxes just loaded, as setChecked does not emit
    // `clicked`. Without this loop the fields of a disabled variable would open as active.
    for (int i = 0; i < kVariaveis; ++i)
        checkVarClick(i);
    for (int i = 0; i < kSetpoints; ++i) {
        checkSP_[i]->setChecked(Valor(nome("sp%1_enable", i + 1)) == QLatin1String("1"));
        editSPName_[i]->SetTextoGuardado(Valor(nome("sp%1_name", i + 1)));
        editSPUnit_[i]->SetTextoGuardado(Valor(nome("sp%1_unit", i + 1)));
        Posicao(comboSPDec_[i], Valor(nome("sp%1_dec", i + 1)));
        // The numbers go in as stored text and not as a double, which lets an untouched field give
        // the same text back in Aplicar.
        editSPMin_[i]->SetTextoArmazenado(Valor(nome("sp%1_min", i + 1)));
        editSPMax_[i]->SetTextoArmazenado(Valor(nome("sp%1_max", i + 1)));
        editSPIncr_[i]->SetTextoArmazenado(Valor(nome("sp%1_incr", i + 1)));
        Posicao(comboSPIcon_[i], Valor(nome("sp%1_icon", i + 1)));
    }
    for (int i = 0; i < kSetpoints; ++i)
        checkSPClick(i);
    for (int i = 0; i < kProgHorarias; ++i) {
        checkPH_[i]->setChecked(Valor(nome("sch%1_enable", i + 1)) == QLatin1String("1"));
        editPHName_[i]->SetTextoGuardado(Valor(nome("sch%1_name", i + 1)));
        Posicao(comboPHType_[i], Valor(nome("sch%1_type", i + 1)));
        editPHInstance_[i]->SetTextoGuardado(Valor(nome("sch%1_reg", i + 1)));
    }
    for (int i = 0; i < kProgHorarias; ++i)
        checkPHClick(i);
    Posicao(comboTipoModo_, Valor(QStringLiteral("tipo_modo")));
    Posicao(comboTipoVentilador_, Valor(QStringLiteral("tipo_ventilador")));
    for (int k = 0; k < kEstados; ++k)
        editState_[k]->SetTextoGuardado(Valor(nome("state%1_name", k)));
    for (int k = 0; k < kCtrls; ++k)
        Posicao(comboCTRLIcon_[k], Valor(nome("ctrl%1_icon", k + 1)));
    // Base 1 turns the stored severities 1 and 2 into positions 0 and 1.
    for (int i = 0; i < kAlarmes; ++i) {
        editAlmText_[i]->SetTextoGuardado(Valor(nome("alm%1_text", i + 1)));
        Posicao(comboAlmSev_[i], Valor(nome("alm%1_sev", i + 1)), 1);
    }
    for (int i = 0; i < kModosClima; ++i) {
        editClima_[i]->SetTextoGuardado(Valor(nome("clima%1_text", i)));
        Posicao(comboClimateIcon_[i], Valor(nome("clima%1_icon", i)));
    }
}

// Disabled fields keep their contents, and Aplicar still writes them, so clearing and setting the
// box again loses nothing.
void TFrameZEBT__PropertyEditor::checkVarClick(int i) {
    const bool ativo = checkVar_[i]->isChecked();
    Ativar(editVarName_[i], ativo);
    Ativar(editVarUnit_[i], ativo);
    Ativar(comboVarDec_[i], ativo, false);
    Ativar(comboVarSetpoint_[i], ativo, false);
    Ativar(comboVarIcon_[i], ativo, false);
}

void TFrameZEBT__PropertyEditor::checkSPClick(int i) {
    const bool ativo = checkSP_[i]->isChecked();
    // The casts give the braced list one element type; it mixes CampoTexto and CampoReal pointers,
    // and the type could not be deduced otherwise.
    for (QWidget* w : {static_cast<QWidget*>(editSPName_[i]), static_cast<QWidget*>(editSPUnit_[i]),
                       static_cast<QWidget*>(editSPMin_[i]), static_cast<QWidget*>(editSPMax_[i]),
                       static_cast<QWidget*>(editSPIncr_[i])})
        Ativar(w, ativo);
    Ativar(comboSPDec_[i], ativo, false);
    Ativar(comboSPIcon_[i], ativo, false);
}

// The type list is activated with the default last argument, unlike the lists of variables and
// setpoints.
void TFrameZEBT__PropertyEditor::checkPHClick(int i) {
    const bool ativo = checkPH_[i]->isChecked();
    Ativar(editPHName_[i], ativo);
    Ativar(editPHInstance_[i], ativo);
    Ativar(comboPHType_[i], ativo);
}

// Applies the chosen decimals to the two limits only; the increment keeps its own format. Choosing
// "0.00" makes a maximum of 100 read "100,00".
void TFrameZEBT__PropertyEditor::comboSPDecChange(int i) {
    const int casas = comboSPDec_[i]->currentIndex();
    // No selection gives -1, which is not a number of decimals.
    if (casas < 0)
        return;
    editSPMin_[i]->SetCasas(casas);
    editSPMax_[i]->SetCasas(casas);
}

// The result is false in all cases, so a failed check in Aplicar can show its message and leave in
// one return statement.
bool TFrameZEBT__PropertyEditor::Recusar(const QString& texto) {
    kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), texto);
    return false;
}

void TFrameZEBT__PropertyEditor::Gravar(const QString& nome, const QString& valor) {
    bloco_->SetValorParamModulo(QString::fromLatin1(kId), nome, valor);
}

// Works in two passes: checks first, then writes. The first failed check shows its message and
// returns false before anything is stored, so the block never holds half of the page. Moving a
// Gravar call above the last check would break that.
bool TFrameZEBT__PropertyEditor::Aplicar() {
    // Trims before testing, so a name of blanks counts as empty. The trimming serves the test
    // only: the text is stored as typed.
    const auto vazio = [](const QLineEdit* e) { return kit::EmissorTabela::Aparar(e->text()).isEmpty(); };
    // Items whose box is clear are skipped, whatever their fields hold. The checks run variables,
    // setpoints, schedules, CTRL icons, and that order decides which message appears when several
    // fields are wrong.
    for (int i = 0; i < kVariaveis; ++i) {
        if (!checkVar_[i]->isChecked())
            continue;
        if (vazio(editVarName_[i]))
            return Recusar(QStringLiteral("Nome da variável %1 inválido").arg(i + 1));
        if (comboVarIcon_[i]->currentIndex() < 0)
            return Recusar(QStringLiteral("Ícone da variável %1 inválido").arg(i + 1));
    }
    for (int i = 0; i < kSetpoints; ++i) {
        if (!checkSP_[i]->isChecked())
            continue;
        if (vazio(editSPName_[i]))
            return Recusar(QStringLiteral("Nome do setpoint %1 inválido").arg(i + 1));
        if (comboSPIcon_[i]->currentIndex() < 0)
            return Recusar(QStringLiteral("Ícone do setpoint %1 inválido!").arg(i + 1));
    }
    for (int i = 0; i < kProgHorarias; ++i) {
        if (!checkPH_[i]->isChecked())
            continue;
        if (vazio(editPHName_[i]))
            return Recusar(QStringLiteral("Nome da programação horária %1 inválido").arg(i + 1));
        // The number is only tested here; the text itself is stored below. On an enabled schedule
        // "4294967296" is refused, as it is above the 32-bit maximum of 2147483647.
        qint64 v;
        if (!kit::TextoParaInteiroEntre(editPHInstance_[i]->text(), std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max(), v))
            return Recusar(QStringLiteral("Instância da programação horária %1 inválida").arg(i + 1));
    }
    // The CTRL inputs have no check box, so their icons are required in every case.
    for (int k = 0; k < kCtrls; ++k)
        if (comboCTRLIcon_[k]->currentIndex() < 0)
            return Recusar(QStringLiteral("Necessário selecionar ícone para CTRL%1.").arg(k + 1));

    // Writes one field for all items of a group before the next field starts. `n` is the number of
    // items and `de` the number of the first one, while `valor` receives the array index: with n =
    // 8 and de = 0, "state%1_name" becomes state0_name to state7_name.
    const auto todos = [&](const char* f, int n, int de, const auto& valor) {
        for (int i = 0; i < n; ++i)
            Gravar(QString::fromLatin1(f).arg(i + de), valor(i));
    };
    // The page test pins this sequence by position. It differs from the order of the defaults,
    // where var%1_sp comes before var%1_icon and the setpoints before the schedules.
    todos("var%1_enable", kVariaveis, 1, [&](int i) { return Flag(checkVar_[i]); });
    todos("var%1_name", kVariaveis, 1, [&](int i) { return editVarName_[i]->text(); });
    todos("var%1_unit", kVariaveis, 1, [&](int i) { return editVarUnit_[i]->text(); });
    todos("var%1_dec", kVariaveis, 1, [&](int i) { return Pos(comboVarDec_[i]); });
    todos("var%1_icon", kVariaveis, 1, [&](int i) { return Pos(comboVarIcon_[i]); });
    todos("var%1_sp", kVariaveis, 1, [&](int i) { return Pos(comboVarSetpoint_[i]); });
    todos("sch%1_enable", kProgHorarias, 1, [&](int i) { return Flag(checkPH_[i]); });
    todos("sch%1_name", kProgHorarias, 1, [&](int i) { return editPHName_[i]->text(); });
    todos("sch%1_type", kProgHorarias, 1, [&](int i) { return Pos(comboPHType_[i]); });
    todos("sch%1_reg", kProgHorarias, 1, [&](int i) { return editPHInstance_[i]->text(); });
    Gravar(QStringLiteral("tipo_modo"), Pos(comboTipoModo_));
    Gravar(QStringLiteral("tipo_ventilador"), Pos(comboTipoVentilador_));
    todos("state%1_name", kEstados, 0, [&](int k) { return editState_[k]->text(); });
    todos("ctrl%1_icon", kCtrls, 1, [&](int k) { return Pos(comboCTRLIcon_[k]); });
    todos("sp%1_enable", kSetpoints, 1, [&](int i) { return Flag(checkSP_[i]); });
    todos("sp%1_name", kSetpoints, 1, [&](int i) { return editSPName_[i]->text(); });
    todos("sp%1_unit", kSetpoints, 1, [&](int i) { return editSPUnit_[i]->text(); });
    // Uses the stored form and not text(), which follows the decimals on display. The stored form
    // has a decimal comma: 0.5 is written as "0,5".
    todos("sp%1_min", kSetpoints, 1, [&](int i) { return editSPMin_[i]->TextoArmazenado(); });
    todos("sp%1_max", kSetpoints, 1, [&](int i) { return editSPMax_[i]->TextoArmazenado(); });
    todos("sp%1_dec", kSetpoints, 1, [&](int i) { return Pos(comboSPDec_[i]); });
    todos("sp%1_incr", kSetpoints, 1, [&](int i) { return editSPIncr_[i]->TextoArmazenado(); });
    todos("sp%1_icon", kSetpoints, 1, [&](int i) { return Pos(comboSPIcon_[i]); });
    todos("clima%1_text", kModosClima, 0, [&](int i) { return editClima_[i]->text(); });
    todos("clima%1_icon", kModosClima, 0, [&](int i) { return Pos(comboClimateIcon_[i]); });
    todos("alm%1_text", kAlarmes, 1, [&](int i) { return editAlmText_[i]->text(); });
    // Adds back the base that Carregar took off, so position 0 is stored as 1.
    todos("alm%1_sev", kAlarmes, 1, [&](int i) { return Pos(comboAlmSev_[i], 1); });
    return true;
}

} // namespace zebt
