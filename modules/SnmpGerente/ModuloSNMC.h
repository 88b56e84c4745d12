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

// The defaults a new block gets for its agent and community. They are settings, not built into
// the package: section "SnmpGerente" of the program's settings file.
struct PadroesSNMC {
    QString community = QStringLiteral("public");
    quint32 agente = 0xC0A80164; // 192.168.1.100
};

// The settings file beside the program; empty without an application.
QString ArquivoConfiguracao();
// The defaults from that INI file; what it lacks (or no file) keeps the default above.
PadroesSNMC LerPadroes(const QString& arquivoIni);

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, const PadroesSNMC& padroes);

// The source of __module_snmc_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace snmc
