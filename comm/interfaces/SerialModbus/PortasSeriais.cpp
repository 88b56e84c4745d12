#include "PortasSeriais.h"
#include "PastaDadosUsuario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace serialmodbus {

namespace fs = std::filesystem;

namespace {

bool Comeca(const std::string& texto, const char* prefixo) {
    return texto.rfind(prefixo, 0) == 0;
}

// ttyS0..ttyS31 exist whether or not a UART is behind them: only one the driver knows is listed
// (or one this user may not open, which the driver then cannot tell about).
bool UartPresente(const fs::path& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES || errno == EBUSY;
    serial_struct s{};
    const bool presente = ::ioctl(fd, TIOCGSERIAL, &s) == 0 && s.type != PORT_UNKNOWN;
    ::close(fd);
    return presente;
}

// "ttyUSB10" after "ttyUSB9".
bool OrdemNatural(const std::string& a, const std::string& b) {
    auto parte = [](const std::string& s) {
        const auto fim = s.find_last_not_of("0123456789");
        const std::string base = s.substr(0, fim + 1);
        const std::string digitos = s.substr(fim + 1);
        return std::make_pair(base, digitos.empty() ? -1L : std::stol(digitos.substr(0, 9)));
    };
    return parte(a) < parte(b);
}

QString ChavePorta(std::uint32_t porta) {
    return QStringLiteral("Portas/COM%1").arg(porta);
}

// Where earlier versions kept the file: $LOCALAPPDATA, else the user's data folder, then "Dravik".
QString ArquivoAntigo() {
    const QString pasta = PastaDadosUsuario();
    return pasta.isEmpty() ? QString() : pasta + QStringLiteral("/PortasSeriais.ini");
}

// The file to read. Until the settings' folder has one, a file at the old place is copied there,
// once; where it cannot be, it is read where it is. Either way no choice of the user is lost.
QString ArquivoLeitura() {
    const QString arquivo = QString::fromStdString(PortasSeriais::Arquivo());
    if (arquivo.isEmpty() || QFileInfo::exists(arquivo))
        return arquivo;
    const QString antigo = ArquivoAntigo();
    if (antigo.isEmpty() || !QFileInfo::exists(antigo))
        return arquivo;
    if (QDir().mkpath(QFileInfo(arquivo).absolutePath()) && QFile::copy(antigo, arquivo))
        return arquivo;
    return antigo;
}

} // namespace

std::vector<PortaSerial> PortasSeriais::Listar(const fs::path& pastaDev, const fs::path& pastaPorId) {
    std::vector<PortaSerial> portas;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pastaPorId, ec)) {
        const fs::path alvo = fs::canonical(e.path(), ec);
        if (!ec)
            portas.push_back({e.path().string(), alvo.string()});
    }
    for (const auto& e : fs::directory_iterator(pastaDev, ec)) {
        const std::string nome = e.path().filename().string();
        const bool usb = Comeca(nome, "ttyUSB") || Comeca(nome, "ttyACM");
        if (!usb && !(Comeca(nome, "ttyS") && UartPresente(e.path())))
            continue;
        std::error_code ec2;
        const fs::path alvo = fs::canonical(e.path(), ec2);
        const std::string dispositivo = ec2 ? e.path().string() : alvo.string();
        const bool ligado = std::any_of(portas.begin(), portas.end(),
                                        [&](const PortaSerial& p) { return p.Dispositivo == dispositivo; });
        if (!ligado)
            portas.push_back({e.path().string(), dispositivo});
    }
    std::sort(portas.begin(), portas.end(), [](const PortaSerial& a, const PortaSerial& b) {
        const std::string na = fs::path(a.Dispositivo).filename().string();
        const std::string nb = fs::path(b.Dispositivo).filename().string();
        if (na != nb)
            return OrdemNatural(na, nb);
        return a.Caminho < b.Caminho;
    });
    return portas;
}

std::string PortasSeriais::Arquivo() {
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (pasta.isEmpty())
        return {};
    return QDir(pasta).filePath(QStringLiteral("PortasSeriais.ini")).toStdString();
}

std::string PortasSeriais::Dispositivo(std::uint32_t porta) {
    const QString arquivo = ArquivoLeitura();
    if (!arquivo.isEmpty()) {
        const QSettings s(arquivo, QSettings::IniFormat);
        const QString caminho = s.value(ChavePorta(porta)).toString();
        if (!caminho.isEmpty())
            return caminho.toStdString();
    }
    return "/dev/ttyS" + std::to_string(porta == 0 ? 0 : porta - 1);
}

bool PortasSeriais::Gravar(std::uint32_t porta, const std::string& caminho) {
    (void)ArquivoLeitura(); // the other ports' choices come along from the old place first
    const std::string arquivo = Arquivo();
    if (arquivo.empty() || !QDir().mkpath(QFileInfo(QString::fromStdString(arquivo)).absolutePath()))
        return false;
    QSettings s(QString::fromStdString(arquivo), QSettings::IniFormat);
    s.setValue(ChavePorta(porta), QString::fromStdString(caminho));
    s.sync();
    return s.status() == QSettings::NoError;
}

std::string PortasSeriais::Nome(std::uint32_t porta) {
    return "COM" + std::to_string(porta);
}

} // namespace serialmodbus
