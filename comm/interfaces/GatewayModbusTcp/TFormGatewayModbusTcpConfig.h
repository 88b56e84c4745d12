/*
 * Declares the package's two dialogs: the form for the connection settings and a number prompt for
 * the unit identifier, limited to 1 to 255.
 */
#pragma once

#include "FormularioConfig.h"
#include "KyInterfaceGatewayModbusTcp.h"

namespace gatewaymodbustcp {

class TFormGatewayModbusTcpConfig : public kydialogos::FormularioConfig<Configuracao> {
public:
    explicit TFormGatewayModbusTcpConfig(QWidget* dono);

protected:
    bool Validar() override;

private:
    // Set in the constructor and read by Validar.
    widgets::EditIPv4* gateway_;
};

// The controller's Modbus unit identifier behind the gateway.
class TFormGatewayModbusTcpAddress : public kydialogos::FormularioEnderecoNumero {
public:
    explicit TFormGatewayModbusTcpAddress(QWidget* dono)
        : FormularioEnderecoNumero(dono, QStringLiteral("Endereço rede:"), 1, 255) {}
};

} // namespace gatewaymodbustcp
