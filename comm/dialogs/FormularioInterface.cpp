/*
 * Builds the common dialog form, a column of labelled controls above the Salvar and Cancelar
 * buttons, and decides whether Salvar may close it. Derived forms create their controls through
 * the Novo helpers, which parent each one to the dialog and append its row to campos_. Salvar
 * reaches accept(), which checks the local interface box before asking Validar, and a failed check
 * leaves the window open. The show and hide events carry values between the controls and the state
 * kept outside them, so those overrides must still call the base class.
 */
#include "FormularioInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "EditInteiroCortado.h"
#include "MensagemPacote.h"

namespace kydialogos {

FormularioInterface::FormularioInterface(QWidget* dono, const QString& titulo) : QDialog(dono) {
    setWindowTitle(titulo);
    setModal(true);
    // Wide enough for its whole title beside the title bar's buttons: the fields alone would make
    // the window narrower than its caption.
    setMinimumWidth(std::max(320, QFontMetrics(QApplication::font()).horizontalAdvance(titulo) + 160));
    auto* layout = new QVBoxLayout(this);
    // Created and placed ahead of the buttons, so the rows that derived constructors append later
    // still appear above them.
    campos_ = new QFormLayout();
    layout->addLayout(campos_);
    auto* botoes = new QDialogButtonBox(this);
    auto* salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    salvar->setDefault(true); // Enter; QDialog answers Escape with reject
    // accept is virtual, so this connection runs the override below, with its checks, and not
    // QDialog's own version.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

// The range is set here, before a caller can set a value, because QSpinBox clamps each value to
// the range in force at that moment.
QSpinBox* FormularioInterface::NovoSpin(const QString& rotulo, const char* nome, int minimo, int maximo,
                                        int passo) {
    auto* s = new widgets::EditInteiroCortado(this);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(minimo, maximo);
    s->setSingleStep(passo);
    campos_->addRow(rotulo, s);
    return s;
}

QComboBox* FormularioInterface::NovaLista(const QString& rotulo, const char* nome, const QStringList& itens,
                                          bool editavel) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(editavel);
    // Without NoInsert, pressing Enter in the box would add the typed text to the list.
    if (editavel)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(itens);
    campos_->addRow(rotulo, c);
    return c;
}

// An empty interface text passes, because InterfaceLocal then returns an optional that holds an
// empty string; only nullopt is refused.
void FormularioInterface::accept() {
    if (interfaceLocal_ && !InterfaceLocal()) {
        Recusar(interfaceLocal_, interfaceLocal_->currentText());
        return;
    }
    if (Validar())
        QDialog::accept();
}

// Returns false in every case, so a check can end with it as its own result.
bool FormularioInterface::Recusar(QWidget* campo, const QString& texto) {
    ponte_dialogos::MostrarMensagemPacote(this, ponte_dialogos::Icone::Erro, windowTitle(),
                                          QStringLiteral("Endereço IP inválido: '%1'.").arg(texto));
    campo->setFocus();
    return false;
}

bool FormularioInterface::IPv4Valido(widgets::EditIPv4* campo) {
    std::uint32_t ip = 0;
    return campo->Valor(ip) || Recusar(campo, campo->text());
}

// Setting interfaceLocal_ is what turns on the check in accept and the refill in showEvent. The
// pointer holds one box, so a form should call this once. The list must be editable, since
// otherwise lineEdit() is null.
QComboBox* FormularioInterface::NovaInterfaceLocal(int maxCaracteres) {
    interfaceLocal_ = NovaLista(QStringLiteral("Interface local:"), "comboInterface", {}, true);
    interfaceLocal_->lineEdit()->setMaxLength(maxCaracteres);
    return interfaceLocal_;
}

std::optional<QString> FormularioInterface::InterfaceLocal() const {
    const QString texto = interfaceLocal_ ? interfaceLocal_->currentText().trimmed() : QString();
    if (texto.isEmpty())
        return QString();
    // The transport binds only what the system reads as an address; anything else would fail the
    // link later, far from where it was typed.
    std::uint32_t ip = 0;
    if (!widgets::EditIPv4::TextoParaIPv4(texto, ip))
        return std::nullopt;
    return widgets::EditIPv4::FormatarIP(ip);
}

void FormularioInterface::showEvent(QShowEvent* e) {
    if (interfaceLocal_) {
        // The stored text stays what the box shows; the list offers the computer's addresses.
        const QString texto = interfaceLocal_->currentText();
        // clear() also empties the edit text, and the first item added to an empty list becomes
        // the current one, so the saved text has to go back last.
        interfaceLocal_->clear();
        interfaceLocal_->addItems(EnderecosIPv4Locais());
        interfaceLocal_->setEditText(texto);
    }
    QDialog::showEvent(e);
}

widgets::EditIPv4* FormularioInterface::NovoIPv4(const QString& rotulo, const char* nome) {
    auto* e = new widgets::EditIPv4(this);
    e->setObjectName(QString::fromLatin1(nome));
    campos_->addRow(rotulo, e);
    return e;
}

FormularioEnderecoNumero::FormularioEnderecoNumero(QWidget* dono, const QString& rotulo, int minimo,
                                                   int maximo)
    : FormularioInterface(dono, QStringLiteral("Configurações de endereçamento")) {
    spin_ = NovoSpin(rotulo, "spinEndereco", minimo, maximo);
}

// The minimum is taken as unsigned, before the cast to int: with a maximum of 247, an Endereco of
// 4294967295 shows 247, where a direct cast would give -1. This relies on a maximum that is not
// negative.
void FormularioEnderecoNumero::showEvent(QShowEvent* e) {
    // An address beyond the range shows as the nearest limit.
    spin_->setValue(static_cast<int>(std::min<unsigned>(Endereco, static_cast<unsigned>(spin_->maximum()))));
    FormularioInterface::showEvent(e);
}

// exec() returns only after the dialog is hidden, so Endereco is up to date when MostrarEndereco
// reads it.
void FormularioEnderecoNumero::hideEvent(QHideEvent* e) {
    Endereco = static_cast<unsigned>(spin_->value());
    FormularioInterface::hideEvent(e);
}

// Gives an empty list when the system call fails, so the box then simply offers no suggestions.
QStringList EnderecosIPv4Locais() {
    QStringList lista;
    ifaddrs* todas = nullptr;
    if (::getifaddrs(&todas) != 0)
        return lista;
    for (ifaddrs* i = todas; i != nullptr; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET)
            continue;
        char texto[INET_ADDRSTRLEN];
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto) != nullptr) {
            const QString t = QString::fromLatin1(texto);
            if (!lista.contains(t))
                lista << t;
        }
    }
    ::freeifaddrs(todas);
    return lista;
}

int Selecao(const QComboBox* lista) {
    return lista->currentIndex();
}

// qobject_cast gives null both when no application object exists and when the host runs a plain
// QCoreApplication.
bool PodeMostrar() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace kydialogos
