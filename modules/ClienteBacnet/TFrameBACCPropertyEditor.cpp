/*
 * Edits one request block: the constructor builds and connects the widgets, Carregar fills them
 * from the stored texts, and Aplicar writes them back. Type and subtype come from the block's
 * default parameters and cannot be changed here; they decide which widgets are enabled. List
 * entries carry their BACnet number as item data, with -1 for the proprietary entry, whose number
 * is typed into a box beside the list. Aplicar checks the interval parameters first and returns
 * before its own writes if they are refused.
 */
#include "TFrameBACCPropertyEditor.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AbasIntervalo.h"
#include "CampoReal.h"
#include "EquipLista.h"
#include "ModuloBACC.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "ParametrosBloco.h"

namespace bacc {

namespace {

const QString kSecao = QStringLiteral("bacc");

// The object entries in the order shown; each carries its type number.
const char* const kObjetos[] = {
    "Alert Enrollment",
    "Access Credential",
    "Access Door",
    "Access Point",
    "Access Rights",
    "Access User",
    "Access Zone",
    "Accumulator",
    "Analog Input",
    "Analog Output",
    "Analog Value",
    "Averaging",
    "Binary Input",
    "Binary Output",
    "Binary Value",
    "BitString Value",
    "Calendar",
    "Channel",
    "CharacterString Value",
    "Command",
    "Credential Data Input",
    "Date Pattern Value",
    "Date Value",
    "DateTime Pattern Value",
    "DateTime Value",
    "Device",
    "Event Enrollment",
    "Event Log",
    "File",
    "Global Group",
    "Group",
    "Integer Value",
    "Large Analog Value",
    "Life-safety Point",
    "Life-safety Zone",
    "Lighting Output",
    "Load Control",
    "Loop",
    "MultiState Input",
    "MultiState Output",
    "MultiState Value",
    "Network Security",
    "Notification Class",
    "Notification Forwarder",
    "OctetString Value",
    "Positive Integer Value",
    "Program",
    "Pulse Converter",
    "Schedule",
    "Structured View",
    "Time Pattern Value",
    "Time Value",
    "TrendLog",
    "TrendLog Multiple",
};

// The proprietary entry must stay first: comboPropertyChange recognises it by index 0, and
// Carregar accepts a listed property only at an index above 0.
const struct {
    const char* nome;
    int numero;
} kPropriedades[] = {
    {"*** Proprietary value ***", -1},
    {"out-of-service", 81},
    {"present-value", 85},
    {"priority-array", 87},
    {"reliability", 103},
};

} // namespace

std::uint32_t TFrameBACCPropertyEditor::GetTipo(std::uint32_t id) {
    return TipoObjeto(id);
}

std::uint32_t TFrameBACCPropertyEditor::GetInstancia(std::uint32_t id) {
    return InstanciaObjeto(id);
}

std::uint32_t TFrameBACCPropertyEditor::MontarObjeto(std::uint32_t tipo, std::uint32_t instancia) {
    // The namespace is needed: without it the member function would call itself without end.
    return bacc::MontarObjeto(tipo, instancia);
}

TFrameBACCPropertyEditor::TFrameBACCPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACCPropertyEditor"));
    pageContent_ = new QTabWidget(this);
    pageContent_->setObjectName(QStringLiteral("pageContent"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pageContent_);

    // Tab "BACnet".
    tabBacnet_ = new QWidget;
    tabBacnet_->setObjectName(QStringLiteral("tabBacnet"));
    comboService_ = new QComboBox;
    // The largest 22-bit number is 4194303, which BACnet reserves for an unspecified instance, so
    // the range of devices and instances ends one below it.
    editDeviceID_ = kit::Spin(0, 4194302, 1);
    comboObject_ = new QComboBox;
    // 1023 is the largest number the ten type bits hold. With the highest instance, 1023 * 4194304
    // + 4194302 = 4294967294 still fits in 32 bits.
    editCustomObject_ = kit::Spin(0, 1023);
    editCustomObject_->setEnabled(false);
    editInstance_ = kit::Spin(0, 4194302);
    comboProperty_ = new QComboBox;
    editCustomProperty_ = kit::Spin(0, 65535);
    editCustomProperty_->setEnabled(false);
    checkIndex_ = new QCheckBox(QStringLiteral("Índice:"));
    editIndex_ = kit::Spin(0, 65535);
    editIndex_->setEnabled(false);
    checkWritePriority_ = new QCheckBox(QStringLiteral("Prioridade escrita:"));
    editWritePriority_ = kit::Spin(1, 16, 1);
    comboWriteType_ = new QComboBox;
    // The position of an entry is the write_type that gets stored, "signed" being 2 for example,
    // so the order must not change.
    comboWriteType_->addItems({QStringLiteral("bool"), QStringLiteral("enum"), QStringLiteral("signed"),
                               QStringLiteral("unsigned")});
    editDescription_ = new QLineEdit;
    editShortDescr_ = new QLineEdit;
    checkReliability_ = new QCheckBox(QStringLiteral("Ler 'Reliability'"));
    checkReliability_->setEnabled(false);
    checkUseRPM_ = new QCheckBox(QStringLiteral("Usar ReadPropertyMultiple"));

    // The fields were created without a parent. Placing them in layouts that belong to a group box
    // or the tab makes them children of that widget, and Qt deletes them with it. This grid has no
    // owner until it is added to the tab's column further down.
    auto* topo = new QGridLayout;
    topo->addWidget(kit::Rotulo("Serviço:"), 0, 0);
    topo->addWidget(comboService_, 0, 1);
    topo->addWidget(kit::Rotulo("Device ID:"), 1, 0);
    topo->addWidget(editDeviceID_, 1, 1);
    auto* grupo1 = new QGroupBox(QStringLiteral("  Objeto/propriedade  "));
    grupo1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g1 = new QGridLayout(grupo1);
    g1->addWidget(kit::Rotulo("Objeto:"), 0, 0);
    g1->addWidget(comboObject_, 0, 1);
    g1->addWidget(editCustomObject_, 0, 2);
    g1->addWidget(kit::Rotulo("Instância:"), 1, 0);
    g1->addWidget(editInstance_, 1, 1);
    g1->addWidget(kit::Rotulo("Propriedade:"), 2, 0);
    g1->addWidget(comboProperty_, 2, 1);
    g1->addWidget(editCustomProperty_, 2, 2);
    g1->addWidget(checkIndex_, 3, 0);
    g1->addWidget(editIndex_, 3, 1);
    g1->addWidget(checkWritePriority_, 4, 0);
    g1->addWidget(editWritePriority_, 4, 1);
    g1->addWidget(kit::Rotulo("Escrever como:"), 5, 0);
    g1->addWidget(comboWriteType_, 5, 1);
    auto* grupo2 = new QGroupBox(QStringLiteral("  Descrições  "));
    grupo2->setObjectName(QStringLiteral("GroupBox2"));
    auto* g2 = new QGridLayout(grupo2);
    g2->addWidget(kit::Rotulo("Descrição:"), 0, 0);
    g2->addWidget(editDescription_, 0, 1);
    g2->addWidget(kit::Rotulo("Nome:"), 1, 0);
    g2->addWidget(editShortDescr_, 1, 1);
    auto* grupo3 = new QGroupBox(QStringLiteral("  Reliability  "));
    grupo3->setObjectName(QStringLiteral("GroupBox3"));
    auto* g3 = new QVBoxLayout(grupo3);
    g3->addWidget(checkReliability_);
    g3->addWidget(checkUseRPM_);
    auto* colunaBacnet = new QVBoxLayout(tabBacnet_);
    colunaBacnet->addLayout(topo);
    colunaBacnet->addWidget(grupo1);
    colunaBacnet->addWidget(grupo2);
    colunaBacnet->addWidget(grupo3);
    colunaBacnet->addStretch();

    pageContent_->addTab(tabBacnet_, QStringLiteral("BACnet"));
    intervalo_ = std::make_unique<kit::AbasIntervalo>(
        pageContent_,
        kit::AbasIntervalo::Regras{QStringLiteral("RW_INTERVAL"), QStringLiteral("RW_INTERVAL"), false});

    const struct {
        QWidget* w;
        const char* nome;
    } nomes[] = {{comboService_, "comboService"},
                 {editDeviceID_, "editDeviceID"},
                 {comboObject_, "comboObject"},
                 {editCustomObject_, "editCustomObject"},
                 {editInstance_, "editInstance"},
                 {comboProperty_, "comboProperty"},
                 {editCustomProperty_, "editCustomProperty"},
                 {checkIndex_, "checkIndex"},
                 {editIndex_, "editIndex"},
                 {checkWritePriority_, "checkWritePriority"},
                 {editWritePriority_, "editWritePriority"},
                 {comboWriteType_, "comboWriteType"},
                 {editDescription_, "editDescription"},
                 {editShortDescr_, "editShortDescr"},
                 {checkReliability_, "checkReliability"},
                 {checkUseRPM_, "checkUseRPM"}};
    // The names match the members without the trailing underscore; findChild and style sheets can
    // reach the widgets by them.
    for (const auto& n : nomes)
        n.w->setObjectName(QString::fromLatin1(n.nome));
    // The lists are filled after the layout first asked their size: they are as wide as their
    // items, never the width of the empty list.
    for (QComboBox* c : {comboService_, comboObject_, comboProperty_, comboWriteType_})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // currentIndexChanged is also emitted when code changes the selection, while clicked comes
    // only from a click and not from setChecked. That is why Carregar has to call checkIndexClick
    // and checkWritePriorityClick itself.
    connect(comboObject_, &QComboBox::currentIndexChanged, this, [this] { comboObjectChange(); });
    connect(comboProperty_, &QComboBox::currentIndexChanged, this, [this] { comboPropertyChange(); });
    connect(checkIndex_, &QCheckBox::clicked, this, [this] { checkIndexClick(); });
    connect(checkWritePriority_, &QCheckBox::clicked, this, [this] { checkWritePriorityClick(); });

    // Comes last because Carregar uses every widget, the interval pages and the connections above.
    // Without a block the service, object and property lists stay empty.
    if (bloco_ != nullptr)
        Carregar();
}

// Defaulted here, where kit::AbasIntervalo is a complete type, as deleting intervalo_ requires.
TFrameBACCPropertyEditor::~TFrameBACCPropertyEditor() = default;

// The result of the lookup is dropped, so callers judge the text itself, by parsing it or by
// comparing it with "0". Like the four methods that follow, this needs a block that is not null.
QString TFrameBACCPropertyEditor::Valor(const char* nome) const {
    QString v;
    bloco_->GetValorParamModulo(kSecao, QString::fromLatin1(nome), v);
    return v;
}

// Not the opposite of Escrita: with an absent or unknown type both are false, and the controls
// that belong to a read or to a write all stay disabled.
bool TFrameBACCPropertyEditor::Leitura() const {
    QString t;
    return bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("type"), t) && t == QLatin1String("read");
}

bool TFrameBACCPropertyEditor::Escrita() const {
    QString t;
    return bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("type"), t) && t == QLatin1String("write");
}

QString TFrameBACCPropertyEditor::Tipo() const {
    QString t;
    bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("type"), t);
    return t;
}

QString TFrameBACCPropertyEditor::Subtipo() const {
    QString t;
    bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), t);
    return t;
}

void TFrameBACCPropertyEditor::PreencherObjetos() {
    comboObject_->clear();
    for (const char* nome : kObjetos) {
        const QString n = QString::fromLatin1(nome);
        // Each name must match the module's table letter for letter. A misspelt one would get -1
        // from NumeroTipoObjeto and be taken for the proprietary entry.
        comboObject_->addItem(n, NumeroTipoObjeto(n));
    }
    // Must stay last, because SelecionarTipo finds this entry as count() - 1.
    comboObject_->addItem(QStringLiteral("*** Proprietary object ***"), -1);
}

void TFrameBACCPropertyEditor::PreencherPropriedades() {
    comboProperty_->clear();
    for (const auto& p : kPropriedades)
        comboProperty_->addItem(QString::fromLatin1(p.nome), p.numero);
}

// The type number that goes into the identifier: the item data of a standard entry, or the number
// in the box when the proprietary entry is selected.
int TFrameBACCPropertyEditor::GetTipoSelecionado() const {
    const int v = comboObject_->currentData().toInt();
    return v == -1 ? editCustomObject_->value() : v;
}

// Needs a filled list. A type without an entry selects the proprietary one and puts its number in
// the box: 10 selects "File", while 31 or 128 end up in the box.
int TFrameBACCPropertyEditor::SelecionarTipo(int tipo) {
    int i = comboObject_->findData(tipo);
    if (i < 0 || tipo == -1) {
        i = comboObject_->count() - 1;
        editCustomObject_->setValue(tipo);
    }
    comboObject_->setCurrentIndex(i);
    return i;
}

void TFrameBACCPropertyEditor::Carregar() {
    const bool leitura = Leitura(), escrita = Escrita();
    const QString subtipo = Subtipo();
    qint64 n = 0;

    EquipLista* lista = nullptr;
    if (bloco_->GetListaEquipamento(QString::fromLatin1(kListaServicos), lista) && lista != nullptr)
        comboService_->addItems(lista->itens);
    // Set after the items are in, since an index beyond the list selects nothing. A stored service
    // that is no number or has no item leaves the list without a selection.
    comboService_->setCurrentIndex(kit::TextoParaInteiro(Valor("service"), n) && n >= 0 &&
                                           n < comboService_->count()
                                       ? static_cast<int>(n)
                                       : -1);

    // The limits are applied before the cast to int. Otherwise 4294967301 would wrap to 5 and look
    // like a valid device.
    if (kit::TextoParaInteiro(Valor("device_id"), n))
        editDeviceID_->setValue(static_cast<int>(std::clamp<qint64>(n, 0, 4194302)));

    PreencherObjetos();
    // An object that is no number is taken as 0, which shows as Analog Input, instance 0.
    const std::uint32_t id =
        kit::TextoParaInteiro(Valor("object"), n) ? static_cast<std::uint32_t>(static_cast<quint64>(n)) : 0;
    SelecionarTipo(static_cast<int>(GetTipo(id)));
    // Called directly because setCurrentIndex emits nothing when the entry was already current, as
    // the first one is after filling.
    comboObjectChange();
    editInstance_->setValue(static_cast<int>(GetInstancia(id)));

    PreencherPropriedades();
    if (kit::TextoParaInteiro(Valor("property"), n)) {
        // A number below -1 becomes -2 and one above 1073741824 becomes that limit. No entry
        // carries either, so neither can wrap onto a listed property. 85 is found at index 2,
        // whereas 77 is not found and goes to the box under the proprietary entry.
        const int i = comboProperty_->findData(static_cast<int>(std::clamp<qint64>(n, -2, 1 << 30)));
        if (i > 0) {
            comboProperty_->setCurrentIndex(i);
        } else {
            comboProperty_->setCurrentIndex(0);
            editCustomProperty_->setValue(static_cast<int>(std::clamp<qint64>(n, 0, 65535)));
        }
    }
    // Covers a property that is no number, where no selection was made above and the first entry
    // is still current.
    comboPropertyChange();

    if (kit::TextoParaInteiro(Valor("index"), n)) {
        // -1 stands for no index: the check box is cleared and the number field shows 0.
        checkIndex_->setChecked(n != -1);
        editIndex_->setValue(static_cast<int>(std::clamp<qint64>(n, 0, 65535)));
    }
    checkIndexClick();

    checkWritePriority_->setEnabled(escrita);
    // Cleared first, so that a read, a stored "0" and a text that is no number all end without a
    // priority. Only a usable number sets it again, brought into 1 to 16: 99 shows as 16.
    checkWritePriority_->setChecked(false);
    if (escrita) {
        const QString prioridade = Valor("write_priority");
        if (prioridade != QLatin1String("0") && kit::TextoParaInteiro(prioridade, n)) {
            checkWritePriority_->setChecked(true);
            editWritePriority_->setValue(static_cast<int>(std::clamp<qint64>(n, 1, 16)));
        }
    }
    checkWritePriorityClick();

    const bool comTipoEscrita = escrita && subtipo != QLatin1String("float");
    comboWriteType_->setEnabled(comTipoEscrita);
    // The first entry is the fallback for everything without a usable choice: reads, floats, and a
    // stored number outside 0 to 3.
    comboWriteType_->setCurrentIndex(0);
    if (comTipoEscrita && kit::TextoParaInteiro(Valor("write_type"), n) && n >= 0 &&
        n < comboWriteType_->count())
        comboWriteType_->setCurrentIndex(static_cast<int>(n));

    editDescription_->setText(Valor("description"));
    editShortDescr_->setText(Valor("short_descr"));

    checkReliability_->setEnabled(leitura);
    checkUseRPM_->setEnabled(leitura);
    // On a read, anything but "0" counts as set, the same test KyBlocoBACC::Ler makes, so the page
    // shows what the build will use.
    checkReliability_->setChecked(leitura && Valor("read_reliability") != QLatin1String("0"));
    checkUseRPM_->setChecked(leitura && Valor("use_rpm") != QLatin1String("0"));

    pageContent_->setCurrentWidget(tabBacnet_);
    intervalo_->Carregar(*bloco_, Tipo(), subtipo);
}

void TFrameBACCPropertyEditor::comboObjectChange() {
    editCustomObject_->setEnabled(comboObject_->currentData().toInt() == -1);
}

// Keeps the box holding the number to store, because Aplicar reads the property from there and not
// from the list. Choosing "reliability" puts 103 in the box and locks it; the proprietary entry
// unlocks it with the last number still in place.
void TFrameBACCPropertyEditor::comboPropertyChange() {
    const bool proprietaria = comboProperty_->currentIndex() == 0;
    editCustomProperty_->setEnabled(proprietaria);
    // An empty list has index -1 and no item data. Without the second test its missing data would
    // read as 0 and overwrite the box.
    if (!proprietaria && comboProperty_->currentIndex() > 0)
        editCustomProperty_->setValue(comboProperty_->currentData().toInt());
}

void TFrameBACCPropertyEditor::checkIndexClick() {
    // Clearing the check box only locks the number, which is still there when it is ticked again.
    // Aplicar ignores it meanwhile and stores -1.
    editIndex_->setEnabled(checkIndex_->isChecked());
}

void TFrameBACCPropertyEditor::checkWritePriorityClick() {
    // As with the index, the number survives while locked, and Aplicar stores "0" in its place.
    editWritePriority_->setEnabled(checkWritePriority_->isChecked());
}

bool TFrameBACCPropertyEditor::Aplicar() {
    if (bloco_ == nullptr)
        return true;
    const QString subtipo = Subtipo();
    // Must run before the first write, so that a refused parameter does not leave the block half
    // stored.
    if (!kit::ConferirParametros(this, QString::fromLatin1(kIdentidade.descricao), *bloco_,
                                 intervalo_->Parametros(Tipo(), subtipo)))
        return false;
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(kSecao, QString::fromLatin1(nome), valor);
    };
    // Stores the position in the equipment's list, the same number NomeServico later turns back
    // into a name.
    escrever("service", QString::number(comboService_->currentIndex()));
    escrever("device_id", QString::number(editDeviceID_->value()));
    // Device, type 8, with instance 100 gives 8 * 4194304 + 100 = 33554532. The number is written
    // as unsigned, so types from 512 on, which start at 2147483648, do not turn negative.
    escrever("object", QString::number(MontarObjeto(static_cast<std::uint32_t>(GetTipoSelecionado()),
                                                    static_cast<std::uint32_t>(editInstance_->value()))));
    escrever("property", QString::number(editCustomProperty_->value()));
    // -1 is the mark for no index that Carregar and the build look for. An index of 0 is a real
    // one and is stored as "0".
    escrever("index", checkIndex_->isChecked() ? QString::number(editIndex_->value()) : QStringLiteral("-1"));
    // A read offers neither: its box stays clear and its list on the first entry, so it stores
    // no priority and type 0.
    escrever("write_priority", checkWritePriority_->isChecked() ? QString::number(editWritePriority_->value())
                                                                : QStringLiteral("0"));
    // A real's encoding is not the page's to choose: its list stays on the first entry and stores 0,
    // as a read's does.
    escrever("write_type", subtipo == QLatin1String("float")
                               ? QStringLiteral("0")
                               : QString::number(std::max(0, comboWriteType_->currentIndex())));
    escrever("description", editDescription_->text());
    escrever("short_descr", editShortDescr_->text());
    // A write's boxes are disabled and clear, and store "0"; its row asks for both all the same.
    escrever("read_reliability", checkReliability_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    escrever("use_rpm", checkUseRPM_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Gets the same type and subtype as the check above; the two calls must agree on which
    // parameters this request has.
    intervalo_->Aplicar(*bloco_, Tipo(), subtipo);
    return true;
}

} // namespace bacc
