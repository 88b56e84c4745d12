#pragma once

// The SMS module's rules apart from its pages: identity, messages, defaults and the build.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace sms {

inline constexpr const char* kId = "sms1";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "SMS", "1.01", 0xD6};

// The decimals a send block of a real value may give, as its page offers them.
inline constexpr int kDecimaisMaximo = 9;

// A page's number beyond the limits the build accepts.
inline constexpr int kMsgForaDaFaixaPagina = 34013;

// The package's texts by number (34000 to 34013); the empty text for any other.
QString Mensagem(int numero);

// The block's value in section "sms1" (the library's, `biblioteca`); empty when absent.
QString Valor(LeituraEscritaModuloGenerica& bloco, const QString& nome, bool biblioteca = false);

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The table of all blocks into `codigo` (also when refused, holding the accepted blocks), a copy
// "sms.txt" in the project's "OBJ" folder, and whether every block was accepted.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais);

} // namespace sms
