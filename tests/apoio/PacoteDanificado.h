#pragma once

// Copies of a built package damaged as a failed copy, a full disk or a bad download leaves them:
// cut inside its headers, inside its code, at half, empty, or something else under its name; the
// tables the loader trusts (dynamic entries, symbols, their names, relocations) overwritten with
// garbage, headers and size unchanged; or a link to a file that is gone. And single fields changed
// so that every table still lies in the file but no longer where or what the loader and the program
// take it for: an export pointing into the headers, or made thread-local data; the relocations'
// size stretched over the lazy table and one entry more; a relocation writing past the last
// segment; the symbols' version table moved past it. And what the loader calls or protects on its
// own led astray: a finaliser's or initialiser's relocation pointing into the data or into the middle
// of a function, the finaliser entry a few bytes into one; the part protected after relocation
// stretched over the data or past the last segment; a thread-local segment of a gigabyte, or aligned
// to 2^62.
// And, outside kDanos (damages the file checks or the probe refuse at the start), what only the
// binding or the end of the program tells: the names of two needed libraries pointed at another
// needed one (an underlinked build), the lazily bound slots overwritten, the part protected after
// relocation stretched over five pages of data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <elf.h>
#include <link.h>

#include <QByteArray>
#include <QByteArrayView>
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
    ExportacaoForaDoCodigo,
    ExportacaoTipoErrado,
    RelocacoesCobremPlt,
    AlvoAlemDoUltimoSegmento,
    VersoesMovidas,
    FinalizadorEmDados,
    FinalizadorNoMeio,
    FimForaDoInicio,
    InicializadorEmDados,
    ProtegidaSobreDados,
    ProtegidaAlemDoFim,
    DadosPorThreadEnormes,
    DadosPorThreadDesalinhados,
    // Outside kDanos:
    NecessariasTrocadas,
    LentasDanificadas,
    UmaLentaDanificada,
    ProtegidaSobreCincoPaginas,
};

struct DanoPacote {
    Dano dano;
    const char* nome;
    // Part of the reason the file checks give, where the probe alone would refuse it too.
    const char* motivo = nullptr;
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
    {Dano::ExportacaoForaDoCodigo, "an export pointing outside the code"},
    {Dano::ExportacaoTipoErrado, "an export of the wrong type"},
    {Dano::RelocacoesCobremPlt, "relocation sizes covering the lazy table"},
    {Dano::AlvoAlemDoUltimoSegmento, "a relocation target past the last segment"},
    {Dano::VersoesMovidas, "the version table moved"},
    {Dano::FinalizadorEmDados, "a finaliser pointing into the data",
     "de DT_FINI_ARRAY não aponta para código"},
    {Dano::FinalizadorNoMeio, "a finaliser pointing into a function",
     "de DT_FINI_ARRAY aponta para o meio de uma função"},
    {Dano::FimForaDoInicio, "DT_FINI off a function's start",
     "a entrada dinâmica DT_FINI aponta para o meio de uma função"},
    {Dano::InicializadorEmDados, "an initialiser pointing into the data",
     "de DT_INIT_ARRAY não aponta para código"},
    {Dano::ProtegidaSobreDados, "RELRO over the data",
     "a parte protegida depois da relocação (PT_GNU_RELRO)"},
    {Dano::ProtegidaAlemDoFim, "RELRO past the last segment",
     "a parte protegida depois da relocação (PT_GNU_RELRO) passa do fim do seu segmento"},
    {Dano::DadosPorThreadEnormes, "a huge thread-local segment",
     "o segmento de dados por thread (PT_TLS) é grande demais"},
    {Dano::DadosPorThreadDesalinhados, "a thread-local segment aligned to 2^62",
     "o segmento de dados por thread (PT_TLS) tem um alinhamento inválido"},
};

// The export each family's package is damaged at (the first of these it defines).
inline constexpr const char* kExportacoesDanificadas[] = {"_ModuleInfo", "_CreateInterface",
                                                          "_GetEquipVersion"};

// Offset and size of the section named `nome` (as `readelf -SW` lists them); size 0 when absent.
struct Trecho {
    qsizetype inicio = 0;
    qsizetype tamanho = 0;
    std::uint64_t endereco = 0; // in the memory image
};

inline Trecho Secao(const QByteArray& pacote, const char* nome) {
    ElfW(Ehdr) c;
    if (pacote.size() < static_cast<qsizetype>(sizeof c))
        return {};
    std::memcpy(&c, pacote.constData(), sizeof c);
    const auto secao = [&](std::uint64_t i, ElfW(Shdr) & s) {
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
            return {static_cast<qsizetype>(s.sh_offset), static_cast<qsizetype>(s.sh_size), s.sh_addr};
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

template <class T> bool LerEm(const QByteArray& pacote, std::uint64_t em, T& t) {
    if (em > static_cast<std::uint64_t>(pacote.size()) ||
        sizeof t > static_cast<std::uint64_t>(pacote.size()) - em)
        return false;
    const QByteArrayView bytes = QByteArrayView(pacote).sliced(static_cast<qsizetype>(em), sizeof t);
    std::memcpy(&t, bytes.data(), sizeof t);
    return true;
}

template <class T> void EscreverEm(QByteArray& pacote, std::uint64_t em, const T& t) {
    std::memcpy(pacote.data() + em, &t, sizeof t);
}

// The file offset of the dynamic entry with that tag; 0 when there is none.
inline std::uint64_t EntradaDinamica(const QByteArray& pacote, std::int64_t etiqueta) {
    ElfW(Ehdr) c{};
    if (!LerEm(pacote, 0, c))
        return 0;
    for (std::uint64_t i = 0; i < c.e_phnum; ++i) {
        ElfW(Phdr) s{};
        if (!LerEm(pacote, c.e_phoff + i * sizeof s, s))
            return 0;
        if (s.p_type != PT_DYNAMIC)
            continue;
        for (std::uint64_t em = s.p_offset; em < s.p_offset + s.p_filesz; em += sizeof(ElfW(Dyn))) {
            ElfW(Dyn) d{};
            if (!LerEm(pacote, em, d) || d.d_tag == DT_NULL)
                return 0;
            if (d.d_tag == etiqueta)
                return em;
        }
    }
    return 0;
}

// The value of that dynamic entry (0 when there is none) and a new one for it.
inline std::uint64_t ValorDinamico(const QByteArray& pacote, std::int64_t etiqueta) {
    ElfW(Dyn) d{};
    const std::uint64_t em = EntradaDinamica(pacote, etiqueta);
    return em != 0 && LerEm(pacote, em, d) ? d.d_un.d_val : 0;
}

inline bool MudarDinamico(QByteArray& pacote, std::int64_t etiqueta, std::uint64_t valor) {
    const std::uint64_t em = EntradaDinamica(pacote, etiqueta);
    if (em == 0)
        return false;
    EscreverEm(pacote, em + offsetof(ElfW(Dyn), d_un), static_cast<ElfW(Xword)>(valor));
    return true;
}

// Where the package's memory image ends: the end of its last load segment.
inline std::uint64_t FimDaImagem(const QByteArray& pacote) {
    ElfW(Ehdr) c{};
    std::uint64_t fim = 0;
    if (!LerEm(pacote, 0, c))
        return 0;
    for (std::uint64_t i = 0; i < c.e_phnum; ++i) {
        ElfW(Phdr) s{};
        if (LerEm(pacote, c.e_phoff + i * sizeof s, s) && s.p_type == PT_LOAD)
            fim = std::max<std::uint64_t>(fim, s.p_vaddr + s.p_memsz);
    }
    return fim;
}

// The file offset of the symbol in .dynsym that defines the first of kExportacoesDanificadas the
// package has; 0 when it has none.
inline std::uint64_t SimboloExportado(const QByteArray& pacote) {
    const Trecho simbolos = Secao(pacote, ".dynsym"), nomes = Secao(pacote, ".dynstr");
    for (const char* nome : kExportacoesDanificadas)
        for (qsizetype em = simbolos.inicio;
             em + static_cast<qsizetype>(sizeof(ElfW(Sym))) <= simbolos.inicio + simbolos.tamanho;
             em += static_cast<qsizetype>(sizeof(ElfW(Sym)))) {
            ElfW(Sym) s{};
            LerEm(pacote, static_cast<std::uint64_t>(em), s);
            if (s.st_shndx != SHN_UNDEF && s.st_name < static_cast<std::uint64_t>(nomes.tamanho) &&
                std::strcmp(pacote.constData() + nomes.inicio + s.st_name, nome) == 0)
                return static_cast<std::uint64_t>(em);
        }
    return 0;
}

// The file offset of the program header of that type (the last one); 0 when there is none.
inline std::uint64_t CabecalhoDeSegmento(const QByteArray& pacote, std::uint32_t tipo) {
    ElfW(Ehdr) c{};
    std::uint64_t achado = 0;
    if (!LerEm(pacote, 0, c))
        return 0;
    for (std::uint64_t i = 0; i < c.e_phnum; ++i) {
        ElfW(Phdr) s{};
        const std::uint64_t em = c.e_phoff + i * sizeof s;
        if (LerEm(pacote, em, s) && s.p_type == tipo)
            achado = em;
    }
    return achado;
}

// The file offset of that address of the memory image; 0 when no load segment holds it in the file.
inline std::uint64_t DeslocamentoDe(const QByteArray& pacote, std::uint64_t endereco) {
    ElfW(Ehdr) c{};
    if (!LerEm(pacote, 0, c))
        return 0;
    for (std::uint64_t i = 0; i < c.e_phnum; ++i) {
        ElfW(Phdr) s{};
        if (LerEm(pacote, c.e_phoff + i * sizeof s, s) && s.p_type == PT_LOAD && endereco >= s.p_vaddr &&
            endereco - s.p_vaddr < s.p_filesz)
            return s.p_offset + endereco - s.p_vaddr;
    }
    return 0;
}

// The first entry of the initialisers' or finalisers' table made to hold `alvo` once relocated: its
// relocation's addend, made a relative one, and the word in the file; false when nothing relocates it.
inline bool MudarChamada(QByteArray& pacote, std::int64_t tabela, std::uint64_t alvo) {
    const std::uint64_t entrada = ValorDinamico(pacote, tabela), noArquivo = DeslocamentoDe(pacote, entrada);
    const Trecho t = Secao(pacote, ".rela.dyn");
    bool mudada = false;
    for (qsizetype em = t.inicio; em + static_cast<qsizetype>(sizeof(ElfW(Rela))) <= t.inicio + t.tamanho;
         em += static_cast<qsizetype>(sizeof(ElfW(Rela)))) {
        ElfW(Rela) r{};
        LerEm(pacote, static_cast<std::uint64_t>(em), r);
        if (entrada == 0 || r.r_offset != entrada)
            continue;
        r.r_info = ELF64_R_INFO(0, R_X86_64_RELATIVE);
        r.r_addend = static_cast<ElfW(Sxword)>(alvo);
        EscreverEm(pacote, static_cast<std::uint64_t>(em), r);
        mudada = true;
    }
    if (noArquivo != 0)
        EscreverEm(pacote, noArquivo, static_cast<ElfW(Addr)>(alvo));
    return mudada || (noArquivo != 0 && Secao(pacote, ".relr.dyn").tamanho > 0);
}

// The exported function damaged at (kExportacoesDanificadas): its start and size; size 0 when none.
inline std::pair<std::uint64_t, std::uint64_t> FuncaoExportada(const QByteArray& pacote) {
    ElfW(Sym) s{};
    const std::uint64_t em = SimboloExportado(pacote);
    if (em == 0 || !LerEm(pacote, em, s))
        return {0, 0};
    return {s.st_value, s.st_size};
}

// The needed names (DT_NEEDED) `nomes` made another the package needs; false when it needs none of
// them or nothing else.
inline bool TrocarNecessarias(QByteArray& pacote, std::initializer_list<const char*> nomes) {
    ElfW(Ehdr) c{};
    const std::uint64_t em = CabecalhoDeSegmento(pacote, PT_DYNAMIC);
    ElfW(Phdr) d{};
    const Trecho textos = Secao(pacote, ".dynstr");
    if (!LerEm(pacote, 0, c) || em == 0 || !LerEm(pacote, em, d) || textos.tamanho == 0)
        return false;
    std::vector<std::pair<std::uint64_t, bool>> necessarias; // entry's offset, one of `nomes`
    for (std::uint64_t e = d.p_offset; e + sizeof(ElfW(Dyn)) <= d.p_offset + d.p_filesz;
         e += sizeof(ElfW(Dyn))) {
        ElfW(Dyn) entrada{};
        if (!LerEm(pacote, e, entrada) || entrada.d_tag == DT_NULL)
            break;
        if (entrada.d_tag != DT_NEEDED || entrada.d_un.d_val >= static_cast<std::uint64_t>(textos.tamanho))
            continue;
        const char* nome = pacote.constData() + textos.inicio + entrada.d_un.d_val;
        necessarias.emplace_back(e, std::any_of(nomes.begin(), nomes.end(),
                                                [nome](const char* n) { return std::strcmp(n, nome) == 0; }));
    }
    const auto outra =
        std::find_if(necessarias.begin(), necessarias.end(), [](const auto& n) { return !n.second; });
    if (outra == necessarias.end() ||
        std::none_of(necessarias.begin(), necessarias.end(), [](const auto& n) { return n.second; }))
        return false;
    ElfW(Dyn) alvo{};
    LerEm(pacote, outra->first, alvo);
    for (const auto& [e, trocar] : necessarias)
        if (trocar)
            EscreverEm(pacote, e + offsetof(ElfW(Dyn), d_un), alvo.d_un.d_val);
    return true;
}

// The words the lazily bound relocations (R_X86_64_JUMP_SLOT) write, all or the last, overwritten
// with 0x41414141 in the file; false when there is none.
inline bool DanificarLentas(QByteArray& pacote, bool todas) {
    const Trecho t = Secao(pacote, ".rela.plt");
    std::vector<std::uint64_t> lugares;
    for (qsizetype em = t.inicio; em + static_cast<qsizetype>(sizeof(ElfW(Rela))) <= t.inicio + t.tamanho;
         em += static_cast<qsizetype>(sizeof(ElfW(Rela)))) {
        ElfW(Rela) r{};
        LerEm(pacote, static_cast<std::uint64_t>(em), r);
        if (ELF64_R_TYPE(r.r_info) == R_X86_64_JUMP_SLOT && DeslocamentoDe(pacote, r.r_offset) != 0)
            lugares.push_back(DeslocamentoDe(pacote, r.r_offset));
    }
    if (lugares.empty())
        return false;
    if (!todas)
        lugares.erase(lugares.begin(), lugares.end() - 1);
    for (const std::uint64_t em : lugares)
        EscreverEm(pacote, em, ElfW(Addr){0x41414141});
    return true;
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
    case Dano::ExportacaoForaDoCodigo:
    case Dano::ExportacaoTipoErrado: {
        const std::uint64_t em = SimboloExportado(b);
        ElfW(Sym) s{};
        ElfW(Ehdr) c{};
        if (em == 0 || !LerEm(b, em, s) || !LerEm(b, 0, c))
            return false;
        if (dano == Dano::ExportacaoForaDoCodigo)
            s.st_value = c.e_phoff; // the segment table, mapped but not code
        else
            s.st_info = static_cast<unsigned char>(ELF64_ST_INFO(ELF64_ST_BIND(s.st_info), STT_TLS));
        EscreverEm(b, em, s);
        break;
    }
    case Dano::RelocacoesCobremPlt: {
        // DT_RELASZ up to the end of the lazy table that follows, and one entry past it.
        const std::uint64_t rela = ValorDinamico(b, DT_RELA), plt = ValorDinamico(b, DT_JMPREL);
        if (rela == 0 || plt < rela ||
            !MudarDinamico(b, DT_RELASZ, plt + ValorDinamico(b, DT_PLTRELSZ) - rela + sizeof(ElfW(Rela))))
            return false;
        break;
    }
    case Dano::AlvoAlemDoUltimoSegmento: {
        const Trecho t = Secao(b, ".rela.dyn");
        ElfW(Rela) r{};
        if (t.tamanho == 0 || !LerEm(b, static_cast<std::uint64_t>(t.inicio), r))
            return false;
        r.r_offset = FimDaImagem(b);
        EscreverEm(b, static_cast<std::uint64_t>(t.inicio), r);
        break;
    }
    case Dano::VersoesMovidas:
        if (!MudarDinamico(b, DT_VERSYM, FimDaImagem(b)))
            return false;
        break;
    case Dano::FinalizadorEmDados:
    case Dano::InicializadorEmDados: {
        const Trecho dados = Secao(b, ".data");
        if (dados.tamanho == 0 ||
            !MudarChamada(b, dano == Dano::FinalizadorEmDados ? DT_FINI_ARRAY : DT_INIT_ARRAY,
                          dados.endereco))
            return false;
        break;
    }
    case Dano::FinalizadorNoMeio:
    case Dano::FimForaDoInicio: {
        const auto [inicio, tamanho] = FuncaoExportada(b);
        if (tamanho < 8)
            return false;
        if (dano == Dano::FinalizadorNoMeio ? !MudarChamada(b, DT_FINI_ARRAY, inicio + tamanho / 2)
                                            : !MudarDinamico(b, DT_FINI, inicio + 3))
            return false;
        break;
    }
    case Dano::ProtegidaSobreDados:
    case Dano::ProtegidaAlemDoFim: {
        // Over the rest of the image, to the end of the page that holds its end (the loader protects
        // whole pages: the data and what the writable segments zero), or sixteen pages past it.
        const std::uint64_t em = CabecalhoDeSegmento(b, PT_GNU_RELRO);
        ElfW(Phdr) s{};
        if (em == 0 || !LerEm(b, em, s))
            return false;
        constexpr std::uint64_t kPagina = 4096;
        const std::uint64_t fim = (FimDaImagem(b) + kPagina - 1) / kPagina * kPagina;
        s.p_memsz = fim - s.p_vaddr + (dano == Dano::ProtegidaAlemDoFim ? 16 * kPagina : 0);
        EscreverEm(b, em, s);
        break;
    }
    case Dano::NecessariasTrocadas:
        if (!TrocarNecessarias(b, {"libxlsxwriter.so.4", "libzip.so.4"}))
            return false;
        break;
    case Dano::LentasDanificadas:
    case Dano::UmaLentaDanificada:
        if (!DanificarLentas(b, dano == Dano::LentasDanificadas))
            return false;
        break;
    case Dano::ProtegidaSobreCincoPaginas: {
        const std::uint64_t em = CabecalhoDeSegmento(b, PT_GNU_RELRO);
        ElfW(Phdr) s{};
        if (em == 0 || !LerEm(b, em, s))
            return false;
        s.p_memsz += 5 * 4096;
        EscreverEm(b, em, s);
        break;
    }
    case Dano::DadosPorThreadEnormes:
    case Dano::DadosPorThreadDesalinhados: {
        // A package without thread-local data gets it in place of its note, which the loader skips.
        std::uint64_t em = CabecalhoDeSegmento(b, PT_TLS);
        if (em == 0)
            em = CabecalhoDeSegmento(b, PT_NOTE);
        ElfW(Phdr) s{};
        if (em == 0 || !LerEm(b, em, s))
            return false;
        s.p_type = PT_TLS;
        if (dano == Dano::DadosPorThreadEnormes) {
            s.p_memsz = std::uint64_t{1} << 30;
            s.p_align = std::max<std::uint64_t>(s.p_align, 8);
        } else {
            s.p_align = std::uint64_t{1} << 62;
        }
        EscreverEm(b, em, s);
        break;
    }
    }
    QFile para(copia);
    return para.open(QIODevice::WriteOnly) && para.write(b) == b.size();
}

} // namespace teste
