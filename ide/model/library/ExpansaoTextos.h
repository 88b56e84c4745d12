#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include <QString>

namespace dgr {
class Controle;
class Desenho;
class Grupo;
} // namespace dgr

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

// True when the text holds a parameter or a module tag.
bool TemTag(const QString& texto);

// The library texts of a placed block's text blocks, by control.
using TextosOriginais = std::unordered_map<const dgr::Controle*, QString>;

// Records the text of every text block of the group (inner groups included) as its library text.
void GravarTextosOriginais(const dgr::Grupo& grupo, TextosOriginais& originais);

// Rewrites every text block of the group from its library text with the instance's values. A text
// block without a recorded library text gets an empty one and keeps what it shows; so does one
// whose library text holds no tag.
void AtualizarTextos(dgr::Grupo& grupo, TextosOriginais& originais, const BuscaParam& param,
                     const BuscaModulo& modulo);

// A drawing shown without an instance (the library preview): every text block whose text holds a
// tag is emptied; no value is put in.
void ApagarTextosComTag(dgr::Desenho& desenho);

} // namespace ExpansaoTextos
