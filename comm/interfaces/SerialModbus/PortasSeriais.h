#pragma once

// The serial ports of this machine and which device each port number ("COMn") stands for. The
// configuration block keeps the number; the device of a number is a setting of the user, kept in
// "PortasSeriais.ini" beside the program's settings, read and written as they are
// (ConfiguracaoUsuario.h), by its stable name under /dev/serial/by-id where it has one. A number nobody chose
// a device for stands for /dev/ttyS(n-1).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace serialmodbus {

struct PortaSerial {
    std::string Caminho;     // what is kept: the by-id link where there is one, else the device
    std::string Dispositivo; // the device node it leads to
};

class PortasSeriais {
public:
    // The serial devices found: the links of pastaPorId, then the USB, ACM and on-board ports of
    // pastaDev that no link leads to; each once, in natural order of the device.
    static std::vector<PortaSerial> Listar(const std::filesystem::path& pastaDev = "/dev",
                                           const std::filesystem::path& pastaPorId = "/dev/serial/by-id");

    // The settings file: "PortasSeriais.ini" in the user's configuration folder of the program,
    // where its settings file is; empty when there is none.
    static std::string Arquivo();
    // The device port number porta stands for. A map that cannot be read (what lies at its name is
    // kept) gives the default, with `erro` saying why; a read writes nothing.
    static std::string Dispositivo(std::uint32_t porta, std::string* erro = nullptr);
    // Keeps caminho as the device of porta; false when the settings cannot be written (what lies
    // at the file's name then stays as it is), with `erro` saying why.
    static bool Gravar(std::uint32_t porta, const std::string& caminho, std::string* erro = nullptr);
    // "COM3".
    static std::string Nome(std::uint32_t porta);
};

} // namespace serialmodbus
