/*
 * Shows and edits the serial settings block, along with the device that each port number stands
 * for. The block's fields are bound to controls in the constructor, while the device lives outside
 * the block, in the map that PortasSeriais reads and writes. Choosing a port number looks up its
 * device, and any change of number or device refreshes the warning label. On saving, Validar
 * stores the device in the map and refuses to go on when that fails.
 */
#include "TFormSerialModbusSerialConfig.h"

#include "MensagemPacote.h"
#include "PortasSeriais.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace serialmodbus {

namespace {

// Serves both as the texts of the baud list and as the values bound to them, so item and value
// stay in the same order.
const std::vector<std::uint32_t> kBauds = {9600, 19200, 38400, 57600, 115200};

} // namespace

TFormSerialModbusSerialConfig::TFormSerialModbusSerialConfig(QWidget* dono,
                                                             const std::filesystem::path& pastaDev,
                                                             const std::filesystem::path& pastaPorId)
    : FormularioConfig(dono, QStringLiteral("Configuração da Interface Modbus RTU"), LerBloco,
                       EscreverBloco) {
    QStringList portas, bauds;
    std::vector<std::uint32_t> numeros;
    // Item 0 is COM1 and item 15 is COM16; MostrarDispositivo and Validar count on this when they
    // take the index plus one as the port number.
    for (std::uint32_t i = 1; i <= 16; ++i) {
        portas << QStringLiteral("COM%1").arg(i);
        numeros.push_back(i);
    }
    for (std::uint32_t b : kBauds)
        bauds << QString::number(b);
    porta_ = Vincular(NovaLista(QStringLiteral("Porta:"), "comboPorta", portas, false), &Configuracao::Porta,
                      numeros);
    // The device the port number stands for: one of this machine's, or a path typed in.
    QStringList dispositivos;
    for (const PortaSerial& p : PortasSeriais::Listar(pastaDev, pastaPorId))
        dispositivos << QString::fromStdString(p.Caminho);
    dispositivo_ = NovaLista(QStringLiteral("Dispositivo:"), "comboDispositivo", dispositivos, true);
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("labelAviso"));
    aviso_->setWordWrap(true);
    campos_->addRow(aviso_);
    connect(porta_, &QComboBox::currentIndexChanged, this, [this] { MostrarDispositivo(); });
    connect(dispositivo_, &QComboBox::currentTextChanged, this, [this] { Avisar(); });
    Vincular(NovaLista(QStringLiteral("Baudrate:"), "comboBaud", bauds, false), &Configuracao::Baud, kBauds);
    Vincular(NovaLista(QStringLiteral("Paridade:"), "comboParidade",
                       {QStringLiteral("Nenhuma"), QStringLiteral("Ímpar"), QStringLiteral("Par")}, false),
             &Configuracao::Paridade, {0, 1, 2});
    Vincular(NovaLista(QStringLiteral("Stop bits:"), "comboStopBits",
                       {QStringLiteral("1"), QStringLiteral("2")}, false),
             &Configuracao::StopBits, {1, 2});
    Vincular(NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 100, 5000), &Configuracao::TimeoutMs)
        ->setSuffix(QStringLiteral(" ms"));
    // Comes last because it fills the bound controls and writes to aviso_, so they must all exist
    // by now.
    Mostrar(Configuracao{});
}

void TFormSerialModbusSerialConfig::MostrarDispositivo() {
    if (porta_->currentIndex() < 0)
        return;
    const auto n = static_cast<std::uint32_t>(porta_->currentIndex() + 1);
    std::string motivo;
    dispositivo_->setCurrentText(QString::fromStdString(PortasSeriais::Dispositivo(n, &motivo)));
    // Set after the text, whose change signal may already have run Avisar with the former reason;
    // hence the explicit call below, which also covers a device text that did not change.
    mapa_ = QString::fromStdString(motivo);
    Avisar();
}

void TFormSerialModbusSerialConfig::Avisar() {
    const QString caminho = dispositivo_->currentText();
    QStringList avisos;
    if (!mapa_.isEmpty())
        avisos << mapa_;
    if (!caminho.isEmpty() && !std::filesystem::exists(caminho.toStdString()))
        avisos << QStringLiteral("A porta %1 (%2) não existe.").arg(porta_->currentText(), caminho);
    aviso_->setText(avisos.join(u'\n'));
    aviso_->setVisible(!avisos.isEmpty());
}

void TFormSerialModbusSerialConfig::Mostrar(const Configuracao& c) {
    FormularioConfig::Mostrar(c);
    // Needed even though the index signal is connected: a block with the port already selected
    // changes no index and sends no signal.
    MostrarDispositivo();
}

bool TFormSerialModbusSerialConfig::Validar() {
    const std::string caminho = dispositivo_->currentText().trimmed().toStdString();
    // With no port selected or no device given there is nothing to map, so the form may be saved
    // and the map stays as it was.
    if (porta_->currentIndex() < 0 || caminho.empty())
        return true;
    const auto porta = static_cast<std::uint32_t>(porta_->currentIndex() + 1);
    // Unchanged only where the map was read: the default of a map that cannot be read is no one's
    // choice.
    std::string erro;
    if ((caminho == PortasSeriais::Dispositivo(porta, &erro) && erro.empty()) ||
        PortasSeriais::Gravar(porta, caminho, &erro))
        return true;
    ponte_dialogos::MostrarMensagemPacote(this, ponte_dialogos::Icone::Erro, windowTitle(),
                                          QString::fromStdString(erro));
    dispositivo_->setFocus();
    return false;
}

} // namespace serialmodbus
