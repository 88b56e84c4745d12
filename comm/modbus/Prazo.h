#pragma once

// Waits with a deadline on a descriptor of a Boost.Asio socket or serial port. Every wait of the
// transports goes through here, so none of them can block past its deadline.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace modbus {

using Relogio = std::chrono::steady_clock;

// True when the descriptor is ready for eventos (POLLIN / POLLOUT) or in error before prazo.
bool EsperarDescritor(int fd, short eventos, Relogio::time_point prazo);

enum class Leitura { Ok, Tempo, Falha };

// Reads exactly n bytes by prazo from a non-blocking descriptor. Tempo: nothing arrived at all;
// Falha: an error, the peer closed, or only part arrived (the stream is out of step).
Leitura LerExato(int fd, std::uint8_t* p, std::size_t n, Relogio::time_point prazo);

// Writes all n bytes by prazo to a non-blocking descriptor. A socket is written without the
// signal a closed peer would raise.
bool EscreverTudo(int fd, const std::uint8_t* p, std::size_t n, Relogio::time_point prazo, bool socket);

} // namespace modbus
