#include "PortasSeriais.h"
#include "ConfiguracaoUsuario.h"
#include "CriarPasta.h"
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
#include <sys/stat.h>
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

// The file to read: the settings' folder's, else, until it has one, the old place's. A write
// (`copiar`) first copies the old file there, once, where nothing lies; where it cannot be, the old
// file is read where it is. Either way no choice of the user is lost, and a read writes nothing.
QString ArquivoLeitura(bool copiar) {
    const QString arquivo = QString::fromStdString(PortasSeriais::Arquivo());
    struct stat st {};
    if (arquivo.isEmpty() || ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0)
        return arquivo;
    const QString antigo = ArquivoAntigo();
    if (antigo.isEmpty() || ::lstat(QFile::encodeName(antigo).constData(), &st) != 0)
        return arquivo;
    if (!copiar)
        return antigo;
    const configuracao::Lido lido = configuracao::Ler(antigo);
    if (!lido.Usavel())
        return antigo;
    if (arquivo::CriarPasta(configuracao::Caminho(QFileInfo(arquivo).absolutePath())) == 0 &&
        arquivo::GravarArquivoComum(
            configuracao::Caminho(arquivo),
            std::string_view(lido.bytes.constData(), static_cast<std::size_t>(lido.bytes.size())),
            arquivo::NadaSubstitui) == arquivo::Gravacao::Gravado)
        return arquivo;
    return antigo;
}

// What became of the map that was not read or written.
std::string Mantido(const QString& arquivo, const QString& motivo) {
    return configuracao::Mantido(arquivo, motivo).toStdString();
}

std::string Motivo(const QString& arquivo, const configuracao::Escrita& e) {
    // A folder or a FIFO there is said as the write it was.
    if (e.resultado != configuracao::Resultado::NaoGravado &&
        !(e.resultado == configuracao::Resultado::NaoLido && e.leitura == arquivo::Leitura::NaoComum))
        return Mantido(arquivo, configuracao::MotivoNaoEscrito(arquivo, e));
    const std::string nome = arquivo.toStdString();
    if (e.resultado == configuracao::Resultado::NaoGravado && e.gravacao == arquivo::Gravacao::Erro)
        return "Não foi possível gravar o arquivo '" + nome + "': " + sistema::Motivo(e.erro) + '.';
    return "Não foi possível gravar o arquivo '" + nome +
           "': " + arquivo::MotivoNaoComumMantido(nome, configuracao::Caminho(arquivo)) + '.';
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

std::string PortasSeriais::Dispositivo(std::uint32_t porta, std::string* erro) {
    const QString arquivo = ArquivoLeitura(false);
    if (!arquivo.isEmpty()) {
        const configuracao::Lido lido = configuracao::Ler(arquivo);
        if (!lido.Usavel()) {
            if (erro)
                *erro = Mantido(arquivo,
                                configuracao::MotivoLeitura(arquivo, lido.leitura, lido.texto, lido.erro));
        } else if (!lido.bytes.isEmpty()) {
            // A map that cannot be parsed is said as one that cannot be read: the default is no
            // one's choice.
            const configuracao::Copias copias = configuracao::PastaDeCopias();
            const auto s = configuracao::SobreCopia(copias, lido.bytes);
            if (!s) {
                if (erro)
                    *erro = Mantido(arquivo, configuracao::MotivoSemCopia(arquivo, true, errno));
            } else if (const QString caminho = s->value(ChavePorta(porta)).toString(); !caminho.isEmpty()) {
                return caminho.toStdString();
            }
        }
    }
    return "/dev/ttyS" + std::to_string(porta == 0 ? 0 : porta - 1);
}

bool PortasSeriais::Gravar(std::uint32_t porta, const std::string& caminho, std::string* erro) {
    (void)ArquivoLeitura(true); // the other ports' choices come along from the old place first
    const std::string arquivo = Arquivo();
    if (arquivo.empty()) {
        if (erro)
            *erro = "Não há pasta de configuração do usuário onde gravar o arquivo 'PortasSeriais.ini'.";
        return false;
    }
    const QString nome = QString::fromStdString(arquivo);
    const QString pasta = QFileInfo(nome).absolutePath();
    if (const int falha = arquivo::CriarPasta(configuracao::Caminho(pasta)); falha != 0) {
        if (erro)
            *erro = arquivo::MotivoSemPasta(arquivo, pasta.toStdString(), falha);
        return false;
    }
    const configuracao::Escrita e = configuracao::Escrever(
        nome, configuracao::PastaDeCopias(), ChavePorta(porta), QString::fromStdString(caminho));
    if (e.resultado == configuracao::Resultado::Gravado || e.resultado == configuracao::Resultado::Inalterado)
        return true;
    if (erro)
        *erro = Motivo(nome, e);
    return false;
}

std::string PortasSeriais::Nome(std::uint32_t porta) {
    return "COM" + std::to_string(porta);
}

} // namespace serialmodbus
