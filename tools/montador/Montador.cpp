// dravik_montador <source.asm> <object.kyobj> [include folder]
// The source is read whole and decoded as the program reads text files (BOM, else UTF-8, else
// Windows-1252), then compiled where it lies. Errors go to stderr as "<file>:<line>: <text>" and the exit
// status is 1; the object is written beside its target under a fresh name and renamed over it, so a
// failed run leaves no half object, and an object of the target's name left by an earlier run is
// removed: a build that reads it would take it for this run's output.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// Removes what an earlier run left at the target: only a regular file (or a link) of that very
// name, never the source itself.
void RemoverObjetoAntigo(const std::string& entrada, const std::string& saida) {
    namespace fs = std::filesystem;
    std::error_code erro;
    const fs::file_status estado = fs::symlink_status(saida, erro);
    if (erro || !(fs::is_regular_file(estado) || fs::is_symlink(estado)))
        return;
    if (std::error_code outro; fs::equivalent(entrada, saida, outro))
        return; // the source named as its own target
    if (!fs::remove(saida, erro) && erro)
        std::cerr << saida << ": não foi possível remover o objeto anterior (" << erro.message() << ")\n";
}

// The image under a fresh name beside the target, then renamed over it.
bool Gravar(const std::string& saida, const std::vector<std::uint8_t>& imagem) {
    std::string modelo = saida + ".XXXXXX";
    const int fd = mkstemp(modelo.data());
    if (fd < 0)
        return false;
    // mkstemp makes it private; the object gets the mode any new file of the user gets.
    const mode_t mascara = umask(0);
    umask(mascara);
    (void)fchmod(fd, 0666 & ~mascara);
    std::size_t escritos = 0;
    while (escritos < imagem.size()) {
        const ssize_t n = write(fd, imagem.data() + escritos, imagem.size() - escritos);
        if (n <= 0)
            break;
        escritos += static_cast<std::size_t>(n);
    }
    const bool ok = escritos == imagem.size();
    if (close(fd) != 0 || !ok || std::rename(modelo.c_str(), saida.c_str()) != 0) {
        std::remove(modelo.c_str());
        return false;
    }
    return true;
}

int Falhar(const std::string& entrada, const std::string& saida) {
    RemoverObjetoAntigo(entrada, saida);
    return 1;
}

int Executar(const std::string& entrada, const std::string& saida, const std::string& pastaInclude) {
    std::string bytes;
    if (!Ler(entrada, bytes)) {
        std::cerr << entrada << ": não foi possível ler o arquivo\n";
        return Falhar(entrada, saida);
    }
    Mensagens mensagens(entrada);
    Compilador c(nullptr, pastaInclude, &PalavrasReservadasVM(), &mensagens, nullptr);
    const auto imagem = c.GetCodigoCompiladoDeArquivo(std::move(bytes));
    if (!imagem)
        return Falhar(entrada, saida);
    if (!Gravar(saida, *imagem)) {
        std::cerr << saida << ": não foi possível gravar o objeto\n";
        return Falhar(entrada, saida);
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
