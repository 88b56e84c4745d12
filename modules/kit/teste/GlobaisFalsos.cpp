/*
 * Stores globals by module and name; Global sets one up silently, while SetGlobal also logs the
 * write.
 */
#include "GlobaisFalsos.h"

namespace kit {

GlobaisFalsos& GlobaisFalsos::Global(const QString& modulo, const QString& nome, const QString& valor) {
    globais_[{modulo, nome}] = valor;
    return *this;
}

QString GlobaisFalsos::GlobalAtual(const QString& modulo, const QString& nome) const {
    // Empty when absent, so TemGlobal is needed to tell a missing global from an empty one.
    return globais_.value({modulo, nome});
}

bool GlobaisFalsos::TemGlobal(const QString& modulo, const QString& nome) const {
    return globais_.contains({modulo, nome});
}

bool GlobaisFalsos::GetGlobal(const QString& modulo, const QString& nome, QString& valor) {
    auto it = globais_.constFind({modulo, nome});
    // A missing global leaves `valor` as the caller had it.
    if (it == globais_.constEnd())
        return false;
    valor = *it;
    return true;
}

void GlobaisFalsos::SetGlobal(const QString& modulo, const QString& nome, const QString& valor) {
    escritas.append(modulo + u'.' + nome + u'=' + valor);
    globais_[{modulo, nome}] = valor;
}

} // namespace kit
