/*
 * Hands out identifiers from one replaceable process-wide generator, falling back to a random UUID
 * while none is set.
 */
#include "GeradorGuid.h"

#include <QUuid>

namespace {

std::function<QString()>& Gerador() {
    static std::function<QString()> g;
    return g;
}

} // namespace

QString NovoGuid() {
    if (Gerador())
        return Gerador()();
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

void DefinirGeradorGuid(std::function<QString()> gerador) {
    Gerador() = std::move(gerador);
}
