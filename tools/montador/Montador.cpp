// dravik_montador <source.asm> <object.kyobj> [include folder]
// The source is read whole and decoded as the program reads text files (BOM, else UTF-8, else
// Windows-1252), then compiled where it lies. Errors go to stderr as "<file>:<line>: <text>" and the exit
// status is 1. The object is written beside its target under a fresh name and renamed over it, so a
// failed run leaves no half object, and an object left at the target by an earlier run is removed;
// a file there that is no object stays. A target that is a file the run read (the source, a file it
// includes), or anything but a regular file, is refused and stays as it is.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Compilador.h"
#include "MotivoSistema.h"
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

// The whole file in one buffer: its size, where it has one, reserved at once; a pipe is read in
// blocks.
bool Ler(const std::string& arquivo, std::string& bytes) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f)
        return false;
    f.seekg(0, std::ios::end);
    const std::streamoff tamanho = f.tellg();
    if (tamanho > 0) {
        bytes.reserve(static_cast<std::size_t>(tamanho) + 1);
        f.seekg(0);
    }
    f.clear();
    constexpr std::size_t kBloco = std::size_t{1} << 20;
    for (;;) {
        const std::size_t lidos = bytes.size();
        bytes.resize(lidos + std::max(kBloco, bytes.capacity() - lidos));
        f.read(bytes.data() + lidos, static_cast<std::streamsize>(bytes.size() - lidos));
        bytes.resize(lidos + static_cast<std::size_t>(f.gcount()));
        if (f.eof())
            return true;
        if (!f)
            return false;
    }
}

// Removes the object an earlier run left at the target, where one lies there: a build that reads
// it would take it for this run's output.
void RemoverObjetoAntigo(const std::string& saida) {
    if (const std::string fica = ferramenta::RemoverSaidaAnterior(saida, kAssinatura); !fica.empty())
        std::cerr << saida << ": " << fica << '\n';
}

// False, with the message, when the target is a file the run read or no regular file: then
// nothing is written or removed there.
bool SaidaAceita(const std::string& saida, const std::vector<std::filesystem::path>& lidos) {
    const std::string recusa = ferramenta::SaidaRecusada(saida, lidos);
    if (!recusa.empty())
        std::cerr << saida << ": " << recusa << '\n';
    return recusa.empty();
}

int Executar(const std::string& entrada, const std::string& saida, const std::string& pastaInclude) {
    std::vector<std::filesystem::path> lidos = {entrada};
    if (!SaidaAceita(saida, lidos))
        return 1;
    std::string bytes;
    errno = 0;
    if (!Ler(entrada, bytes)) {
        const int sistema = errno;
        std::cerr << entrada << ": não foi possível ler o arquivo"
                  << (sistema != 0 ? " (" + sistema::Motivo(sistema) + ')' : std::string()) << '\n';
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
    if (const std::string erro = ferramenta::GravarSaida(saida, objeto, &gravacao); !erro.empty()) {
        std::cerr << saida << ": " << erro << '\n';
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
