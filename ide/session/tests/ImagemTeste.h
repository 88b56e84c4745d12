/*
 * Turns a short assembler program into an executable image on disk and hands back its bytes.
 * ConstruirImagem takes the source lines from FonteBase, compiles them into an object file under
 * the given folder, links that with the values of ParametrosImagem and reads the saved image back.
 * Compiler and linker report to the same ErrosTexto, whose text goes into the exception thrown
 * when either fails. GravarArquivo puts bytes a test has altered back on disk.
 */
#pragma once

// Executable images built by our own compiler and linker from assembler text, written into a
// scratch project folder, as the build would leave them beside the project file.

#include <Compilador.h>
#include <FluxoBytes.h>
#include <Linker.h>
#include <ListaMensagensGenerica.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

namespace teste {

class ErrosTexto : public ListaMensagensGenerica {
public:
    std::string texto;
    // Messages of every type are gathered, one per line with the source line first, as in "12:
    // text".
    void AddMensagem(TipoMensagem, const std::string& t, int linha, ComponenteProjeto*, Projeto*) override {
        texto += std::to_string(linha) + ": " + t + "\n";
    }
};

struct ParametrosImagem {
    std::uint32_t equipamento = 0x00010203;
    std::int32_t versaoConfig = 2;
    std::vector<std::uint8_t> config = std::vector<std::uint8_t>(512, 0x5A);
    std::map<std::u16string, std::uint8_t> modulos = {{u"MBSL", 2}};
    // Counts only the filler; the program's own instructions and the extras come on top of it.
    std::size_t bytesPrograma = 0;   // extra program bytes (".db" filler)
    std::uint32_t arrayDados = 0;    // an extra array in DMEM
    std::vector<std::string> extras; // more source lines of the main object
};

// The program: variables of each type, main_init and main_loop.
inline std::vector<std::string> FonteBase(const ParametrosImagem& p) {
    // Tests look up these names and types, and count on main_loop not being the first instruction.
    std::vector<std::string> l = {".var contador u32",
                                  ".var nivel u16",
                                  ".var temperatura float",
                                  ".var ligado bit",
                                  ".var saldo s16",
                                  ".var offset s32",
                                  ".var byte u8",
                                  ".var sbyte s8",
                                  ".export label main_init",
                                  ".export label main_loop",
                                  "main_init:",
                                  "ret",
                                  "main_loop:",
                                  "load [contador]",
                                  "store [contador]",
                                  "jump main_loop"};
    if (p.arrayDados != 0)
        l.push_back(".var pad array(" + std::to_string(p.arrayDados) + ")");
    // The extras follow the closing jump and come before the filler.
    l.insert(l.end(), p.extras.begin(), p.extras.end());
    // Writes the filler in lines of at most 100 bytes: 250 gives lines of 100, 100 and 50.
    for (std::size_t n = p.bytesPrograma; n > 0;) {
        const std::size_t k = std::min<std::size_t>(n, 100);
        std::string s = ".db 7";
        // Starts at 1 because the 7 already is the line's first byte.
        for (std::size_t i = 1; i < k; ++i)
            s += "," + std::to_string(i % 251);
        l.push_back(s);
        n -= k;
    }
    return l;
}

// Compiles and links into `<pasta>/<nome>.kyexe`; the image's bytes.
inline std::vector<std::uint8_t> ConstruirImagem(const QString& pasta, const QString& nome,
                                                 const ParametrosImagem& p = {}) {
    ErrosTexto erros;
    Compilador compilador(nullptr, "", nullptr, &erros, nullptr);
    std::vector<std::string> linhas = FonteBase(p);
    auto obj = compilador.GetCodigoCompilado(linhas);
    if (!obj)
        throw std::runtime_error("compilação: " + erros.texto);
    QDir().mkpath(pasta + "/OBJ");
    const QString caminhoObj = pasta + "/OBJ/main.kyobj";
    {
        // The block closes the file, which flushes it, before the linker reads it by its path.
        QFile f(caminhoObj);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("obj");
        f.write(reinterpret_cast<const char*>(obj->data()), static_cast<qint64>(obj->size()));
    }
    ProjetoLinker projeto;
    projeto.versaoConfig = p.versaoConfig;
    projeto.config = p.config;
    projeto.modulos = p.modulos;
    EquipamentoLinker equipamento{p.equipamento, 0x100000, 0x100000, 4096, 4096};
    std::vector<std::string> objetos{caminhoObj.toStdString()};
    QDir().mkpath(pasta + "/LIBs");
    Linker linker(&projeto, &objetos, &equipamento, (pasta + "/LIBs").toStdString(), &erros);
    const QString exe = pasta + "/" + nome + ".kyexe";
    // SalvarExe runs only after a link that succeeded; a failure of either ends in the same
    // exception.
    if (!linker.Linkar() || !linker.SalvarExe(exe.toStdString()))
        throw std::runtime_error("link: " + erros.texto);
    QFile f(exe);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

inline void GravarArquivo(const QString& caminho, const std::vector<std::uint8_t>& bytes) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("gravar");
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

} // namespace teste
