#pragma once

// The MQTT module's rules apart from its pages: identity, defaults, and the build.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace mqtt {

inline constexpr const char* kId = "mqtt";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "MQTT", "1.08", 0xF6};

// The broker ports of plain MQTT and of MQTT over TLS.
inline constexpr int kPortaMQTT = 1883;
inline constexpr int kPortaMQTTTLS = 8883;

inline QString Modulo() {
    return QString::fromLatin1(kId);
}

// The library's "type" of the block; empty when absent.
QString Tipo(LeituraEscritaModuloGenerica& bloco);

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_mqtt_table into `codigo`, or false with the error lines. `contador`
// numbers the string labels and goes on across builds.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros, int& contador);

} // namespace mqtt
