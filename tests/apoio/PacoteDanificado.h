#pragma once

// Copies of a built package damaged as a failed copy, a full disk or a bad download leaves them:
// cut inside its headers, inside its code, at half, empty, or something else under its name.

#include <cstdint>
#include <cstring>
#include <string>

#include <elf.h>
#include <link.h>

#include <QByteArray>
#include <QFile>

namespace teste {

enum class Dano { CortadoNoCabecalho, CortadoNoCodigo, CortadoNaMetade, Vazio, NaoElf };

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
};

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
    }
    QFile::remove(copia);
    QFile para(copia);
    return para.open(QIODevice::WriteOnly) && para.write(b) == b.size();
}

} // namespace teste
