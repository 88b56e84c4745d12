/*
 * Edits one Modbus request in a tabbed page. The constructor builds the widgets and, given a
 * block, Carregar copies its values into them; Aplicar checks the input and writes it back. The
 * block's type and subtype decide which functions, formats and counts are offered, and the
 * service's channel decides between a serial and an IP address. A value that the block fixes
 * through its defaults takes precedence over the stored one and locks or hides its field. Combo
 * indexes double as stored codes, so loading and storing must keep the same mapping.
 */
#include "TFrameMDBMPropertyEditor.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AbasIntervalo.h"
#include "CampoReal.h"
#include "EditIPv4.h"
#include "EquipLista.h"
#include "ModuloMDBM.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "ParametrosBloco.h"
#include "ServicoMensagens.h"

namespace mdbm {

namespace {

const QString kSecao = QStringLiteral("mdbm");

// Clamps in 64 bits before narrowing. A plain cast would turn 4294967297 into 1, while with the
// limits 0 and 65535 this gives 65535.
int Cortado(qint64 n, int minimo, int maximo) {
    return static_cast<int>(std::clamp<qint64>(n, minimo, maximo));
}

// Whole text and case must match, so an absent or unknown subtype belongs to no group.
bool Em(const QString& texto, std::initializer_list<const char*> nomes) {
    return std::any_of(nomes.begin(), nomes.end(), [&](const char* n) { return texto == QLatin1String(n); });
}

} // namespace

// A combo without a selection has an empty text, which names no channel and so gives "error";
// callers then leave the address fields and values alone.
QString TFrameMDBMPropertyEditor::TipoServico(const QString& nome) {
    switch (CanalDoServico(nome)) {
    case Canal::Serial:
        return QStringLiteral("485");
    case Canal::IP:
        return QStringLiteral("ip");
    case Canal::Nenhum:
        break;
    }
    return QStringLiteral("error");
}

// The codes travel as item data, so the combo's order is free. Bits may also sit in registers and
// therefore get the register functions too, while writing a real is left with 16 alone: it spans
// more than one register, and function 6 writes just one.
QList<QPair<QString, int>> TFrameMDBMPropertyEditor::Funcoes(const QString& tipo, const QString& subtipo) {
    const QPair<QString, int> f1{QStringLiteral("01 - Read coils"), 1},
        f2{QStringLiteral("02 - Read inputs"), 2}, f3{QStringLiteral("03 - Read holding registers"), 3},
        f4{QStringLiteral("04 - Read input registers"), 4}, f5{QStringLiteral("05 - Write single coil"), 5},
        f6{QStringLiteral("06 - Write single register"), 6},
        f15{QStringLiteral("15 - Write multiple coils"), 15},
        f16{QStringLiteral("16 - Write multiple registers"), 16};
    const bool bit = Em(subtipo, {"bit", "bit_mult"});
    const bool inteiro = Em(subtipo, {"int", "int_mult"});
    const bool real = Em(subtipo, {"float", "float_mult"});
    if (tipo == QLatin1String("read")) {
        if (bit)
            return {f1, f2, f3, f4};
        if (inteiro || real)
            return {f3, f4};
    } else if (tipo == QLatin1String("write")) {
        if (bit)
            return {f5, f6, f15, f16};
        if (inteiro)
            return {f6, f16};
        if (real)
            return {f16};
    }
    // An unknown type or subtype leaves the combo empty, and Aplicar then keeps the stored
    // function.
    return {};
}

// With a null block the page keeps the values set here, and Aplicar has nothing to store.
TFrameMDBMPropertyEditor::TFrameMDBMPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameMDBMPropertyEditor"));
    resize(383, 399);
    pageContent_ = new QTabWidget(this);
    pageContent_->setObjectName(QStringLiteral("pageContent"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pageContent_);

    // The widgets are made without a parent: the grid gives its widgets to tabModbus_, and addTab
    // gives that to the tab widget, which then owns them all.
    tabModbus_ = new QWidget;
    tabModbus_->setObjectName(QStringLiteral("tabModbus"));
    comboService_ = new QComboBox;
    editAddressRTU_ = kit::Spin(1, 255, 1);
    // Hidden explicitly, so that showing the page does not bring it up; comboServiceChange reveals
    // the one that suits the service.
    editAddressRTU_->setVisible(false);
    editAddressIP_ = new widgets::EditIPv4;
    editAddressIP_->setVisible(false);
    editAddressPort_ = kit::Spin(0, 65535, 502);
    editUnitID_ = kit::Spin(1, 255, 255);
    comboFunction_ = new QComboBox;
    editRegister_ = kit::Spin(0, 65535);
    labelNumRegs_ = new QLabel(QStringLiteral("Num regs:"));
    labelNumRegs_->setVisible(false);
    editNumRegs_ = kit::Spin(1, 125, 1);
    editNumRegs_->setVisible(false);
    comboFormat_ = new QComboBox;
    // The index is the stored "format", from 0 for UINT16 to 3 for INT32. Reordering the items
    // would change the meaning of requests already saved.
    comboFormat_->addItems({QStringLiteral("UINT16"), QStringLiteral("INT16"), QStringLiteral("UINT32"),
                            QStringLiteral("INT32")});
    comboFormat_->setEnabled(false);
    comboByteOrder_ = new QComboBox;
    // Here too the index is the stored value: "LSB swapped (CDAB)" is byte order 2.
    comboByteOrder_->addItems({QStringLiteral("MSB (ABCD)"), QStringLiteral("MSB swapped (BADC)"),
                               QStringLiteral("LSB swapped (CDAB)"), QStringLiteral("LSB (DCBA)")});
    comboByteOrder_->setEnabled(false);
    editDescription_ = new QLineEdit;
    editNome_ = new QLineEdit;

    auto* g = new QGridLayout(tabModbus_);
    int l = 0;
    g->addWidget(kit::Rotulo("Serviço Modbus:"), l, 0);
    g->addWidget(comboService_, l++, 1, 1, 3);
    g->addWidget(kit::Rotulo("Endereço escravo:"), l, 0);
    // Both address fields share this cell, which works because at most one of them is visible. The
    // row counter therefore advances only after the second.
    g->addWidget(editAddressRTU_, l, 1);
    g->addWidget(editAddressIP_, l++, 1);
    g->addWidget(kit::Rotulo("Porta:"), l, 0);
    g->addWidget(editAddressPort_, l++, 1);
    g->addWidget(kit::Rotulo("Unit ID:"), l, 0);
    g->addWidget(editUnitID_, l++, 1);
    g->addWidget(kit::Rotulo("Função Modbus:"), l, 0);
    g->addWidget(comboFunction_, l++, 1, 1, 3);
    g->addWidget(kit::Rotulo("Registro:"), l, 0);
    g->addWidget(editRegister_, l, 1);
    g->addWidget(labelNumRegs_, l, 2);
    g->addWidget(editNumRegs_, l++, 3);
    g->addWidget(kit::Rotulo("Formato:"), l, 0);
    g->addWidget(comboFormat_, l++, 1);
    g->addWidget(kit::Rotulo("Ordem bytes:"), l, 0);
    g->addWidget(comboByteOrder_, l++, 1);
    g->addWidget(kit::Rotulo("Descrição:"), l, 0);
    g->addWidget(editDescription_, l++, 1, 1, 3);
    g->addWidget(kit::Rotulo("Nome:"), l, 0);
    g->addWidget(editNome_, l++, 1, 1, 3);
    g->setRowStretch(l, 1);

    pageContent_->addTab(tabModbus_, QStringLiteral("Modbus"));
    // The two names are the parameters from which KyBlocoMDBM::Ler takes the interval, so they
    // must stay equal to those there.
    intervalo_ = std::make_unique<kit::AbasIntervalo>(
        pageContent_,
        kit::AbasIntervalo::Regras{QStringLiteral("READ_INTERVAL"), QStringLiteral("WRITE_INTERVAL"), true});

    const struct {
        QWidget* w;
        const char* nome;
    } nomes[] = {{comboService_, "comboService"},
                 {editAddressRTU_, "editAddressRTU"},
                 {editAddressIP_, "editAddressIP"},
                 {editAddressPort_, "editAddressPort"},
                 {editUnitID_, "editUnitID"},
                 {comboFunction_, "comboFunction"},
                 {editRegister_, "editRegister"},
                 {labelNumRegs_, "labelNumRegs"},
                 {editNumRegs_, "editNumRegs"},
                 {comboFormat_, "comboFormat"},
                 {comboByteOrder_, "comboByteOrder"},
                 {editDescription_, "editDescription"},
                 {editNome_, "editNome"}};
    for (const auto& n : nomes)
        n.w->setObjectName(QString::fromLatin1(n.nome));

    connect(comboService_, &QComboBox::currentIndexChanged, this, [this] { comboServiceChange(); });
    if (bloco_ != nullptr)
        Carregar();
}

// Defined here because destroying the unique_ptr needs the complete AbasIntervalo, which this file
// includes.
TFrameMDBMPropertyEditor::~TFrameMDBMPropertyEditor() = default;

// Drops the found flag, so callers rely on the later number conversion to tell whether there is
// something to use. Needs a block: the constructor and Aplicar both test for null before getting
// here.
QString TFrameMDBMPropertyEditor::Valor(const char* nome) const {
    QString v;
    bloco_->GetValorParamModulo(kSecao, QString::fromLatin1(nome), v);
    return v;
}

// The result matters as much as the text: for the "modbus_" names, true means that the block fixes
// the value and the user may not change it.
bool TFrameMDBMPropertyEditor::Padrao(const char* nome, QString& valor) const {
    return bloco_->GetDefaultParamModulo(kSecao, QString::fromLatin1(nome), valor);
}

// A service of neither kind changes nothing, so the fields stay as the previous service left them,
// or both hidden if there was none. A serial line uses neither port nor unit, which are greyed out
// but remain in view.
void TFrameMDBMPropertyEditor::comboServiceChange() {
    const QString tipo = TipoServico(comboService_->currentText());
    if (tipo == QLatin1String("485")) {
        editAddressRTU_->setVisible(true);
        editAddressIP_->setVisible(false);
        editAddressPort_->setEnabled(false);
        editUnitID_->setEnabled(false);
    } else if (tipo == QLatin1String("ip")) {
        editAddressIP_->setVisible(true);
        editAddressRTU_->setVisible(false);
        editAddressPort_->setEnabled(true);
        editUnitID_->setEnabled(true);
    }
}

void TFrameMDBMPropertyEditor::CarregarEndereco() {
    const QString tipo = TipoServico(comboService_->currentText());
    qint64 n = 0;
    if (tipo == QLatin1String("485")) {
        if (kit::TextoParaInteiro(Valor("slave_addr1"), n))
            editAddressRTU_->setValue(Cortado(n, 1, 255));
    } else if (tipo == QLatin1String("ip")) {
        if (kit::TextoParaInteiro(Valor("slave_addr1"), n))
            editAddressIP_->DefinirValor(static_cast<quint32>(static_cast<quint64>(n)));
        if (kit::TextoParaInteiro(Valor("slave_addr2"), n))
            editAddressPort_->setValue(Cortado(n, 0, 65535));
        if (kit::TextoParaInteiro(Valor("slave_addr3"), n))
            editUnitID_->setValue(Cortado(n, 1, 255));
    }
}

// The order matters: the service comes before the address that depends on it, and the function
// list is filled before a code is looked up in it.
void TFrameMDBMPropertyEditor::Carregar() {
    QString tipo, subtipo, texto;
    Padrao("type", tipo);
    Padrao("subtype", subtipo);
    qint64 n = 0;

    EquipLista* lista = nullptr;
    {
        // Adding items to an empty combo selects the first one and would fire the change handler
        // for a service nobody chose. With signals blocked, the handler is called once by hand
        // below, after the real selection is made.
        const QSignalBlocker bloqueio(comboService_);
        if (bloco_->GetListaEquipamento(QString::fromLatin1(kListaServicos), lista) && lista != nullptr)
            comboService_->addItems(lista->itens);
        // A number outside the list selects nothing, so no other service is shown in its place.
        comboService_->setCurrentIndex(kit::TextoParaInteiro(Valor("service"), n) && n >= 0 &&
                                               n < comboService_->count()
                                           ? static_cast<int>(n)
                                           : -1);
    }
    comboServiceChange();
    CarregarEndereco();

    for (const auto& [nome, codigo] : Funcoes(tipo, subtipo))
        comboFunction_->addItem(nome, codigo);
    // The fixed value has the name "modbus_function", the stored one "modbus_fun"; texto ends up
    // with whichever applies.
    if (Padrao("modbus_function", texto))
        comboFunction_->setEnabled(false);
    else
        texto = Valor("modbus_fun");
    // The limits lie just outside every code in the list, so a huge number finds nothing.
    // Unclamped, 4294967299 would be cut to 3 and select a real function.
    comboFunction_->setCurrentIndex(
        kit::TextoParaInteiro(texto, n) ? comboFunction_->findData(Cortado(n, -1, 65536)) : -1);

    if (Padrao("modbus_register", texto))
        editRegister_->setEnabled(false);
    else
        texto = Valor("register");
    if (kit::TextoParaInteiro(texto, n))
        editRegister_->setValue(Cortado(n, 0, 65535));

    const bool inteiro = Em(subtipo, {"int", "int_mult"});
    const bool real = Em(subtipo, {"float", "float_mult"});
    if (inteiro) {
        const bool fixo = Padrao("modbus_format", texto);
        if (!fixo)
            texto = Valor("format");
        // The constructor disabled this combo, so an integer subtype has to enable it again unless
        // the format is fixed.
        comboFormat_->setEnabled(!fixo);
        comboFormat_->setCurrentIndex(kit::TextoParaInteiro(texto, n) && n >= 0 && n < 4 ? static_cast<int>(n)
                                                                                         : -1);
    } else if (real) {
        comboFormat_->setEnabled(true);
        // For reals the items are replaced, and the index no longer equals the stored code: 0
        // stands for 4 and 1 for 5. Aplicar adds the 4 back.
        comboFormat_->clear();
        comboFormat_->addItems({QStringLiteral("float"), QStringLiteral("double")});
        // Only 4 and 5 are float formats; anything else counts as 4.
        comboFormat_->setCurrentIndex(kit::TextoParaInteiro(Valor("format"), n) && n == 5 ? 1 : 0);
    } else {
        // A bit has no number format; the empty selection shows that, and Aplicar does not write
        // one for it.
        comboFormat_->setCurrentIndex(-1);
    }

    if (inteiro || real) {
        const bool fixo = Padrao("modbus_byteorder", texto);
        if (!fixo)
            texto = Valor("byte_order");
        comboByteOrder_->setEnabled(!fixo);
        // Anything outside 0 to 3 leaves no selection, in which case Aplicar keeps the stored byte
        // order.
        comboByteOrder_->setCurrentIndex(
            kit::TextoParaInteiro(texto, n) && n >= 0 && n < 4 ? static_cast<int>(n) : -1);
    } else {
        comboByteOrder_->setEnabled(false);
        comboByteOrder_->setCurrentIndex(-1);
    }

    editDescription_->setText(Valor("description"));

    if (Em(subtipo, {"bit_mult", "int_mult", "float_mult"})) {
        const bool fixo = Padrao("modbus_numregs", texto);
        if (!fixo)
            texto = Valor("modbus_numregs");
        if (kit::TextoParaInteiro(texto, n))
            editNumRegs_->setValue(Cortado(n, 1, 65535));
        // A fixed count is hidden along with its label, unlike the other fixed values, which stay
        // in view but disabled. For single subtypes both remain hidden as built.
        labelNumRegs_->setVisible(!fixo);
        editNumRegs_->setVisible(!fixo);
        qint64 maximo = 125;
        if (Padrao("modbus_maxregs", texto) && kit::TextoParaInteiro(texto, n))
            maximo = n;
        editNumRegs_->setMaximum(Cortado(maximo, 1, 65535));
    }

    pageContent_->setCurrentWidget(tabModbus_);
    intervalo_->Carregar(*bloco_, tipo, subtipo);

    editNome_->setText(Valor("name"));
}

// Both checks come before the first value is written here, so a refused page does not leave the
// block with half of its new settings. False tells the caller that the input was refused.
bool TFrameMDBMPropertyEditor::Aplicar() {
    if (bloco_ == nullptr)
        return true;
    QString tipo, subtipo;
    Padrao("type", tipo);
    Padrao("subtype", subtipo);
    if (!kit::ConferirParametros(this, QString::fromLatin1(kIdentidade.descricao), *bloco_,
                                 intervalo_->Parametros(tipo, subtipo)))
        return false;
    const QString servico = TipoServico(comboService_->currentText());
    // Filled by the check below for an IP service; for other services it stays 0 and is not
    // written.
    quint32 ip = 0;
    // An address that is no address is not stored as some other slave's.
    if (servico == QLatin1String("ip") && !editAddressIP_->Valor(ip)) {
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("Endereço IP inválido: '%1'.").arg(editAddressIP_->text()));
        return false;
    }
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(kSecao, QString::fromLatin1(nome), valor);
    };
    // The position in the equipment's list is the service number: GetNomeServico uses it as an
    // index to find the name again.
    escrever("service", QString::number(comboService_->currentIndex()));
    // A serial line has no port, stored as 0; the unit id is left as it is.
    if (servico == QLatin1String("485")) {
        escrever("slave_addr1", QString::number(editAddressRTU_->value()));
        escrever("slave_addr2", QStringLiteral("0"));
    } else if (servico == QLatin1String("ip")) {
        // The address is stored as one decimal number, the form that CarregarEndereco, the main
        // list and Ler all read.
        escrever("slave_addr1", QString::number(ip));
        escrever("slave_addr2", QString::number(editAddressPort_->value()));
        escrever("slave_addr3", QString::number(editUnitID_->value()));
    }
    // Without a selection the stored code stays: there is no item to take another from.
    if (comboFunction_->currentIndex() >= 0)
        escrever("modbus_fun", QString::number(comboFunction_->currentData().toInt()));
    escrever("register", QString::number(editRegister_->value()));
    const bool inteiro = Em(subtipo, {"int", "int_mult"});
    const bool real = Em(subtipo, {"float", "float_mult"});
    // An integer's index is its code, while a real's is shifted by 4: "double" at index 1 is
    // stored as 5. Without a selection a real counts as index 0 and is stored as 4. Bit subtypes
    // match neither branch and keep the stored format.
    if (inteiro && comboFormat_->currentIndex() >= 0)
        escrever("format", QString::number(comboFormat_->currentIndex()));
    else if (real)
        escrever("format", QString::number(std::max(comboFormat_->currentIndex(), 0) + 4));
    if ((inteiro || real) && comboByteOrder_->currentIndex() >= 0)
        escrever("byte_order", QString::number(comboByteOrder_->currentIndex()));
    escrever("description", editDescription_->text());
    // Needs the same type and subtype as the check at the top, so that what is written is what was
    // checked.
    intervalo_->Aplicar(*bloco_, tipo, subtipo);
    escrever("name", editNome_->text());
    // Only a multiple request shows its count; the others keep theirs.
    if (Em(subtipo, {"bit_mult", "int_mult", "float_mult"}))
        escrever("modbus_numregs", QString::number(editNumRegs_->value()));
    return true;
}

} // namespace mdbm
