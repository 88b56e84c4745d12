/*
 * Builds an object in memory through chained calls and turns it into file bytes with Gerar. The
 * emitting methods append to pmem and record each address field under its symbol, which is created
 * at first mention, so a name can be used before it is defined. The order of calls therefore fixes
 * the code layout, the variable offsets and the order of the symbols. Gerar only reads these
 * lists, so an object can be saved more than once, and the lists are public for code that needs
 * the contents unserialised.
 */
#pragma once

// A small writer of object images ("KyOBJ") for the tests, laid out field by field as the
// compiler writes them: header, section index, then the sections present, in their fixed order.

#include <cstdint>
#include <string>
#include <vector>

#include "FluxoBytes.h"

namespace teste {

// posicao is where the address field starts in pmem, one past the opcode for instructions. modo is
// 0 for variables, 1 for a label relative to the opcode and 2 for an absolute label. With fixo set
// the width is kept; otherwise linking picks 1 to 4 bytes.
struct RefT {
    std::uint32_t posicao = 0;
    std::uint8_t tamanho = 2;
    std::uint8_t fixo = 0;
    std::uint8_t modo = 0;
    std::uint32_t adicional = 0;
};

// An entry without refs is left out of the link sections. endereco counts from the start of this
// object's own DMEM or PMEM, and for an import 0 is written in its place.
struct SimboloT {
    std::string nome;
    bool importado = false;
    std::uint32_t endereco = 0;
    std::vector<RefT> refs;
};

struct DebugT {
    std::string nome;
    std::uint32_t endereco = 0;
    std::uint8_t tipo = 0;
    std::uint32_t tamanhoArray = 0;
};

class ObjetoTeste {
public:
    fluxo::Bytes pmem;
    std::uint32_t dmem = 0;
    std::vector<SimboloT> vars, labels; // declaration / first-use order
    std::vector<std::pair<std::string, std::uint32_t>> expVars, expLabels;
    std::vector<DebugT> debugV, debugAV, debugAP, debugL;

    std::uint32_t Pos() const { return static_cast<std::uint32_t>(pmem.size()); }
    ObjetoTeste& Bytes(std::initializer_list<std::uint8_t> b) {
        pmem.insert(pmem.end(), b);
        return *this;
    }
    ObjetoTeste& Nops(std::size_t n) {
        pmem.insert(pmem.end(), n, 0xFF);
        return *this;
    }

    // `.var` of `tamanho` bytes at the next DMEM offset.
    ObjetoTeste& Var(const std::string& nome, std::uint32_t tamanho = 4, std::uint8_t tipo = 5,
                     bool exportar = false) {
        Simbolo(vars, nome).endereco = dmem;
        debugV.push_back({nome, dmem, tipo, tipo == 8 ? tamanho : 0});
        if (exportar)
            expVars.push_back({nome, dmem});
        dmem += tamanho;
        return *this;
    }
    ObjetoTeste& ImportarVar(const std::string& nome) {
        Simbolo(vars, nome).importado = true;
        return *this;
    }
    ObjetoTeste& ImportarLabel(const std::string& nome) {
        Simbolo(labels, nome).importado = true;
        return *this;
    }
    // A label defined here, with its debug record; exported on request.
    ObjetoTeste& Label(const std::string& nome, bool exportar = false) {
        Simbolo(labels, nome).endereco = Pos();
        debugL.push_back({nome, Pos()});
        if (exportar)
            expLabels.push_back({nome, Pos()});
        return *this;
    }

    // `jump`/`call` (relative), `load [var]`, `load &label` (absolute), `.dd var`, `.dd label`.
    ObjetoTeste& Jump(const std::string& label, std::uint8_t op = 0x41) {
        return Campo(labels, label, op, 1);
    }
    ObjetoTeste& Call(const std::string& label) { return Campo(labels, label, 0x51, 1); }
    ObjetoTeste& Load(const std::string& var) { return Campo(vars, var, 0x0D, 0); }
    ObjetoTeste& Store(const std::string& var) { return Campo(vars, var, 0x2D, 0); }
    ObjetoTeste& LoadEndereco(const std::string& label) { return Campo(labels, label, 0xD1, 2); }
    // The reference is recorded before the four zero bytes go in, while Pos() is still the start
    // of the field. The width is fixed at four; adicional is added to the variable's address.
    ObjetoTeste& DdVar(const std::string& var, std::uint32_t adicional = 0) {
        Simbolo(vars, var).refs.push_back({Pos(), 4, 1, 0, adicional});
        return Bytes({0, 0, 0, 0});
    }
    ObjetoTeste& DdLabel(const std::string& label) {
        Simbolo(labels, label).refs.push_back({Pos(), 4, 1, 2, 0});
        return Bytes({0, 0, 0, 0});
    }
    // An address field of any width at the current position, zero-filled; whatever opcode byte it
    // needs is written before. Objects from files may hold what our compiler never emits.
    ObjetoTeste& CampoLabel(const std::string& label, std::uint8_t tamanho, bool fixo, std::uint8_t modo) {
        Simbolo(labels, label).refs.push_back({Pos(), tamanho, fixo, modo, 0});
        return Nulos(tamanho);
    }
    ObjetoTeste& CampoVar(const std::string& var, std::uint8_t tamanho, bool fixo) {
        Simbolo(vars, var).refs.push_back({Pos(), tamanho, fixo, 0, 0});
        return Nulos(tamanho);
    }
    // Attribute uses recorded at the current position (the instruction that uses them).
    ObjetoTeste& UsoAttrVar(const std::string& nome, std::uint8_t tipo) {
        debugAV.push_back({nome, Pos(), tipo});
        return *this;
    }
    ObjetoTeste& UsoAttrParam(const std::string& nome) {
        debugAP.push_back({nome, Pos()});
        return *this;
    }

    fluxo::Bytes Gerar() const {
        struct Secao {
            std::string nome;
            fluxo::Bytes dados;
            std::uint32_t terceiro = 0, quantidade = 0;
            explicit Secao(std::string n, fluxo::Bytes d = {}, std::uint32_t t = 0)
                : nome(std::move(n)), dados(std::move(d)), terceiro(t) {}
        };
        std::vector<Secao> secoes;
        if (!pmem.empty())
            secoes.push_back(Secao("pmem", pmem, static_cast<std::uint32_t>(pmem.size())));
        if (dmem)
            secoes.push_back(Secao("dmem", {}, dmem));
        // Shared by both link calls, so the numbering runs on from variables to labels: with two
        // references to x and one to main_init, x gets start 0 and count 2, main_init start 2 and
        // count 1. It can join the list only once both calls are done.
        Secao reftbl("reftbl");
        auto link = [&](const std::vector<SimboloT>& lista, const char* nome) {
            Secao s(nome);
            for (const auto& sim : lista) {
                if (sim.refs.empty())
                    continue;
                fluxo::EscreverNome(s.dados, sim.nome);
                fluxo::EscreverU8(s.dados, sim.importado ? 1 : 0);
                // Index of this symbol's first reference, so it has to be written before the loop
                // below raises the count.
                fluxo::EscreverU32BE(s.dados, reftbl.quantidade);
                fluxo::EscreverU32BE(s.dados, static_cast<std::uint32_t>(sim.refs.size()));
                fluxo::EscreverU32BE(s.dados, sim.importado ? 0 : sim.endereco);
                fluxo::EscreverU32BE(s.dados, 0);
                ++s.quantidade;
                for (const auto& r : sim.refs) {
                    fluxo::EscreverU32BE(reftbl.dados, r.posicao);
                    reftbl.dados.insert(reftbl.dados.end(), {r.tamanho, r.fixo, r.modo, 0});
                    fluxo::EscreverU32BE(reftbl.dados, r.adicional);
                    ++reftbl.quantidade;
                }
            }
            if (s.quantidade)
                secoes.push_back(std::move(s));
        };
        link(vars, "linkvar");
        link(labels, "linklbl");
        if (reftbl.quantidade)
            secoes.push_back(std::move(reftbl));
        auto exp = [&](const std::vector<std::pair<std::string, std::uint32_t>>& lista, const char* nome) {
            Secao s(nome);
            for (const auto& [n, e] : lista) {
                fluxo::EscreverNome(s.dados, n);
                fluxo::EscreverU32BE(s.dados, e);
                ++s.quantidade;
            }
            if (s.quantidade)
                secoes.push_back(std::move(s));
        };
        exp(expVars, "exp_var");
        exp(expLabels, "exp_lbl");
        auto debug = [&](const std::vector<DebugT>& lista, const char* nome, int tipo) {
            Secao s(nome);
            for (const auto& d : lista) {
                fluxo::EscreverNome(s.dados, d.nome);
                fluxo::EscreverU32BE(s.dados, d.endereco);
                if (tipo <= 1)
                    fluxo::EscreverU8(s.dados, d.tipo);
                if (tipo == 0)
                    fluxo::EscreverU32BE(s.dados, d.tamanhoArray);
                ++s.quantidade;
            }
            // Unlike the link and export sections, the debug lists are written even when empty.
            secoes.push_back(std::move(s));
        };
        debug(debugV, "debugv", 0);
        debug(debugAV, "debugav", 1);
        debug(debugAP, "debugap", 2);
        debug(debugL, "debugl", 3);

        fluxo::Bytes img = {'K', 'y', 'O', 'B', 'J', '1', 0, 0, static_cast<std::uint8_t>(secoes.size()),
                            0,   0,   0,   0,   0,   0,   0};
        // With ten sections the data starts at 16 + 240 = 256. A dmem section adds no bytes, so
        // the section after it gets the same offset.
        std::uint32_t offset = static_cast<std::uint32_t>(16 + 24 * secoes.size());
        for (const auto& s : secoes) {
            std::uint8_t nome[8] = {};
            // Stopping at 7 letters leaves a NUL at the end of the 8-byte name.
            for (std::size_t i = 0; i < s.nome.size() && i < 7; ++i)
                nome[i] = static_cast<std::uint8_t>(s.nome[i]);
            img.insert(img.end(), nome, nome + 8);
            fluxo::EscreverU32BE(img, offset);
            fluxo::EscreverU32BE(img, static_cast<std::uint32_t>(s.dados.size()));
            fluxo::EscreverU32BE(img, s.nome == "pmem" || s.nome == "dmem" ? s.terceiro : 0);
            fluxo::EscreverU32BE(img, s.quantidade);
            offset += static_cast<std::uint32_t>(s.dados.size());
        }
        // Must follow the order of the index, or the offsets above would point into the wrong
        // section.
        for (const auto& s : secoes)
            img.insert(img.end(), s.dados.begin(), s.dados.end());
        return img;
    }

private:
    // The reference returned holds only until the next insertion into the same list, which may
    // move the elements, so callers use it at once.
    static SimboloT& Simbolo(std::vector<SimboloT>& lista, const std::string& nome) {
        for (auto& s : lista)
            if (s.nome == nome)
                return s;
        SimboloT s;
        s.nome = nome;
        lista.push_back(std::move(s));
        return lista.back();
    }
    ObjetoTeste& Nulos(std::size_t n) {
        pmem.insert(pmem.end(), n, 0);
        return *this;
    }
    // The opcode goes in first so that the recorded position is that of the field.
    ObjetoTeste& Campo(std::vector<SimboloT>& lista, const std::string& nome, std::uint8_t op,
                       std::uint8_t modo) {
        pmem.push_back(op);
        Simbolo(lista, nome).refs.push_back({Pos(), 2, 0, modo, 0});
        return Bytes({0, 0});
    }
};

} // namespace teste
