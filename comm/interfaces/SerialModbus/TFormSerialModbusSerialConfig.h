#pragma once

#include "FormularioInterface.h"

class QComboBox;
class QSpinBox;

namespace serialmodbus {

class TFormSerialModbusSerialConfig : public kydialogos::FormularioInterface {
public:
    explicit TFormSerialModbusSerialConfig(QWidget* dono);
    // A block value that no list item stands for shows no selection, and storing with no
    // selection keeps the block's value.
    void Carregar(const std::uint8_t* bloco);
    void Salvar(std::uint8_t* bloco);

private:
    QComboBox* porta_;
    QComboBox* baud_;
    QComboBox* paridade_;
    QComboBox* stopBits_;
    QSpinBox* timeout_;
};

// The controller's Modbus slave address.
class TFormModbusSerialAddress : public kydialogos::FormularioEnderecoNumero {
public:
    explicit TFormModbusSerialAddress(QWidget* dono)
        : FormularioEnderecoNumero(dono, QStringLiteral("Endereço rede:"), 1, 255) {}
};

} // namespace serialmodbus
