#include "TFrameBACSPropertyEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

#include "CampoAtivo.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace bacs {

namespace {

struct Unidade {
    const char* texto;
    int codigo;
};

// In the order they are added; the box sorts them.
const Unidade kUnidades[] = {
    {"m/s² (meters-per-second-per-second)", 166},
    {"m² (square-meters)", 0},
    {"cm² (square-centimeters)", 116},
    {"ft² (square-feet)", 1},
    {"in² (square-inches)", 115},
    {"mA (miliamperes)", 2},
    {"A (amperes)", 3},
    {"A/m (amperes-per-meter)", 167},
    {"A/m² (amperes-per-aquare-meter)", 168},
    {"A.m² (ampere-square-meters)", 169},
    {"dB (decibels)", 199},
    {"dBmV (decibels-milivolt)", 200},
    {"dBV (decibels-volt)", 201},
    {"F (farads)", 170},
    {"H (henrys)", 171},
    {"Ohms (ohms)", 4},
    {"Ohm.m (ohm-meters)", 172},
    {"mOhm (miliohms)", 145},
    {"kOhm (kiloohms)", 122},
    {"MOhm (megohms)", 123},
    {"uS (microsiemens)", 190},
    {"mS (milisiemens)", 202},
    {"S (siemens)", 173},
    {"S/m (siemens-per-meter)", 174},
    {"T (teslas)", 175},
    {"V (volts)", 5},
    {"mV (milivolts)", 124},
    {"kV (kilovolts)", 6},
    {"MV (megavolts)", 7},
    {"VA (volt-amperes)", 8},
    {"kVA (kilovolt-amperes)", 9},
    {"MVA (megavolt-amperes)", 10},
    {"VAr (volt-amperes-reactive)", 11},
    {"kVAr (kilovolt-amperes-reactive)", 12},
    {"MVAr (megavolt-amperes-reactive)", 13},
    {"V/°K (volts-per-degree-Kelvin)", 176},
    {"V/m (volts-per-meter)", 177},
    {"°Ph (degrees-phase)", 14},
    {"PF (power-factor)", 15},
    {"Wb (webers)", 178},
    {"J (joules)", 16},
    {"kJ (kilojoules)", 17},
    {"kJ/kg (kilojoules-per-kilogram)", 125},
    {"MJ (megajoules)", 126},
    {"Wh (watt-hours)", 18},
    {"kWh (kilowatt-hours)", 19},
    {"MWh (megawatt-hours)", 146},
    {"BTU (btus)", 20},
    {"kBTU (kilo-btus)", 147},
    {"MBTU (mega-btus)", 148},
    {"thm (therms)", 21},
    {"TRh (ton-hours)", 22},
    {"J/kg (joules-per-kilogram-dry-air)", 23},
    {"kJ/kg (kilojoules-per-kilogram-dry-air)", 149},
    {"MJ/kg (megajoules-per-kilogram-dry-air)", 150},
    {"BTU/lb (btus-per-pound-dry-air)", 24},
    {"BTU/lb (btus-per-pound)", 117},
    {"J/°K (joules-per-degree-Kelvin)", 127},
    {"kJ/°K (kilojoules-per-degree-Kelvin)", 151},
    {"MJ/°K (megajoules-per-degree-Kelvin)", 152},
    {"J/kg°K (joules-per-kilogram-degree-Kelvin)", 128},
    {"N (newton)", 153},
    {"RPH (cycles-per-hour)", 25},
    {"Hz (hertz)", 27},
    {"kHz (kilohertz)", 129},
    {"MHz (megahertz)", 130},
    {"/h (per-hour)", 131},
    {"g/kg (grams-of-water-per-kilogram-dry-air)", 28},
    {"%RH (percent-relative-humidity)", 29},
    {"um (micrometers)", 194},
    {"mm (milimeters)", 30},
    {"cm (centimeters)", 118},
    {"km (kilometers)", 193},
    {"m (meters)", 31},
    {"in (inches)", 32},
    {"ft (feet)", 33},
    {"cd (candelas)", 179},
    {"cd/m² (candelas-per-square-meter)", 180},
    {"W/ft² (watt-per-square-foot)", 34},
    {"W/m² (watts-per-square-meter)", 35},
    {"lm (lumens)", 36},
    {"lx (luxes)", 37},
    {"fc (foot-candles)", 38},
    {"mg (miligrams)", 196},
    {"g (grams)", 195},
    {"kg (kilograms)", 39},
    {"lb (pounds-mass)", 40},
    {"t (tons)", 41},
    {"g/s (grams-per-second)", 154},
    {"g/min (grams-per-minute)", 155},
    {"kg/s (kilograms-per-second)", 42},
    {"kg/min (kilograms-per-minute)", 43},
    {"kg/h (kilograms-per-hour)", 44},
    {"lb/s (pounds-mass-per-second)", 119},
    {"lb/min (pounds-mass-per-minute)", 45},
    {"lb/h (pounds-mass-per-hour)", 46},
    {"t/h (tons-per-hour)", 156},
    {"mW (miliwatts)", 132},
    {"W (watts)", 47},
    {"kW (kilowatts)", 48},
    {"MW (megawatts)", 49},
    {"BTU/h (btus-per-hour)", 50},
    {"kBTU/h (kilo-btus-per-hour)", 157},
    {"HP (horsepower)", 51},
    {"TR (tons-refrigeration)", 52},
    {"Pa (pascals)", 53},
    {"hPa (hectopascals)", 133},
    {"kPa (kilopascals)", 54},
    {"mbar (milibars)", 134},
    {"bar (bars)", 55},
    {"lbf/in² (pounds-force-per-square-inch)", 56},
    {"mmH2O (milimeters-of-water)", 206},
    {"cmH2O (centimeters-of-water)", 57},
    {"inH2O (inches-of-water)", 58},
    {"mmHg (milimeters-of-mercury)", 59},
    {"cmHg (centimeters-of-mercury)", 60},
    {"inHg (inches-of-mercury)", 61},
    {"°C (degrees-Celsius)", 62},
    {"°K (degrees-Kelvin)", 63},
    {"°K/h (degrees-Kelvin-per-hour)", 181},
    {"°K/min (degrees-Kelvin-per-minute)", 182},
    {"°F (degrees-Fahrenheit)", 64},
    {"d°F (delta-degrees-Fahrenheit)", 120},
    {"d°C (delta-degrees-Kelvin)", 121},
    {"years)", 67},
    {"months", 68},
    {"weeks", 69},
    {"days", 70},
    {"h (hours)", 71},
    {"min (minutes)", 72},
    {"s (seconds)", 73},
    {"hundredths-seconds", 158},
    {"ms (miliseconds)", 159},
    {"Nm (newton-meters)", 160},
    {"mm/s (milimeters-per-second)", 161},
    {"mm/min (milimeters-per-minute)", 162},
    {"m/s (meters-per-second)", 74},
    {"m/min (meters-per-minute)", 163},
    {"m/h (meters-per-hour)", 164},
    {"km/h (kilometers-per-hour)", 75},
    {"ft/s (feet-per-second)", 76},
    {"ft/min (feet-per-minute)", 77},
    {"miles/h (miles-per-hour)", 78},
    {"ft³ (cubic-feet)", 79},
    {"m³ (cubic-meters)", 80},
    {"ml (mililiters)", 197},
    {"l (liters)", 82},
    {"gal (us-gallons)", 83},
    {"ft³/s (cubic-feet-per-second)", 142},
    {"ft³/min (cubic-feet-per-minute)", 84},
    {"ft³/h (cubic-feet-per-hour)", 191},
    {"m³/s (cubic-meters-per-second)", 85},
    {"m³/min (cubic-meters-per-minute)", 165},
    {"m³/h (cubic-meters-per-hour)", 135},
    {"ml/s (mililiters-per-second)", 198},
    {"l/s (liters-per-second)", 87},
    {"l/min (liters-per-minute)", 88},
    {"l/h (liters-per-hour)", 136},
    {"gal/min (us-gallons-per-minute)", 89},
    {"gal/h (us-gallons-per-hour)", 192},
    {"° (degrees-angular)", 90},
    {"°C/h (degrees-Celsius-per-hour)", 91},
    {"°C/min (degrees-Celsius-per-minute)", 92},
    {"°F/h (degrees-Fahrenheit-per-hour)", 93},
    {"°F/min (degrees-Fahrenheit-per-minute)", 94},
    {"J.s (joule-seconds)", 183},
    {"kg/m³ (kilograms-per-cubic-meters)", 186},
    {"kWh/m² (kilowatt-hours-per-square-meter)", 137},
    {"kWh/ft² (kilowatt-hours-per-square-foot)", 138},
    {"MJ/m² (megajoules-per-square-meter)", 139},
    {"MJ/ft² (megajoules-per-square-foot)", 140},
    {" (no-unit)", 95},
    {"N.s (newton-seconds)", 187},
    {"N/m (newtons-per-meter)", 188},
    {"ppm (parts-per-million)", 96},
    {"ppb (parts-per-billion)", 97},
    {"% (percent)", 98},
    {"%/s (percent-per-second)", 99},
    {"/min (per-minute)", 100},
    {"/s (per-second)", 101},
    {"rad (radians)", 103},
    {"rad/s (radians-per-second)", 184},
    {"RPM (revolutions-per-minute)", 104},
    {"pH", 234},
};

// BACnetReliability 1 to 15; item index + 1 is the value.
const char* const kFalhas[] = {"no-sensor",
                               "over-range",
                               "under-range",
                               "open-loop",
                               "shorted-loop",
                               "no-output",
                               "unreliable-other",
                               "process-error",
                               "multi-state-fault",
                               "configuration-error",
                               "reserved",
                               "communication-failure",
                               "member-fault",
                               "monitored-object-fault",
                               "tripped"};

template <typename W> W* Nomeado(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLineEdit* Edit(const char* nome, bool centro = false) {
    auto* e = Nomeado(new QLineEdit, nome);
    if (centro)
        e->setAlignment(Qt::AlignCenter);
    return e;
}

bool E(const QString& a, const char* b) {
    return a == QLatin1String(b);
}

// A stored whole number; an absent value reads as 0, a text that is no number fails.
bool Inteiro(const QString& texto, qint64& valor) {
    if (texto.isEmpty()) {
        valor = 0;
        return true;
    }
    return kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                      valor);
}

QString Um(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void TFrameBACSPropertyEditor::PreencherUnidades(QComboBox* lista) {
    lista->clear();
    QList<const Unidade*> ordem;
    for (const Unidade& u : kUnidades)
        ordem << &u;
    std::stable_sort(ordem.begin(), ordem.end(), [](const Unidade* a, const Unidade* b) {
        return QString::fromUtf8(a->texto).compare(QString::fromUtf8(b->texto), Qt::CaseInsensitive) < 0;
    });
    for (const Unidade* u : ordem)
        lista->addItem(QString::fromUtf8(u->texto), u->codigo);
}

void TFrameBACSPropertyEditor::SelecionarUnidade(QComboBox* lista, int codigo) {
    lista->setCurrentIndex(lista->findData(codigo));
}

void TFrameBACSPropertyEditor::Avisar(QWidget* dono, const QString& texto) {
    kit::MostrarMensagem(dono, kit::Icone::Aviso, QCoreApplication::applicationName(), texto);
}

bool TFrameBACSPropertyEditor::ValidarFaixaInteiro(QWidget* dono, const QString& texto, int minimo,
                                                   int maximo, const QString& rotulo) {
    qint64 v;
    if (!kit::TextoParaInteiro(texto, v) || texto.trimmed() != texto) {
        Avisar(dono, QStringLiteral("'%1' não é número válido!").arg(texto));
        return false;
    }
    if (v < minimo || v > maximo) {
        Avisar(dono, QStringLiteral("%1 deve estar entre %2 e %3.").arg(rotulo).arg(minimo).arg(maximo));
        return false;
    }
    return true;
}

bool TFrameBACSPropertyEditor::ValidarFloat(QWidget* dono, const QString& texto) {
    double v;
    if (kit::TextoParaReal(texto, v))
        return true;
    Avisar(dono, QStringLiteral("'%1' não é um número válido!").arg(texto));
    return false;
}

bool TFrameBACSPropertyEditor::NomeVazio(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i] <= u' ')
        ++i;
    return i == texto.size();
}

void TFrameBACSPropertyEditor::Ativar(QWidget* campo, bool ativo, bool pintar) {
    kit::AtivarCampo(campo, ativo, pintar);
}

TFrameBACSPropertyEditor* TFrameBACSPropertyEditor::Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                          QString* motivo) {
    std::unique_ptr<TFrameBACSPropertyEditor> p(new TFrameBACSPropertyEditor(bloco, dono));
    if (p->Carregar())
        return p.release();
    if (motivo != nullptr)
        *motivo = p->motivo_;
    return nullptr;
}

bool TFrameBACSPropertyEditor::LerInteiro(const QString& nome, const QString& texto, qint64& valor) {
    if (Inteiro(texto, valor))
        return true;
    motivo_ = QStringLiteral("o valor '%1' de \"%2\" não é um inteiro válido!").arg(texto, nome);
    return false;
}

TFrameBACSPropertyEditor::TFrameBACSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACSPropertyEditor"));
    resize(340, 388);
    paginas_ = Nomeado(new QTabWidget, "paginas");
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas_);

    auto* tabObject = new QWidget;
    auto* g = new QGridLayout(tabObject);
    int linha = 0;
    const auto rotulo = [](const char* nome, const char* texto) {
        return Nomeado(new QLabel(QString::fromUtf8(texto)), nome);
    };
    const auto linhaDe = [&](QLabel* l, QWidget* w) {
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha, 1);
        ++linha;
    };
    editInstance_ = Edit("editInstance", true);
    editName_ = Edit("editName");
    editDescription_ = Edit("editDescription");
    linhaDe(rotulo("StaticText1", "Instância:"), editInstance_);
    linhaDe(rotulo("StaticText2", "Nome:"), editName_);
    linhaDe(rotulo("StaticText10", "Descrição:"), editDescription_);
    textUnits_ = rotulo("textUnits", "Unidade:");
    comboUnit_ = Nomeado(new QComboBox, "comboUnit");
    linhaDe(textUnits_, comboUnit_);
    textActive_ = rotulo("textActive", "Texto ativo:");
    editActiveText_ = Edit("editActiveText");
    linhaDe(textActive_, editActiveText_);
    textInactive_ = rotulo("textInactive", "Texto inativo:");
    editInactiveText_ = Edit("editInactiveText");
    linhaDe(textInactive_, editInactiveText_);
    textValorInicial_ = rotulo("textValorInicial", "Valor inicial:");
    editValorInicial_ = Edit("editValorInicial");
    comboValorInicial_ = Nomeado(new QComboBox, "comboValorInicial");
    comboValorInicial_->addItems({QStringLiteral("False"), QStringLiteral("True")});
    g->addWidget(textValorInicial_, linha, 0);
    g->addWidget(editValorInicial_, linha, 1);
    g->addWidget(comboValorInicial_, linha + 1, 1);
    linha += 2;
    labelNumExc_ = rotulo("labelNumExc", "Núm exceções:");
    labelNumExc_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editNumExc_ = Nomeado(new QSpinBox, "editNumExc");
    editNumExc_->setAlignment(Qt::AlignCenter);
    editNumExc_->setRange(4, 100);
    editNumExc_->setValue(4);
    linhaDe(labelNumExc_, editNumExc_);
    textThreshold_ = rotulo("StaticText11", "Notification\nthreshold:");
    auto* limiar = Nomeado(new kit::EditInteiroCortado, "editNotificationThreshold");
    limiar->setAlignment(Qt::AlignCenter);
    limiar->setRange(0, 3000);
    limiar->setValue(56);
    editNotificationThreshold_ = limiar;
    linhaDe(textThreshold_, editNotificationThreshold_);
    g->setRowStretch(linha, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{
             textUnits_, comboUnit_, textActive_, editActiveText_, textInactive_, editInactiveText_,
             textValorInicial_, editValorInicial_, comboValorInicial_, labelNumExc_, editNumExc_,
             textThreshold_, editNotificationThreshold_})
        w->hide();
    paginas_->addTab(tabObject, QStringLiteral("Object"));

    auto* tabAlarm = new QWidget;
    auto* la = new QVBoxLayout(tabAlarm);
    groupAVAlarm_ = Nomeado(new QGroupBox(QStringLiteral("  Out of range alarm  ")), "groupAVAlarm");
    auto* ga = new QGridLayout(groupAVAlarm_);
    editAVTimeDelay_ = Edit("editAVTimeDelay", true);
    ga->addWidget(Nomeado(new QLabel(QStringLiteral("Tempo para alarme:")), "textDelay"), 0, 0);
    ga->addWidget(editAVTimeDelay_, 0, 1);
    ga->addWidget(Nomeado(new QLabel(QStringLiteral("segundos")), "StaticText3"), 0, 2);
    checkAVLowLimit_ = Nomeado(new QCheckBox(QStringLiteral("Tem limite mínimo?")), "checkAVLowLimit");
    checkAVLowLimit_->setChecked(true);
    editAVLowLimit_ = Edit("editAVLowLimit", true);
    ga->addWidget(checkAVLowLimit_, 1, 0, 1, 3);
    ga->addWidget(Nomeado(new QLabel(QStringLiteral("Limite mínimo:")), "textLowLimit"), 2, 0);
    ga->addWidget(editAVLowLimit_, 2, 1);
    checkAVHighLimit_ = Nomeado(new QCheckBox(QStringLiteral("Tem limite máximo?")), "checkAVHighLimit");
    checkAVHighLimit_->setChecked(true);
    editAVHighLimit_ = Edit("editAVHighLimit", true);
    ga->addWidget(checkAVHighLimit_, 3, 0, 1, 3);
    ga->addWidget(Nomeado(new QLabel(QStringLiteral("Limite máximo:")), "textHighLimit"), 4, 0);
    ga->addWidget(editAVHighLimit_, 4, 1);
    editAVDeadband_ = Edit("editAVDeadband", true);
    ga->addWidget(Nomeado(new QLabel(QStringLiteral("Histerese:")), "textDeadband"), 5, 0);
    ga->addWidget(editAVDeadband_, 5, 1);
    groupBVAlarm_ = Nomeado(new QGroupBox(QStringLiteral("  Change of state alarm  ")), "groupBVAlarm");
    auto* gb = new QGridLayout(groupBVAlarm_);
    checkBVAlarmEnable_ =
        Nomeado(new QCheckBox(QStringLiteral("Habilita alarme OFFNORMAL")), "checkBVAlarmEnable");
    gb->addWidget(checkBVAlarmEnable_, 0, 0, 1, 3);
    editBVTimeDelay_ = Edit("editBVTimeDelay", true);
    gb->addWidget(Nomeado(new QLabel(QStringLiteral("Tempo para alarme:")), "StaticText13"), 1, 0);
    gb->addWidget(editBVTimeDelay_, 1, 1);
    gb->addWidget(Nomeado(new QLabel(QStringLiteral("segundos")), "StaticText14"), 1, 2);
    comboBVAlarmValue_ = Nomeado(new QComboBox, "comboBVAlarmValue");
    comboBVAlarmValue_->setEditable(true);
    comboBVAlarmValue_->addItems({QStringLiteral("Inativo"), QStringLiteral("Ativo")});
    gb->addWidget(Nomeado(new QLabel(QStringLiteral("Valor para alarme:")), "textAlarmValue"), 2, 0);
    gb->addWidget(comboBVAlarmValue_, 2, 1);
    groupAVAlarm_->hide();
    groupBVAlarm_->hide();
    la->addWidget(groupAVAlarm_);
    la->addWidget(groupBVAlarm_);
    la->addStretch();
    paginas_->addTab(tabAlarm, QStringLiteral("Alarm"));
    connect(checkAVLowLimit_, &QCheckBox::toggled, this, [this] { checkAVLowLimitClick(); });
    connect(checkAVHighLimit_, &QCheckBox::toggled, this, [this] { checkAVHighLimitClick(); });
    connect(checkBVAlarmEnable_, &QCheckBox::toggled, this, [this] { checkBVAlarmEnableClick(); });

    auto* tabNotif = new QWidget;
    auto* gn = new QGridLayout(tabNotif);
    editNotificationClass_ = Edit("editNotificationClass", true);
    editNotificationClass_->setText(QStringLiteral("0"));
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Notification Class:")), "StaticText4"), 0, 0);
    gn->addWidget(editNotificationClass_, 0, 1);
    comboFaultCode_ = Nomeado(new QComboBox, "comboFaultCode");
    comboFaultCode_->setEditable(true);
    for (const char* f : kFalhas)
        comboFaultCode_->addItem(QString::fromLatin1(f));
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Código falha:")), "StaticText5"), 1, 0);
    gn->addWidget(comboFaultCode_, 1, 1);
    auto* eventos = Nomeado(new QGroupBox(QStringLiteral("  Eventos habilitados  ")), "GroupBox1");
    auto* le = new QHBoxLayout(eventos);
    checkToOffnormal_ = Nomeado(new QCheckBox(QStringLiteral("To-Offnormal")), "checkToOffnormal");
    checkToFault_ = Nomeado(new QCheckBox(QStringLiteral("To-Fault")), "checkToFault");
    checkToNormal_ = Nomeado(new QCheckBox(QStringLiteral("To-Normal")), "checkToNormal");
    le->addWidget(checkToOffnormal_);
    le->addWidget(checkToFault_);
    le->addWidget(checkToNormal_);
    gn->addWidget(eventos, 2, 0, 1, 2);
    comboType_ = Nomeado(new QComboBox, "comboType");
    comboType_->addItems({QStringLiteral("Alarme"), QStringLiteral("Evento")});
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Tipo:")), "StaticText6"), 3, 0);
    gn->addWidget(comboType_, 3, 1);
    editOffnormalText_ = Edit("editOffnormalText");
    editFaultText_ = Edit("editFaultText");
    editNormalText_ = Edit("editNormalText");
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Texto Offnormal:")), "StaticText7"), 4, 0);
    gn->addWidget(editOffnormalText_, 4, 1);
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Texto Fault:")), "StaticText8"), 5, 0);
    gn->addWidget(editFaultText_, 5, 1);
    gn->addWidget(Nomeado(new QLabel(QStringLiteral("Texto Normal:")), "StaticText9"), 6, 0);
    gn->addWidget(editNormalText_, 6, 1);
    gn->setRowStretch(7, 1);
    paginas_->addTab(tabNotif, QStringLiteral("Notification"));
}

QString TFrameBACSPropertyEditor::Modulo(const QString& nome) const {
    QString v;
    bloco_->GetValorParamModulo(QString::fromLatin1(kId), nome, v);
    return v;
}

QString TFrameBACSPropertyEditor::Param(const QString& nome) const {
    QString v;
    bloco_->GetValorParam(nome, v);
    return v;
}

QString TFrameBACSPropertyEditor::Config(const QString& nome) const {
    QString v;
    bloco_->GetValorConfig(nome, v);
    return v;
}

void TFrameBACSPropertyEditor::PorModulo(const QString& nome, const QString& valor) {
    bloco_->SetValorParamModulo(QString::fromLatin1(kId), nome, valor);
}

bool TFrameBACSPropertyEditor::Carregar() {
    PreencherUnidades(comboUnit_);
    objeto_ = LerObjeto(*bloco_);
    subtipo_ = LerSubtipo(*bloco_);
    QString versaoTexto;
    bloco_->GetDefaultParamModulo(QString::fromLatin1(kId), QStringLiteral("version"), versaoTexto);
    qint64 versao;
    if (!LerInteiro(QStringLiteral("version"), versaoTexto, versao))
        return false;
    version_ = static_cast<int>(versao);
    editInstance_->setText(Modulo(QStringLiteral("instance")));
    editName_->setText(Modulo(QStringLiteral("name")));
    editDescription_->setText(Modulo(QStringLiteral("description")));

    const bool inCfg = E(subtipo_, "in") || E(subtipo_, "cfg");
    const QString inicial =
        E(subtipo_, "in") ? Param(QStringLiteral("INIT_VALUE")) : Config(QStringLiteral("VALUE"));
    qint64 n;
    if (E(objeto_, "av")) {
        textUnits_->show();
        comboUnit_->show();
        if (!LerInteiro(QStringLiteral("units"), Modulo(QStringLiteral("units")), n))
            return false;
        SelecionarUnidade(comboUnit_, static_cast<int>(n));
        if (inCfg) {
            textValorInicial_->show();
            editValorInicial_->show();
            editValorInicial_->setText(inicial);
        }
    } else if (E(objeto_, "bv")) {
        for (QWidget* w : {static_cast<QWidget*>(textActive_), static_cast<QWidget*>(editActiveText_),
                           static_cast<QWidget*>(textInactive_), static_cast<QWidget*>(editInactiveText_)})
            w->show();
        editActiveText_->setText(Modulo(QStringLiteral("active_text")));
        editInactiveText_->setText(Modulo(QStringLiteral("inactive_text")));
        if (inCfg) {
            textValorInicial_->show();
            comboValorInicial_->show();
            comboValorInicial_->setCurrentIndex(E(inicial, "1") ? 1 : 0);
        }
    } else if (E(objeto_, "sch") && (E(subtipo_, "bin2") || E(subtipo_, "ext_bin"))) {
        labelNumExc_->show();
        editNumExc_->show();
        if (!LerInteiro(QStringLiteral("num_exc"), Modulo(QStringLiteral("num_exc")), n))
            return false;
        editNumExc_->setValue(static_cast<int>(n));
    } else if (E(objeto_, "tlog")) {
        textThreshold_->show();
        editNotificationThreshold_->show();
        if (!LerInteiro(QStringLiteral("NOTIF_THRESHOLD"), Config(QStringLiteral("NOTIF_THRESHOLD")), n))
            return false;
        editNotificationThreshold_->setValue(static_cast<int>(n));
    } else if (E(objeto_, "cal")) {
        labelNumExc_->setText(QStringLiteral("Num datas:"));
        editNumExc_->setRange(1, 40);
        labelNumExc_->show();
        editNumExc_->show();
        int tamanho = 0;
        bloco_->GetTamanhoArray(QStringLiteral("ENTRIES"), tamanho);
        editNumExc_->setValue(tamanho / 9);
    }

    if (TemNotificacao()) {
        if (!CarregarAlarme() || !CarregarNotificacao())
            return false;
    } else {
        paginas_->setTabVisible(1, false);
        paginas_->setTabVisible(2, false);
    }
    if (E(objeto_, "tlog"))
        paginas_->setTabVisible(1, false);
    paginas_->setCurrentIndex(0);
    return true;
}

bool TFrameBACSPropertyEditor::CarregarAlarme() {
    if (E(objeto_, "av")) {
        groupAVAlarm_->show();
        const bool configs = version_ >= 2;
        const auto valor = [&](const char* nome) {
            return configs ? Config(QString::fromLatin1(nome)) : Param(QString::fromLatin1(nome));
        };
        if (configs) {
            qint64 limites;
            if (!LerInteiro(QStringLiteral("LIMIT_ENABLE"), Config(QStringLiteral("LIMIT_ENABLE")), limites))
                return false;
            checkAVLowLimit_->setChecked((limites & 1) != 0);
            checkAVHighLimit_->setChecked((limites & 2) != 0);
        } else {
            checkAVLowLimit_->setChecked(E(Param(QStringLiteral("HAS_LOWLIMIT")), "1"));
            checkAVHighLimit_->setChecked(E(Param(QStringLiteral("HAS_HIGHLIMIT")), "1"));
        }
        editAVLowLimit_->setText(valor("LOW_LIMIT"));
        editAVHighLimit_->setText(valor("HIGH_LIMIT"));
        editAVDeadband_->setText(valor("DEADBAND"));
        editAVTimeDelay_->setText(valor("TIME_DELAY"));
        checkAVLowLimitClick();
        checkAVHighLimitClick();
    } else if (E(objeto_, "bv")) {
        groupBVAlarm_->show();
        checkBVAlarmEnable_->setChecked(E(Param(QStringLiteral("ALARM_ENABLE")), "1"));
        comboBVAlarmValue_->setCurrentIndex(E(Param(QStringLiteral("ALARM_VALUE")), "1") ? 1 : 0);
        bvTimeDelayLido_ = Param(QStringLiteral("TIME_DELAY"));
        editBVTimeDelay_->setText(bvTimeDelayLido_);
        checkBVAlarmEnableClick();
    }
    return true;
}

bool TFrameBACSPropertyEditor::CarregarNotificacao() {
    editNotificationClass_->setText(Modulo(QStringLiteral("notif_class")));
    if (E(objeto_, "tlog")) {
        for (QWidget* w : std::initializer_list<QWidget*>{comboFaultCode_, checkToOffnormal_, checkToFault_,
                                                          checkToNormal_, comboType_, editOffnormalText_,
                                                          editFaultText_, editNormalText_})
            w->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{comboFaultCode_, editOffnormalText_, editFaultText_,
                                                          editNormalText_})
            Ativar(w, false);
        return true;
    }
    qint64 falha, transicoes;
    if (!LerInteiro(QStringLiteral("FAULT_CODE"), Param(QStringLiteral("FAULT_CODE")), falha) ||
        !LerInteiro(QStringLiteral("transitions_en"), Modulo(QStringLiteral("transitions_en")), transicoes))
        return false;
    comboFaultCode_->setCurrentIndex(
        falha >= 1 && falha <= comboFaultCode_->count() ? static_cast<int>(falha - 1) : -1);
    if ((transicoes & 1) != 0)
        checkToOffnormal_->setChecked(true);
    if ((transicoes & 2) != 0)
        checkToFault_->setChecked(true);
    if ((transicoes & 4) != 0)
        checkToNormal_->setChecked(true);
    comboType_->setCurrentIndex(E(Modulo(QStringLiteral("notify_type")), "e") ? 1 : 0);
    editOffnormalText_->setText(Modulo(QStringLiteral("offnormal_text")));
    editFaultText_->setText(Modulo(QStringLiteral("fault_text")));
    editNormalText_->setText(Modulo(QStringLiteral("normal_text")));
    return true;
}

void TFrameBACSPropertyEditor::checkAVLowLimitClick() {
    Ativar(editAVLowLimit_, checkAVLowLimit_->isChecked());
}

void TFrameBACSPropertyEditor::checkAVHighLimitClick() {
    Ativar(editAVHighLimit_, checkAVHighLimit_->isChecked());
}

void TFrameBACSPropertyEditor::checkBVAlarmEnableClick() {
    Ativar(editBVTimeDelay_, checkBVAlarmEnable_->isChecked());
    Ativar(comboBVAlarmValue_, checkBVAlarmEnable_->isChecked());
}

bool TFrameBACSPropertyEditor::Aplicar() {
    objeto_ = LerObjeto(*bloco_);
    subtipo_ = LerSubtipo(*bloco_);
    if (!ValidarObjeto() || !ValidarLimites() || !ValidarAtrasos() || !ValidarNotificacao())
        return false;
    SalvarObjeto();
    SalvarAlarme();
    SalvarNotificacao();
    return true;
}

bool TFrameBACSPropertyEditor::ValidarObjeto() {
    if (!ValidarFaixaInteiro(this, editInstance_->text(), 0, kInstanciaMaxima, QStringLiteral("Instância")))
        return false;
    if (NomeVazio(editName_->text())) {
        Avisar(this, QStringLiteral("Objeto deve ter um nome válido"));
        return false;
    }
    if (E(objeto_, "av") && (E(subtipo_, "in") || E(subtipo_, "cfg")) &&
        !ValidarFloat(this, editValorInicial_->text())) {
        Avisar(this, QStringLiteral("Valor inicial não é um float válido!"));
        return false;
    }
    if (E(objeto_, "bv")) {
        if (NomeVazio(editActiveText_->text())) {
            Avisar(this, QStringLiteral("'Texto ativo' não pode ser vazio!"));
            return false;
        }
        if (NomeVazio(editInactiveText_->text())) {
            Avisar(this, QStringLiteral("'Texto inativo' não pode ser vazio!"));
            return false;
        }
    }
    return true;
}

bool TFrameBACSPropertyEditor::ValidarLimites() {
    if (!E(objeto_, "av") || !E(subtipo_, "out"))
        return true;
    // The limit fields take any text, so their numbers are checked before they reach the block; a
    // limit switched off is not used, and its text goes back as it was.
    const bool baixoLigado = checkAVLowLimit_->isChecked();
    const bool altoLigado = checkAVHighLimit_->isChecked();
    if ((baixoLigado && !ValidarFloat(this, editAVLowLimit_->text())) ||
        (altoLigado && !ValidarFloat(this, editAVHighLimit_->text())) ||
        !ValidarFloat(this, editAVDeadband_->text()))
        return false;
    if (!baixoLigado || !altoLigado)
        return true;
    double baixo = 0, alto = 0;
    kit::TextoParaReal(editAVLowLimit_->text(), baixo);
    kit::TextoParaReal(editAVHighLimit_->text(), alto);
    if (baixo > alto) {
        Avisar(this, QStringLiteral("'Limite mínimo' deve ser menor que 'Limite máximo'!"));
        return false;
    }
    if (baixo == alto) {
        Avisar(this, QStringLiteral("'Limite mínimo' deve ser diferente que 'Limite máximo'!"));
        return false;
    }
    return true;
}

bool TFrameBACSPropertyEditor::ValidarAtrasos() {
    if (!E(subtipo_, "out"))
        return true;
    const QString rotulo = QStringLiteral("Tempo para alarme");
    if (E(objeto_, "av"))
        return ValidarFaixaInteiro(this, editAVTimeDelay_->text(), 0, kAtrasoMaximo, rotulo);
    // A delay typed and then switched off is stored all the same, so it is checked too.
    if (E(objeto_, "bv") &&
        (checkBVAlarmEnable_->isChecked() || editBVTimeDelay_->text() != bvTimeDelayLido_))
        return ValidarFaixaInteiro(this, editBVTimeDelay_->text(), 0, kAtrasoMaximo, rotulo);
    return true;
}

bool TFrameBACSPropertyEditor::TemNotificacao() const {
    return E(subtipo_, "out") || E(objeto_, "tlog");
}

bool TFrameBACSPropertyEditor::ValidarNotificacao() {
    return !TemNotificacao() || ValidarFaixaInteiro(this, editNotificationClass_->text(), 0, kClasseMaxima,
                                                    QStringLiteral("Notification Class"));
}

void TFrameBACSPropertyEditor::SalvarObjeto() {
    PorModulo(QStringLiteral("instance"), editInstance_->text());
    PorModulo(QStringLiteral("name"), editName_->text());
    PorModulo(QStringLiteral("description"), editDescription_->text());
    const auto inicial = [&](const QString& valor) {
        if (E(subtipo_, "in"))
            bloco_->SetValorParam(QStringLiteral("INIT_VALUE"), valor);
        else if (E(subtipo_, "cfg"))
            bloco_->SetValorConfig(QStringLiteral("VALUE"), valor);
    };
    if (E(objeto_, "av")) {
        // A stored code in no entry of the list stays as it was.
        if (comboUnit_->currentIndex() >= 0)
            PorModulo(QStringLiteral("units"), QString::number(comboUnit_->currentData().toInt()));
        inicial(editValorInicial_->text());
    } else if (E(objeto_, "bv")) {
        PorModulo(QStringLiteral("active_text"), editActiveText_->text());
        PorModulo(QStringLiteral("inactive_text"), editInactiveText_->text());
        inicial(Um(comboValorInicial_->currentIndex() == 1));
    } else if (E(objeto_, "sch") && (E(subtipo_, "bin2") || E(subtipo_, "ext_bin"))) {
        PorModulo(QStringLiteral("num_exc"), QString::number(editNumExc_->value()));
        bloco_->SetTamanhoArray(QStringLiteral("EXCEPTIONS"), editNumExc_->value() * 28);
    } else if (E(objeto_, "tlog")) {
        bloco_->SetValorConfig(QStringLiteral("NOTIF_THRESHOLD"), editNotificationThreshold_->text());
    } else if (E(objeto_, "cal")) {
        bloco_->SetTamanhoArray(QStringLiteral("ENTRIES"), editNumExc_->value() * 9);
    }
}

void TFrameBACSPropertyEditor::SalvarAlarme() {
    if (!E(subtipo_, "out"))
        return;
    if (E(objeto_, "av")) {
        if (version_ < 2) {
            const auto p = [&](const char* n, const QString& v) {
                bloco_->SetValorParam(QString::fromLatin1(n), v);
            };
            p("HAS_LOWLIMIT", Um(checkAVLowLimit_->isChecked()));
            p("HAS_HIGHLIMIT", Um(checkAVHighLimit_->isChecked()));
            p("LOW_LIMIT", editAVLowLimit_->text());
            p("HIGH_LIMIT", editAVHighLimit_->text());
            p("DEADBAND", editAVDeadband_->text());
            p("TIME_DELAY", editAVTimeDelay_->text());
        } else {
            const auto c = [&](const char* n, const QString& v) {
                bloco_->SetValorConfig(QString::fromLatin1(n), v);
            };
            c("LIMIT_ENABLE", QString::number((checkAVLowLimit_->isChecked() ? 1 : 0) +
                                              (checkAVHighLimit_->isChecked() ? 2 : 0)));
            c("LOW_LIMIT", editAVLowLimit_->text());
            c("HIGH_LIMIT", editAVHighLimit_->text());
            c("DEADBAND", editAVDeadband_->text());
            c("TIME_DELAY", editAVTimeDelay_->text());
        }
    } else if (E(objeto_, "bv")) {
        bloco_->SetValorParam(QStringLiteral("ALARM_VALUE"),
                              QString::number(comboBVAlarmValue_->currentIndex()));
        bloco_->SetValorParam(QStringLiteral("ALARM_ENABLE"), Um(checkBVAlarmEnable_->isChecked()));
        bloco_->SetValorParam(QStringLiteral("TIME_DELAY"), editBVTimeDelay_->text());
    }
}

void TFrameBACSPropertyEditor::SalvarNotificacao() {
    if (TemNotificacao())
        PorModulo(QStringLiteral("notif_class"), editNotificationClass_->text());
    if (!E(subtipo_, "out"))
        return;
    bloco_->SetValorParam(QStringLiteral("FAULT_CODE"), QString::number(comboFaultCode_->currentIndex() + 1));
    PorModulo(QStringLiteral("transitions_en"),
              QString::number((checkToOffnormal_->isChecked() ? 1 : 0) +
                              (checkToFault_->isChecked() ? 2 : 0) + (checkToNormal_->isChecked() ? 4 : 0)));
    PorModulo(QStringLiteral("notify_type"),
              comboType_->currentIndex() == 1 ? QStringLiteral("e") : QStringLiteral("a"));
    PorModulo(QStringLiteral("offnormal_text"), editOffnormalText_->text());
    PorModulo(QStringLiteral("fault_text"), editFaultText_->text());
    PorModulo(QStringLiteral("normal_text"), editNormalText_->text());
}

} // namespace bacs
