/*
 * Builds a property page from the tables in objetos: a Campo describes a widget, and a Ligacao
 * ties a field to a stored value, with its form and its check. Criar constructs the page with the
 * widgets of all types, then Carregar picks the links that count for the block's object, subtype
 * and version, shows their fields and reads them. Aplicar picks the links again, checks them all
 * and only then writes them. Usadas gives both the same order, on which the writing of bits
 * relies. The static helpers for warnings and checks also serve the notification class page.
 */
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
#include <array>
#include <limits>
#include <memory>
#include <span>

#include "CampoAtivo.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace bacs {

namespace {

// The label is UTF-8 text for display only; the code is what gets stored, kept as the item's data
// in the list.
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

using objetos::Campo;
using objetos::Forma;
using objetos::Ligacao;
using objetos::Onde;
using objetos::Tipo;

// Converts by length, since a string_view need not end in a null character. The bytes are read as
// UTF-8, so accented captions come out right.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

template <typename W> W* Nomeado(W* w, std::string_view nome) {
    w->setObjectName(Q(nome));
    return w;
}

// A stored whole number; an absent value reads as 0, a text that is no number fails.
bool Inteiro(const QString& texto, qint64& valor) {
    if (texto.isEmpty()) {
        valor = 0;
        return true;
    }
    // Limiting the value to the range of int lets callers narrow the result with a plain cast and
    // lose nothing.
    return kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                      valor);
}

QString Um(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Fields typed into show in their colour whether they are on.
bool Pinta(Tipo t) {
    return t == Tipo::Texto || t == Tipo::TextoCentrado || t == Tipo::ListaEditavel;
}

// Gives the text of a line edit or a spin box, and an empty string for any other widget, which has
// no typed text to check.
QString Texto(QWidget* campo) {
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        return e->text();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        return s->text();
    return {};
}

// A field's caption without its colon, to name it in a message.
QString Legenda(std::string_view campo) {
    // CampoDe is dereferenced without a test, so the name must be one the field table holds.
    QString r = Q(objetos::CampoDe(campo)->rotulo);
    if (r.endsWith(u':'))
        r.chop(1);
    return r;
}

// Bits of one stored number, written together.
bool MesmoNumero(const Ligacao& a, const Ligacao& b) {
    // Two links share a number when both are bits and point to the same name in the same store.
    // Gravar uses this to gather neighbouring ticks into one value.
    return a.forma == Forma::Bit && b.forma == Forma::Bit && a.onde == b.onde && a.valor == b.valor;
}

// Returns a new widget without a parent; the layout it is placed in gives it one. The table's
// defaults are applied here, so a field that is never read keeps them.
QWidget* CriarCampo(const Campo& c) {
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::TextoCentrado: {
        auto* e = new QLineEdit;
        if (c.tipo == Tipo::TextoCentrado)
            e->setAlignment(Qt::AlignCenter);
        if (!c.texto.empty())
            e->setText(Q(c.texto));
        return e;
    }
    case Tipo::Unidades: {
        auto* l = new QComboBox;
        TFrameBACSPropertyEditor::PreencherUnidades(l);
        return l;
    }
    case Tipo::Lista:
    case Tipo::ListaEditavel: {
        auto* l = new QComboBox;
        l->setEditable(c.tipo == Tipo::ListaEditavel);
        // A typed text never becomes an item: the value stored is the item's place in the list.
        l->setInsertPolicy(QComboBox::NoInsert);
        for (std::string_view item : c.itens)
            l->addItem(Q(item));
        return l;
    }
    case Tipo::Numero: {
        auto* n = new widgets::EditInteiroCortado;
        n->setAlignment(Qt::AlignCenter);
        // The range has to come first: a spin box cuts a value to the range in force, so a larger
        // default would be lost if set earlier.
        n->setRange(c.minimo, c.maximo);
        n->setValue(c.padrao);
        return n;
    }
    case Tipo::Marca: {
        auto* m = new QCheckBox(Q(c.rotulo));
        m->setChecked(c.padrao != 0);
        return m;
    }
    case Tipo::Quadro:
        return new QGroupBox(Q(c.rotulo));
    }
    return nullptr;
}

// Constructing a layout with the widget as its parent installs it there at once, so the caller
// only needs to keep the pointer for adding fields.
QLayout* Dispor(QWidget* w, objetos::Disposicao d) {
    switch (d) {
    case objetos::Disposicao::Grade:
        return new QGridLayout(w);
    case objetos::Disposicao::Coluna:
        return new QVBoxLayout(w);
    case objetos::Disposicao::Linha:
        return new QHBoxLayout(w);
    }
    return nullptr;
}

} // namespace

// Sorts pointers, which leaves the constant table in its own order. Clearing first lets the list
// be filled again without duplicates.
void TFrameBACSPropertyEditor::PreencherUnidades(QComboBox* lista) {
    lista->clear();
    QList<const Unidade*> ordem;
    for (const Unidade& u : kUnidades)
        ordem << &u;
    std::stable_sort(ordem.begin(), ordem.end(), [](const Unidade* a, const Unidade* b) {
        // Labels are decoded before comparing, so signs such as ° and ² compare as characters and
        // not as bytes. Letter case is ignored, and the stable sort keeps table order between
        // equals.
        return QString::fromUtf8(a->texto).compare(QString::fromUtf8(b->texto), Qt::CaseInsensitive) < 0;
    });
    for (const Unidade* u : ordem)
        lista->addItem(QString::fromUtf8(u->texto), u->codigo);
}

void TFrameBACSPropertyEditor::SelecionarUnidade(QComboBox* lista, int codigo) {
    // For a code that is not in the list, findData gives -1, which leaves the list with no
    // selection. Gravar takes that as a sign not to write.
    lista->setCurrentIndex(lista->findData(codigo));
}

void TFrameBACSPropertyEditor::Avisar(QWidget* dono, const QString& texto) {
    kit::MostrarMensagem(dono, kit::Icone::Aviso, QCoreApplication::applicationName(), texto);
}

bool TFrameBACSPropertyEditor::ValidarFaixaInteiro(QWidget* dono, const QString& texto, int minimo,
                                                   int maximo, const QString& rotulo) {
    qint64 v;
    // Blanks around the number are refused even when it would parse, because callers may store the
    // text exactly as typed: " 5" gets the same message as "abc".
    if (!kit::TextoParaInteiro(texto, v) || texto.trimmed() != texto) {
        Avisar(dono, QStringLiteral("'%1' não é número válido!").arg(texto));
        return false;
    }
    // Both limits are allowed: with 1 and 15, the texts 1 and 15 pass while 0 and 16 are refused.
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

// Skips every leading character up to and including the space, which covers tabs and other control
// characters. An empty text or one of blanks only counts as empty, while " a" does not.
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
    // The unique_ptr deletes the page if loading fails, so the caller gets either a loaded page or
    // null. On success release hands the page over.
    std::unique_ptr<TFrameBACSPropertyEditor> p(new TFrameBACSPropertyEditor(bloco, dono));
    if (p->Carregar())
        return p.release();
    // The reason is copied out before the page that holds it is destroyed; callers not interested
    // in it may pass null.
    if (motivo != nullptr)
        *motivo = p->motivo_;
    return nullptr;
}

// Wraps Inteiro to record in motivo_ which value failed, and Criar passes that text on. Both
// arguments are filled in one pass, so a % sequence in the stored text is not expanded.
bool TFrameBACSPropertyEditor::LerInteiro(const QString& nome, const QString& texto, qint64& valor) {
    if (Inteiro(texto, valor))
        return true;
    motivo_ = QStringLiteral("o valor '%1' de \"%2\" não é um inteiro válido!").arg(texto, nome);
    return false;
}

// Creates the fields of all object types at once, without looking at the block. Those marked
// kOculto start hidden, and Carregar reveals the ones the block uses.
TFrameBACSPropertyEditor::TFrameBACSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACSPropertyEditor"));
    resize(340, 388);
    paginas_ = Nomeado(new QTabWidget, "paginas");
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas_);

    // One box per place where fields can go. linhas is the next free grid row and counts only for
    // grid layouts.
    struct Caixa {
        QLayout* layout = nullptr;
        int linhas = 0;
    };
    std::array<Caixa, static_cast<std::size_t>(objetos::Lugar::kQuantos)> caixas;
    const auto caixa = [&](objetos::Lugar l) -> Caixa& { return caixas[static_cast<std::size_t>(l)]; };
    std::vector<QWidget*> abas;
    // The tabs' layouts must exist before the fields are placed. A group box sets up its own place
    // as it is created, so the table has to list it ahead of the fields it contains.
    for (const objetos::Aba& a : objetos::Abas()) {
        abas.push_back(new QWidget);
        caixa(a.lugar).layout = Dispor(abas.back(), a.disposicao);
    }
    const auto rotulo = [&](std::string_view nome, std::string_view texto) {
        auto* l = Nomeado(new QLabel(Q(texto)), nome);
        // Labels are registered by name like the fields, which lets MostrarLinha hide a whole row
        // and Mostrar change a caption.
        widgets_.insert(Q(nome), l);
        return l;
    };
    for (const Campo& c : objetos::Campos()) {
        QWidget* w = Nomeado(CriarCampo(c), c.nome);
        widgets_.insert(Q(c.nome), w);
        Caixa& cx = caixa(c.lugar);
        auto* grade = qobject_cast<QGridLayout*>(cx.layout);
        // Outside a grid the widget is simply stacked, without caption or suffix.
        if (grade == nullptr) {
            cx.layout->addWidget(w);
        } else if (c.tipo == Tipo::Marca || c.tipo == Tipo::Quadro) {
            // A tick box and a group box carry their caption themselves, so they span the row; a
            // column span of -1 reaches the right edge.
            grade->addWidget(w, cx.linhas++, 0, 1, -1);
        } else if (c.rotulo.empty() && !c.rotuloNome.empty()) {
            // The other field of the row above, shown in its place when the type uses it.
            grade->addWidget(w, cx.linhas - 1, 1);
        } else {
            // The usual row puts the caption in column 0, the field in column 1 and the suffix in
            // column 2. The row counter moves on only after all three are placed.
            if (!c.rotulo.empty()) {
                QLabel* l = rotulo(c.rotuloNome, c.rotulo);
                if ((c.opcoes & objetos::kRotuloADireita) != 0)
                    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grade->addWidget(l, cx.linhas, 0);
            }
            grade->addWidget(w, cx.linhas, 1);
            if (!c.sufixoNome.empty())
                grade->addWidget(rotulo(c.sufixoNome, c.sufixo), cx.linhas, 2);
            ++cx.linhas;
        }
        if (c.tipo == Tipo::Quadro)
            caixa(c.abre).layout = Dispor(w, c.disposicao);
        // Runs after the widget and its labels are registered, since MostrarLinha finds them by
        // name.
        if ((c.opcoes & objetos::kOculto) != 0)
            MostrarLinha(c, false);
    }
    for (std::size_t i = 0; i < abas.size(); ++i) {
        const objetos::Aba& a = objetos::Abas()[i];
        Caixa& cx = caixa(a.lugar);
        // The stretch goes to the row after the last one used, so spare height gathers below the
        // fields instead of spreading them out.
        if (auto* grade = qobject_cast<QGridLayout*>(cx.layout))
            grade->setRowStretch(cx.linhas, 1);
        else if (auto* pilha = qobject_cast<QBoxLayout*>(cx.layout))
            pilha->addStretch();
        // Tabs are added in table order, and Carregar hides them by index, so changing that order
        // affects which ones it hides.
        paginas_->addTab(abas[i], Q(a.titulo));
    }
    // A second pass, because a controlling tick box may come later in the table than the field it
    // switches. The signal fires only on a change, so Carregar sets the starting state itself.
    for (const Campo& c : objetos::Campos())
        if (!c.ligadoPor.empty()) {
            QWidget* w = Widget(c.nome);
            const bool pinta = Pinta(c.tipo);
            connect(qobject_cast<QCheckBox*>(Widget(c.ligadoPor)), &QCheckBox::toggled, this,
                    [w, pinta](bool ligado) { Ativar(w, ligado, pinta); });
        }
}

QWidget* TFrameBACSPropertyEditor::Widget(std::string_view nome) const {
    // Gives null for an empty name and for one not registered; MostrarLinha relies on this for
    // rows without a caption or suffix.
    return nome.empty() ? nullptr : widgets_.value(Q(nome));
}

// A field with no controlling tick box counts as on; any other follows the box's present state.
bool TFrameBACSPropertyEditor::Ligado(std::string_view campo) const {
    const Campo* c = objetos::CampoDe(campo);
    return c->ligadoPor.empty() || qobject_cast<QCheckBox*>(Widget(c->ligadoPor))->isChecked();
}

// Parameters and configuration values are read and written alike; module values by the package's id.
QString TFrameBACSPropertyEditor::Valor(Onde onde, const QString& nome) const {
    using L = LeituraEscritaModuloGenerica;
    QString v;
    // Only module values need the package id. The other two getters share a signature, so a member
    // pointer picks between them.
    if (onde == Onde::Modulo)
        bloco_->GetValorParamModulo(QString::fromLatin1(kId), nome, v);
    else
        (bloco_->*(onde == Onde::Param ? &L::GetValorParam : &L::GetValorConfig))(nome, v);
    return v;
}

// The writing counterpart of Valor; both must choose the store in the same way, or a value would
// be saved where it is not read.
void TFrameBACSPropertyEditor::PorValor(Onde onde, const QString& nome, const QString& valor) {
    using L = LeituraEscritaModuloGenerica;
    if (onde == Onde::Modulo)
        bloco_->SetValorParamModulo(QString::fromLatin1(kId), nome, valor);
    else
        (bloco_->*(onde == Onde::Param ? &L::SetValorParam : &L::SetValorConfig))(nome, valor);
}

const objetos::ObjetoBACS& TFrameBACSPropertyEditor::Descritor() const {
    // The view passed on points into this array, so the array needs a name to stay alive through
    // the lookup.
    const QByteArray o = objeto_.toUtf8();
    return objetos::Objeto(std::string_view(o.constData(), static_cast<std::size_t>(o.size())));
}

// Depends on objeto_, subtipo_ and version_, which must be set beforehand. The result lists header
// links first, then the object's own, then the notification links, and loading, checking and
// writing all follow that order.
std::vector<TFrameBACSPropertyEditor::Usada> TFrameBACSPropertyEditor::Usadas() const {
    const bool soClasse = Descritor().notificacao == objetos::Notificacao::SoClasse;
    const int subtipo = Subtipo(subtipo_);
    std::vector<Usada> usadas;
    const auto juntar = [&](std::span<const Ligacao> ligacoes, bool notificacao) {
        for (const Ligacao& l : ligacoes) {
            // For an object notified through its class alone, a link marked kClasse is used
            // whatever the subtype and version say.
            const bool classe = soClasse && (l.opcoes & objetos::kClasse) != 0;
            // A type notified through its class alone shows the other notification fields off and
            // unread; an output of it still writes them.
            if (classe || l.Conta(subtipo, version_))
                usadas.push_back({&l, Widget(l.campo), classe || !(notificacao && soClasse)});
        }
    };
    juntar(objetos::Cabeca(), false);
    juntar(Descritor().campos, false);
    juntar(objetos::Notificacoes(), true);
    return usadas;
}

bool TFrameBACSPropertyEditor::Carregar() {
    objeto_ = LerObjeto(*bloco_);
    subtipo_ = LerSubtipo(*bloco_);
    QString versaoTexto;
    // The version comes from the module's default parameters, not from a value set in the block.
    // It decides which links count, so it has to be known before Usadas is called.
    bloco_->GetDefaultParamModulo(QString::fromLatin1(kId), QStringLiteral("version"), versaoTexto);
    qint64 versao;
    if (!LerInteiro(QStringLiteral("version"), versaoTexto, versao))
        return false;
    version_ = static_cast<int>(versao);

    const std::vector<Usada> usadas = Usadas();
    for (const Usada& u : usadas) {
        // Showing comes before reading because Mostrar may set a new spin box range; the other way
        // round, the value would be cut to the old range.
        Mostrar(u);
        if (u.lida && !Ler(u))
            return false;
    }
    const bool soClasse = Descritor().notificacao == objetos::Notificacao::SoClasse;
    // Goes through the whole notification table and not only the links in use, so fields with no
    // counting link are switched off as well.
    if (soClasse)
        for (const Ligacao& l : objetos::Notificacoes())
            if ((l.opcoes & objetos::kClasse) == 0)
                Ativar(Widget(l.campo), false, Pinta(objetos::CampoDe(l.campo)->tipo));
    // Done once everything is read, since a field may come before the tick box that controls it.
    for (const Usada& u : usadas) {
        const Campo& c = *objetos::CampoDe(u.ligacao->campo);
        if (!c.ligadoPor.empty())
            Ativar(u.campo, Ligado(c.nome), Pinta(c.tipo));
    }

    // The tab at index 1 appears only for an output not notified through its class alone. The tab
    // at index 2 appears for any output and for any object notified through its class, and is
    // hidden for the rest.
    const bool saida = Subtipo(subtipo_) == kOut;
    if (!saida || soClasse)
        paginas_->setTabVisible(1, false);
    if (!saida && !soClasse)
        paginas_->setTabVisible(2, false);
    paginas_->setCurrentIndex(0);
    return true;
}

void TFrameBACSPropertyEditor::MostrarLinha(const Campo& c, bool visivel) {
    for (std::string_view n : {c.nome, c.rotuloNome, c.sufixoNome})
        if (QWidget* w = Widget(n))
            w->setVisible(visivel);
}

void TFrameBACSPropertyEditor::Mostrar(const Usada& u) {
    const Campo& c = *objetos::CampoDe(u.ligacao->campo);
    if ((c.opcoes & objetos::kOculto) != 0)
        MostrarLinha(c, true);
    // A hidden group box is revealed as soon as one field in the place it opens is in use; without
    // this the field would stay invisible inside it.
    for (const Campo& q : objetos::Campos())
        if (q.tipo == Tipo::Quadro && q.abre == c.lugar && (q.opcoes & objetos::kOculto) != 0)
            Widget(q.nome)->show();
    // The link can bring its own caption for this object type, replacing the one from the field
    // table.
    if (!u.ligacao->rotulo.empty())
        qobject_cast<QLabel*>(Widget(c.rotuloNome))->setText(Q(u.ligacao->rotulo));
    // Limits the wrong way round mean the link sets no range, and the field keeps the one it was
    // created with.
    if (u.ligacao->faixaDe <= u.ligacao->faixaAte)
        qobject_cast<QSpinBox*>(u.campo)->setRange(u.ligacao->faixaDe, u.ligacao->faixaAte);
}

bool TFrameBACSPropertyEditor::Ler(const Usada& u) {
    const Ligacao& l = *u.ligacao;
    // Links with no store and links that are only written count as read, and the field keeps what
    // it shows.
    if (l.onde == Onde::Nenhum || (l.opcoes & objetos::kSoGrava) != 0)
        return true;
    const QString nome = Q(l.valor);
    auto* lista = qobject_cast<QComboBox*>(u.campo);
    auto* marca = qobject_cast<QCheckBox*>(u.campo);
    auto* numero = qobject_cast<QSpinBox*>(u.campo);
    if (l.forma == Forma::TamanhoArray) {
        int tamanho = 0;
        bloco_->GetTamanhoArray(nome, tamanho);
        // The size is shown in units of fator, and Gravar multiplies it back: with a factor of 2,
        // a size of 10 shows as 5 and is written as 10.
        numero->setValue(tamanho / l.fator);
        return true;
    }
    const QString v = Valor(l.onde, nome);
    qint64 n = 0;
    switch (l.forma) {
    case Forma::Texto:
        if (auto* e = qobject_cast<QLineEdit*>(u.campo)) {
            e->setText(v);
            // Keeps the text as loaded, so Verificar can tell whether a switched-off field was
            // changed.
            lidos_.insert(Q(l.campo), v);
            return true;
        }
        // A text link on a field that is not a line edit is read as a number into its spin box.
        [[fallthrough]];
    case Forma::Numero:
        if (!LerInteiro(nome, v, n))
            return false;
        numero->setValue(static_cast<int>(n));
        return true;
    case Forma::Unidade:
        if (!LerInteiro(nome, v, n))
            return false;
        SelecionarUnidade(lista, static_cast<int>(n));
        return true;
    case Forma::Bit:
        if (!LerInteiro(nome, v, n))
            return false;
        // Ticks the box when its own bit is set: for a stored 6, a factor of 4 gives a tick and a
        // factor of 1 does not.
        marca->setChecked((n & l.fator) != 0);
        return true;
    case Forma::IndiceMaisUm:
        if (!LerInteiro(nome, v, n))
            return false;
        // Stored positions count from 1. In a list of three items, 3 selects the last one, while 0
        // or 4 selects nothing.
        lista->setCurrentIndex(n >= 1 && n <= lista->count() ? static_cast<int>(n - 1) : -1);
        return true;
    case Forma::Marca:
        marca->setChecked(v == QLatin1String("1"));
        return true;
    case Forma::Escolha:
        // Only an exact match with the link's sim text selects the second item; any other value,
        // including an empty one, selects the first.
        lista->setCurrentIndex(v == Q(l.sim) ? 1 : 0);
        return true;
    case Forma::Indice:
        lista->setCurrentIndex(v == QLatin1String("1") ? 1 : 0);
        return true;
    // Already handled above the switch, and named here so that each form has its case.
    case Forma::TamanhoArray:
        break;
    }
    return true;
}

// Object and subtype are read from the block again, so the links fit what it holds now, while
// version_ stays as loaded. Every link is checked before the first is written, so a refusal leaves
// the block as it was.
bool TFrameBACSPropertyEditor::Aplicar() {
    objeto_ = LerObjeto(*bloco_);
    subtipo_ = LerSubtipo(*bloco_);
    const std::vector<Usada> usadas = Usadas();
    for (const Usada& u : usadas)
        if (!Verificar(u))
            return false;
    for (std::size_t i = 0; i < usadas.size(); ++i)
        Gravar(usadas, i);
    return true;
}

bool TFrameBACSPropertyEditor::Verificar(const Usada& u) {
    const Ligacao& l = *u.ligacao;
    // Editable lists are matched against their items whether or not the field is switched on,
    // because what gets stored is a position.
    if (auto* lista = qobject_cast<QComboBox*>(u.campo); lista != nullptr && lista->isEditable())
        return VerificarItem(*lista, l.campo);
    const QString texto = Texto(u.campo);
    // A link marked Sempre is checked in all cases, and so is a field that is on. For a field that
    // is off, Ligado skips the check, and the remaining mode skips it only while the text equals
    // the one loaded.
    if (l.quando != objetos::Quando::Sempre && !Ligado(l.campo) &&
        (l.quando == objetos::Quando::Ligado || texto == lidos_.value(Q(l.campo))))
        return true;
    switch (l.verifica) {
    case objetos::Verifica::Nada:
        return true;
    case objetos::Verifica::Inteiro:
        return ValidarFaixaInteiro(this, texto, l.minimo, l.maximo, Q(l.texto));
    case objetos::Verifica::Nome:
        if (!NomeVazio(texto))
            return true;
        Avisar(this, Q(l.texto));
        return false;
    case objetos::Verifica::Real:
        if (ValidarFloat(this, texto))
            return true;
        // ValidarFloat has already warned about the text; the link may add a second message of its
        // own.
        if (!l.texto.empty())
            Avisar(this, Q(l.texto));
        return false;
    case objetos::Verifica::Ordem: {
        // Comparing makes sense only while both fields are on, so a pair with one side off passes.
        if (!Ligado(l.campo) || !Ligado(l.outro))
            return true;
        double baixo = 0, alto = 0;
        kit::TextoParaReal(texto, baixo);
        kit::TextoParaReal(Texto(Widget(l.outro)), alto);
        // The first value must be strictly lower: 10 against 20 passes, 30 against 20 gives the
        // "menor" message, and 20 against 20 gives the "diferente" one.
        if (!(baixo > alto) && !(baixo == alto))
            return true;
        const char* regra =
            baixo > alto ? "'%1' deve ser menor que '%2'!" : "'%1' deve ser diferente que '%2'!";
        Avisar(this, QString::fromUtf8(regra).arg(Legenda(l.campo), Legenda(l.outro)));
        return false;
    }
    }
    return true;
}

bool TFrameBACSPropertyEditor::VerificarItem(QComboBox& lista, std::string_view campo) {
    const QString texto = lista.currentText();
    // MatchFixedString compares the whole text without regard to case, so "abc" finds an item
    // "ABC". Selecting that item matters because Gravar stores the list's index and not the typed
    // text.
    const int i = lista.findText(texto, Qt::MatchFixedString);
    if (i >= 0) {
        lista.setCurrentIndex(i);
        return true;
    }
    Avisar(this, texto.isEmpty()
                     ? QStringLiteral("Escolha um item da lista '%1'!").arg(Legenda(campo))
                     : QStringLiteral("'%1' não é um item da lista '%2'!").arg(texto, Legenda(campo)));
    return false;
}

// Takes the whole list and an index instead of a single link, since a bit can only be written
// together with its neighbours.
void TFrameBACSPropertyEditor::Gravar(const std::vector<Usada>& usadas, std::size_t i) {
    const Ligacao& l = *usadas[i].ligacao;
    if (l.onde == Onde::Nenhum)
        return;
    QWidget* w = usadas[i].campo;
    const QString nome = Q(l.valor);
    auto* lista = qobject_cast<QComboBox*>(w);
    auto* numero = qobject_cast<QSpinBox*>(w);
    QString v;
    switch (l.forma) {
    case Forma::Texto:
        v = Texto(w);
        break;
    case Forma::Numero:
        v = QString::number(numero->value());
        break;
    case Forma::Unidade:
        // A stored code in no entry of the list stays as it was.
        if (lista->currentIndex() < 0)
            return;
        v = QString::number(lista->currentData().toInt());
        break;
    case Forma::Marca:
        v = Um(qobject_cast<QCheckBox*>(w)->isChecked());
        break;
    case Forma::Bit: {
        // The first link of a run has already written the whole number, so the others write
        // nothing.
        if (i > 0 && MesmoNumero(*usadas[i - 1].ligacao, l))
            return;
        int bits = 0;
        // Adds the factors of the ticked boxes: with factors 1, 2 and 4 and the first and third
        // ticked, 5 is stored. The run ends at the first link to another number, so the bits of
        // one number must be adjacent in the tables, or a later run would overwrite the earlier
        // sum.
        for (std::size_t j = i; j < usadas.size() && MesmoNumero(*usadas[j].ligacao, l); ++j)
            if (qobject_cast<QCheckBox*>(usadas[j].campo)->isChecked())
                bits += usadas[j].ligacao->fator;
        v = QString::number(bits);
        break;
    }
    case Forma::Escolha:
        // Mirrors Ler: the second item stores the sim text and anything else the nao text.
        v = Q(lista->currentIndex() == 1 ? l.sim : l.nao);
        break;
    case Forma::Indice:
        v = QString::number(lista->currentIndex());
        break;
    case Forma::IndiceMaisUm:
        // With nothing selected the index is -1, so 0 is stored, which Ler shows again as no
        // selection.
        v = QString::number(lista->currentIndex() + 1);
        break;
    case Forma::TamanhoArray:
        // An array size has its own setter in the block and returns here, bypassing PorValor.
        bloco_->SetTamanhoArray(nome, numero->value() * l.fator);
        return;
    }
    PorValor(l.onde, nome, v);
}

} // namespace bacs
