#pragma once

#include <string>
#include <vector>

// The assembler's reserved words, in their fixed order; the compiler refuses them as names.
const std::vector<std::string>& PalavrasReservadas();

// The code editor's completion list: the same words in the same order, each with the editor's bold
// prefix \style{+B}.
const std::vector<std::string>& PalavrasReservadasCompletion();
