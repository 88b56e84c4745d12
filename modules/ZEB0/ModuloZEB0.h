#pragma once

// The room display module's rules apart from its page: identity, the values of a new block, the
// package's message texts and the module table.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace zeb0 {

inline constexpr const char* kId = "zeb0";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "ZEB", "1.06", 0x76};

// The block's values in the order the build reads them; the value at position k is reported
// missing with message kMsgSemValor + k.
inline constexpr int kNumValores = 54;
extern const char* const kValores[kNumValores];

inline constexpr int kMsgSemValor = 20000;
inline constexpr int kMsgNumeroRepetido = 20054;
inline constexpr int kMsgTextoVariavel = 20055;   // .. 20058
inline constexpr int kMsgNomeSetpoint = 20059;    // .. 20062
inline constexpr int kMsgNomeProgHoraria = 20063; // .. 20064
inline constexpr int kMsgNumeroForaDaFaixa = 20065;
inline constexpr int kMsgValorInvalido = 20066;
inline constexpr int kMsgSemVariavel = 20067;
inline constexpr int kMsgNumeroBlocoPagina = 20068;

// The highest block number: the controller's module addresses units 0 to 15.
inline constexpr int kNumeroMaximo = 15;

// The package's message with that id (empty for an unknown id).
QString Texto(int id);

// The 54 values of a newly placed block, in the order they are written.
QList<QPair<QString, QString>> ValoresPadrao();
// The default of one value (a null text for a name that has none).
QString ValorPadrao(const QString& nome);
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_zeb0_table into `codigo`, or false with an error line per faulty block.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace zeb0
