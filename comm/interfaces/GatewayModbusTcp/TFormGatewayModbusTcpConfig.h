#pragma once

#include "FormularioInterface.h"

class QCheckBox;
class QSpinBox;

namespace gatewaymodbustcp {

class TFormGatewayModbusTcpConfig : public kydialogos::FormularioInterface {
public:
    explicit TFormGatewayModbusTcpConfig(QWidget* dono);
    void Carregar(const std::uint8_t* bloco);
    // Writes only the fields: the block's padding stays as it was.
    void Salvar(std::uint8_t* bloco);

protected:
    bool Validar() override;

private:
    widgets::EditIPv4* gateway_;
    QSpinBox* porta_;
    QSpinBox* timeout_;
    QCheckBox* manter_;
};

// The controller's Modbus unit identifier behind the gateway.
class TFormGatewayModbusTcpAddress : public kydialogos::FormularioEnderecoNumero {
public:
    explicit TFormGatewayModbusTcpAddress(QWidget* dono)
        : FormularioEnderecoNumero(dono, QStringLiteral("Endereço rede:"), 1, 255) {}
};

} // namespace gatewaymodbustcp
