#pragma once

#include "FormularioConfig.h"
#include "KyInterfaceUdpModbus.h"

namespace udpmodbus {

class TFormUdpModbusConfig : public kydialogos::FormularioConfig<Configuracao> {
public:
    explicit TFormUdpModbusConfig(QWidget* dono);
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
