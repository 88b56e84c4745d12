// simcontroller: a simulated controller that answers the VM protocol over Modbus UDP, Modbus/TCP,
// Modbus RTU (pseudo-terminal) and BACnet/IP, on this machine only.

#include "ServidorBacnet.h"
#include "ServidorSimulado.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Parses the command line into settings, then builds one simulated controller and serves it over
// the chosen transports until SIGINT or SIGTERM. All options are checked before any server starts,
// so a bad one ends the run with status 2 and nothing listening. The controller is built first and
// handed to both servers, and each started transport prints where it listens. The main thread then
// only waits for a signal, and on the way out it stops the servers and removes the terminal link
// it made.
const char* const kAjuda = R"(Usage: simcontroller [options]

A simulated controller for the Dravik IDE and its tests. It answers the VM protocol over
Modbus UDP and Modbus/TCP on 127.0.0.1, over Modbus RTU on a pseudo-terminal and over
BACnet/IP on loopback, and runs until interrupted (Ctrl+C). Without --udp, --tcp, --rtu or
--bacnet the three Modbus transports start.

Transports:
  --udp PORT            Modbus UDP on 127.0.0.1:PORT (0: any free port); the IDE sends
                        to port 502, which needs the right to bind a low port
  --tcp PORT            Modbus/TCP on 127.0.0.1:PORT (0: any free port); any number of
                        connections, one or many requests each
  --rtu                 Modbus RTU on a new pseudo-terminal; its path is printed
  --link PATH           also make PATH a link to that terminal (it must not exist yet),
                        e.g. the device the IDE opens for a COM port number
  --slave N             RTU slave address (default 1)
  --turnaround MS       how long after a request the RTU reply starts (default 5; 0: at
                        once)
  --bacnet INSTANCE     BACnet/IP device INSTANCE (1 to 4194302) on 127.0.0.2 and the
                        loopback broadcast 127.255.255.255; the IDE binds the interface
                        127.0.0.1 on the same port
  --bacnet-port PORT    the BACnet/IP port (default 47808; 0: any free port)
  --bacnet-network N    stand for a router with the device on remote network N

Controller:
  --equip-id N          equipment id (default 66051)
  --config-version N    configuration version (default 2)
  --config-size N       configuration block size (default 512)
  --pmem-size N         PMEM size in bytes (default 131072)
  --dmem-size N         DMEM size in bytes (default 16384)
  --firmware TEXT       firmware version text (default 3.14)
  --module ID=VERSION   a module the controller knows (4-character id; repeatable)
  --no-modules          answer "unknown command" to the module versions request
  --no-debug            answer "debug disabled" to the breakpoint and step commands

Faults (applied to the next COUNT replies; MS and CUT where the fault uses them):
  --fault KIND[:COUNT[:MS[:CUT]]]
      drop, delay, duplicate, corrupt, bad-length, bad-header, wrong-unit, wrong-id, exception,
      close, split,
      echo, echo-only, echo-with-reply, other-source, flood
      (echo: the request handed back at once, then the reply; echo-only: the request handed
      back and no reply; echo-with-reply: the request and the reply in one write MS later)

  --help                this text
)";

// The names --fault accepts. Nenhuma has no name here, so a fault given on the command line is
// always a real one. The help text lists the same names by hand, so a new entry has to be added in
// both places.
const std::map<std::string, sim::Falha> kFalhas = {
    {"drop", sim::Falha::Descartar},
    {"delay", sim::Falha::Atrasar},
    {"duplicate", sim::Falha::Duplicar},
    {"corrupt", sim::Falha::Corromper},
    {"bad-length", sim::Falha::TamanhoErrado},
    {"bad-header", sim::Falha::CabecalhoErrado},
    {"wrong-unit", sim::Falha::UnidadeErrada},
    {"wrong-id", sim::Falha::TransacaoErrada},
    {"exception", sim::Falha::Excecao},
    {"close", sim::Falha::FecharConexao},
    {"split", sim::Falha::Dividir},
    {"echo", sim::Falha::Eco},
    {"echo-only", sim::Falha::EcoSemResposta},
    {"echo-with-reply", sim::Falha::EcoJunto},
    {"other-source", sim::Falha::OutraOrigem},
    {"flood", sim::Falha::Inundar},
};

// Takes the whole text or nothing: "502x" stops at index 3 of 4 and is refused, and an empty or
// overflowing text throws inside stoul and ends as false. Base 0 lets the prefix choose the base,
// so "0x10" is 16 and "010" is 8. A number above `maximo` is still stored in `valor`, so callers
// must use it only after a true answer.
bool Numero(const std::string& texto, unsigned long maximo, unsigned long& valor) {
    try {
        std::size_t fim = 0;
        valor = std::stoul(texto, &fim, 0);
        return fim == texto.size() && valor <= maximo;
    } catch (...) {
        return false;
    }
}

// Returns the exit status for a failed run, so main can print and leave in one statement.
int Erro(const std::string& texto) {
    std::cerr << "simcontroller: " << texto << " (see --help)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    sim::Identidade id;
    bool udp = false, tcp = false, rtu = false, modulos = true, debug = true;
    // Zero in `instancia` or `redeBacnet` means the option was not given, which is why the parser
    // refuses 0 for both.
    unsigned long instancia = 0, portaBacnet = 47808, redeBacnet = 0;
    std::string ligacao;
    unsigned long portaUdp = 0, portaTcp = 0, escravo = 1, giro = 5;
    std::map<std::string, std::uint8_t> versoes;
    bool comFalha = false;
    sim::Falha falha = sim::Falha::Nenhuma;
    sim::ParametrosFalha params;

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read the value as an option. It answers false when the option is the last argument.
        auto valor = [&](std::string& v) {
            if (i + 1 >= argc)
                return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        unsigned long n = 0;
        if (a == "--help" || a == "-h") {
            std::cout << kAjuda;
            return 0;
        } else if (a == "--udp" || a == "--tcp") {
            // Port 0 passes the check and asks for a free port. The limit of 65535 lets the later
            // cast to 16 bits keep the number whole.
            if (!valor(v) || !Numero(v, 65535, n))
                return Erro(a + " needs a port number");
            (a == "--udp" ? udp : tcp) = true;
            (a == "--udp" ? portaUdp : portaTcp) = n;
        } else if (a == "--bacnet") {
            if (!valor(v) || !Numero(v, 4194302, instancia) || instancia == 0)
                return Erro("--bacnet needs a device instance from 1 to 4194302");
        } else if (a == "--bacnet-port") {
            if (!valor(v) || !Numero(v, 65535, portaBacnet))
                return Erro("--bacnet-port needs a port number");
        } else if (a == "--bacnet-network") {
            if (!valor(v) || !Numero(v, 65534, redeBacnet) || redeBacnet == 0)
                return Erro("--bacnet-network needs a network number from 1 to 65534");
        } else if (a == "--rtu") {
            rtu = true;
        } else if (a == "--link") {
            if (!valor(ligacao) || ligacao.empty())
                return Erro("--link needs a path");
            // A link needs a terminal to point to, so --link alone also starts the RTU transport.
            rtu = true;
        } else if (a == "--slave") {
            // 247 is the highest slave address in Modbus and 0 is its broadcast address, which no
            // slave answers.
            if (!valor(v) || !Numero(v, 247, escravo) || escravo == 0)
                return Erro("--slave needs an address from 1 to 247");
        } else if (a == "--turnaround") {
            if (!valor(v) || !Numero(v, 60000, giro))
                return Erro("--turnaround needs milliseconds up to 60000");
        } else if (a == "--equip-id" || a == "--config-version" || a == "--config-size" ||
                   a == "--pmem-size" || a == "--dmem-size") {
            if (!valor(v) || !Numero(v, 0xFFFFFFFFul, n))
                return Erro(a + " needs a number");
            // Only the three sizes are capped; the equipment id and configuration version may use
            // the full 32 bits.
            if ((a == "--pmem-size" || a == "--dmem-size" || a == "--config-size") && n > 64ul * 1024 * 1024)
                return Erro(a + " is limited to 64 MiB");
            // Picks the field to write by option name. The last branch needs no test because the
            // enclosing condition admits just these five names, leaving --dmem-size.
            std::uint32_t& campo = a == "--equip-id"         ? id.EquipId
                                   : a == "--config-version" ? id.VersaoConfig
                                   : a == "--config-size"    ? id.TamanhoConfig
                                   : a == "--pmem-size"      ? id.TamanhoPMEM
                                                             : id.TamanhoDMEM;
            campo = static_cast<std::uint32_t>(n);
        } else if (a == "--firmware") {
            if (!valor(id.Firmware))
                return Erro("--firmware needs a text");
        } else if (a == "--module") {
            // A missing value becomes npos, so the one test for position 4 covers it along with an
            // id of the wrong length. "ABCD=3" gives position 4, id "ABCD" and version 3; "ABCD="
            // leaves an empty number, which Numero refuses.
            const auto igual = valor(v) ? v.find('=') : std::string::npos;
            if (igual != 4 || !Numero(v.substr(5), 255, n))
                return Erro("--module needs ID=VERSION with a 4-character id");
            // A repeated id keeps its last version.
            versoes[v.substr(0, 4)] = static_cast<std::uint8_t>(n);
        } else if (a == "--no-modules") {
            modulos = false;
        } else if (a == "--no-debug") {
            debug = false;
        } else if (a == "--fault") {
            if (!valor(v))
                return Erro("--fault needs a kind");
            std::string partes[4];
            int k = 0;
            // Splits at the first three colons only, which keeps `k` inside the four parts.
            // "split:2:50:4" gives "split", "2", "50" and "4"; a further colon stays in the last
            // part, where Numero refuses it.
            for (char c : v)
                if (c == ':' && k < 3)
                    ++k;
                else
                    partes[k] += c;
            const auto it = kFalhas.find(partes[0]);
            if (it == kFalhas.end())
                return Erro("unknown fault " + partes[0]);
            falha = it->second;
            comFalha = true;
            // An empty part leaves its setting alone, so "delay::200" waits 200 ms and keeps the
            // count of 1.
            if (!partes[1].empty()) {
                if (!Numero(partes[1], 1000000, n))
                    return Erro("bad fault count");
                params.Vezes = static_cast<int>(n);
            }
            if (!partes[2].empty()) {
                if (!Numero(partes[2], 600000, n))
                    return Erro("bad fault time");
                params.Espera = std::chrono::milliseconds(n);
            }
            if (!partes[3].empty()) {
                if (!Numero(partes[3], 262, n))
                    return Erro("bad fault cut");
                params.Corte = n;
            }
        } else {
            return Erro("unknown option " + a);
        }
    }
    // Options such as --slave or --turnaround choose no transport, so given alone they still lead
    // to this default.
    if (!udp && !tcp && !rtu && instancia == 0)
        udp = tcp = rtu = true;

    // Signals are taken by sigwait below, not by a handler.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    // Must come before any server starts a thread, since threads inherit the signal mask. With a
    // signal left unblocked in one of them, Ctrl+C would end the process at once and skip the
    // cleanup. A signal that arrives during startup stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    sim::ControladorSimulado controlador(id);
    controlador.DefinirSuportaModulos(modulos);
    controlador.DefinirDebugHabilitado(debug);
    for (const auto& [nome, versao] : versoes)
        controlador.DefinirModulo(nome, versao);
    sim::ServidorSimulado servidor(controlador, static_cast<std::uint8_t>(escravo));
    // Injected before any transport starts, so the first reply is already affected. The fault goes
    // to the Modbus server only, not to the BACnet one.
    if (comFalha)
        servidor.Injetar(falha, params);
    sim::ServidorBacnet bacnet(controlador, static_cast<std::uint32_t>(instancia),
                               static_cast<std::uint16_t>(redeBacnet));
    if (instancia != 0) {
        // `p` is the port really bound, which differs from the one asked for when that was 0.
        const auto p = bacnet.Iniciar(static_cast<std::uint16_t>(portaBacnet));
        if (p == 0)
            return Erro("cannot listen for BACnet/IP on port " + std::to_string(portaBacnet));
        std::cout << "BACnet/IP: device " << instancia << " at 127.0.0.2:" << p;
        if (redeBacnet != 0)
            std::cout << " (router to network " << redeBacnet << ")";
        std::cout << "\n";
    }

    if (udp) {
        const auto p = servidor.IniciarUdp(static_cast<std::uint16_t>(portaUdp));
        if (p == 0)
            return Erro("cannot listen for Modbus UDP on port " + std::to_string(portaUdp));
        std::cout << "Modbus UDP: 127.0.0.1:" << p << "\n";
    }
    if (tcp) {
        const auto p = servidor.IniciarTcp(static_cast<std::uint16_t>(portaTcp));
        if (p == 0)
            return Erro("cannot listen for Modbus/TCP on port " + std::to_string(portaTcp));
        std::cout << "Modbus/TCP: 127.0.0.1:" << p << "\n";
    }
    if (rtu) {
        // Set before the terminal exists, so the first reply already uses the chosen turnaround.
        servidor.DefinirGiroRtu(std::chrono::milliseconds(giro));
        const auto caminho = servidor.IniciarRtu();
        if (caminho.empty())
            return Erro("cannot create a pseudo-terminal");
        std::cout << "Modbus RTU: " << caminho << " (slave " << escravo << ")\n";
        if (!ligacao.empty()) {
            // symlink fails when the path exists, so nothing already there is replaced. It is the
            // last step that can fail, so no error exit leaves the link behind.
            if (::symlink(caminho.c_str(), ligacao.c_str()) != 0)
                return Erro("cannot create the link " + ligacao + ": " + std::strerror(errno));
            std::cout << "Modbus RTU link: " << ligacao << "\n";
        }
    }
    // Output to a pipe or file is buffered, and the wait below could hold it back; a program that
    // started this one needs the ports and path now.
    std::cout.flush();

    int sinal = 0;
    sigwait(&sinais, &sinal);
    servidor.Parar();
    bacnet.Parar();
    // A link path still set here means the link was made by this run, because a failed symlink has
    // already returned.
    if (!ligacao.empty())
        ::unlink(ligacao.c_str());
    return 0;
}
