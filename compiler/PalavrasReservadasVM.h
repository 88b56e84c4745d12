#pragma once

#include <string>
#include <vector>

// The assembler's reserved words in their fixed order: the list the program hands to every
// compilation, and what the compiler refuses as names. One list for the program, the tools and
// the tests.
inline const std::vector<std::string>& PalavrasReservadasVM() {
    static const std::vector<std::string> kPalavras = {
        "var",   "export", "import",  "include", "define", "attr",  "db",     "dw",     "dd",
        "df",    "dc",     "bit",     "u8",      "s8",     "u16",   "s16",    "u32",    "s32",
        "float", "array",  "add",     "addf",    "and",    "break", "call",   "cframe", "dec",
        "di",    "div",    "divf",    "drop",    "dup",    "ei",    "get",    "geti",   "inc",
        "jump",  "jumpi",  "load",    "loadi",   "loadpi", "this",  "mod",    "mul",    "mulf",
        "neg",   "negf",   "nop",     "not",     "offset", "or",    "powf",   "ret",    "retf",
        "save",  "shiftl", "shiftr",  "sub",     "subf",   "store", "storei", "swap",   "test",
        "testf", "tobool", "tofloat", "toint",   "trap",   "xor",   "true",   "false",  "always"};
    return kPalavras;
}
