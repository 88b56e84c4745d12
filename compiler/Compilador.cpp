/*
 * Both compile calls hand the source to the one Parser the object owns and return the image of the
 * Objeto it builds; a null Objeto or an exception becomes a null result.
 */
#include "Compilador.h"

#include "DecodificacaoFonte.h"
#include "Parser.h"

Compilador::Compilador(const std::string* caminhoProjeto, const std::string& pastaInclude,
                       const std::vector<std::string>* palavrasReservadas, ListaMensagensGenerica* mensagens,
                       Projeto* projeto)
    : parser_(
          std::make_unique<Parser>(caminhoProjeto, pastaInclude, palavrasReservadas, mensagens, projeto)) {}

// Defined here, where Parser is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
Compilador::~Compilador() = default;

std::unique_ptr<std::vector<std::uint8_t>> Compilador::GetCodigoCompilado(std::vector<std::string>& linhas) {
    try {
        std::unique_ptr<Objeto> objeto = parser_->Parse(linhas);
        if (!objeto)
            return nullptr;
        return objeto->GetImagem();
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<std::vector<std::uint8_t>> Compilador::GetCodigoCompiladoDeArquivo(std::string bytes) {
    try {
        DecodificarFonte(bytes);
        // The view points into `bytes`, so it is taken only after decoding, which can shrink the
        // string.
        std::unique_ptr<Objeto> objeto = parser_->Parse(std::string_view(bytes));
        if (!objeto)
            return nullptr;
        return objeto->GetImagem();
    } catch (...) {
        return nullptr;
    }
}

const std::vector<std::string>& Compilador::ArquivosIncluidos() const {
    return parser_->Lidos();
}

extern "C" const char* _GetCompilerVersion() {
    return "1.08";
}
