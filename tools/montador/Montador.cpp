// dravik_montador <source.asm> <object.kyobj> [include folder]
// The source is read whole and decoded as the program reads text files (BOM, else UTF-8, else
// Windows-1252), then compiled where it lies. Errors go to stderr as "<file>:<line>: <text>" and the exit
// status is 1; the object is written beside its target first and renamed over it, so a failed run
// leaves no half object.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Compilador.h"
#include "PalavrasReservadasVM.h"

namespace montador {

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

int Executar(const std::string& entrada, const std::string& saida, const std::string& pastaInclude) {
    std::string bytes;
    if (!Ler(entrada, bytes)) {
        std::cerr << entrada << ": não foi possível ler o arquivo\n";
        return 1;
    }
    Mensagens mensagens(entrada);
    Compilador c(nullptr, pastaInclude, &PalavrasReservadasVM(), &mensagens, nullptr);
    const auto imagem = c.GetCodigoCompiladoDeArquivo(std::move(bytes));
    if (!imagem)
        return 1;
    const std::string temporario = saida + ".tmp";
    {
        std::ofstream o(temporario, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(imagem->data()), static_cast<std::streamsize>(imagem->size()));
        if (!o.flush()) {
            std::cerr << saida << ": não foi possível gravar o objeto\n";
            std::remove(temporario.c_str());
            return 1;
        }
    }
    if (std::rename(temporario.c_str(), saida.c_str()) != 0) {
        std::cerr << saida << ": não foi possível gravar o objeto\n";
        std::remove(temporario.c_str());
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
