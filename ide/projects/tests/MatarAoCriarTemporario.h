#pragma once

// For the rows that cut a save: kills this program (SIGKILL) as soon as the one writer makes its
// temporary beside `caminho` (the target's name and six characters); gives up after ten seconds.
// The writer, past its temporary, waits for that kill where it would put the file in place
// (`AguardarMorte`): on a fast disk under load the save would otherwise end before the watcher runs.

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace teste {

namespace detalhe {
// The file name of the target whose temporary the watcher kills at; empty when none is armed.
inline std::mutex travaMarcado;
inline std::string marcado;
} // namespace detalhe

// Called where the writer is about to put `destino` in place: waits (ten seconds at most) when the
// watcher is armed for it.
inline void AguardarMorte(const std::filesystem::path& destino) {
    {
        std::lock_guard<std::mutex> trava(detalhe::travaMarcado);
        if (detalhe::marcado.empty() || destino.filename().string() != detalhe::marcado)
            return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(10));
}

inline bool MatarAoCriarTemporario(const QString& caminho) {
    const int fd = ::inotify_init1(IN_CLOEXEC);
    if (fd < 0)
        return false;
    if (::inotify_add_watch(fd, QFile::encodeName(QFileInfo(caminho).path()).constData(), IN_CREATE) < 0) {
        ::close(fd);
        return false;
    }
    const std::string alvo = QFile::encodeName(QFileInfo(caminho).fileName()).toStdString();
    {
        std::lock_guard<std::mutex> trava(detalhe::travaMarcado);
        detalhe::marcado = alvo;
    }
    const std::string prefixo = alvo + '.';
    std::thread([fd, prefixo] {
        alignas(inotify_event) char buf[4096];
        for (int i = 0; i < 100; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            for (char* e = buf; n > 0 && e < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(e);
                const std::string nome = ev->len ? ev->name : "";
                if (nome.size() == prefixo.size() + 6 && nome.starts_with(prefixo))
                    ::kill(::getpid(), SIGKILL);
                e += sizeof(inotify_event) + ev->len;
            }
        }
        ::close(fd);
    }).detach();
    return true;
}

} // namespace teste
