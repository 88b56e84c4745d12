/*
 * Moves exact byte counts through non-blocking descriptors under a deadline. LerExato and
 * EscreverTudo try the system call first and call EsperarDescritor only when it would block, then
 * carry on from the bytes already moved. One absolute deadline is shared by all the waits of a
 * call.
 */
#include "Prazo.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace modbus {

bool EsperarDescritor(int fd, short eventos, Relogio::time_point prazo) {
    for (;;) {
        // Recomputed on each pass, so a signal that interrupts ppoll does not restart the full
        // wait.
        const auto resta = prazo - Relogio::now();
        if (resta <= Relogio::duration::zero()) return false;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(resta).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd p{fd, eventos, 0};
        const int r = ::ppoll(&p, 1, &ts, nullptr);
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return true; // let the read or write that follows report the error
    }
}

Leitura LerExato(int fd, std::uint8_t* p, std::size_t n, Relogio::time_point prazo) {
    std::size_t lidos = 0;
    while (lidos < n) {
        // Data already waiting is read even if prazo has passed; the deadline is consulted only
        // when the descriptor has nothing to give.
        const ssize_t r = ::read(fd, p + lidos, n - lidos);
        if (r > 0) {
            lidos += static_cast<std::size_t>(r);
            continue;
        }
        if (r == 0) return Leitura::Falha;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Leitura::Falha;
        if (!EsperarDescritor(fd, POLLIN, prazo)) return lidos == 0 ? Leitura::Tempo : Leitura::Falha;
    }
    return Leitura::Ok;
}

bool EscreverTudo(int fd, const std::uint8_t* p, std::size_t n, Relogio::time_point prazo, bool socket) {
    std::size_t escritos = 0;
    while (escritos < n) {
        // MSG_NOSIGNAL turns SIGPIPE into an EPIPE error, which returns false below.
        const ssize_t r = socket ? ::send(fd, p + escritos, n - escritos, MSG_NOSIGNAL)
                                 : ::write(fd, p + escritos, n - escritos);
        if (r > 0) {
            escritos += static_cast<std::size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!EsperarDescritor(fd, POLLOUT, prazo)) return false;
    }
    return true;
}

} // namespace modbus
