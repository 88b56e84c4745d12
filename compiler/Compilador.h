#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exporta.h"
#include "ListaMensagensGenerica.h"

class Parser;

// The assembler compiler: one source (Windows-1252 lines) in, one "KyOBJ" object image out.
// Errors go to the message list (kind 5, 0-based line of the source as expanded by `.include`);
// nothing is thrown to the caller.
class DRAVIK_VISIVEL Compilador {
public:
    // caminhoProjeto is read at every `.include` (a later save-as is seen); may be null.
    // palavrasReservadas and mensagens may be null; none of the pointers is owned.
    Compilador(const std::string* caminhoProjeto, const std::string& pastaInclude,
               const std::vector<std::string>* palavrasReservadas, ListaMensagensGenerica* mensagens,
               Projeto* projeto);
    ~Compilador();
    Compilador(const Compilador&) = delete;
    Compilador& operator=(const Compilador&) = delete;

    // `.include` inserts its file's lines into `linhas`. Null when any error was reported.
    std::unique_ptr<std::vector<std::uint8_t>> GetCodigoCompilado(std::vector<std::string>& linhas);
    // A source file's bytes as read: decoded like an included file (byte-order mark, else UTF-8,
    // else Windows-1252) and compiled where they lie. Null when any error was reported.
    std::unique_ptr<std::vector<std::uint8_t>> GetCodigoCompiladoDeArquivo(std::string bytes);
    // Every file the last compilation opened for `.include` (whether it compiled or not): a tool
    // never writes its output over one of them.
    const std::vector<std::string>& ArquivosIncluidos() const;

private:
    std::unique_ptr<Parser> parser_;
};

DRAVIK_EXPORTA const char* _GetCompilerVersion();
