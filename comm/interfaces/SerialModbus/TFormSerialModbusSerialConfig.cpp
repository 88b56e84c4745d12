#include "TFormSerialModbusSerialConfig.h"

#include "KyInterfaceSerialModbusSerial.h"
#include "PortasSeriais.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace serialmodbus {

namespace {

const std::uint32_t kBauds[] = {9600, 19200, 38400, 57600, 115200};

int Indice(std::uint32_t valor, std::uint32_t primeiro, int quantos) {
    return valor >= primeiro && valor < primeiro + static_cast<std::uint32_t>(quantos)
               ? static_cast<int>(valor - primeiro)
               : -1;
}

} // namespace

TFormSerialModbusSerialConfig::TFormSerialModbusSerialConfig(QWidget* dono,
                                                             const std::filesystem::path& pastaDev,
                                                             const std::filesystem::path& pastaPorId)
    : FormularioInterface(dono, QStringLiteral("Configuração da Interface Modbus RTU")) {
    QStringList portas, bauds;
    for (int i = 1; i <= 16; ++i)
        portas << QStringLiteral("COM%1").arg(i);
    for (std::uint32_t b : kBauds)
        bauds << QString::number(b);
    porta_ = NovaLista(QStringLiteral("Porta:"), "comboPorta", portas, false);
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
    baud_ = NovaLista(QStringLiteral("Baudrate:"), "comboBaud", bauds, false);
    paridade_ = NovaLista(QStringLiteral("Paridade:"), "comboParidade",
                          {QStringLiteral("Nenhuma"), QStringLiteral("Ímpar"), QStringLiteral("Par")}, false);
    stopBits_ = NovaLista(QStringLiteral("Stop bits:"), "comboStopBits",
                          {QStringLiteral("1"), QStringLiteral("2")}, false);
    timeout_ = NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 100, 5000);
    timeout_->setSuffix(QStringLiteral(" ms"));
    std::uint8_t padrao[kTamanhoBloco] = {};
    EscreverBloco(Configuracao{}, padrao);
    Carregar(padrao);
}

void TFormSerialModbusSerialConfig::MostrarDispositivo() {
    if (porta_->currentIndex() < 0)
        return;
    const auto n = static_cast<std::uint32_t>(porta_->currentIndex() + 1);
    dispositivo_->setCurrentText(QString::fromStdString(PortasSeriais::Dispositivo(n)));
    Avisar();
}

void TFormSerialModbusSerialConfig::Avisar() {
    const QString caminho = dispositivo_->currentText();
    const bool existe = caminho.isEmpty() || std::filesystem::exists(caminho.toStdString());
    aviso_->setText(existe
                        ? QString()
                        : QStringLiteral("A porta %1 (%2) não existe.").arg(porta_->currentText(), caminho));
    aviso_->setVisible(!existe);
}

void TFormSerialModbusSerialConfig::Carregar(const std::uint8_t* bloco) {
    const Configuracao c = LerBloco(bloco);
    porta_->setCurrentIndex(Indice(c.Porta, 1, 16));
    MostrarDispositivo();
    const auto b = std::find(std::begin(kBauds), std::end(kBauds), c.Baud);
    baud_->setCurrentIndex(b == std::end(kBauds) ? -1 : static_cast<int>(b - std::begin(kBauds)));
    paridade_->setCurrentIndex(Indice(c.Paridade, 0, 3));
    stopBits_->setCurrentIndex(Indice(c.StopBits, 1, 2));
    timeout_->setValue(static_cast<int>(std::min<std::uint32_t>(c.TimeoutMs, 5000)));
}

void TFormSerialModbusSerialConfig::Salvar(std::uint8_t* bloco) {
    Configuracao c = LerBloco(bloco);
    if (porta_->currentIndex() >= 0)
        c.Porta = static_cast<std::uint32_t>(porta_->currentIndex() + 1);
    if (baud_->currentIndex() >= 0)
        c.Baud = kBauds[baud_->currentIndex()];
    if (paridade_->currentIndex() >= 0)
        c.Paridade = static_cast<std::uint32_t>(paridade_->currentIndex());
    if (stopBits_->currentIndex() >= 0)
        c.StopBits = static_cast<std::uint32_t>(stopBits_->currentIndex() + 1);
    c.TimeoutMs = static_cast<std::uint32_t>(timeout_->value());
    EscreverBloco(c, bloco);
    const std::string caminho = dispositivo_->currentText().trimmed().toStdString();
    if (porta_->currentIndex() >= 0 && !caminho.empty() && caminho != PortasSeriais::Dispositivo(c.Porta))
        PortasSeriais::Gravar(c.Porta, caminho);
}

} // namespace serialmodbus
