#pragma once

// The touch room display module's rules apart from its page: identity, the parameters of a new
// block and the module table of the project's one block.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

class LeituraEscritaModuloGlobaisGenerica;

namespace zebt {

inline constexpr const char* kId = "zebt";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "ZEB-TOUCH", "1.04", 0x76};
inline constexpr const char* kCopiaTabela = "zebt.txt";
inline constexpr const char* kErroMaisDeUmBloco =
    "Não é possível adicionar mais que um bloco ZEB-TOUCH na lógica!";

inline constexpr int kVariaveis = 12;
inline constexpr int kSetpoints = 12;
inline constexpr int kProgHorarias = 4;
inline constexpr int kAlarmes = 16;
inline constexpr int kModosClima = 8;
inline constexpr int kEstados = 8;
inline constexpr int kCtrls = 8;

// The 238 parameters of a newly placed block, in the order they are written.
QList<QPair<QString, QString>> ValoresPadrao();
// The default of one parameter; "0" for a setpoint icon, which has none; null for an unknown name.
QString ValorPadrao(const QString& nome);
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_zebt_table into `codigo`, or false with one error line. The copy
// "zebt.txt" goes, best effort, into the project's "OBJ" folder when the globals are given.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais);

} // namespace zebt
