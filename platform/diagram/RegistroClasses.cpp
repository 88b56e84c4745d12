/*
 * Maps class names to factories and keeps one default control per name, built when first asked
 * for. The single instance fills itself with the kit's classes on first use, and later
 * registrations join the same tables.
 */
#include "diagram/RegistroClasses.h"

#include "diagram/BlocoTexto.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"

namespace dgr {

RegistroClasses::RegistroClasses() {
    Registrar<Bloco>();
    Registrar<BlocoTexto>();
    Registrar<JuncaoLinha>();
    Registrar<Grupo>();
    Registrar<Linha>();
    Registrar<LinhaLateral>();
    Registrar<Arco>();
    Registrar<Bezier>();
}

RegistroClasses& RegistroClasses::Instancia() {
    static RegistroClasses registro;
    return registro;
}

void RegistroClasses::Registrar(const QString& nome, Fabrica fabrica) {
    fabricas_.insert(nome, std::move(fabrica));
    // The kept default came from the replaced factory; dropping it also ends pointers that
    // Prototipo returned for this name.
    prototipos_.remove(nome);
}

std::unique_ptr<Controle> RegistroClasses::Criar(const QString& nome) const {
    const auto it = fabricas_.constFind(nome);
    if (it == fabricas_.constEnd()) return nullptr;
    return (*it)();
}

const Controle* RegistroClasses::Prototipo(const QString& nome) const {
    auto it = prototipos_.find(nome);
    // An unknown name is kept as null too, until Registrar clears the entry.
    if (it == prototipos_.end()) it = prototipos_.insert(nome, std::shared_ptr<const Controle>(Criar(nome)));
    return it->get();
}

} // namespace dgr
