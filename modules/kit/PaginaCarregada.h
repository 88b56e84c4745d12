#pragma once

// A module page that opens only when it can show the placed block's values: built, then loaded by
// its own `bool Carregar()`; Criar answers null when that refuses them, so the property dialog
// reports the block instead of showing wrong values. The page makes the kit its friend, so its
// constructor and Carregar stay its own.

#include <memory>
#include <utility>

#include "TFrameModuloGenerico.h"

namespace kit {

template <typename Pagina> class PaginaCarregada : public TFrameModuloGenerico {
    // Asked inside a member's body, where the page's friendship holds: a compiler may check a
    // constraint's access from outside the class, and then finds every page constructor private.
    template <typename... Argumentos> static constexpr bool Constroi() {
        return requires(Argumentos && ... a) {
            new Pagina(std::forward<Argumentos>(a)...);
        };
    }

public:
    // With the arguments of the page's constructor (block and owner, and whatever else it takes).
    template <typename... Argumentos>
    requires(Constroi<Argumentos...>()) static Pagina* Criar(Argumentos&&... argumentos) {
        std::unique_ptr<Pagina> pagina(new Pagina(std::forward<Argumentos>(argumentos)...));
        if (!pagina->Carregar())
            return nullptr;
        return pagina.release();
    }

protected:
    using TFrameModuloGenerico::TFrameModuloGenerico;
};

} // namespace kit
