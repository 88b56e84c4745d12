/*
 * Parses a "KyOBJ" image into the lists that the linker works on. The section index is read whole
 * first, then the reference table, then the remaining sections, whose link records select ranges
 * of that table. Section data is reached through Leitor, which refuses ranges outside the image.
 * The object keeps the image bytes, and its code stays in them, described by start and size. The
 * first malformed part ends the parse with false and a reason, and the object may then be partly
 * filled.
 */
#include "ObjetoKy.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "FluxoBytes.h"

namespace kylinker {
namespace {

constexpr std::size_t kHeader = 16;
// An eight-byte name and four 32-bit numbers: 8 + 4 * 4 = 24. An image with two sections therefore
// needs at least 16 + 48 = 64 bytes.
constexpr std::size_t kEntrada = 24;

// One index entry. `f0` is where the section's data starts in the image and `f1` its length in
// bytes; `f2` is the memory size for "dmem", and `f3` the record count of the list sections.
struct Entrada {
    std::string nome;
    std::uint32_t f0 = 0, f1 = 0, f2 = 0, f3 = 0;
};

// The sections whose name the linker knows; a second one of these makes the image ambiguous.
constexpr std::array<std::string_view, 11> kConhecidas = {"pmem",    "dmem",    "linkvar", "linklbl",
                                                          "reftbl",  "exp_var", "exp_lbl", "debugv",
                                                          "debugav", "debugap", "debugl"};

bool Conhecida(const std::string& nome) {
    for (auto n : kConhecidas)
        if (n == nome)
            return true;
    return false;
}

class Leitor {
public:
    Leitor(const std::uint8_t* dados, std::size_t tamanho) : dados_(dados), tamanho_(tamanho) {}

    // A reader over the data of one section, which must lie inside the image.
    std::optional<fluxo::LeitorBytes> Secao(const Entrada& e) const {
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass as inside the
        // image.
        if (std::uint64_t{e.f0} + e.f1 > tamanho_)
            return std::nullopt;
        return fluxo::LeitorBytes(dados_ + e.f0, e.f1);
    }

private:
    const std::uint8_t* dados_;
    std::size_t tamanho_;
};

bool LerRefs(const std::vector<DirRef>& tabela, std::uint32_t primeira, std::uint32_t quantidade,
             std::vector<DirRef>& refs) {
    // With a table of 5, start 3 and count 2 pass while count 3 fails. An empty range may start
    // right at the end.
    if (std::uint64_t{primeira} + quantidade > tabela.size())
        return false;
    refs.assign(tabela.begin() + primeira, tabela.begin() + primeira + quantidade);
    return true;
}

} // namespace

bool LerObjetoKy(std::vector<std::uint8_t> imagem, ObjetoKy& objeto, std::string& motivo) {
    objeto = ObjetoKy{};
    // The bytes are moved in before `dados` is taken, so the pointer refers to the copy that the
    // object keeps.
    objeto.imagem = std::move(imagem);
    const std::uint8_t* dados = objeto.imagem.data();
    const std::size_t tamanho = objeto.imagem.size();
    // The size is tested first, which keeps the reads of the header, including the section count,
    // inside the image.
    if (tamanho < kHeader || std::memcmp(dados, "KyOBJ", 5) != 0 || dados[5] != '1') {
        motivo = "cabeçalho inválido";
        return false;
    }
    // The count is a single byte, so an image has at most 255 sections.
    const std::size_t n = dados[8];
    if (kHeader + kEntrada * n > tamanho) {
        motivo = "índice de seções incompleto";
        return false;
    }
    std::vector<Entrada> entradas(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = dados + kHeader + kEntrada * i;
        Entrada& e = entradas[i];
        const void* zero = std::memchr(p, 0, 8);
        // A name that fills its eight bytes has no closing zero, so the search stops there and the
        // full eight are taken.
        e.nome.assign(reinterpret_cast<const char*>(p),
                      zero ? static_cast<const std::uint8_t*>(zero) - p : std::ptrdiff_t{8});
        e.f0 = fluxo::LerU32BE(p + 8);
        e.f1 = fluxo::LerU32BE(p + 12);
        e.f2 = fluxo::LerU32BE(p + 16);
        e.f3 = fluxo::LerU32BE(p + 20);
        // Repeats are refused for known names alone; sections with other names are ignored later.
        if (Conhecida(e.nome)) {
            for (std::size_t j = 0; j < i; ++j)
                if (entradas[j].nome == e.nome) {
                    motivo = "seção '" + e.nome + "' repetida";
                    return false;
                }
        }
    }

    const Leitor leitor(dados, tamanho);
    // Sets the reason and gives false, so a failing branch can return it directly.
    auto falha = [&](const Entrada& e) {
        motivo = "seção '" + e.nome + "' ilegível";
        return false;
    };

    // The reference table first: the link records point into it, wherever it stands.
    std::vector<DirRef> tabelaRefs;
    bool temRefs = false;
    for (const Entrada& e : entradas) {
        if (e.nome != "reftbl")
            continue;
        temRefs = true;
        auto r = leitor.Secao(e);
        // One reference takes 4 + 4 * 1 + 4 = 12 bytes, so 24 bytes make two. As the length is an
        // exact multiple, the reads below cannot run out of data.
        if (!r || e.f1 % 12 != 0)
            return falha(e);
        tabelaRefs.resize(e.f1 / 12);
        for (DirRef& ref : tabelaRefs) {
            r->U32BE(ref.posicao);
            r->U8(ref.tamanho);
            r->U8(ref.fixo);
            r->U8(ref.modo);
            r->U8(ref.reservado);
            r->U32BE(ref.adicional);
        }
    }

    for (const Entrada& e : entradas) {
        // This section only states a size, in `f2`; no data is read for it, so its range is not
        // checked.
        if (e.nome == "dmem") {
            objeto.temDmem = true;
            objeto.dmem = e.f2;
            continue;
        }
        if (!Conhecida(e.nome) || e.nome == "reftbl")
            continue;
        auto r = leitor.Secao(e);
        if (!r)
            return falha(e);
        if (e.nome == "pmem") {
            objeto.temPmem = true;
            objeto.pmemInicio = e.f0;
            objeto.pmemTamanho = e.f1;
        } else if (e.nome == "linkvar" || e.nome == "linklbl") {
            auto& lista = e.nome == "linkvar" ? objeto.vars : objeto.labels;
            // The count comes from the index, but each record must really be there: one that is
            // too large fails at the first record the data cannot fill.
            for (std::uint32_t k = 0; k < e.f3; ++k) {
                Diretiva s;
                std::uint8_t importado = 0;
                std::uint32_t primeira = 0, quantidade = 0;
                if (!r->Nome(s.nome) || !r->U8(importado) || !r->U32BE(primeira) || !r->U32BE(quantidade) ||
                    !r->U32BE(s.offset) || !r->Pular(4))
                    return falha(e);
                s.importado = importado != 0;
                // An object without "reftbl" gives its symbols no references.
                if (temRefs && !LerRefs(tabelaRefs, primeira, quantidade, s.refs))
                    return falha(e);
                lista.push_back(std::move(s));
            }
        } else if (e.nome == "exp_var" || e.nome == "exp_lbl") {
            auto& lista = e.nome == "exp_var" ? objeto.expVars : objeto.expLabels;
            for (std::uint32_t k = 0; k < e.f3; ++k) {
                ExportKy x;
                if (!r->Nome(x.nome) || !r->U32BE(x.offset))
                    return falha(e);
                lista.push_back(std::move(x));
            }
        } else {
            // The debug lists share name and offset. "debugv" and "debugav" add a type byte, and
            // "debugv" then an array size, so the reads must keep this order.
            const bool v = e.nome == "debugv", av = e.nome == "debugav";
            auto& lista = v                     ? objeto.debugV
                          : av                  ? objeto.debugAV
                          : e.nome == "debugap" ? objeto.debugAP
                                                : objeto.debugL;
            for (std::uint32_t k = 0; k < e.f3; ++k) {
                DebugKy d;
                if (!r->Nome(d.nome) || !r->U32BE(d.offset))
                    return falha(e);
                if ((v || av) && !r->U8(d.tipo))
                    return falha(e);
                if (v && !r->U32BE(d.tamanhoArray))
                    return falha(e);
                lista.push_back(std::move(d));
            }
        }
    }
    return true;
}

} // namespace kylinker
