/*
 * Keeps the reserved words and a second list derived from them, each word with a style prefix.
 * Both are built on first use and last until the program ends, so callers may hold the references.
 * A word added to the first list reaches the second by itself.
 */
#include "PalavrasReservadas.h"

const std::vector<std::string>& PalavrasReservadas() {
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

const std::vector<std::string>& PalavrasReservadasCompletion() {
    static const std::vector<std::string> kCompletion = [] {
        std::vector<std::string> r;
        // Order is kept, so an index means the same word in both lists.
        for (const std::string& p : PalavrasReservadas())
            r.push_back("\\style{+B}" + p);
        return r;
    }();
    return kCompletion;
}
