#pragma once

// A part of a test run as in a chroot or a minimal sandbox: in a child process with a mount
// namespace of its own where /proc is not mounted, or where only the child's own descriptors are
// out of reach there (/proc/<pid>/fd hidden: a program built with a sanitizer reads its options and
// its threads from /proc, which a real sandbox would not let it either), and, when asked, without
// the right to name a file by its descriptor (CAP_DAC_READ_SEARCH, which root has and a user has
// not). Where the namespace cannot be made (a user without the right), `motivo` says so and the
// rows that need it skip.

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace teste {

enum class SemProc {
    Nada,          // /proc not mounted at all
    SoDescritores, // the child's /proc/<pid>/fd hidden under an empty folder
};

struct NoFilho {
    std::string motivo; // why the child could not be set so; empty when it ran
    int status = -1;    // its exit status (-1: killed, or it did not end in time)
    std::string saida;  // what it wrote to its standard error, or what `corpo` answered
};

// Drops the right to name a file by its descriptor from this process and from what it runs.
inline bool SemDireitoDeNomear() {
    if (::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0 && errno != EINVAL)
        return false;
    __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dados[2] = {};
    if (::syscall(SYS_capget, &cabecalho, dados) != 0)
        return false;
    const unsigned bit = 1u << CAP_DAC_READ_SEARCH;
    dados[0].effective &= ~bit;
    dados[0].permitted &= ~bit;
    dados[0].inheritable &= ~bit;
    return ::syscall(SYS_capset, &cabecalho, dados) == 0;
}

// Runs `corpo` in a child set as `forma` says (and without the right to name by descriptor when
// `semDireito`), its standard error going to the parent. What `corpo` answers is written there too
// and the child ends with 0 when it is empty, 1 otherwise; `corpo` may also exec a program. At most
// `segundos`.
inline NoFilho RodarSemProc(SemProc forma, bool semDireito, int segundos,
                            const std::function<std::string()>& corpo) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return {"no pipe", -1, {}};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        ::dup2(tubo[1], STDERR_FILENO);
        const auto falhar = [](const char* o) {
            const std::string m = std::string("!") + o + ": " + std::strerror(errno) + '\n';
            (void)!::write(STDERR_FILENO, m.data(), m.size());
            ::_exit(125);
        };
        if (::unshare(CLONE_NEWNS) != 0)
            falhar("unshare");
        // Nothing done here reaches the machine's own mounts.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            falhar("mount private");
        if (forma == SemProc::Nada && ::umount2("/proc", MNT_DETACH) != 0)
            falhar("umount /proc");
        if (forma == SemProc::SoDescritores) {
            const std::string fds = "/proc/" + std::to_string(::getpid()) + "/fd";
            if (::mount("none", fds.c_str(), "tmpfs", 0, "size=4k") != 0)
                falhar("mount over /proc/<pid>/fd");
        }
        if (semDireito && !SemDireitoDeNomear())
            falhar("drop CAP_DAC_READ_SEARCH");
        const std::string r = corpo();
        (void)!::write(STDERR_FILENO, r.data(), r.size());
        ::_exit(r.empty() ? 0 : 1);
    }
    ::close(tubo[1]);
    if (pid < 0) {
        ::close(tubo[0]);
        return {"no fork", -1, {}};
    }
    NoFilho r;
    int st = -1;
    bool fim = false;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    for (bool aberto = true; std::chrono::steady_clock::now() < limite;) {
        if (aberto) {
            pollfd p{tubo[0], POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[4096];
                const ssize_t n = ::read(tubo[0], buf, sizeof buf);
                if (n > 0)
                    r.saida.append(buf, static_cast<std::size_t>(n));
                aberto = n > 0 || (n < 0 && errno == EINTR);
                continue;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (::waitpid(pid, &st, WNOHANG) == pid) {
            fim = true;
            break;
        }
    }
    if (!fim) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
    }
    // What it wrote last.
    for (pollfd p{tubo[0], POLLIN, 0}; ::poll(&p, 1, 0) > 0;) {
        char buf[4096];
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0)
            break;
        r.saida.append(buf, static_cast<std::size_t>(n));
    }
    ::close(tubo[0]);
    r.status = fim && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (r.status == 125 && r.saida.starts_with("!")) {
        r.motivo = "no namespace without /proc here (" + r.saida.substr(1, r.saida.find('\n') - 1) + ")";
        r.saida.clear();
    }
    return r;
}

} // namespace teste
