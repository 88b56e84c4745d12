#pragma once

// Test helpers: compile a source and look into the resulting object image.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Compilador.h"
#include "FluxoBytes.h"
#include "PalavrasReservadasVM.h"
#include "Windows1252.h"

namespace teste {

using Bytes = std::vector<std::uint8_t>;
using Linhas = std::vector<std::string>;

// The reserved words the IDE hands to the compiler.
inline const std::vector<std::string>& PalavrasReservadas() {
    return PalavrasReservadasVM();
}

struct Mensagem {
    TipoMensagem tipo;
    std::string texto;
    int linha;
    ComponenteProjeto* componente;
    Projeto* projeto;
};

class Mensagens : public ListaMensagensGenerica {
public:
    void AddMensagem(TipoMensagem tipo, const std::string& texto, int linha, ComponenteProjeto* componente,
                     Projeto* projeto) override {
        lista.push_back(Mensagem{tipo, texto, linha, componente, projeto});
    }
    std::vector<Mensagem> lista;
};

struct Resultado {
    std::unique_ptr<Bytes> imagem;
    std::vector<Mensagem> mensagens;
    Linhas expandidas;
};

inline Resultado Compilar(Linhas linhas, const std::string& pastaInclude = "",
                          const std::string* caminhoProjeto = nullptr) {
    Mensagens mensagens;
    Compilador c(caminhoProjeto, pastaInclude, &PalavrasReservadas(), &mensagens, nullptr);
    Resultado r;
    r.imagem = c.GetCodigoCompilado(linhas);
    r.mensagens = mensagens.lista;
    r.expandidas = std::move(linhas);
    return r;
}

// The same lines as a source file's bytes (UTF-8 with a byte-order mark, LF breaks), compiled
// the way the build tool compiles a file.
inline Resultado CompilarArquivo(const Linhas& linhas, const std::string& pastaInclude = "") {
    std::string bytes = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < linhas.size(); ++i)
        bytes += (i ? "\n" : "") + win1252::ParaUtf8(linhas[i]);
    Mensagens mensagens;
    Compilador c(nullptr, pastaInclude, &PalavrasReservadas(), &mensagens, nullptr);
    Resultado r;
    r.imagem = c.GetCodigoCompiladoDeArquivo(std::move(bytes));
    r.mensagens = mensagens.lista;
    return r;
}

struct Secao {
    std::string nome;
    std::uint32_t offset, comprimento, terceiro, contagem;
    Bytes dados;
};

// The sections of an image in index order (the test fails on a malformed image).
inline std::vector<Secao> Secoes(const Bytes& imagem) {
    std::vector<Secao> secoes;
    if (imagem.size() < 16)
        return secoes;
    const std::uint8_t n = imagem[8];
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* e = imagem.data() + 16 + 24 * i;
        Secao s;
        s.nome = std::string(reinterpret_cast<const char*>(e));
        s.offset = fluxo::LerU32BE(e + 8);
        s.comprimento = fluxo::LerU32BE(e + 12);
        s.terceiro = fluxo::LerU32BE(e + 16);
        s.contagem = fluxo::LerU32BE(e + 20);
        if (s.offset + s.comprimento <= imagem.size())
            s.dados.assign(imagem.begin() + s.offset, imagem.begin() + s.offset + s.comprimento);
        secoes.push_back(std::move(s));
    }
    return secoes;
}

inline Secao SecaoPorNome(const Bytes& imagem, const std::string& nome) {
    for (auto& s : Secoes(imagem))
        if (s.nome == nome)
            return s;
    return Secao{"", 0, 0, 0, 0, {}};
}

// Program memory of a source that must compile.
inline Bytes Pmem(const Linhas& linhas) {
    auto r = Compilar(linhas);
    if (!r.imagem)
        return Bytes{0xDE, 0xAD}; // makes the comparison fail visibly
    return SecaoPorNome(*r.imagem, "pmem").dados;
}

inline std::string Hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i)
            s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

} // namespace teste
