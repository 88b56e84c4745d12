#pragma once

#include <string>
#include <vector>

// The assembler's reserved words, in their fixed order; the compiler refuses them as names.
const std::vector<std::string>& PalavrasReservadas();
