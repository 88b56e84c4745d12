/*
 * Links a list of objects by brute force and returns the code with the final label addresses.
 * Linkar lays the modules end to end, then works in two rounds: variable fields are cut out,
 * resolved once and joined back, then label fields are cut out and resolved again and again until
 * a pass changes no width. Variables go first because resizing their fields moves labels, while no
 * change of code size moves data. Mudar carries each change into the state that the modules share,
 * and mudou tells the loop to go round again.
 */
#pragma once

// The relocation exactly as the format's reference algorithm states it: program memory held in
// segments, every size change moving the code, labels, references, later modules and exports
// behind it at once. Quadratic and only for the tests: the linker must give the same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ObjetoTeste.h"

namespace teste {

class ReferenciaLiteral {
public:
    struct Resultado {
        fluxo::Bytes codigo;
        std::vector<std::pair<std::string, std::uint32_t>> debugL;
    };

    // The objects in load order, none without code.
    static Resultado Linkar(const std::vector<ObjetoTeste>& objetos) {
        ReferenciaLiteral r;
        std::uint32_t totalP = 0, totalD = 0;
        for (const auto& o : objetos) {
            auto m = std::make_unique<Mod>();
            m->baseP = totalP;
            m->baseD = o.dmem ? totalD : 0;
            totalP += static_cast<std::uint32_t>(o.pmem.size());
            totalD += o.dmem;
            m->segs.push_back(
                {o.pmem, m->baseP, static_cast<std::uint32_t>(o.pmem.size()), 0, nullptr, nullptr});
            auto dirs = [&](const std::vector<SimboloT>& lista, bool label, std::vector<Dir>& destino) {
                for (const auto& s : lista) {
                    if (s.refs.empty())
                        continue;
                    // An import stays at 0 until a resolver looks its name up. The references are
                    // copied because Mudar shifts label positions, and the test's own object must
                    // not change.
                    Dir d{s.nome, s.importado, label, 0, {}};
                    if (!s.importado)
                        d.endereco = (label ? m->baseP : m->baseD) + s.endereco;
                    for (const auto& ref : s.refs)
                        d.refs.push_back(std::make_unique<RefT>(ref));
                    destino.push_back(std::move(d));
                }
            };
            dirs(o.vars, false, m->vars);
            dirs(o.labels, true, m->labels);
            for (const auto& [n, e] : o.expVars)
                r.expVars.push_back({n, m->baseD + e});
            for (const auto& [n, e] : o.expLabels)
                r.expLabels.push_back({n, m->baseP + e});
            for (const auto& d : o.debugL)
                m->debugL.push_back({d.nome, m->baseP + d.endereco});
            r.mods.push_back(std::move(m));
        }
        // All variable fields are cut out before any is resized: Mudar does not update the
        // positions of variable references, so a later cut would land in the wrong place.
        for (auto& m : r.mods)
            for (auto& d : m->vars)
                for (auto& ref : d.refs)
                    r.Separar(*m, *ref, d);
        for (auto& m : r.mods)
            r.ResolverVars(*m);
        for (auto& m : r.mods)
            Juntar(*m);
        for (auto& m : r.mods)
            for (auto& d : m->labels)
                for (auto& ref : d.refs)
                    r.Separar(*m, *ref, d);
        // A jump at 0 to a label at 128 needs two bytes. If a field in between shrinks by one, the
        // label is at 127 and the next pass cuts the jump to one byte, which moves the label to
        // 126 after 127 was computed. Only a pass without changes leaves all written values right,
        // here 126.
        do {
            r.mudou = false;
            for (auto& m : r.mods)
                r.ResolverLabels(*m);
        } while (r.mudou);
        Resultado res;
        for (auto& m : r.mods) {
            Juntar(*m);
            res.codigo.insert(res.codigo.end(), m->segs[0].dados.begin(), m->segs[0].dados.end());
            res.debugL.insert(res.debugL.end(), m->debugL.begin(), m->debugL.end());
        }
        return res;
    }

private:
    struct Dir {
        std::string nome;
        bool importado, label;
        std::uint32_t endereco;
        std::vector<std::unique_ptr<RefT>> refs;
    };
    // dados holds tamanho bytes of code followed by campo bytes of address field, so its size is
    // the sum of both. endereco is absolute. simbolo and ref tell whose field it is and are null
    // in a piece that ends without one.
    struct Seg {
        fluxo::Bytes dados;
        std::uint32_t endereco, tamanho;
        std::uint8_t campo;
        Dir* simbolo;
        RefT* ref;
    };
    struct Mod {
        std::uint32_t baseP = 0, baseD = 0;
        std::vector<Dir> vars, labels;
        std::vector<Seg> segs;
        std::vector<std::pair<std::string, std::uint32_t>> debugL;
    };

    std::vector<std::unique_ptr<Mod>> mods;
    std::vector<std::pair<std::string, std::uint32_t>> expVars, expLabels;
    bool mudou = false;

    // The first export in load order wins over a duplicate. An unknown name gives 0xFFFFFFFF.
    static std::uint32_t Primeiro(const std::vector<std::pair<std::string, std::uint32_t>>& t,
                                  const std::string& n) {
        for (const auto& [nome, e] : t)
            if (nome == n)
                return e;
        return 0xFFFFFFFF;
    }

    // Cuts the segment that holds the field so that it ends with it. For 0D 00 00 41 00 00 F5 at
    // address 0 and a two-byte field at 1, corte is 1 and cauda is 3: the first piece keeps 0D 00
    // 00 with tamanho 1 and campo 2, and the second holds 41 00 00 F5 at address 3.
    void Separar(Mod& m, RefT& ref, Dir& d) {
        const std::uint32_t a = m.baseP + ref.posicao;
        for (std::size_t i = 0; i < m.segs.size(); ++i) {
            Seg& s = m.segs[i];
            if (!(s.endereco <= a && a < s.endereco + s.tamanho + s.campo))
                continue;
            const std::uint32_t corte = a - s.endereco, cauda = corte + ref.tamanho;
            // Built before s is cut short. It inherits the old field and symbol, because
            // references need not come in order of position and s may already end in a field.
            Seg t{fluxo::Bytes(s.dados.begin() + cauda, s.dados.end()),
                  s.endereco + cauda,
                  s.tamanho - cauda,
                  s.campo,
                  s.simbolo,
                  s.ref};
            s.dados.resize(cauda);
            s.tamanho = corte;
            s.campo = ref.tamanho;
            s.simbolo = &d;
            s.ref = &ref;
            // Insertion can move the segments and leave s dangling, so it comes last.
            m.segs.insert(m.segs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(t));
            return;
        }
    }

    static void Juntar(Mod& m) {
        if (m.segs.empty())
            return;
        Seg u{{}, m.segs[0].endereco, 0, 0, nullptr, nullptr};
        for (const auto& s : m.segs)
            u.dados.insert(u.dados.end(), s.dados.begin(), s.dados.end());
        u.tamanho = static_cast<std::uint32_t>(u.dados.size());
        m.baseP = u.endereco;
        m.segs.assign(1, std::move(u));
    }

    // Big-endian, keeping the low bytes: -2 arrives as 0xFFFFFFFE and gives FE in one byte, FF FE
    // in two.
    static void Escrever(Seg& s, std::uint32_t valor) {
        for (int b = 0; b < s.campo; ++b)
            s.dados[s.tamanho + b] = static_cast<std::uint8_t>(valor >> (8 * (s.campo - 1 - b)));
    }

    void Mudar(Mod& m, std::size_t i, std::uint8_t novo) {
        Seg& s = m.segs[i];
        const int d = novo - s.campo;
        s.campo = novo;
        // The byte before the field is its opcode, with the width minus one in the low two bits:
        // 0x0D going from two bytes to one becomes 0x0C.
        s.dados[s.tamanho - 1] = static_cast<std::uint8_t>((s.dados[s.tamanho - 1] & 0xFC) | (novo - 1));
        s.dados.resize(s.tamanho + novo);
        // Address of the field itself. The comparisons are strict, so this reference stays put
        // while what lies behind it moves. d may be negative; unsigned wraparound then subtracts.
        const std::uint32_t p = s.endereco + s.tamanho;
        for (auto& l : m.labels)
            if (!l.importado && l.endereco > p)
                l.endereco += d;
        for (auto& r : m.debugL)
            if (r.second > p)
                r.second += d;
        for (auto& l : m.labels)
            for (auto& ref : l.refs)
                if (m.baseP + ref->posicao > p)
                    ref->posicao += d;
        for (std::size_t j = i + 1; j < m.segs.size(); ++j)
            m.segs[j].endereco += d;
        // Modules behind this one move as a whole. Their reference positions stay as they are,
        // since they count from baseP, which moves.
        bool depois = false;
        for (auto& outro : mods) {
            if (outro.get() == &m) {
                depois = true;
                continue;
            }
            if (!depois)
                continue;
            for (auto& l : outro->labels)
                if (!l.importado && l.endereco > 0)
                    l.endereco += d;
            for (auto& r : outro->debugL)
                if (r.second > 0)
                    r.second += d;
            for (auto& sg : outro->segs)
                sg.endereco += d;
            outro->baseP += d;
        }
        for (auto& e : expLabels)
            if (e.second > p)
                e.second += d;
    }

    static std::uint8_t SemSinal(std::uint32_t v) {
        return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFF ? 3 : 4;
    }
    // The sign bit costs range: 127 fits one byte and 128 needs two, whereas SemSinal still puts
    // 255 in one.
    static std::uint8_t ComSinal(std::int64_t v) {
        if (v < 0)
            return v >= -128 ? 1 : v >= -32768 ? 2 : v >= -8388608 ? 3 : 4;
        return v <= 127 ? 1 : v <= 32767 ? 2 : v <= 8388607 ? 3 : 4;
    }

    void ResolverVars(Mod& m) {
        for (std::size_t i = 0; i < m.segs.size(); ++i) {
            if (!m.segs[i].simbolo)
                continue;
            Dir& d = *m.segs[i].simbolo;
            if (d.importado)
                d.endereco = Primeiro(expVars, d.nome);
            // The width follows the bare address; adicional enters only the value written.
            const std::uint8_t novo = m.segs[i].ref->fixo ? m.segs[i].campo : SemSinal(d.endereco);
            if (!m.segs[i].ref->fixo && novo != m.segs[i].campo)
                Mudar(m, i, novo);
            Escrever(m.segs[i], d.endereco + m.segs[i].ref->adicional);
        }
    }

    void ResolverLabels(Mod& m) {
        for (std::size_t i = 0; i < m.segs.size(); ++i) {
            if (!m.segs[i].simbolo || !m.segs[i].ref || !m.segs[i].simbolo->label)
                continue;
            Dir& d = *m.segs[i].simbolo;
            const RefT& ref = *m.segs[i].ref;
            // Looked up again in each pass, because Mudar shifts the export table but skips
            // imported entries.
            if (d.importado)
                d.endereco = Primeiro(expLabels, d.nome);
            // A relative value counts from the opcode, one byte before the field: a jump with its
            // field at 3 and its label at 0 gives 0 - 2 = -2. The 64-bit type keeps backward
            // distances negative for ComSinal.
            const std::int64_t valor =
                ref.modo == 1 ? std::int64_t{d.endereco} - (std::int64_t{m.baseP} + ref.posicao - 1)
                              : std::int64_t{d.endereco};
            const std::uint8_t novo = ref.fixo ? ref.tamanho : ComSinal(valor);
            if (!ref.fixo && novo != m.segs[i].campo) {
                Mudar(m, i, novo);
                mudou = true;
            }
            Escrever(m.segs[i], static_cast<std::uint32_t>(valor));
        }
    }
};

} // namespace teste
