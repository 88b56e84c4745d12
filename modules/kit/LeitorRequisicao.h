#pragma once

// Reads what a field-bus client's request block holds in common, whatever its bus: its type and
// subtype, its variable and description, numbers of its section and the delta that triggers a
// write. Each failure adds the package's own message against the block and answers false; a
// hand-edited value that is no number is reported, never read as 0.

#include <cstdint>
#include <span>

#include <QString>

#include "ContratoModulo.h"

namespace kit {

// A subtype's name as the library block stores it, and its code in the table.
struct SubtipoRequisicao {
    const char* nome;
    std::uint8_t codigo;
};

// The package's messages; those with "%1" name the offending text.
struct MensagensRequisicao {
    const char* semTipo;
    const char* tipoInvalido;
    const char* semSubtipo;
    const char* subtipoInvalido;
    const char* semVariavel;
    const char* variavelNaoExiste;
    const char* inteiroInvalido;
    const char* floatInvalido;
};

class LeitorRequisicao {
public:
    // `erros` may be null: the failures are then only answered.
    LeitorRequisicao(LeituraEscritaModuloGenerica& bloco, QString secao, const MensagensRequisicao& mensagens,
                     ListaErrosModulo* erros);

    // "type", "read" 0 or "write" 1, then "subtype", one of `subtipos`; exact and case-sensitive.
    bool Tipos(std::span<const SubtipoRequisicao> subtipos, std::uint8_t& tipo, std::uint8_t& subtipo);
    // A placed value of the section as a decimal integer; `semValor` when absent.
    bool Inteiro(const char* nome, const char* semValor, qint64& valor);
    // "var" as the block's variable, and "description" (empty when absent).
    bool Variavel(QString& variavel, QString& descricao);
    // "DELTA_VALUE": a float when `real`, else a 32-bit integer; `semDelta` when absent.
    bool Delta(bool real, const char* semDelta, float& deltaReal, std::int32_t& deltaInteiro);

    // Adds `texto` against the block; false.
    bool Falha(const QString& texto);

private:
    LeituraEscritaModuloGenerica& bloco_;
    QString secao_;
    const MensagensRequisicao& msg_;
    ListaErrosModulo* erros_;
};

} // namespace kit
