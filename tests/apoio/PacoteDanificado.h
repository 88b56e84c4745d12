#pragma once

// Copies of a built package damaged as a failed copy, a full disk or a bad download leaves them:
// cut inside its headers, inside its code, at half, empty, or something else under its name; the
// tables the loader trusts (dynamic entries, symbols, their names, relocations) overwritten with
// garbage, headers and size unchanged; or a link to a file that is gone.

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <elf.h>
#include <link.h>

#include <QByteArray>
#include <QFile>

namespace teste {

enum class Dano {
    CortadoNoCabecalho,
    CortadoNoCodigo,
    CortadoNaMetade,
    Vazio,
    NaoElf,
    DinamicaComLixo,
    SimbolosComLixo,
    NomesComLixo,
    RelocacoesComLixo,
    LigacaoQuebrada,
};

struct DanoPacote {
    Dano dano;
    const char* nome;
};

inline constexpr DanoPacote kDanos[] = {
    {Dano::CortadoNoCabecalho, "cut in its headers"},
    {Dano::CortadoNoCodigo, "cut in its code"},
    {Dano::CortadoNaMetade, "cut at half"},
    {Dano::Vazio, "empty"},
    {Dano::NaoElf, "not an ELF file"},
    {Dano::DinamicaComLixo, "dynamic section garbage"},
    {Dano::SimbolosComLixo, "symbol table garbage"},
    {Dano::NomesComLixo, "string table garbage"},
    {Dano::RelocacoesComLixo, "relocations garbage"},
    {Dano::LigacaoQuebrada, "a link to nowhere"},
};

// Offset and size of the section named `nome` (as `readelf -SW` lists them); size 0 when absent.
struct Trecho {
    qsizetype inicio = 0;
    qsizetype tamanho = 0;
};

inline Trecho Secao(const QByteArray& pacote, const char* nome) {
    ElfW(Ehdr) c;
    if (pacote.size() < static_cast<qsizetype>(sizeof c))
        return {};
    std::memcpy(&c, pacote.constData(), sizeof c);
    const auto secao = [&](std::uint64_t i, ElfW(Shdr)& s) {
        const std::uint64_t em = c.e_shoff + i * sizeof s;
        if (c.e_shentsize != sizeof s || em + sizeof s > static_cast<std::uint64_t>(pacote.size()))
            return false;
        std::memcpy(&s, pacote.constData() + em, sizeof s);
        return true;
    };
    ElfW(Shdr) nomes;
    if (!secao(c.e_shstrndx, nomes))
        return {};
    for (std::uint64_t i = 0; i < c.e_shnum; ++i) {
        ElfW(Shdr) s;
        if (!secao(i, s))
            return {};
        const std::uint64_t n = nomes.sh_offset + s.sh_name;
        if (n < static_cast<std::uint64_t>(pacote.size()) &&
            std::strncmp(pacote.constData() + n, nome, static_cast<std::size_t>(pacote.size()) - n) == 0 &&
            s.sh_offset + s.sh_size <= static_cast<std::uint64_t>(pacote.size()))
            return {static_cast<qsizetype>(s.sh_offset), static_cast<qsizetype>(s.sh_size)};
    }
    return {};
}

// The section's bytes replaced by random ones, always the same for the same package; false when
// the package has no such section.
inline bool ComLixo(QByteArray& pacote, const char* nome) {
    const Trecho t = Secao(pacote, nome);
    if (t.tamanho == 0)
        return false;
    std::mt19937 gerador(0x5eed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (qsizetype i = 0; i < t.tamanho; ++i)
        pacote[t.inicio + i] = static_cast<char>(byte(gerador));
    return true;
}

// The middle of the package's executable load segment, where its code lies; 0 when it has none.
inline qsizetype MeioDoCodigo(const QByteArray& pacote) {
    ElfW(Ehdr) c;
    if (pacote.size() < static_cast<qsizetype>(sizeof c))
        return 0;
    std::memcpy(&c, pacote.constData(), sizeof c);
    for (int i = 0; i < c.e_phnum; ++i) {
        ElfW(Phdr) s;
        const auto em = static_cast<qsizetype>(c.e_phoff + static_cast<std::uint64_t>(i) * sizeof s);
        if (em + static_cast<qsizetype>(sizeof s) > pacote.size())
            return 0;
        std::memcpy(&s, pacote.constData() + em, sizeof s);
        if (s.p_type == PT_LOAD && (s.p_flags & PF_X) != 0 && s.p_filesz > 0)
            return static_cast<qsizetype>(s.p_offset + s.p_filesz / 2);
    }
    return 0;
}

// `copia` written as `original` with that damage; false when the original cannot be read or the
// copy written.
inline bool DanificarPacote(const QString& original, const QString& copia, Dano dano) {
    QFile de(original);
    if (!de.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = de.readAll();
    QFile::remove(copia);
    switch (dano) {
    case Dano::CortadoNoCabecalho:
        // Inside the table of segments, past the ELF header.
        b.truncate(static_cast<qsizetype>(sizeof(ElfW(Ehdr)) + sizeof(ElfW(Phdr)) / 2));
        break;
    case Dano::CortadoNoCodigo: {
        const qsizetype meio = MeioDoCodigo(b);
        if (meio == 0)
            return false;
        b.truncate(meio);
        break;
    }
    case Dano::CortadoNaMetade:
        b.truncate(b.size() / 2);
        break;
    case Dano::Vazio:
        b.clear();
        break;
    case Dano::NaoElf:
        b = QByteArray("<html><body>404</body></html>\n");
        break;
    case Dano::DinamicaComLixo:
        if (!ComLixo(b, ".dynamic"))
            return false;
        break;
    case Dano::SimbolosComLixo:
        if (!ComLixo(b, ".dynsym"))
            return false;
        break;
    case Dano::NomesComLixo:
        if (!ComLixo(b, ".dynstr"))
            return false;
        break;
    case Dano::RelocacoesComLixo:
        if (!ComLixo(b, ".rela.dyn") && !ComLixo(b, ".rel.dyn"))
            return false;
        break;
    case Dano::LigacaoQuebrada:
        // The package it pointed to removed after the link was made.
        return QFile::link(copia + QStringLiteral(".apagado"), copia);
    }
    QFile para(copia);
    return para.open(QIODevice::WriteOnly) && para.write(b) == b.size();
}

} // namespace teste
