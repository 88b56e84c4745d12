#pragma once

// The local end of the UDP transports: a non-blocking socket bound to one interface and port.

#include "ErroAberturaRede.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <string>

// Opens and binds the socket to the interface (an IPv4 address as text; empty: every interface)
// and the port, with broadcasts allowed when asked. False with the reason in erro, the socket
// closed.
inline bool AbrirUdpLocal(boost::asio::ip::udp::socket& socket, const std::string& interfaceLocal,
                          std::uint16_t porta, bool difusao, std::string& erro) {
    namespace asio = boost::asio;
    boost::system::error_code ec;
    asio::ip::address_v4 local = asio::ip::address_v4::any();
    if (!interfaceLocal.empty()) {
        local = asio::ip::make_address_v4(interfaceLocal, ec);
        if (ec) {
            erro = TextoInterfaceInvalida(interfaceLocal);
            return false;
        }
    }
    socket.open(asio::ip::udp::v4(), ec);
    if (!ec && difusao)
        socket.set_option(asio::socket_base::broadcast(true), ec);
    if (!ec)
        socket.bind(asio::ip::udp::endpoint(local, porta), ec);
    if (!ec)
        socket.non_blocking(true, ec);
    if (ec) {
        // Another program, or another session of this one, may hold the port.
        erro = TextoPortaNaoAbriu(interfaceLocal, porta, ec.message());
        socket.close(ec);
        return false;
    }
    return true;
}
