#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace dgr {

class Controle;
class Desenho;

// The text form of a drawing: JSON with a format version, every control with its class, name, Tag,
// string data, group members, geometry, appearance, published properties, link points and the line
// ends anchored at them (by line name and end). Written as pure ASCII; whitespace is not significant.
class TextoDesenho {
public:
    static constexpr int Versao = 1;
    static const char* const Formato;

    // The controls given (with every member of the groups among them), or the whole drawing.
    // Throws ErroTextoDesenho for a control whose class is not registered (it could not be read back).
    static QByteArray Escrever(const Desenho& d, const std::vector<const Controle*>* controles = nullptr);
    // Reads into an empty drawing; throws ErroTextoDesenho.
    static void Ler(const QByteArray& texto, Desenho& vazio);
};

} // namespace dgr
