#pragma once

// The libraries of a process's global scope: where the loader looks up a symbol that a package and
// its own libraries do not define. The program and its package probe compute it the same way: the
// probe's workers are to see the program's, no more and no fewer.

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace escopo_global {

// The address a dynamic entry names: the loader relocates the entries of a writable dynamic
// section in place, not those of a read-only one, so an address below the base is still relative.
inline std::uintptr_t Endereco(const link_map* m, ElfW(Addr) valor) {
    return valor < m->l_addr ? m->l_addr + valor : valor;
}

// Whether the loader answers one of the object's own symbols from the global scope with that very
// object: only an object of that scope can be the answer, and a symbol it defines that the scope
// does not know at all says it is not there. False too when every symbol it defines is answered by
// an object before it (it then adds nothing to the scope).
inline bool NoEscopo(const link_map* m) {
    if (m->l_ld == nullptr)
        return false;
    std::uintptr_t simbolos = 0, nomes = 0, versoes = 0, dispersao = 0, dispersaoGnu = 0;
    for (const ElfW(Dyn)* d = m->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            simbolos = Endereco(m, d->d_un.d_ptr);
            break;
        case DT_STRTAB:
            nomes = Endereco(m, d->d_un.d_ptr);
            break;
        case DT_VERSYM:
            versoes = Endereco(m, d->d_un.d_ptr);
            break;
        case DT_HASH:
            dispersao = Endereco(m, d->d_un.d_ptr);
            break;
        case DT_GNU_HASH:
            dispersaoGnu = Endereco(m, d->d_un.d_ptr);
            break;
        default:
            break;
        }
    }
    if (simbolos == 0 || nomes == 0)
        return false;
    // The symbols the object defines for others: those its hash table names.
    std::uint32_t primeiro = 1, fim = 0;
    if (dispersao != 0) {
        fim = reinterpret_cast<const std::uint32_t*>(dispersao)[1];
    } else if (dispersaoGnu != 0) {
        const auto* h = reinterpret_cast<const std::uint32_t*>(dispersaoGnu);
        const std::uint32_t baldes = h[0], filtro = h[2];
        primeiro = h[1];
        const auto* balde = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(h + 4) + filtro * sizeof(ElfW(Addr)));
        const std::uint32_t* cadeia = balde + baldes;
        for (std::uint32_t i = 0; i < baldes; ++i)
            fim = balde[i] >= fim ? balde[i] + 1 : fim;
        if (fim > primeiro)
            while ((cadeia[fim - 1 - primeiro] & 1) == 0)
                ++fim;
    }
    const auto* tabela = reinterpret_cast<const ElfW(Sym)*>(simbolos);
    const auto* versao = reinterpret_cast<const ElfW(Half)*>(versoes);
    for (std::uint32_t i = primeiro, tentados = 0; i < fim && tentados < 512; ++i) {
        const ElfW(Sym)& s = tabela[i];
        const unsigned ligacao = ELF64_ST_BIND(s.st_info), tipo = ELF64_ST_TYPE(s.st_info);
        // Not an indirect function: asking for one runs its resolver.
        if (s.st_shndx == SHN_UNDEF || s.st_shndx == SHN_ABS || s.st_name == 0 ||
            (ligacao != STB_GLOBAL && ligacao != STB_WEAK) ||
            (tipo != STT_FUNC && tipo != STT_OBJECT && tipo != STT_NOTYPE) ||
            ELF64_ST_VISIBILITY(s.st_other) != STV_DEFAULT ||
            (versao != nullptr && (versao[i] & 0x8000) != 0))
            continue;
        ++tentados;
        void* achado = ::dlsym(RTLD_DEFAULT, reinterpret_cast<const char*>(nomes) + s.st_name);
        if (achado == nullptr)
            return false;
        if (reinterpret_cast<std::uintptr_t>(achado) == m->l_addr + s.st_value)
            return true;
    }
    return false;
}

// The files (real paths) of the libraries in this process's global scope, in the order they were
// loaded; the program itself aside.
inline std::vector<std::string> Bibliotecas() {
    std::vector<std::string> r;
    for (const link_map* m = _r_debug.r_map; m != nullptr; m = m->l_next) {
        // The program's own entry has no name, the kernel's vDSO no file.
        if (m->l_name == nullptr || m->l_name[0] != '/' || !NoEscopo(m))
            continue;
        char* real = ::realpath(m->l_name, nullptr);
        r.emplace_back(real != nullptr ? real : m->l_name);
        std::free(real);
    }
    return r;
}

} // namespace escopo_global
