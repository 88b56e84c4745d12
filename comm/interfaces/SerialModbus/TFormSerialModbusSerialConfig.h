#pragma once

#include "FormularioConfig.h"
#include "KyInterfaceSerialModbusSerial.h"

#include <filesystem>

#include <QString>

class QComboBox;
class QLabel;

namespace serialmodbus {

class TFormSerialModbusSerialConfig : public kydialogos::FormularioConfig<Configuracao> {
public:
    // The devices offered are those of the two folders (tests give folders of their own).
    explicit TFormSerialModbusSerialConfig(QWidget* dono, const std::filesystem::path& pastaDev = "/dev",
                                           const std::filesystem::path& pastaPorId = "/dev/serial/by-id");

protected:
    // A block value that no list item stands for shows no selection, and storing with no
    // selection keeps the block's value. The device of the port is kept in the user's settings.
    void Mostrar(const Configuracao& c) override;
    // "Salvar" keeps the device chosen for the port first: when the settings cannot be written the
    // user is told and the form stays open.
    bool Validar() override;

private:
    void MostrarDispositivo();
    void Avisar();

    QComboBox* porta_;
    QComboBox* dispositivo_;
    QLabel* aviso_;
    QString mapa_; // why the port map could not be read, when it could not
};

// The controller's Modbus slave address.
class TFormModbusSerialAddress : public kydialogos::FormularioEnderecoNumero {
public:
    explicit TFormModbusSerialAddress(QWidget* dono)
        : FormularioEnderecoNumero(dono, QStringLiteral("Endereço rede:"), 1, 255) {}
};

} // namespace serialmodbus
