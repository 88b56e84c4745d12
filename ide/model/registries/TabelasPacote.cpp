#include "TabelasPacote.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"

// Named apart: a unity build puts this file beside others that keep helpers of the same names.
namespace tabelas_pacote {
namespace {

using Cabecalho = ElfW(Ehdr);
using Segmento = ElfW(Phdr);
using Dinamica = ElfW(Dyn);
using Simbolo = ElfW(Sym);
using Endereco = ElfW(Addr);
using Rela = ElfW(Rela);
using Rel = ElfW(Rel);
using Relr = ElfW(Relr);
using Etiqueta = decltype(Dinamica{}.d_tag);

static_assert(std::string_view(contrato_equip::kGetModuleVersion) == contrato_modulo::kGetModuleVersion,
              "one export, looked up by two families");
constexpr const char* kExportacoes[] = {
    contrato_equip::kGetModuleVersion,
    contrato_equip::kGetEquipVersion,
    contrato_equip::kConfigSize,
    contrato_equip::kGetDefaults,
    contrato_equip::kEditConfigs,
    contrato_equip::kChangeVersion,
    contrato_interface::kCreateInterface,
    contrato_interface::kDestroyInterface,
    contrato_interface::kShowConfigDialog,
    contrato_interface::kShowAddressDialog,
    contrato_interface::kGetInterfaceVersion,
    contrato_interface::kGetInterfaceDescription,
    contrato_interface::kGetDefaultConfigs,
    contrato_interface::kFormatAddress,
    contrato_modulo::kModuleInfo,
    contrato_modulo::kWriteDefaultValues,
    contrato_modulo::kCreatePropertyEditor,
    contrato_modulo::kCreateMainEditor,
    contrato_modulo::kCreateDebugForm,
    contrato_modulo::kBlockIsForced,
    contrato_modulo::kPrecompile,
    contrato_modulo::kCompile,
    contrato_modulo::kCheckBlock,
};

// The relocation types the loader applies to a shared object on this machine, and how many bytes
// each writes at its target. Any other type is refused: the loader stops at it, or writes what
// no package asks for (a copy relocation).
struct TipoRelocacao {
    unsigned tipo;
    unsigned bytes;
};
#if defined(__x86_64__)
constexpr bool kTiposConhecidos = true;
constexpr bool kComRela = true, kComRel = false;
constexpr unsigned kRelativa = R_X86_64_RELATIVE;
constexpr unsigned kAbsoluta = R_X86_64_64, kLenta = R_X86_64_JUMP_SLOT;
constexpr TipoRelocacao kTipos[] = {
    {R_X86_64_NONE, 0},     {R_X86_64_64, 8},        {R_X86_64_PC32, 4},     {R_X86_64_32, 4},
    {R_X86_64_GLOB_DAT, 8}, {R_X86_64_JUMP_SLOT, 8}, {R_X86_64_RELATIVE, 8}, {R_X86_64_DTPMOD64, 8},
    {R_X86_64_DTPOFF64, 8}, {R_X86_64_TPOFF64, 8},   {R_X86_64_SIZE32, 4},   {R_X86_64_SIZE64, 8},
    {R_X86_64_TLSDESC, 16}, {R_X86_64_IRELATIVE, 8},
};
#elif defined(__aarch64__)
constexpr bool kTiposConhecidos = true;
constexpr bool kComRela = true, kComRel = false;
constexpr unsigned kRelativa = R_AARCH64_RELATIVE;
constexpr unsigned kAbsoluta = R_AARCH64_ABS64, kLenta = R_AARCH64_JUMP_SLOT;
constexpr TipoRelocacao kTipos[] = {
    {R_AARCH64_NONE, 0},     {R_AARCH64_ABS64, 8},      {R_AARCH64_GLOB_DAT, 8},   {R_AARCH64_JUMP_SLOT, 8},
    {R_AARCH64_RELATIVE, 8}, {R_AARCH64_TLS_DTPMOD, 8}, {R_AARCH64_TLS_DTPREL, 8}, {R_AARCH64_TLS_TPREL, 8},
    {R_AARCH64_TLSDESC, 16}, {R_AARCH64_IRELATIVE, 8},
};
#else
// Elsewhere the types are not judged: each target is taken as one word, in tables of either kind.
constexpr bool kTiposConhecidos = false;
constexpr bool kComRela = true, kComRel = true;
constexpr unsigned kRelativa = 0;
constexpr unsigned kAbsoluta = 0, kLenta = 0;
constexpr TipoRelocacao kTipos[] = {{0, 0}};
#endif

// Bytes the relocation of that type writes; none for a type the loader does not apply.
std::optional<unsigned> BytesDoAlvo(unsigned tipo) {
    if (!kTiposConhecidos)
        return static_cast<unsigned>(sizeof(Endereco));
    for (const TipoRelocacao& t : kTipos)
        if (t.tipo == tipo)
            return t.bytes;
    return std::nullopt;
}

// A relocation's type and symbol, as this class packs them.
constexpr unsigned TipoDa(std::uint64_t info) {
    return static_cast<unsigned>(sizeof(Endereco) == 8 ? info & 0xffffffff : info & 0xff);
}
constexpr std::uint64_t SimboloDa(std::uint64_t info) {
    return sizeof(Endereco) == 8 ? info >> 32 : info >> 8;
}

constexpr std::uint64_t kFimDaMemoria = std::numeric_limits<Endereco>::max();

// `tamanho` units from `inicio` lie inside `total`; no sum that can wrap.
bool Dentro(std::uint64_t inicio, std::uint64_t tamanho, std::uint64_t total) {
    return inicio <= total && tamanho <= total - inicio;
}

// The file's bytes as the checks touch them: in blocks, each read when first touched and kept while
// few are, so that judging a table costs the bytes it holds, never its whole segment. A block that
// cannot be read reads as zeros and is noted: the file is then no file that can be judged.
class Arquivo {
public:
    Arquivo(std::uint64_t tamanho, const LeituraPacote& ler) : tamanho_(tamanho), ler_(ler) {}
    Arquivo(const Arquivo&) = delete;
    Arquivo& operator=(const Arquivo&) = delete;

    // `n` bytes at `em`, inside the file, into `destino`.
    void Copiar(std::uint64_t em, std::uint64_t n, char* destino) const {
        while (n > 0) {
            const std::uint64_t bloco = em / kBloco, dentro = em % kBloco;
            const QByteArray& b = Bloco(bloco);
            const std::uint64_t parte = std::min<std::uint64_t>(n, kBloco - dentro);
            std::memcpy(destino, b.constData() + dentro, static_cast<std::size_t>(parte));
            destino += parte;
            em += parte;
            n -= parte;
        }
    }
    bool Falhou() const { return falhou_; }

private:
    static constexpr std::uint64_t kBloco = 16 * 1024;
    // 4 MiB at most; the checks walk their tables in order, so a block dropped is seldom read again.
    static constexpr std::size_t kGuardados = 256;

    const QByteArray& Bloco(std::uint64_t i) const {
        if (ultimo_ != blocos_.end() && ultimo_->first == i)
            return ultimo_->second;
        auto b = blocos_.find(i);
        if (b == blocos_.end()) {
            if (blocos_.size() >= kGuardados)
                blocos_.clear();
            const std::uint64_t inicio = i * kBloco, n = std::min(kBloco, tamanho_ - inicio);
            QByteArray bytes(static_cast<qsizetype>(kBloco), '\0');
            if (!ler_(inicio, n, bytes.data())) {
                falhou_ = true;
                bytes.fill('\0');
            }
            b = blocos_.emplace(i, std::move(bytes)).first;
        }
        ultimo_ = b;
        return b->second;
    }

    std::uint64_t tamanho_;
    const LeituraPacote& ler_;
    mutable std::map<std::uint64_t, QByteArray> blocos_;
    mutable std::map<std::uint64_t, QByteArray>::iterator ultimo_ = blocos_.end();
    mutable bool falhou_ = false;
};

// A range of the file's bytes, read only where touched: what a table of the loader lies in, up to
// the end of its segment's bytes in the file.
class Vista {
public:
    Vista() = default;
    Vista(const Arquivo* arquivo, std::uint64_t inicio, std::uint64_t tamanho)
        : arquivo_(arquivo), inicio_(inicio), tamanho_(tamanho) {}

    qsizetype size() const { return static_cast<qsizetype>(tamanho_); }
    bool isEmpty() const { return tamanho_ == 0; }
    Vista first(qsizetype n) const { return sliced(0, n); }
    Vista sliced(qsizetype de) const { return sliced(de, size() - de); }
    Vista sliced(qsizetype de, qsizetype n) const {
        return {arquivo_, inicio_ + static_cast<std::uint64_t>(de), static_cast<std::uint64_t>(n)};
    }
    char operator[](qsizetype i) const {
        char c = 0;
        arquivo_->Copiar(inicio_ + static_cast<std::uint64_t>(i), 1, &c);
        return c;
    }
    char front() const { return (*this)[0]; }
    char back() const { return (*this)[size() - 1]; }
    qsizetype indexOf(char c, qsizetype de) const {
        for (qsizetype i = de; i < size(); ++i)
            if ((*this)[i] == c)
                return i;
        return -1;
    }
    // The name that starts at `em`, when it ends within `limite` bytes; else none.
    std::optional<std::string> Texto(std::uint64_t em, std::size_t limite) const {
        std::string t;
        for (std::uint64_t i = em; i < tamanho_ && t.size() < limite; ++i) {
            const char c = (*this)[static_cast<qsizetype>(i)];
            if (c == '\0')
                return t;
            t.push_back(c);
        }
        return std::nullopt;
    }
    void Copiar(std::uint64_t em, std::uint64_t n, char* destino) const {
        arquivo_->Copiar(inicio_ + em, n, destino);
    }

private:
    const Arquivo* arquivo_ = nullptr;
    std::uint64_t inicio_ = 0, tamanho_ = 0;
};

template <class T> bool Ler(const Vista& bytes, std::uint64_t em, T& t) {
    if (!Dentro(em, sizeof t, static_cast<std::uint64_t>(bytes.size())))
        return false;
    bytes.Copiar(em, sizeof t, reinterpret_cast<char*>(&t));
    return true;
}

// The unwinding tables' pointer encodings: the format in the low bits, how it applies in the high.
constexpr std::uint8_t kOmitido = 0xff, kRelativoATabela = 0x30;

// Bytes of a value of that format; none for a format of variable size or unknown.
std::optional<unsigned> TamanhoCodificado(std::uint8_t codificacao) {
    switch (codificacao & 0x0f) {
    case 0x00:
        return static_cast<unsigned>(sizeof(Endereco));
    case 0x02:
    case 0x0a:
        return 2;
    case 0x03:
    case 0x0b:
        return 4;
    case 0x04:
    case 0x0c:
        return 8;
    default:
        return std::nullopt;
    }
}

// The value of that format at `em`, the signed ones widened with their sign.
bool LerCodificado(const Vista& bytes, std::uint64_t em, std::uint8_t codificacao, std::uint64_t& v) {
    const auto ler = [&](auto t) {
        if (!Ler(bytes, em, t))
            return false;
        v = static_cast<std::uint64_t>(t);
        return true;
    };
    switch (codificacao & 0x0f) {
    case 0x00:
        return ler(Endereco{});
    case 0x02:
        return ler(std::uint16_t{});
    case 0x03:
        return ler(std::uint32_t{});
    case 0x04:
    case 0x0c:
        return ler(std::uint64_t{});
    case 0x0a:
        return ler(std::int16_t{});
    case 0x0b:
        return ler(std::int32_t{});
    default:
        return false;
    }
}

// Skips one LEB128 number at `em`; false when it does not end inside the bytes.
bool PularLeb(const Vista& bytes, std::uint64_t& em) {
    for (; em < static_cast<std::uint64_t>(bytes.size()); ++em)
        if ((static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(em)]) & 0x80) == 0) {
            ++em;
            return true;
        }
    return false;
}

// How the frame descriptions of the common entry at the start of `cie` encode their addresses; none
// when it is no such entry or says so in a way not known here.
std::optional<std::uint8_t> CodificacaoDoCie(const Vista& cie) {
    std::uint32_t tamanho = 0, id = 1;
    if (!Ler(cie, 0, tamanho) || tamanho == 0xffffffff || !Ler(cie, 4, id) || id != 0 ||
        !Dentro(4, tamanho, static_cast<std::uint64_t>(cie.size())))
        return std::nullopt;
    const Vista e = cie.first(static_cast<qsizetype>(4 + std::uint64_t{tamanho}));
    std::uint64_t em = 8;
    std::uint8_t versao = 0;
    if (!Ler(e, em++, versao) || (versao != 1 && versao != 3))
        return std::nullopt;
    const qsizetype fimAumento = e.indexOf('\0', static_cast<qsizetype>(em));
    if (fimAumento < 0)
        return std::nullopt;
    const Vista aumento = e.sliced(static_cast<qsizetype>(em), fimAumento - static_cast<qsizetype>(em));
    em = static_cast<std::uint64_t>(fimAumento) + 1;
    // Alignment of code and data, then the return address's register.
    if (!PularLeb(e, em) || !PularLeb(e, em) ||
        (versao == 1 ? ++em > static_cast<std::uint64_t>(e.size()) : !PularLeb(e, em)))
        return std::nullopt;
    if (aumento.isEmpty())
        return std::uint8_t{0};
    if (aumento.front() != 'z' || !PularLeb(e, em))
        return std::nullopt;
    for (qsizetype i = 1; i < aumento.size(); ++i) {
        std::uint8_t c = 0;
        switch (aumento[i]) {
        case 'R':
            if (!Ler(e, em, c))
                return std::nullopt;
            return c;
        case 'P': {
            if (!Ler(e, em++, c))
                return std::nullopt;
            if (const std::optional<unsigned> n = TamanhoCodificado(c))
                em += *n;
            else if ((c & 0x0f) != 0x01 && (c & 0x0f) != 0x09)
                return std::nullopt;
            else if (!PularLeb(e, em))
                return std::nullopt;
            break;
        }
        case 'L':
            ++em;
            break;
        case 'S':
        case 'B':
        case 'G':
            break;
        default:
            return std::nullopt;
        }
    }
    return std::uint8_t{0};
}

// What a place must be for what the loader or the program does there.
enum class Uso {
    Leitura,   // a table read from the file's bytes
    Codigo,    // something called
    Escrita,   // written by the loader, in the memory image (zero-filled tail too)
    Ponteiros, // pointers the loader relocates and then calls: in the file's bytes, writable
};

enum class Falha { Fora, PassaDoFim, SemLeitura, SemCodigo, SemEscrita };

QString Dito(Falha f, const QString& nome) {
    switch (f) {
    case Falha::Fora:
        return QStringLiteral("%1 fica fora dos segmentos do pacote").arg(nome);
    case Falha::PassaDoFim:
        return QStringLiteral("%1 passa do fim do seu segmento").arg(nome);
    case Falha::SemLeitura:
        return QStringLiteral("%1 está num segmento que não se lê").arg(nome);
    case Falha::SemCodigo:
        return QStringLiteral("%1 não aponta para código").arg(nome);
    case Falha::SemEscrita:
        return QStringLiteral("%1 não está num segmento gravável").arg(nome);
    }
    return nome;
}

// A relocation that writes into the initialisers' or finalisers' tables: where, how many bytes,
// its type and symbol, and the addend (the one in the entry, or the word at its place).
struct Escrita {
    std::uint64_t lugar;
    unsigned bytes;
    unsigned tipo;
    std::uint64_t simbolo;
    std::uint64_t adendo;
};

// A function's code as the unwinding tables or the symbols give it: [inicio, fim).
struct Funcao {
    std::uint64_t inicio, fim;
};

class Tabelas {
public:
    Tabelas(std::uint64_t tamanho, const LeituraPacote& ler)
        : tamanho_(tamanho), ler_(ler), arquivo_(tamanho, ler) {}
    QString Defeito();

private:
    QString Segmentos();
    QString Entradas();
    QString Nomes();
    QString Simbolos();
    QString Versoes();
    QString Relocacoes();
    QString EnderecosDinamicos();
    QString Chamadas();
    QString Protegida();
    QString DadosPorThread();
    QString Exportacoes() const;

    QString Funcoes();
    QString InicioDeFuncao(const QString& nome, std::uint64_t alvo) const;
    void Anotar(std::uint64_t lugar, unsigned bytes, unsigned tipo, std::uint64_t simbolo,
                std::uint64_t adendo);
    std::uint64_t Palavra(std::uint64_t endereco) const;

    std::optional<std::uint64_t> SimbolosGnu(std::uint64_t endereco) const;
    std::optional<std::uint64_t> SimbolosSysV(std::uint64_t endereco) const;
    template <class R>
    QString Relocacoes(const char* tabela, std::uint64_t endereco, std::uint64_t tamanho,
                       std::uint64_t relativas);
    QString SimboloLido(std::uint64_t i) const;

    const Segmento* SegmentoDe(std::uint64_t endereco, bool memoria) const;
    std::optional<Falha> Onde(std::uint64_t endereco, std::uint64_t tamanho, Uso uso) const;
    QString Lugar(const QString& nome, std::uint64_t endereco, std::uint64_t tamanho, Uso uso) const {
        const std::optional<Falha> f = Onde(endereco, tamanho, uso);
        return f ? Dito(*f, nome) : QString();
    }
    Vista Janela(std::uint64_t endereco) const;
    std::optional<std::uint64_t> Valor(Etiqueta etiqueta) const;
    QString Falta(const char* nome) const { return QStringLiteral("falta a entrada dinâmica %1").arg(nome); }
    bool NomeValido(std::uint64_t deslocamento) const {
        return deslocamento < static_cast<std::uint64_t>(nomes_.size());
    }

    std::uint64_t tamanho_;
    const LeituraPacote& ler_;
    std::vector<Segmento> cargas_; // PT_LOAD, in the order of their addresses
    Arquivo arquivo_;
    Segmento dinamica_{};
    std::optional<Segmento> protegida_, dadosPorThread_,
        desenrolar_;                             // the last of each, as the loader keeps it
    std::map<Etiqueta, std::uint64_t> entradas_; // the last of each tag, as the loader keeps it
    std::vector<std::uint64_t> nomesDasEntradas_;
    Vista nomes_;
    // The symbol table up to the end of its segment, the symbols the hash tables reach, and the
    // version of each symbol with the highest version index defined or needed.
    Vista simbolos_;
    std::uint64_t comDispersao_ = 0;
    std::optional<Vista> versoes_;
    std::uint64_t maiorVersao_ = 0;
    bool textoRelocavel_ = false;
    bool ligacaoImediata_ = false;
    std::vector<Escrita> escritasNasChamadas_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
        lentas_;                  // DT_JMPREL's slots bound at a first call: index, place
    std::vector<Funcao> funcoes_; // by their starts
};

const Segmento* Tabelas::SegmentoDe(std::uint64_t endereco, bool memoria) const {
    for (const Segmento& s : cargas_)
        if (endereco >= s.p_vaddr && endereco - s.p_vaddr < (memoria ? s.p_memsz : s.p_filesz))
            return &s;
    return nullptr;
}

std::optional<Falha> Tabelas::Onde(std::uint64_t endereco, std::uint64_t tamanho, Uso uso) const {
    if (tamanho == 0 && (uso == Uso::Leitura || uso == Uso::Ponteiros))
        return std::nullopt;
    const bool memoria = uso == Uso::Escrita;
    const Segmento* s = SegmentoDe(endereco, memoria);
    if (s == nullptr)
        return uso == Uso::Codigo ? Falha::SemCodigo : Falha::Fora;
    if (!Dentro(endereco, tamanho, s->p_vaddr + (memoria ? s->p_memsz : s->p_filesz)))
        return Falha::PassaDoFim;
    switch (uso) {
    case Uso::Leitura:
        if ((s->p_flags & PF_R) == 0)
            return Falha::SemLeitura;
        break;
    case Uso::Codigo:
        if ((s->p_flags & PF_X) == 0)
            return Falha::SemCodigo;
        break;
    case Uso::Escrita:
    case Uso::Ponteiros:
        // With text relocations the loader opens every segment for writing while it relocates; the
        // part it protects again after (PT_GNU_RELRO) lies in a writable one.
        if ((s->p_flags & PF_W) == 0 && !textoRelocavel_)
            return Falha::SemEscrita;
        break;
    }
    return std::nullopt;
}

Vista Tabelas::Janela(std::uint64_t endereco) const {
    const Segmento* s = SegmentoDe(endereco, false);
    if (s == nullptr)
        return {};
    const std::uint64_t dentro = endereco - s->p_vaddr;
    return {&arquivo_, s->p_offset + dentro, s->p_filesz - dentro};
}

std::optional<std::uint64_t> Tabelas::Valor(Etiqueta etiqueta) const {
    if (auto i = entradas_.find(etiqueta); i != entradas_.end())
        return i->second;
    return std::nullopt;
}

QString Tabelas::Defeito() {
    for (QString (Tabelas::*passo)() :
         {&Tabelas::Segmentos, &Tabelas::Entradas, &Tabelas::Nomes, &Tabelas::Simbolos, &Tabelas::Versoes,
          &Tabelas::Relocacoes, &Tabelas::EnderecosDinamicos, &Tabelas::Chamadas, &Tabelas::Protegida,
          &Tabelas::DadosPorThread})
        if (QString defeito = (this->*passo)(); !defeito.isEmpty())
            return arquivo_.Falhou() ? QStringLiteral("o arquivo não pode ser lido") : defeito;
    QString defeito = Exportacoes();
    return arquivo_.Falhou() ? QStringLiteral("o arquivo não pode ser lido") : defeito;
}

QString Tabelas::Segmentos() {
    Cabecalho c{};
    if (!Dentro(0, sizeof c, tamanho_) || !ler_(0, sizeof c, reinterpret_cast<char*>(&c)) ||
        std::memcmp(c.e_ident, ELFMAG, SELFMAG) != 0 ||
        c.e_ident[EI_CLASS] != (sizeof(Endereco) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        c.e_phentsize != sizeof(Segmento) ||
        !Dentro(c.e_phoff, std::uint64_t{c.e_phnum} * sizeof(Segmento), tamanho_))
        return QStringLiteral("os cabeçalhos ELF são inválidos");
    std::vector<Segmento> segmentos(c.e_phnum);
    if (!segmentos.empty() &&
        !ler_(c.e_phoff, segmentos.size() * sizeof(Segmento), reinterpret_cast<char*>(segmentos.data())))
        return QStringLiteral("o arquivo não pode ser lido");
    bool temDinamica = false;
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        const Segmento& s = segmentos[i];
        // The loader takes the last one of each.
        switch (s.p_type) {
        case PT_DYNAMIC:
            dinamica_ = s;
            temDinamica = true;
            break;
        case PT_GNU_RELRO:
            protegida_ = s;
            break;
        case PT_TLS:
            dadosPorThread_ = s;
            break;
        case PT_GNU_EH_FRAME:
            desenrolar_ = s;
            break;
        default:
            break;
        }
        if (s.p_type != PT_LOAD)
            continue;
        if (!Dentro(s.p_offset, s.p_filesz, tamanho_) || s.p_filesz > s.p_memsz ||
            !Dentro(s.p_vaddr, s.p_memsz, kFimDaMemoria))
            return QStringLiteral("o segmento %1 é inválido").arg(i);
        // A later segment mapped over an earlier one would put other bytes under its addresses.
        if (!cargas_.empty() && s.p_vaddr < cargas_.back().p_vaddr + cargas_.back().p_memsz)
            return QStringLiteral("o segmento %1 se sobrepõe a outro ou está fora de ordem").arg(i);
        cargas_.push_back(s);
    }
    if (cargas_.empty())
        return QStringLiteral("não há segmento a carregar");
    if (!temDinamica)
        return QStringLiteral("não há tabela dinâmica");

    return {};
}

QString Tabelas::Entradas() {
    const QString nome = QStringLiteral("a tabela dinâmica");
    if (QString e = Lugar(nome, dinamica_.p_vaddr, dinamica_.p_filesz, Uso::Leitura); !e.isEmpty())
        return e;
    // A dynamic segment marked writable is adjusted in place by the loader.
    if ((dinamica_.p_flags & PF_W) != 0)
        if (QString e = Lugar(nome, dinamica_.p_vaddr, dinamica_.p_filesz, Uso::Escrita); !e.isEmpty())
            return e;
    const Vista tabela = Janela(dinamica_.p_vaddr).first(static_cast<qsizetype>(dinamica_.p_filesz));
    // The loader reads up to the end mark, whatever the segment's size says.
    for (std::uint64_t em = 0;; em += sizeof(Dinamica)) {
        Dinamica d{};
        if (!Ler(tabela, em, d))
            return QStringLiteral("a tabela dinâmica não termina");
        if (d.d_tag == DT_NULL)
            break;
        entradas_[d.d_tag] = d.d_un.d_val;
        switch (d.d_tag) {
        case DT_NEEDED:
        case DT_SONAME:
        case DT_RPATH:
        case DT_RUNPATH:
        case DT_AUXILIARY:
        case DT_FILTER:
            nomesDasEntradas_.push_back(d.d_un.d_val);
            break;
        case DT_TEXTREL:
            textoRelocavel_ = true;
            break;
        case DT_FLAGS:
            textoRelocavel_ = textoRelocavel_ || (d.d_un.d_val & DF_TEXTREL) != 0;
            ligacaoImediata_ = ligacaoImediata_ || (d.d_un.d_val & DF_BIND_NOW) != 0;
            break;
        case DT_FLAGS_1:
            ligacaoImediata_ = ligacaoImediata_ || (d.d_un.d_val & DF_1_NOW) != 0;
            break;
        case DT_BIND_NOW:
            ligacaoImediata_ = true;
            break;
        default:
            break;
        }
    }
    return {};
}

QString Tabelas::Nomes() {
    const std::optional<std::uint64_t> inicio = Valor(DT_STRTAB), tamanho = Valor(DT_STRSZ);
    if (!inicio)
        return Falta("DT_STRTAB");
    if (!tamanho)
        return Falta("DT_STRSZ");
    const QString nome = QStringLiteral("a tabela de nomes (DT_STRTAB)");
    if (QString e = Lugar(nome, *inicio, *tamanho, Uso::Leitura); !e.isEmpty())
        return e;
    if (*tamanho > 0)
        nomes_ = Janela(*inicio).first(static_cast<qsizetype>(*tamanho));
    // Names are read up to their end mark: the last one must have it inside the table.
    if (!nomes_.isEmpty() && nomes_.back() != '\0')
        return QStringLiteral("%1 não termina num nome completo").arg(nome);
    for (std::uint64_t n : nomesDasEntradas_)
        if (!NomeValido(n))
            return QStringLiteral("uma entrada dinâmica tem o nome fora da tabela de nomes");
    return {};
}

// GNU hash: buckets, symbols, bloom filter words, shift; the filter; one word per bucket (the first
// symbol of its chain, none below the first hashed one); then a word per hashed symbol, the lowest
// bit set on the last of a chain. The last bucket's chain ends the table.
std::optional<std::uint64_t> Tabelas::SimbolosGnu(std::uint64_t endereco) const {
    const Vista t = Janela(endereco);
    std::uint32_t cab[4]{};
    if (!Ler(t, 0, cab))
        return std::nullopt;
    const auto [nBaldes, primeiro, nFiltro, desvio] = cab;
    // The loader divides by the buckets, masks by the filter and shifts by the shift.
    if (nBaldes == 0 || nFiltro == 0 || desvio >= 32)
        return std::nullopt;
    const std::uint64_t baldes = sizeof cab + std::uint64_t{nFiltro} * sizeof(Endereco);
    const std::uint64_t cadeias = baldes + std::uint64_t{nBaldes} * 4;
    if (!Dentro(0, cadeias, static_cast<std::uint64_t>(t.size())))
        return std::nullopt;
    std::uint32_t maior = 0;
    for (std::uint64_t b = 0; b < nBaldes; ++b) {
        std::uint32_t v{};
        Ler(t, baldes + b * 4, v);
        if (v != 0 && v < primeiro)
            return std::nullopt;
        maior = std::max(maior, v);
    }
    if (maior == 0)
        return primeiro;
    for (std::uint64_t i = maior;; ++i) {
        std::uint32_t h{};
        if (!Ler(t, cadeias + (i - primeiro) * 4, h))
            return std::nullopt;
        if ((h & 1) != 0)
            return i + 1;
    }
}

// SysV hash: buckets, chains, then the words; each chain a list of symbol indexes ending at 0.
// The chains share no symbol: walking all of them visits each symbol at most once.
std::optional<std::uint64_t> Tabelas::SimbolosSysV(std::uint64_t endereco) const {
    const Vista t = Janela(endereco);
    std::uint32_t nBaldes = 0, nCadeias = 0;
    if (!Ler(t, 0, nBaldes) || !Ler(t, 4, nCadeias) || nBaldes == 0 ||
        !Dentro(8, (std::uint64_t{nBaldes} + nCadeias) * 4, static_cast<std::uint64_t>(t.size())))
        return std::nullopt;
    const std::uint64_t cadeias = 8 + std::uint64_t{nBaldes} * 4;
    std::uint64_t passos = 0;
    for (std::uint64_t b = 0; b < nBaldes; ++b) {
        std::uint32_t i{};
        Ler(t, 8 + b * 4, i);
        for (; i != 0; Ler(t, cadeias + std::uint64_t{i} * 4, i))
            if (i >= nCadeias || ++passos > nCadeias)
                return std::nullopt;
    }
    return nCadeias;
}

QString Tabelas::Simbolos() {
    const std::optional<std::uint64_t> tabela = Valor(DT_SYMTAB);
    if (!tabela)
        return Falta("DT_SYMTAB");
    if (auto e = Valor(DT_SYMENT); e && *e != sizeof(Simbolo))
        return QStringLiteral("a entrada dinâmica DT_SYMENT tem um valor inválido (%1)").arg(*e);
    // The symbols are counted by the hash tables, as the loader knows them.
    const std::optional<std::uint64_t> gnu = Valor(DT_GNU_HASH), sysv = Valor(DT_HASH);
    if (!gnu && !sysv)
        return QStringLiteral("não há tabela de dispersão dos símbolos (DT_GNU_HASH ou DT_HASH)");
    std::uint64_t total = 0;
    for (const auto& [endereco, nome, contar] : {std::tuple{gnu, "DT_GNU_HASH", &Tabelas::SimbolosGnu},
                                                 std::tuple{sysv, "DT_HASH", &Tabelas::SimbolosSysV}}) {
        if (!endereco)
            continue;
        const std::optional<std::uint64_t> n = (this->*contar)(*endereco);
        if (!n)
            return QStringLiteral("a tabela de dispersão dos símbolos (%1) é inválida").arg(nome);
        total = std::max(total, *n);
    }
    if (QString e = Lugar(QStringLiteral("a tabela de símbolos (DT_SYMTAB)"), *tabela,
                          total * sizeof(Simbolo), Uso::Leitura);
        !e.isEmpty())
        return e;
    comDispersao_ = total;
    // Relocations may name symbols past the hashed ones (undefined ones are not hashed): as far as
    // the segment goes.
    simbolos_ = Janela(*tabela);
    return {};
}

QString Tabelas::Versoes() {
    // The highest version index the definitions and needs give; the loader sizes its table of
    // versions by it and indexes that table with each symbol's entry.
    std::uint64_t maior = 0;
    bool comVersoes = false;
    // The loader walks both lists to a zero link, and their counts must say as much; all walks
    // share one budget, the bytes they lie in.
    std::uint64_t passos = tamanho_;
    const auto contagem = [this](const QString& nome, Etiqueta etiqueta, std::uint64_t vistas) {
        const std::optional<std::uint64_t> dita = Valor(etiqueta);
        return dita && *dita != vistas
                   ? QStringLiteral("%1 tem %2 entradas, não as %3 que a entrada dinâmica diz")
                         .arg(nome)
                         .arg(vistas)
                         .arg(*dita)
                   : QString();
    };
    if (auto inicio = Valor(DT_VERDEF)) {
        const QString nome = QStringLiteral("a tabela de definições de versões (DT_VERDEF)");
        const Vista t = Janela(*inicio);
        if (t.isEmpty())
            return QStringLiteral("%1 fica fora dos segmentos do pacote").arg(nome);
        std::uint64_t vistas = 0;
        for (std::uint64_t em = 0;; ++vistas) {
            ElfW(Verdef) d{};
            ElfW(Verdaux) a{};
            if (!Ler(t, em, d) || !Ler(t, em + d.vd_aux, a) || passos-- == 0)
                return QStringLiteral("%1 passa do fim do seu segmento").arg(nome);
            if (!NomeValido(a.vda_name))
                return QStringLiteral("%1 tem um nome fora da tabela de nomes").arg(nome);
            maior = std::max<std::uint64_t>(maior, d.vd_ndx & 0x7fff);
            comVersoes = true;
            if (d.vd_next == 0)
                break;
            em += d.vd_next;
        }
        if (QString e = contagem(nome, DT_VERDEFNUM, vistas + 1); !e.isEmpty())
            return e;
    }
    if (auto inicio = Valor(DT_VERNEED)) {
        const QString nome = QStringLiteral("a tabela de versões exigidas (DT_VERNEED)");
        const Vista t = Janela(*inicio);
        if (t.isEmpty())
            return QStringLiteral("%1 fica fora dos segmentos do pacote").arg(nome);
        std::uint64_t vistas = 0;
        for (std::uint64_t em = 0;; ++vistas) {
            ElfW(Verneed) n{};
            if (!Ler(t, em, n) || passos-- == 0)
                return QStringLiteral("%1 passa do fim do seu segmento").arg(nome);
            if (!NomeValido(n.vn_file))
                return QStringLiteral("%1 tem um nome fora da tabela de nomes").arg(nome);
            std::uint64_t auxiliares = 1;
            for (std::uint64_t ea = em + n.vn_aux;; ++auxiliares) {
                ElfW(Vernaux) a{};
                if (!Ler(t, ea, a) || passos-- == 0)
                    return QStringLiteral("%1 passa do fim do seu segmento").arg(nome);
                if (!NomeValido(a.vna_name))
                    return QStringLiteral("%1 tem um nome fora da tabela de nomes").arg(nome);
                maior = std::max<std::uint64_t>(maior, a.vna_other & 0x7fff);
                comVersoes = true;
                if (a.vna_next == 0)
                    break;
                ea += a.vna_next;
            }
            if (auxiliares != n.vn_cnt)
                return QStringLiteral("%1 tem %2 versões de um arquivo, não as %3 que diz")
                    .arg(nome)
                    .arg(auxiliares)
                    .arg(n.vn_cnt);
            if (n.vn_next == 0)
                break;
            em += n.vn_next;
        }
        if (QString e = contagem(nome, DT_VERNEEDNUM, vistas + 1); !e.isEmpty())
            return e;
    }
    if (const std::optional<std::uint64_t> versoes = Valor(DT_VERSYM)) {
        const QString nome = QStringLiteral("a tabela de versões dos símbolos (DT_VERSYM)");
        if (QString e = Lugar(nome, *versoes, comDispersao_ * sizeof(ElfW(Versym)), Uso::Leitura);
            !e.isEmpty())
            return e;
        // Without definitions or needs the loader has no table of versions to index.
        if (!comVersoes)
            return QStringLiteral("%1 não tem versões definidas nem exigidas").arg(nome);
        versoes_ = Janela(*versoes);
        maiorVersao_ = maior;
    }
    // Every symbol the hash tables reach, with its version.
    for (std::uint64_t i = 0; i < comDispersao_; ++i)
        if (QString e = SimboloLido(i); !e.isEmpty())
            return e;
    return {};
}

// Why symbol `i`, one the loader reads, cannot be: its name, its version.
QString Tabelas::SimboloLido(std::uint64_t i) const {
    Simbolo s{};
    if (!Ler(simbolos_, i * sizeof s, s))
        return QStringLiteral("a tabela de símbolos (DT_SYMTAB) passa do fim do seu segmento");
    if (!NomeValido(s.st_name))
        return QStringLiteral("o símbolo %1 tem o nome fora da tabela de nomes").arg(i);
    ElfW(Versym) v = 0;
    if (versoes_ && !Ler(*versoes_, i * sizeof v, v))
        return QStringLiteral("a tabela de versões dos símbolos (DT_VERSYM) passa do fim do seu segmento");
    if ((v & 0x7fff) > maiorVersao_)
        return QStringLiteral("o símbolo %1 tem uma versão que não existe (%2)").arg(i).arg(v & 0x7fff);
    return {};
}

template <class R>
QString Tabelas::Relocacoes(const char* tabela, std::uint64_t endereco, std::uint64_t tamanho,
                            std::uint64_t relativas) {
    if (QString e =
            Lugar(QStringLiteral("a tabela de relocações %1").arg(tabela), endereco, tamanho, Uso::Leitura);
        !e.isEmpty())
        return e;
    const Vista t = tamanho > 0 ? Janela(endereco) : Vista();
    for (std::uint64_t i = 0; i < tamanho / sizeof(R); ++i) {
        R r{};
        Ler(t, i * sizeof r, r);
        const auto tipo = TipoDa(r.r_info);
        const std::uint64_t simbolo = SimboloDa(r.r_info);
        const std::optional<unsigned> bytes = BytesDoAlvo(tipo);
        if (!bytes)
            return QStringLiteral("a relocação %1 de %2 tem um tipo desconhecido (%3)")
                .arg(i)
                .arg(tabela)
                .arg(tipo);
        // The loader applies the first ones as relative without looking at their type.
        if (i < relativas && tipo != kRelativa)
            return QStringLiteral("a relocação %1 de %2 devia ser relativa").arg(i).arg(tabela);
        if (simbolo >= static_cast<std::uint64_t>(simbolos_.size()) / sizeof(Simbolo))
            return QStringLiteral("a relocação %1 de %2 usa um símbolo que não existe (%3)")
                .arg(i)
                .arg(tabela)
                .arg(simbolo);
        if (simbolo >= comDispersao_)
            if (QString e = SimboloLido(simbolo); !e.isEmpty())
                return e;
        if (const std::optional<Falha> f =
                *bytes == 0 ? std::nullopt : Onde(r.r_offset, *bytes, Uso::Escrita))
            return Dito(*f, QStringLiteral("o alvo da relocação %1 de %2").arg(i).arg(tabela));
        if constexpr (sizeof(R) == sizeof(Rela))
            Anotar(r.r_offset, *bytes, tipo, simbolo, static_cast<std::uint64_t>(r.r_addend));
        else
            Anotar(r.r_offset, *bytes, tipo, simbolo, Palavra(r.r_offset));
        if (kTiposConhecidos && tipo == kLenta && std::string_view(tabela) == "DT_JMPREL")
            lentas_.emplace_back(i, r.r_offset);
    }
    return {};
}

QString Tabelas::Relocacoes() {
    // Tables of each kind this machine applies: start, size in bytes, entry size, how many of the
    // first entries are relative.
    struct Tabela {
        const char *nome, *nomeTamanho, *nomeEntrada;
        Etiqueta inicio, tamanho, entrada, contagem;
        std::size_t bytes;
        bool aplicada;
    };
    const Tabela tabelas[] = {
        {"DT_RELA", "DT_RELASZ", "DT_RELAENT", DT_RELA, DT_RELASZ, DT_RELAENT, DT_RELACOUNT, sizeof(Rela),
         kComRela},
        {"DT_REL", "DT_RELSZ", "DT_RELENT", DT_REL, DT_RELSZ, DT_RELENT, DT_RELCOUNT, sizeof(Rel), kComRel},
    };
    const auto invalida = [](const char* entrada, std::uint64_t valor) {
        return QStringLiteral("a entrada dinâmica %1 tem um valor inválido (%2)")
            .arg(QLatin1String(entrada))
            .arg(valor);
    };
    const auto aplicar = [this](const Tabela& t, const char* nome, std::uint64_t inicio,
                                std::uint64_t tamanho, std::uint64_t relativas) {
        return t.bytes == sizeof(Rela) ? Relocacoes<Rela>(nome, inicio, tamanho, relativas)
                                       : Relocacoes<Rel>(nome, inicio, tamanho, relativas);
    };
    // The lazy table goes with the kind of relocations this machine applies.
    const std::optional<std::uint64_t> preguica = Valor(DT_JMPREL), tamanhoPreguica = Valor(DT_PLTRELSZ),
                                       tipoPreguica = Valor(DT_PLTREL);
    if (preguica || tamanhoPreguica || tipoPreguica) {
        if (!preguica)
            return Falta("DT_JMPREL");
        if (!tamanhoPreguica)
            return Falta("DT_PLTRELSZ");
        if (!tipoPreguica)
            return Falta("DT_PLTREL");
        if (!((*tipoPreguica == DT_RELA && kComRela) || (*tipoPreguica == DT_REL && kComRel)))
            return invalida("DT_PLTREL", *tipoPreguica);
        if (!Dentro(*preguica, *tamanhoPreguica, kFimDaMemoria))
            return QStringLiteral("a tabela de relocações DT_JMPREL fica fora dos segmentos do pacote");
    }
    for (const Tabela& t : tabelas) {
        const std::optional<std::uint64_t> inicio = Valor(t.inicio);
        const bool daPreguica = tipoPreguica && *tipoPreguica == static_cast<std::uint64_t>(t.inicio);
        if (!t.aplicada)
            continue;
        const std::uint64_t bytesPreguica = daPreguica ? *tamanhoPreguica : 0;
        if (daPreguica && bytesPreguica % t.bytes != 0)
            return invalida("DT_PLTRELSZ", bytesPreguica);
        if (inicio) {
            const std::optional<std::uint64_t> tamanho = Valor(t.tamanho), entrada = Valor(t.entrada);
            if (!tamanho)
                return Falta(t.nomeTamanho);
            if (!entrada)
                return Falta(t.nomeEntrada);
            if (*entrada != t.bytes)
                return invalida(t.nomeEntrada, *entrada);
            if (*tamanho % t.bytes != 0)
                return invalida(t.nomeTamanho, *tamanho);
            if (!Dentro(*inicio, *tamanho, kFimDaMemoria))
                return QStringLiteral("a tabela de relocações %1 fica fora dos segmentos do pacote")
                    .arg(t.nome);
            std::uint64_t fim = *inicio + *tamanho;
            if (daPreguica && bytesPreguica > 0) {
                const std::uint64_t inicioP = *preguica, fimP = *preguica + bytesPreguica;
                // A table that ends where the lazy one ends and holds it is cut before it: the loader
                // applies the lazy table once, on its own. Any other overlap is applied twice, or
                // reads past the lazy table.
                if (fim == fimP && *inicio <= inicioP)
                    fim = inicioP;
                else if (*inicio < fimP && inicioP < fim)
                    return QStringLiteral("as relocações de %1 cobrem as da tabela de ligação (DT_JMPREL)%2")
                        .arg(QLatin1String(t.nome), fim > fimP && *inicio <= inicioP
                                                        ? QStringLiteral(" e passam do seu fim")
                                                        : QString());
            }
            if (QString e = aplicar(t, t.nome, *inicio, fim - *inicio, Valor(t.contagem).value_or(0));
                !e.isEmpty())
                return e;
        }
        if (daPreguica)
            if (QString e = aplicar(t, "DT_JMPREL", *preguica, bytesPreguica, 0); !e.isEmpty())
                return e;
    }

    // Relative relocations packed: an address word, then bitmaps of the words that follow it.
    if (auto inicio = Valor(DT_RELR)) {
        const std::optional<std::uint64_t> tamanho = Valor(DT_RELRSZ), entrada = Valor(DT_RELRENT);
        if (!tamanho)
            return Falta("DT_RELRSZ");
        if (!entrada)
            return Falta("DT_RELRENT");
        if (*entrada != sizeof(Relr))
            return invalida("DT_RELRENT", *entrada);
        if (*tamanho % sizeof(Relr) != 0)
            return invalida("DT_RELRSZ", *tamanho);
        const QString nome = QStringLiteral("a tabela de relocações DT_RELR");
        if (QString e = Lugar(nome, *inicio, *tamanho, Uso::Leitura); !e.isEmpty())
            return e;
        const Vista t = *tamanho > 0 ? Janela(*inicio) : Vista();
        std::optional<std::uint64_t> onde;
        for (std::uint64_t i = 0; i < *tamanho / sizeof(Relr); ++i) {
            Relr r{};
            Ler(t, i * sizeof r, r);
            const auto alvo = [i](Falha f) {
                return Dito(f, QStringLiteral("o alvo da relocação %1 de DT_RELR").arg(i));
            };
            if ((r & 1) == 0) {
                if (const std::optional<Falha> f = Onde(r, sizeof(Relr), Uso::Escrita))
                    return alvo(*f);
                Anotar(r, sizeof(Relr), kRelativa, 0, Palavra(r));
                onde = r + sizeof(Relr);
                continue;
            }
            if (!onde)
                return QStringLiteral("%1 começa sem endereço").arg(nome);
            for (unsigned b = 1; b < 8 * sizeof(Relr); ++b)
                if (((r >> b) & 1) != 0) {
                    const std::uint64_t lugar = *onde + (b - 1) * sizeof(Relr);
                    if (const std::optional<Falha> f = Onde(lugar, sizeof(Relr), Uso::Escrita))
                        return alvo(*f);
                    Anotar(lugar, sizeof(Relr), kRelativa, 0, Palavra(lugar));
                }
            *onde += (8 * sizeof(Relr) - 1) * sizeof(Relr);
        }
    }
    return {};
}

QString Tabelas::EnderecosDinamicos() {
    // What the loader calls, reads or writes at the address an entry gives.
    struct Entrada {
        Etiqueta etiqueta;
        const char* nome;
        Etiqueta tamanho; // the entry that gives its size in bytes, or DT_NULL for `bytes`
        std::uint64_t bytes;
        Uso uso;
    };
    // The loader keeps, for lazy binding, its own two words after the first of the table.
    const std::uint64_t got = (Valor(DT_JMPREL) ? 3 : 1) * sizeof(Endereco);
    const Entrada entradas[] = {
        {DT_INIT, "DT_INIT", DT_NULL, 1, Uso::Codigo},
        {DT_FINI, "DT_FINI", DT_NULL, 1, Uso::Codigo},
        {DT_INIT_ARRAY, "DT_INIT_ARRAY", DT_INIT_ARRAYSZ, 0, Uso::Ponteiros},
        {DT_FINI_ARRAY, "DT_FINI_ARRAY", DT_FINI_ARRAYSZ, 0, Uso::Ponteiros},
        {DT_PLTGOT, "DT_PLTGOT", DT_NULL, got, Uso::Escrita},
        {DT_TLSDESC_PLT, "DT_TLSDESC_PLT", DT_NULL, 1, Uso::Codigo},
        {DT_TLSDESC_GOT, "DT_TLSDESC_GOT", DT_NULL, sizeof(Endereco), Uso::Escrita},
    };
    if (Valor(DT_JMPREL) && !Valor(DT_PLTGOT))
        return Falta("DT_PLTGOT");
    for (const Entrada& e : entradas) {
        const std::optional<std::uint64_t> endereco = Valor(e.etiqueta);
        if (!endereco)
            continue;
        std::uint64_t bytes = e.bytes;
        if (e.tamanho != DT_NULL) {
            const std::optional<std::uint64_t> tamanho = Valor(e.tamanho);
            if (!tamanho || *tamanho % sizeof(Endereco) != 0)
                return QStringLiteral("a tabela %1 não tem um tamanho válido").arg(e.nome);
            bytes = *tamanho;
        }
        const QString nome = e.uso == Uso::Codigo ? QStringLiteral("a entrada dinâmica %1").arg(e.nome)
                                                  : QStringLiteral("a tabela %1").arg(e.nome);
        if (QString defeito = Lugar(nome, *endereco, bytes, e.uso); !defeito.isEmpty())
            return defeito;
    }
    return {};
}

void Tabelas::Anotar(std::uint64_t lugar, unsigned bytes, unsigned tipo, std::uint64_t simbolo,
                     std::uint64_t adendo) {
    const std::pair<Etiqueta, Etiqueta> tabelas[] = {{DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
                                                     {DT_FINI_ARRAY, DT_FINI_ARRAYSZ}};
    for (const auto& [etiqueta, tamanho] : tabelas) {
        const std::optional<std::uint64_t> inicio = Valor(etiqueta), n = Valor(tamanho);
        if (bytes > 0 && inicio && n && Dentro(*inicio, *n, kFimDaMemoria) && lugar < *inicio + *n &&
            *inicio - std::min(*inicio, lugar) < bytes) {
            escritasNasChamadas_.push_back({lugar, bytes, tipo, simbolo, adendo});
            return;
        }
    }
}

std::uint64_t Tabelas::Palavra(std::uint64_t endereco) const {
    Endereco v = 0;
    Ler(Janela(endereco), 0, v);
    return v;
}

// The starts and extents of the package's functions: every exported one, and every one the
// unwinding tables describe (PT_GNU_EH_FRAME, sorted by start: the lookup table of the frame
// descriptions, each giving its function's size). Code that neither describes (the C runtime's own
// bits) is known only as code.
QString Tabelas::Funcoes() {
    for (std::uint64_t i = 1; i < comDispersao_; ++i) {
        Simbolo s{};
        Ler(simbolos_, i * sizeof s, s);
        if (ELF64_ST_TYPE(s.st_info) == STT_FUNC && s.st_shndx != SHN_UNDEF && s.st_shndx != SHN_ABS &&
            Dentro(s.st_value, s.st_size, kFimDaMemoria))
            funcoes_.push_back({s.st_value, s.st_value + s.st_size});
    }
    if (desenrolar_ && desenrolar_->p_filesz > 0) {
        const QString nome = QStringLiteral("a tabela de desenrolamento (PT_GNU_EH_FRAME)");
        const std::uint64_t base = desenrolar_->p_vaddr;
        if (QString e = Lugar(nome, base, desenrolar_->p_filesz, Uso::Leitura); !e.isEmpty())
            return e;
        const Vista t = Janela(base).first(static_cast<qsizetype>(desenrolar_->p_filesz));
        const QString invalida = QStringLiteral("%1 é inválida").arg(nome);
        std::uint8_t cab[4]{};
        Ler(t, 0, cab);
        const auto [versao, codPonteiro, codContagem, codTabela] = cab;
        if (versao != 1)
            return invalida;
        const std::optional<unsigned> tamPonteiro = TamanhoCodificado(codPonteiro),
                                      tamEntrada = TamanhoCodificado(codTabela);
        std::uint64_t contagem = 0;
        // Without the lookup table the unwinder searches the descriptions themselves; nothing to add.
        if (codContagem == kOmitido || codTabela == kOmitido)
            return {};
        if (!tamPonteiro || !tamEntrada || (codTabela & 0x70) != kRelativoATabela ||
            !LerCodificado(t, sizeof cab + *tamPonteiro, codContagem, contagem))
            return invalida;
        const std::uint64_t tabela = sizeof cab + *tamPonteiro + *TamanhoCodificado(codContagem);
        if (contagem > static_cast<std::uint64_t>(t.size()) ||
            !Dentro(tabela, contagem * 2 * *tamEntrada, static_cast<std::uint64_t>(t.size())))
            return QStringLiteral("%1 passa do fim do seu segmento").arg(nome);
        std::map<std::uint64_t, std::optional<std::uint8_t>> cies;
        for (std::uint64_t i = 0; i < contagem; ++i) {
            std::uint64_t inicio = 0, descricao = 0;
            LerCodificado(t, tabela + 2 * i * *tamEntrada, codTabela, inicio);
            LerCodificado(t, tabela + (2 * i + 1) * *tamEntrada, codTabela, descricao);
            inicio += base;
            descricao += base;
            // The description: its size, the distance back to its common entry, its function's
            // start and size in the common entry's encoding.
            const Vista d = Janela(descricao);
            std::uint32_t tamanho = 0, ate = 0;
            if (!Ler(d, 0, tamanho) || tamanho == 0xffffffff || !Ler(d, 4, ate) || ate == 0 ||
                !Dentro(4, tamanho, static_cast<std::uint64_t>(d.size())))
                return invalida;
            const std::uint64_t cie = descricao + 4 - ate;
            auto c = cies.find(cie);
            if (c == cies.end())
                c = cies.emplace(cie, CodificacaoDoCie(Janela(cie))).first;
            // The size follows the start, in the same format but unsigned.
            std::uint64_t extensao = 0;
            const std::optional<unsigned> tamInicio =
                c->second ? TamanhoCodificado(*c->second) : std::nullopt;
            if (!tamInicio ||
                !LerCodificado(d.first(static_cast<qsizetype>(4 + std::uint64_t{tamanho})), 8 + *tamInicio,
                               *c->second & 0x07, extensao) ||
                !Dentro(inicio, extensao, kFimDaMemoria))
                return invalida;
            funcoes_.push_back({inicio, inicio + extensao});
        }
    }
    std::sort(funcoes_.begin(), funcoes_.end(),
              [](const Funcao& a, const Funcao& b) { return a.inicio < b.inicio; });
    return {};
}

// Why `alvo`, called by the loader, is not the start of the package's code.
QString Tabelas::InicioDeFuncao(const QString& nome, std::uint64_t alvo) const {
    if (const std::optional<Falha> f = Onde(alvo, 1, Uso::Codigo))
        return Dito(*f, nome);
    auto depois = std::upper_bound(funcoes_.begin(), funcoes_.end(), alvo,
                                   [](std::uint64_t a, const Funcao& f) { return a < f.inicio; });
    if (depois != funcoes_.begin()) {
        const Funcao& f = *std::prev(depois);
        if (f.inicio != alvo && alvo < f.fim)
            return QStringLiteral("%1 aponta para o meio de uma função").arg(nome);
    }
    return {};
}

// What the loader calls on its own: the initialisers and finalisers, each the start of a function
// in the package's code; the tables' entries as the relocations leave them.
QString Tabelas::Chamadas() {
    if (QString e = Funcoes(); !e.isEmpty())
        return e;
    const std::pair<Etiqueta, const char*> entradas[] = {{DT_INIT, "DT_INIT"}, {DT_FINI, "DT_FINI"}};
    for (const auto& [etiqueta, nome] : entradas)
        if (const std::optional<std::uint64_t> alvo = Valor(etiqueta))
            if (QString e =
                    InicioDeFuncao(QStringLiteral("a entrada dinâmica %1").arg(QLatin1String(nome)), *alvo);
                !e.isEmpty())
                return e;
    // Elsewhere what each relocation type leaves is not known.
    if (!kTiposConhecidos)
        return {};
    std::sort(escritasNasChamadas_.begin(), escritasNasChamadas_.end(),
              [](const Escrita& a, const Escrita& b) { return a.lugar < b.lugar; });
    const auto alvoDa = [this](const Escrita& w) -> std::optional<std::uint64_t> {
        if (w.tipo == kRelativa)
            return w.adendo;
        Simbolo s{};
        // Only a function of the package's own; what an import or a resolver gives is not known here.
        if (w.tipo != kAbsoluta || !Ler(simbolos_, w.simbolo * sizeof s, s) || s.st_shndx == SHN_UNDEF ||
            s.st_shndx == SHN_ABS || ELF64_ST_TYPE(s.st_info) == STT_GNU_IFUNC)
            return std::nullopt;
        return s.st_value + w.adendo;
    };
    const std::tuple<Etiqueta, Etiqueta, const char*> tabelas[] = {
        {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "DT_INIT_ARRAY"}, {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "DT_FINI_ARRAY"}};
    for (const auto& [etiqueta, tamanho, tabela] : tabelas) {
        const std::optional<std::uint64_t> inicio = Valor(etiqueta);
        if (!inicio)
            continue;
        // Where the table lies and its size were judged already.
        const std::uint64_t n = Valor(tamanho).value_or(0) / sizeof(Endereco);
        for (std::uint64_t j = 0; j < n; ++j) {
            const std::uint64_t lugar = *inicio + j * sizeof(Endereco);
            const QString nome = QStringLiteral("a entrada %1 de %2").arg(j).arg(QLatin1String(tabela));
            // An entry no relocation writes is called at the address it holds, never in the package.
            bool escrita = false;
            auto w = std::lower_bound(escritasNasChamadas_.begin(), escritasNasChamadas_.end(),
                                      lugar - std::min<std::uint64_t>(lugar, 16),
                                      [](const Escrita& a, std::uint64_t l) { return a.lugar < l; });
            for (; w != escritasNasChamadas_.end() && w->lugar < lugar + sizeof(Endereco); ++w) {
                if (w->lugar + w->bytes <= lugar)
                    continue;
                escrita = true;
                const std::optional<std::uint64_t> alvo =
                    w->lugar == lugar && w->bytes == sizeof(Endereco) ? alvoDa(*w) : std::nullopt;
                if (!alvo)
                    return Dito(Falha::SemCodigo, nome);
                if (QString e = InicioDeFuncao(nome, *alvo); !e.isEmpty())
                    return e;
            }
            if (!escrita)
                return Dito(Falha::SemCodigo, nome);
        }
    }
    return {};
}

// The part the loader makes read-only once it has relocated (whole pages from its start's page up
// to its end's): within the pages of one writable segment, over none of the zeroed memory that ends
// the segment, and over none of the slots it binds only at their first call.
QString Tabelas::Protegida() {
    if (!protegida_)
        return {};
    const QString nome = QStringLiteral("a parte protegida depois da relocação (PT_GNU_RELRO)");
    static const auto pagina = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const auto abaixo = [](std::uint64_t e) { return e & ~(pagina - 1); };
    if (!Dentro(protegida_->p_vaddr, protegida_->p_memsz, kFimDaMemoria))
        return Dito(Falha::Fora, nome);
    const std::uint64_t inicio = abaixo(protegida_->p_vaddr),
                        fim = abaixo(protegida_->p_vaddr + protegida_->p_memsz);
    if (fim <= inicio)
        return {};
    const Segmento* s = nullptr;
    for (const Segmento& c : cargas_)
        if (abaixo(c.p_vaddr) <= inicio && inicio < c.p_vaddr + c.p_memsz)
            s = &c;
    if (s == nullptr)
        return Dito(Falha::Fora, nome);
    if ((s->p_flags & PF_W) == 0)
        return Dito(Falha::SemEscrita, nome);
    // Both page-aligned: the end lies at or before the page that holds the segment's end.
    if (fim - pagina >= s->p_vaddr + s->p_memsz)
        return Dito(Falha::PassaDoFim, nome);
    if (s->p_memsz > s->p_filesz && fim > abaixo(s->p_vaddr + s->p_filesz))
        return QStringLiteral("%1 cobre a memória zerada do fim do seu segmento").arg(nome);
    if (!ligacaoImediata_)
        for (const auto& [i, lugar] : lentas_)
            if (lugar < fim && inicio < lugar + sizeof(Endereco))
                return QStringLiteral(
                           "%1 cobre o alvo da relocação %2 de DT_JMPREL, ligada na primeira chamada")
                    .arg(nome)
                    .arg(i);
    return {};
}

// The thread-local segment: its first bytes copied from the package for each thread, the rest
// zeroed, in every thread that touches it.
QString Tabelas::DadosPorThread() {
    if (!dadosPorThread_ || dadosPorThread_->p_memsz == 0)
        return {};
    const QString nome = QStringLiteral("o segmento de dados por thread (PT_TLS)");
    constexpr std::uint64_t kMaior = std::uint64_t{16} << 20;
    if (dadosPorThread_->p_filesz > dadosPorThread_->p_memsz)
        return QStringLiteral("%1 é inválido").arg(nome);
    if (dadosPorThread_->p_memsz > kMaior)
        return QStringLiteral("%1 é grande demais (%2 bytes)").arg(nome).arg(dadosPorThread_->p_memsz);
    // Each thread's copy is placed at that alignment, in a block the loader sizes by it: a power of
    // two, and no more than a page, as the loader's own blocks are.
    static const auto pagina = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    if (const std::uint64_t a = dadosPorThread_->p_align; a > 1 && ((a & (a - 1)) != 0 || a > pagina))
        return QStringLiteral("%1 tem um alinhamento inválido (%2)").arg(nome).arg(a);
    return Lugar(nome, dadosPorThread_->p_vaddr, dadosPorThread_->p_filesz, Uso::Leitura);
}

QString Tabelas::Exportacoes() const {
    // Every definition the loader could answer for one of the names: the program calls it.
    for (std::uint64_t i = 1; i < comDispersao_; ++i) {
        Simbolo s{};
        Ler(simbolos_, i * sizeof s, s);
        const unsigned ligacao = ELF64_ST_BIND(s.st_info), tipo = ELF64_ST_TYPE(s.st_info);
        if ((ligacao != STB_GLOBAL && ligacao != STB_WEAK && ligacao != STB_GNU_UNIQUE) ||
            s.st_shndx == SHN_UNDEF || (s.st_value == 0 && s.st_shndx != SHN_ABS && tipo != STT_TLS) ||
            (tipo != STT_NOTYPE && tipo != STT_OBJECT && tipo != STT_FUNC && tipo != STT_COMMON &&
             tipo != STT_TLS && tipo != STT_GNU_IFUNC))
            continue;
        // No export's name is longer than this; a longer one is none of them.
        const std::optional<std::string> nome = nomes_.Texto(s.st_name, 64);
        if (!nome)
            continue;
        const auto procurada =
            std::find_if(kExportacoes, std::end(kExportacoes), [&nome](const char* e) { return *nome == e; });
        if (procurada == std::end(kExportacoes))
            continue;
        const QString exportacao = QStringLiteral("a exportação '%1'").arg(QLatin1String(*procurada));
        if (tipo != STT_FUNC && tipo != STT_GNU_IFUNC)
            return QStringLiteral("%1 não é uma função").arg(exportacao);
        if (s.st_shndx == SHN_ABS)
            return QStringLiteral("%1 não aponta para código").arg(exportacao);
        if (QString e = Lugar(exportacao, s.st_value, std::max<std::uint64_t>(s.st_size, 1), Uso::Codigo);
            !e.isEmpty())
            return e;
    }
    return {};
}

} // namespace
} // namespace tabelas_pacote

QString DefeitoDasTabelas(std::uint64_t tamanho, const LeituraPacote& ler) {
    return tabelas_pacote::Tabelas(tamanho, ler).Defeito();
}

QString DefeitoDasTabelas(QByteArrayView arquivo) {
    return DefeitoDasTabelas(
        static_cast<std::uint64_t>(arquivo.size()),
        [arquivo](std::uint64_t em, std::uint64_t tamanho, char* destino) {
            if (!tabelas_pacote::Dentro(em, tamanho, static_cast<std::uint64_t>(arquivo.size())))
                return false;
            std::memcpy(destino, arquivo.data() + em, static_cast<std::size_t>(tamanho));
            return true;
        });
}
