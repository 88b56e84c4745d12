#pragma once

#include "FormularioInterface.h"

class QComboBox;
class QSpinBox;

namespace udpmodbus {

class TFormUdpModbusConfig : public kydialogos::FormularioInterface {
public:
    explicit TFormUdpModbusConfig(QWidget* dono);
    void Carregar(const std::uint8_t* bloco);
    void Salvar(std::uint8_t* bloco);

private:
    QSpinBox* timeout_;
    QSpinBox* porta_;
    QComboBox* interface_;
};

// The controller's IPv4 address; the edit is enabled when the form is shown.
class TFormUdpModbusAddress : public kydialogos::FormularioInterface {
public:
    explicit TFormUdpModbusAddress(QWidget* dono);
    unsigned Endereco = 0;

protected:
    bool Validar() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    widgets::EditIPv4* ip_;
};

} // namespace udpmodbus
