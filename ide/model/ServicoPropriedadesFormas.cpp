/*
 * Holds one service pointer, swapped atomically; both functions answer null when none was
 * installed, so callers must check.
 */
#include "ServicoPropriedadesFormas.h"

#include <atomic>

namespace {
std::atomic<ServicoPropriedadesFormas*> atual{nullptr};
}

ServicoPropriedadesFormas* DefinirServicoPropriedadesFormas(ServicoPropriedadesFormas* servico) {
    return atual.exchange(servico);
}

ServicoPropriedadesFormas* PropriedadesFormas() {
    return atual.load();
}
