// dravik_montador <source.asm> <object.kyobj> [include folder]
// The source is read whole and decoded as the program reads text files (BOM, else UTF-8, else
// Windows-1252), then compiled where it lies. A source or an include that is no regular file (a
// folder, a FIFO, a device, a link to one) is refused at once, never waited on. Errors go to stderr as
// "<file>:<line>: <text>" and the exit status is 1. The object is written beside its target under a fresh
// name and renamed over it, so a failed run leaves no half object, and an object left at the target by an
// earlier run is removed; a file there that is no object stays. A target that is a file the run read (the
// source, a file it includes), or anything but a regular file, is refused and stays as it is.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Compilador.h"
#include "PalavrasReservadasVM.h"
#include "SaidaFerramenta.h"

namespace montador {

// How every object image starts.
constexpr std::string_view kAssinatura = "KyOBJ";

class Mensagens : public ListaMensagensGenerica {
public:
    explicit Mensagens(std::string arquivo) : arquivo_(std::move(arquivo)) {}
    void AddMensagem(TipoMensagem, const std::string& texto, int linha, ComponenteProjeto*,
                     Projeto*) override {
        std::cerr << arquivo_ << ':' << (linha + 1) << ": " << texto << '\n';
    }

private:
    std::string arquivo_;
};

// Removes the object an earlier run left at the target, where one lies there: a build that reads
// it would take it for this run's output.
void RemoverObjetoAntigo(const std::string& saida) {
    if (const std::string fica = ferramenta::RemoverSaidaAnterior(saida, kAssinatura); !fica.empty())
        std::cerr << fica << '\n';
}

// False, with the message, when the target is a file the run read or no regular file: then
// nothing is written or removed there.
bool SaidaAceita(const std::string& saida, const std::vector<std::filesystem::path>& lidos) {
    const std::string recusa = ferramenta::SaidaRecusada(saida, lidos);
    if (!recusa.empty())
        std::cerr << recusa << '\n';
    return recusa.empty();
}

int Executar(const std::string& entrada, const std::string& saida, const std::string& pastaInclude) {
    if (const std::string vazio = ferramenta::NomeVazio(saida, "a saída"); !vazio.empty()) {
        std::cerr << vazio << '\n';
        return 1;
    }
    std::vector<std::filesystem::path> lidos = {entrada};
    if (!SaidaAceita(saida, lidos))
        return 1;
    std::string bytes;
    std::string erro;
    if (ferramenta::LerEntrada(entrada, bytes, erro) != arquivo::Leitura::Lido) {
        std::cerr << erro << '\n';
        RemoverObjetoAntigo(saida);
        return 1;
    }
    Mensagens mensagens(entrada);
    Compilador c(nullptr, pastaInclude, &PalavrasReservadasVM(), &mensagens, nullptr);
    const auto imagem = c.GetCodigoCompiladoDeArquivo(std::move(bytes));
    lidos.insert(lidos.end(), c.ArquivosIncluidos().begin(), c.ArquivosIncluidos().end());
    if (!SaidaAceita(saida, lidos))
        return 1;
    if (!imagem) {
        RemoverObjetoAntigo(saida);
        return 1;
    }
    const std::string_view objeto(reinterpret_cast<const char*>(imagem->data()), imagem->size());
    arquivo::Gravacao gravacao = arquivo::Gravacao::Gravado;
    if (const std::string falha = ferramenta::GravarSaida(saida, objeto, &gravacao); !falha.empty()) {
        std::cerr << falha << '\n';
        // What came to the name while the object was written is not an earlier run's object.
        if (gravacao == arquivo::Gravacao::Erro)
            RemoverObjetoAntigo(saida);
        return 1;
    }
    return 0;
}

} // namespace montador

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "uso: dravik_montador <fonte.asm> <objeto.kyobj> [pasta de includes]\n";
        return 2;
    }
    return montador::Executar(argv[1], argv[2], argc == 4 ? argv[3] : "");
}
