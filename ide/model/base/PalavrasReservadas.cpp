/*
 * Passes on the assembler's word list and builds the completion list from it once, on first use,
 * keeping it for later calls.
 */
#include "PalavrasReservadas.h"

#include "PalavrasReservadasVM.h"

const std::vector<std::string>& PalavrasReservadas() {
    return PalavrasReservadasVM();
}

const std::vector<std::string>& PalavrasReservadasCompletion() {
    static const std::vector<std::string> kCompletion = [] {
        std::vector<std::string> r;
        for (const std::string& p : PalavrasReservadas())
            r.push_back("\\style{+B}" + p);
        return r;
    }();
    return kCompletion;
}
