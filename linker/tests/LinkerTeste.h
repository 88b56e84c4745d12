/*
 * Runs the linker on files written to disk and takes the result apart for checking. A test saves
 * objects with Obj or Lib, may change projeto and equipamento, then hands the object paths to
 * Linkar, which links and writes the image at the path Exe gives. Imagem reads that file back into
 * an ImagemLida, whose constructor parses the index, the vector table and the debug lists and
 * throws when the records do not fit. Linker messages pile up in mensagens, also across several
 * links in one test, until the test clears them.
 */
#pragma once

// Fixture of the linker tests: a scratch folder for objects, libraries and images, a recording
// message list and a reader of the executable image laid out as the format says.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "FluxoBytes.h"
#include "Linker.h"
#include "ListaMensagensGenerica.h"
#include "ObjetoTeste.h"

namespace teste {

struct MensagemGravada {
    TipoMensagem tipo;
    std::string texto;
    int linha;
};

class ListaMensagensTeste : public ListaMensagensGenerica {
public:
    std::vector<MensagemGravada> itens;
    void AddMensagem(TipoMensagem tipo, const std::string& texto, int linha, ComponenteProjeto*,
                     Projeto*) override {
        itens.push_back({tipo, texto, linha});
    }
    // Compares whole texts, so a message with a file name filled in is found only under its
    // finished text.
    bool Tem(const std::string& texto) const {
        for (const auto& m : itens)
            if (m.texto == texto)
                return true;
        return false;
    }
    std::string Todas() const {
        std::string r;
        for (const auto& m : itens)
            r += std::to_string(m.tipo) + ": " + m.texto + "\n";
        return r;
    }
};

struct SecaoLida {
    std::uint32_t offset = 0, tamanho = 0, memoria = 0, quantidade = 0;
};

// Fields that a debug list does not carry stay 0: tipo is read for debugv and debugav,
// tamanhoArray for debugv alone.
struct RegistroLido {
    std::string nome;
    std::uint32_t endereco = 0;
    std::uint8_t tipo = 0;
    std::uint32_t tamanhoArray = 0;
};

// The executable image as its reader sees it.
struct ImagemLida {
    fluxo::Bytes bytes;
    std::vector<std::string> ordem;
    std::map<std::string, SecaoLida> secoes;
    std::uint32_t vetor[8] = {};
    fluxo::Bytes codigo, md5;
    std::vector<RegistroLido> debugV, debugAV, debugAP, debugL;

    explicit ImagemLida(fluxo::Bytes b) : bytes(std::move(b)) {
        // A 16-byte header plus eight index entries of 24 bytes makes 208, the shortest image
        // accepted.
        if (bytes.size() < 16 + 24 * 8)
            throw std::runtime_error("imagem curta");
        const std::size_t n = bytes[8];
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* p = bytes.data() + 16 + 24 * i;
            // The name is read up to its NUL, so it must be shorter than its 8 bytes; the 7
            // letters of debugap just fit.
            std::string nome(reinterpret_cast<const char*>(p));
            ordem.push_back(nome);
            secoes[nome] = {fluxo::LerU32BE(p + 8), fluxo::LerU32BE(p + 12), fluxo::LerU32BE(p + 16),
                            fluxo::LerU32BE(p + 20)};
        }
        const auto& pm = secoes.at("pmem");
        for (int w = 0; w < 8; ++w)
            vetor[w] = fluxo::LerU32BE(bytes.data() + pm.offset + 4 * w);
        // Word 5 is the code length. The code follows the 32 bytes of table and the MD5 follows
        // the code: with 5 code bytes they occupy bytes 32 to 36 and 37 to 52 of pmem.
        const std::uint32_t l = vetor[5];
        codigo.assign(bytes.begin() + pm.offset + 32, bytes.begin() + pm.offset + 32 + l);
        md5.assign(bytes.begin() + pm.offset + 32 + l, bytes.begin() + pm.offset + 32 + l + 16);
        Debug("debugv", debugV, 0);
        Debug("debugav", debugAV, 1);
        Debug("debugap", debugAP, 2);
        Debug("debugl", debugL, 3);
    }

    fluxo::Bytes Dados(const std::string& nome) const {
        const auto& s = secoes.at(nome);
        return fluxo::Bytes(bytes.begin() + s.offset, bytes.begin() + s.offset + s.tamanho);
    }

    // Throws for an unknown label, so that a missing record can't pass for address 0.
    std::uint32_t Label(const std::string& nome) const {
        for (const auto& r : debugL)
            if (r.nome == nome)
                return r.endereco;
        throw std::runtime_error("label " + nome);
    }

private:
    void Debug(const std::string& nome, std::vector<RegistroLido>& lista, int tipo) {
        const auto& s = secoes.at(nome);
        fluxo::LeitorBytes r(bytes.data() + s.offset, s.tamanho);
        for (std::uint32_t i = 0; i < s.quantidade; ++i) {
            RegistroLido x;
            if (!r.Nome(x.nome) || !r.U32BE(x.endereco))
                throw std::runtime_error("registro");
            if (tipo <= 1)
                r.U8(x.tipo);
            if (tipo == 0)
                r.U32BE(x.tamanhoArray);
            lista.push_back(x);
        }
        // The records must use up the section exactly; bytes left over mean a wrong count or a
        // wrong record size.
        if (!r.Fim())
            throw std::runtime_error("sobra em " + nome);
    }
};

class LinkerTeste : public ::testing::Test {
protected:
    std::filesystem::path pasta;
    std::filesystem::path libs;
    ProjetoLinker projeto;
    EquipamentoLinker equipamento;
    ListaMensagensTeste mensagens;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests running in parallel apart. Parameterised
        // tests have a slash in both names, so pasta is then several folders deep and
        // create_directories has to make the parents too.
        pasta = std::filesystem::temp_directory_path() / ("kylinker_" + std::to_string(::getpid()) + "_" +
                                                          info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta / "OBJ");
        libs = pasta / "LIBs";
        std::filesystem::create_directories(libs);
        equipamento = {0x00000102, 0x100000, 0x100000, 8, 64};
    }
    void TearDown() override { std::filesystem::remove_all(pasta); }

    std::string Salvar(const std::string& relativo, const fluxo::Bytes& dados) {
        const auto p = pasta / relativo;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(dados.data()), static_cast<std::streamsize>(dados.size()));
        return p.string();
    }
    std::string Salvar(const std::string& relativo, const ObjetoTeste& o) {
        return Salvar(relativo, o.Gerar());
    }
    std::string Obj(const std::string& nome, const ObjetoTeste& o) {
        return Salvar("OBJ/" + nome + ".kyobj", o);
    }
    void Lib(const std::string& nome, const ObjetoTeste& o) { Salvar("LIBs/" + nome + ".kyobj", o); }

    std::string Exe() const { return (pasta / "projeto.kyexe").string(); }

    // A file that can't be opened gives an empty result, which ImagemLida rejects as too short.
    static fluxo::Bytes Ler(const std::string& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        return fluxo::Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // Links the list and writes the image; true when both steps succeed.
    bool Linkar(std::vector<std::string> objetos) {
        Linker linker(&projeto, &objetos, &equipamento, libs.string(), &mensagens);
        if (!linker.Linkar())
            return false;
        return linker.SalvarExe(Exe());
    }

    ImagemLida Imagem() const { return ImagemLida(Ler(Exe())); }
};

} // namespace teste
