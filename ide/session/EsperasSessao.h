#pragma once

#include <chrono>

// The waits of a session. Tests shorten them; the product keeps these.
struct EsperasSessao {
    std::chrono::milliseconds aposReset{2000}; // download: after the first VM reset
    std::chrono::milliseconds aposErase{1000}; // download: the protocol's wait after the erase
    std::chrono::milliseconds evento{1000};    // debug thread: its wait for a run or halt
    std::chrono::milliseconds status{300};     // debug thread: between status reads while running
    std::chrono::milliseconds ciclo{500};      // variable reader: between cycles
};
