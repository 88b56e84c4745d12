/*
 * Holds the installed dialog service in an atomic pointer, so installing swaps in the new one and
 * yields the previous one in a single step.
 */
#include "ServicoPropriedadesFormas.h"

#include <atomic>

#include "ThreadInterface.h"

namespace {
std::atomic<ServicoPropriedadesFormas*> atual{nullptr};
}

ServicoPropriedadesFormas* DefinirServicoPropriedadesFormas(ServicoPropriedadesFormas* servico) {
    return atual.exchange(servico);
}

ServicoPropriedadesFormas* PropriedadesFormas() {
    AfirmarNaInterface("PropriedadesFormas");
    return atual.load();
}
