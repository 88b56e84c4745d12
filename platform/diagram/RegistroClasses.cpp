#include "diagram/RegistroClasses.h"

#include "diagram/BlocoTexto.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"
#include "diagram/TextoDesenho.h"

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
    padroes_.remove(nome);
}

std::unique_ptr<Controle> RegistroClasses::Criar(const QString& nome) const {
    const auto it = fabricas_.constFind(nome);
    if (it == fabricas_.constEnd()) return nullptr;
    return (*it)();
}

const QJsonObject& RegistroClasses::Padrao(const QString& nome) const {
    auto it = padroes_.find(nome);
    if (it == padroes_.end()) {
        QJsonObject o;
        if (auto c = Criar(nome)) o = TextoDesenho::Completo(*c);
        it = padroes_.insert(nome, o);
    }
    return *it;
}

} // namespace dgr
