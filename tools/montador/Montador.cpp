// dravik_montador <source.asm> <object.kyobj> [include folder]
// The source is read as the program reads text files (BOM, else UTF-8, else Windows-1252) and
// compiled from Windows-1252 lines. Errors go to stderr as "<file>:<line>: <text>" and the exit
// status is 1; the object is written beside its target first and renamed over it, so a failed run
// leaves no half object.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Compilador.h"
#include "PalavrasReservadasVM.h"
#include "Windows1252.h"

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

int Executar(const std::string& entrada, const std::string& saida, const std::string& pastaInclude) {
    std::ifstream f(entrada, std::ios::binary);
    if (!f) {
        std::cerr << entrada << ": não foi possível ler o arquivo\n";
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> linhas;
    for (const std::string& l : win1252::DividirLinhas(win1252::DecodificarArquivo(bytes)))
        linhas.push_back(win1252::DeUtf8(l));
    Mensagens mensagens(entrada);
    Compilador c(nullptr, pastaInclude, &PalavrasReservadasVM(), &mensagens, nullptr);
    const auto imagem = c.GetCodigoCompilado(linhas);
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
