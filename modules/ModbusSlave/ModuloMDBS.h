#pragma once

// The Modbus slave module's rules apart from its pages: identity, the values of a new block, the
// package's messages and which debug dialog a register has.

#include <cstdint>

#include <QString>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace mdbs {

inline constexpr const char* kId = "mdbs";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Modbus escravo", "1.15", 0x177};

// The highest register address of the map.
inline constexpr int kRegistroMaximo = 9999;

// The build's messages; those with "%1" name the offending text.
inline constexpr const char* kMsgSemTipo = "MDBS: bloco sem tipo de registro";
inline constexpr const char* kMsgTipoInvalido = "MDBS: tipo de registro não reconhecido";
inline constexpr const char* kMsgSemVariavel = "MDBS: bloco sem variável de registro";
inline constexpr const char* kMsgVariavelNaoEncontrada = "MDBS: variável '%1' não encontrada no bloco";
inline constexpr const char* kMsgSemEndereco = "MDBS: bloco sem endereço de registro";
inline constexpr const char* kMsgInteiroInvalido = "MDBS: '%1' não é um número inteiro válido";
inline constexpr const char* kMsgEnderecoForaDaFaixa = "MDBS: registros fora da faixa de 0 a 9999";
inline constexpr const char* kMsgSemMinimo = "MDBS: registro gravável sem valor mínimo";
inline constexpr const char* kMsgSemMaximo = "MDBS: registro gravável sem valor máximo";
inline constexpr const char* kMsgDecimalInvalido = "MDBS: '%1' não é um número decimal válido";
inline constexpr const char* kMsgSobreposicao = "MDBS: registro sobreposto a outro registro";
inline constexpr const char* kMsgSemMinimoSetpoint = "Bloco sem valor mínimo para setpoint";
inline constexpr const char* kMsgSemMaximoSetpoint = "Bloco sem valor máximo para setpoint";

// A library value of section "mdbs"; empty when absent.
QString Padrao(LeituraEscritaModuloGenerica& bloco, const QString& nome);

// The registers a block of that "type" takes (0 for an unknown text).
int RegistrosDoTipo(const QString& tipo);

// The highest first register of a block of that "type": all its registers lie in the map.
int RegistroInicialMaximo(const QString& tipo);

// A limit (or initial value) text checked against the register type's own range, or as a real
// for "float": empty when the build takes it, else the message (a range message names `campo`).
// Types without limits take any text.
QString ErroLimite(const QString& tipo, const QString& texto, const QString& campo);

// A newly placed block: its "address" from the counter, which then advances by the block's
// registers (wrapping at 65536), empty texts and, for a writable register, its type's limits.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, std::uint16_t& proximoEndereco);

// The debug dialog of a register and where its data lie from the block's base.
struct DialogoDebug {
    enum class Valor { Bool, Float, S16, S32 };
    const char* classe;
    const char* titulo;
    Valor valor;
    int offsetValor;
    int offsetForcado;
};

// The dialog for the library's "type", "write" and "config"; null when the register has none.
const DialogoDebug* DialogoDoBloco(LeituraEscritaModuloGenerica& bloco);

// Whether the running register is forced (false without a dialog or when the read fails).
bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco);

// The source of __module_mdbs_table into `codigo`, or false with an error line per faulty block.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace mdbs
