#pragma once

// The SNMP manager module's rules apart from its page: a new block's defaults and the module
// table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace snmc {

inline constexpr const char* kId = "snmc";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "SNMP Client", "1.01", 0x76};

// A new block's agent and community: an agent on a private network, and the read community
// agents conventionally answer to.
inline constexpr quint32 kAgentePadrao = 0xC0A80164; // 192.168.1.100
inline constexpr const char* kCommunityPadrao = "public";

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_snmc_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace snmc
