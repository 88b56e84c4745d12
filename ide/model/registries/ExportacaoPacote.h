#pragma once

#include <QLibrary>
#include <QString>

#include "ExportsDePartida.h"
#include "PacotesCarregados.h"

// An export of a loaded package, found by its name: the program's one way to call into a package.
// The exports the probe runs as start code (exports_partida) are called under the package's mark,
// whatever door calls them, so that a start that ends in one is known at the next; the others plainly.
// Null (false) when the package has no such export or is not loaded.
template <typename Fn> class ExportacaoPacote;

template <typename R, typename... A> class ExportacaoPacote<R (*)(A...)> {
public:
    using Funcao = R (*)(A...);

    ExportacaoPacote() = default;
    ExportacaoPacote(QLibrary* pacote, const char* nome)
        : fn_(pacote != nullptr ? reinterpret_cast<Funcao>(pacote->resolve(nome)) : nullptr),
          partida_(exports_partida::EhDePartida(nome)) {
        if (fn_ != nullptr && partida_)
            arquivo_ = pacote->fileName();
    }

    explicit operator bool() const { return fn_ != nullptr; }

    R operator()(A... argumentos) const {
        if (!partida_)
            return fn_(argumentos...);
        const MarcaDeCarga marca = MarcaDoPacote(arquivo_);
        return fn_(argumentos...);
    }

private:
    Funcao fn_ = nullptr;
    bool partida_ = false;
    QString arquivo_; // the package's file, for its mark
};
