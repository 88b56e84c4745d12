#pragma once

#include <string>

// Turns the bytes of a source file into Windows-1252 text, in place: after a UTF-8 byte-order
// mark, UTF-8 (malformed bytes become '?'); after a UTF-16 mark, UTF-16; else UTF-8 when the
// whole file is valid UTF-8, else the bytes are Windows-1252 already. Characters Windows-1252
// cannot carry become '?'. Line breaks are kept.
void DecodificarFonte(std::string& bytes);
