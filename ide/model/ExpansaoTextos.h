#pragma once

#include <functional>
#include <optional>

#include <QString>

// The "#param(<parameter>)" and "#modulo(<module>,<parameter>)" tags of a block drawing's texts.
namespace ExpansaoTextos {

// A parameter's value (exact name); false when the instance has none.
using BuscaParam = std::function<bool(const QString& nome, QString& valor)>;
// A module parameter's value (module exact, parameter without regard to case); false when none.
using BuscaModulo = std::function<bool(const QString& modulo, const QString& nome, QString& valor)>;

// The library text with every tag replaced by the instance's value (empty when absent). Tags are
// looked for in the library text only, so inserted values are never read as tags. No value when
// the text holds no tag: the text block is then left alone.
std::optional<QString> Expandir(const QString& textoOriginal, const BuscaParam& param,
                                const BuscaModulo& modulo);

} // namespace ExpansaoTextos
