/*
 * Keeps one replaceable window service behind a plain pointer and falls back to a do-nothing
 * object, built on first use, when the pointer is null.
 */
#include "ServicoJanelas.h"

#include "ThreadInterface.h"

namespace {

ServicoJanelas& Padrao() {
    static ServicoJanelas s;
    return s;
}

ServicoJanelas* g_servico = nullptr;

} // namespace

ServicoJanelas* DefinirServicoJanelas(ServicoJanelas* servico) {
    ServicoJanelas* anterior = g_servico;
    g_servico = servico;
    return anterior;
}

ServicoJanelas& Janelas() {
    AfirmarNaInterface("Janelas");
    return g_servico ? *g_servico : Padrao();
}
