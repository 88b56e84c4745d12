// The simulated controller as a person runs it: the command-line program, reached over Modbus UDP.

#include "Conexao.h"
#include "KyVMProtocolClass.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the program with its output on a pipe; ends it (by its pid) when done.
class Programa {
public:
    // Takes the arguments by value because argv points into these strings, which must stay put
    // until the spawn returns. The program's path goes in front as argv[0]. The parent closes its
    // write end afterwards, so that it does not itself hold off end of file on the pipe.
    explicit Programa(std::vector<std::string> args) {
        int canos[2];
        if (::pipe(canos) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, canos[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&acoes, canos[0]);
        args.insert(args.begin(), DRAVIK_SIMCONTROLLER);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave the pid undefined on failure, so it is
        // set back to -1 for Iniciado and the destructor.
        if (posix_spawn(&pid_, DRAVIK_SIMCONTROLLER, &acoes, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&acoes);
        ::close(canos[1]);
        saida_ = canos[0];
    }
    ~Programa() {
        // The guard matters: kill with pid -1 would signal every process the user may reach.
        // waitpid then reaps the child, and blocks until it has ended.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status;
            ::waitpid(pid_, &status, 0);
        }
        if (saida_ >= 0)
            ::close(saida_);
    }

    // The next output line, waiting at most 5 s.
    std::string Linha() {
        std::string linha;
        char ch;
        const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls in slices of 100 ms so that the deadline is checked even when the program prints
        // nothing. At the deadline or at end of file, what has been read so far is returned,
        // possibly empty.
        while (std::chrono::steady_clock::now() < prazo) {
            pollfd p{saida_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            // One byte at a time, so nothing after the newline is taken from the next call.
            if (::read(saida_, &ch, 1) != 1 || ch == '\n')
                break;
            linha += ch;
        }
        return linha;
    }

    bool Iniciado() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int saida_ = -1;
};

} // namespace

TEST(ProgramaSimuladorTest, AtendeOIdentificadorPorUdp) {
    Programa prog({"--udp", "0", "--equip-id", "4660", "--firmware", "9.9"});
    ASSERT_TRUE(prog.Iniciado());
    const std::string linha = prog.Linha();
    const std::string prefixo = "Modbus UDP: 127.0.0.1:";
    // rfind from position 0 matches only at the start, so this is a prefix test.
    ASSERT_EQ(linha.rfind(prefixo, 0), 0u) << linha;
    // stoi stops at the first character that is not a digit, so text after the port does no harm.
    const auto porta = static_cast<std::uint16_t>(std::stoi(linha.substr(prefixo.size())));

    udpmodbus::KyInterfaceUdpModbus t;
    udpmodbus::Configuracao c;
    c.PortaLocal = 0;
    std::uint8_t bloco[udpmodbus::kTamanhoBloco];
    udpmodbus::EscreverBloco(c, bloco);
    ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
    t.DefinirPortaRemota(porta);
    ASSERT_TRUE(t.Open());
    KyVMProtocolClass vm(&t);
    KYVM_ID id;
    EXPECT_EQ(vm.ReadID(0x7F000001, &id), 0);
    EXPECT_EQ(id.EquipmentId, 4660u);
    EXPECT_EQ(id.FirmwareVersion, "9.9");
}

TEST(ProgramaSimuladorTest, AtendeEmRtuDeImediatoComOEcoNumaSoEscrita) {
    Programa prog({"--rtu", "--turnaround", "0", "--fault", "echo-with-reply:1:16"});
    ASSERT_TRUE(prog.Iniciado());
    const std::string linha = prog.Linha();
    const std::string prefixo = "Modbus RTU: ";
    ASSERT_EQ(linha.rfind(prefixo, 0), 0u) << linha;
    // The terminal's path runs up to the next space. With no space, find gives npos and substr
    // takes the rest of the line.
    const std::string terminal =
        linha.substr(prefixo.size(), linha.find(' ', prefixo.size()) - prefixo.size());

    serialmodbus::KyInterfaceSerialModbusSerial t;
    serialmodbus::Configuracao c;
    c.TimeoutMs = kTimeoutTesteMs;
    std::uint8_t bloco[serialmodbus::kTamanhoBloco];
    serialmodbus::EscreverBloco(c, bloco);
    ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
    t.DefinirDispositivo(terminal);
    t.DefinirEsperas(std::chrono::milliseconds(1), std::chrono::milliseconds(10), kSeguinteRtuTeste);
    ASSERT_TRUE(t.Open()) << t.ErroAbertura();
    KyVMProtocolClass vm(&t);
    KYVM_ID id;
    EXPECT_EQ(vm.ReadID(1, &id), 0); // behind its echo, 16 ms later
    EXPECT_EQ(vm.ReadID(1, &id), 0); // at once
}
