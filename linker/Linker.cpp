/*
 * Links object modules into one program image in a fixed order: the listed objects, then libraries
 * and tables pulled in by unresolved labels, then the leftover tables, then a check that imports
 * have exports. Impl holds the growing state: each module is placed at the running totals of both
 * memories, and its exports go into tables looked up by name. Relocar turns these provisional
 * positions into final addresses and fills `saida`, which SalvarExe completes with project data,
 * has built into an image and writes. The public class wraps Impl and answers false when linking
 * or saving throws.
 */
#include "Linker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "CaminhoSemCaixa.h"
#include "ConstrutorImagem.h"
#include "FluxoBytes.h"
#include "MotivoSistema.h"
#include "ObjetoKy.h"
#include "Relocacao.h"
#include "TextosLinker.h"
#include "Windows1252.h"

namespace fs = std::filesystem;
using namespace kylinker;

namespace {

// Marks an address that no export supplies. It is the image builder's own value, so the fields of
// `saida` can carry it unchanged.
constexpr std::uint32_t kNenhum = ConstrutorImagem::kNenhum;

// Names from objects are 8-bit bytes; messages are UTF-8.
std::string Utf8(const std::string& nome) {
    return win1252::ParaUtf8(nome);
}

std::string NomeArquivo(const std::string& caminho) {
    // Both separators count, as list paths may use either: "libs\a.kyobj" gives "a.kyobj". Without
    // a separator the whole string is the name.
    const auto p = caminho.find_last_of("/\\");
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

// Why the image was not written to `destino`, in words: the system's reason, or what lies at its
// name and was kept.
std::string PorQueNaoGravado(const std::string& destino, arquivo::Gravacao g, int erro) {
    if (g == arquivo::Gravacao::Alheio)
        return "há nesse nome um arquivo que a compilação não gravou, e ele foi mantido";
    if (g == arquivo::Gravacao::NaoComum)
        return arquivo::MotivoNaoComumMantido(NomeArquivo(destino), destino);
    // An errno of 0 would be worded as a success, so a failure without a system error is told as
    // EIO.
    return sistema::Motivo(erro != 0 ? erro : EIO);
}

// A label name becomes a file name of the library folder only when it is one plain component.
bool NomeDeArquivoSeguro(const std::string& nome) {
    // The name comes out of an object file; one such as "../x" would lead the lookup out of the
    // library folder.
    return !nome.empty() && nome != "." && nome != ".." && nome.find_first_of("/\\:") == std::string::npos;
}

// The whole file, when it is a regular file of a bounded size (a FIFO or a device in a list's place
// is never read), or false.
bool LerArquivo(const fs::path& caminho, std::vector<std::uint8_t>& dados) {
    // 64 * 2^20 = 67108864 bytes.
    constexpr std::uintmax_t kMaximo = 64U << 20;
    std::string bytes;
    if (arquivo::LerArquivoComum(caminho, kMaximo, kMaximo, bytes) != arquivo::Leitura::Lido)
        return false;
    dados.assign(bytes.begin(), bytes.end());
    return true;
}

// The object file as the list names it when that cannot be read: the same path with "\" as
// separator and its folders and file matched without regard to case.
std::optional<fs::path> LocalizarObjeto(const std::string& nome) {
    std::string normal = nome;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const fs::path p(normal);
    // An absolute path is searched from its root, a relative one from an empty base; the remainder
    // is what gets matched without regard to case.
    return caminho::ProcurarSemCaixa(p.is_absolute() ? p.root_path() : fs::path(),
                                     p.relative_path().string());
}

// One loaded object and its place in both memories. The bases are the totals reached when
// Adicionar accepted it.
struct Modulo {
    std::string caminho;
    ObjetoKy obj;
    std::uint32_t baseD = 0;
    std::uint32_t baseP = 0; // where the module's code lay before relocation
};

// One exported symbol at its module's base plus its offset. Label addresses are provisional until
// the end of Relocar, which rewrites them to final ones.
struct DirExport {
    std::string nome;
    std::uint32_t endereco = 0; // DMEM, or PMEM before relocation
    // Index into Impl::modulos, used to name the first exporter when a name is exported twice.
    std::size_t modulo = 0;
};

} // namespace

struct Linker::Impl {
    // Copies of the caller's data; empty when the caller passed null, which Linkar reports.
    std::optional<ProjetoLinker> projeto;
    std::optional<EquipamentoLinker> equipamento;
    std::string pastaLibs;
    std::vector<std::string> objetos;
    // Table paths not loaded yet. CarregarLabelsLibs takes out those that a label asks for, and
    // CarregarTabelasRestantes loads what is left.
    std::vector<std::string> tabelas;
    // Labels still waiting for a module that exports them, worked off from the front.
    std::deque<std::string> restantes;
    // The names in `restantes` in lower case, kept in step with it so that "Abc" and "ABC" take
    // one place in the queue.
    std::unordered_set<std::string> restantesMinusculos;
    ListaMensagensGenerica* mensagens = nullptr;
    std::vector<MensagemLinker> historico;

    // Bytes placed so far in data and program memory, which are also the bases of the next module.
    std::uint32_t totalD = 0, totalP = 0;
    // Relocar puts addresses of the modules' debug records into `saida`, so the modules must stay
    // alive and unchanged until the image is built.
    std::vector<std::unique_ptr<Modulo>> modulos;
    std::vector<DirExport> expVars, expLabels;
    // Name to index in `expVars` or `expLabels`. A repeated name keeps the index of its first
    // export, so that one resolves the imports.
    std::unordered_map<std::string, std::size_t> primeiroExpVar, primeiroExpLabel;

    // Set by the first Linkar, even one that fails, because its modules and totals stay behind.
    bool usado = false;
    // True from a successful Linkar until SalvarExe takes the result.
    bool linkado = false;
    // Results of the relocation, and what the image takes of the project.
    ConstrutorImagem::Entrada saida;

    void Mensagem(TipoMensagem tipo, const std::string& texto) {
        // The history comes first and does not depend on the list, so GetMensagens also has the
        // messages of a link without one.
        historico.push_back({tipo, texto});
        if (mensagens)
            mensagens->AddMensagem(tipo, texto, -1, nullptr, nullptr);
    }
    void Erro(int id, const std::vector<std::string>& args = {}) {
        Mensagem(tmErroLinker, Formatar(id, args));
    }
    void Aviso(int id, const std::vector<std::string>& args = {}) {
        Mensagem(tmInformacao, Formatar(id, args));
    }

    bool Exportado(const std::string& nome) const { return primeiroExpLabel.count(nome) != 0; }

    // Reads and checks one object file; reports with its path as the list or table names it. A
    // path of the list that cannot be read is looked for in another letter case.
    std::unique_ptr<Modulo> Carregar(const std::string& caminho, const fs::path& arquivo, bool procurar) {
        std::vector<std::uint8_t> dados;
        bool lido = LerArquivo(arquivo, dados);
        if (!lido && procurar) {
            const auto outro = LocalizarObjeto(caminho);
            lido = outro && LerArquivo(*outro, dados);
        }
        if (!lido) {
            Erro(kNaoCarregado, {caminho});
            return nullptr;
        }
        auto m = std::make_unique<Modulo>();
        m->caminho = caminho;
        std::string motivo;
        // The object takes over the bytes, since the module's code is later read out of them.
        if (!LerObjetoKy(std::move(dados), m->obj, motivo)) {
            // Two messages: the first names the file, the second gives the parser's reason.
            Erro(kNaoCarregado, {caminho});
            Erro(kObjetoInvalido, {motivo});
            return nullptr;
        }
        return m;
    }

    bool CarregarDaLista(const std::string& caminho) {
        auto m = Carregar(caminho, fs::path(caminho), true);
        return m && Adicionar(std::move(m));
    }

    // Every address field must lie inside the module's code, apart from the others, and a
    // resizable one needs its opcode byte in front of it.
    bool VerificarCampos(Modulo& m) {
        // A reference together with its symbol, which the error messages name; `label` selects the
        // stricter check of `modo`.
        struct Item {
            const Diretiva* s;
            const DirRef* r;
            bool label;
        };
        std::vector<Item> itens;
        for (const auto& s : m.obj.vars)
            for (const auto& r : s.refs)
                itens.push_back({&s, &r, false});
        for (const auto& s : m.obj.labels)
            for (const auto& r : s.refs)
                itens.push_back({&s, &r, true});
        const std::uint64_t tamanho = m.obj.Pmem().size();
        for (const Item& it : itens) {
            // The sum is made in 64 bits: position 0xFFFFFFFE with size 4 would wrap to 2 in 32
            // bits and pass.
            if (std::uint64_t{it.r->posicao} + it.r->tamanho > tamanho) {
                Erro(kRefForaDoCodigo, {Utf8(it.s->nome), m.caminho});
                return false;
            }
            // Relocar writes a field from a 32-bit value and stores its size less one in two bits
            // of the opcode, so only 1 to 4 bytes can be expressed. Labels must also have mode 1
            // or 2.
            if (it.r->tamanho < 1 || it.r->tamanho > 4 || (it.label && it.r->modo != 1 && it.r->modo != 2)) {
                Erro(kRefInvalida, {Utf8(it.s->nome), m.caminho});
                return false;
            }
        }
        // In position order, comparing each field with the end of the one before is enough to find
        // an overlap.
        std::stable_sort(itens.begin(), itens.end(),
                         [](const Item& a, const Item& b) { return a.r->posicao < b.r->posicao; });
        std::uint64_t fimAnterior = 0;
        for (const Item& it : itens) {
            // If the previous field ends at 6, a fixed field may start at 6 but a resizable one
            // only at 7, since byte 6 is its opcode. For the same reason a resizable field at
            // position 0 is refused.
            const std::uint64_t inicioMinimo = it.r->fixo ? fimAnterior : fimAnterior + 1;
            if (it.r->posicao < inicioMinimo) {
                Erro(kRefInvalida, {Utf8(it.s->nome), m.caminho});
                return false;
            }
            fimAnterior = std::uint64_t{it.r->posicao} + it.r->tamanho;
        }
        return true;
    }

    // Places the module in both memories and registers its exports.
    bool Adicionar(std::unique_ptr<Modulo> m) {
        // This check and both size checks come before the first change of state, so a refused
        // module leaves totals and export tables as they were.
        if (!VerificarCampos(*m))
            return false;
        // Sizes come from the files: a sum past 32 bits is a memory no equipment has.
        if (std::uint64_t{totalP} + m->obj.Pmem().size() > 0xFFFFFFFFu) {
            Erro(kPmemExcedida);
            return false;
        }
        if (std::uint64_t{totalD} + m->obj.dmem > 0xFFFFFFFFu) {
            Erro(kDmemExcedida);
            return false;
        }
        m->baseD = m->obj.temDmem ? totalD : 0;
        totalD += m->obj.dmem;
        m->baseP = totalP;
        totalP += static_cast<std::uint32_t>(m->obj.Pmem().size());
        // Taken before the push, so it is the index the module is about to get.
        const std::size_t indice = modulos.size();
        // Adds one export list to its table. A repeated name gives a warning and is still
        // appended, but the name map goes on pointing to the first entry.
        auto registrar = [&](const std::vector<ExportKy>& origem, std::uint32_t base,
                             std::vector<DirExport>& tabela,
                             std::unordered_map<std::string, std::size_t>& primeiro) {
            for (const auto& x : origem) {
                // `tabela.size()` is the index that the push below gives this entry. When the name
                // is already known, emplace changes nothing and `it` points to the first export.
                auto [it, novo] = primeiro.emplace(x.nome, tabela.size());
                if (!novo)
                    Aviso(kExportRepetido, {Utf8(x.nome), modulos[tabela[it->second].modulo]->caminho,
                                            modulos[indice]->caminho});
                tabela.push_back({x.nome, base + x.offset, indice});
            }
        };
        // The module joins the list before its exports are registered, because the warning reads
        // `modulos[indice]`, even when one module exports a name twice.
        modulos.push_back(std::move(m));
        Modulo& mod = *modulos.back();
        registrar(mod.obj.expVars, mod.baseD, expVars, primeiroExpVar);
        registrar(mod.obj.expLabels, mod.baseP, expLabels, primeiroExpLabel);
        return true;
    }

    // Imported labels that nothing exports: library labels in front (the last found first),
    // table labels at the end.
    void AddLabelsRestantes() {
        for (const auto& m : modulos)
            for (const auto& s : m->obj.labels) {
                if (!s.importado || Exportado(s.nome))
                    continue;
                // The insert fails when the name already waits in the queue, in whatever letter
                // case.
                if (!restantesMinusculos.insert(win1252::Minusculas(s.nome)).second)
                    continue;
                // Imports a, b_table and c, met in that order, leave the queue as c, a, b_table.
                // Tables thus wait until the libraries in front of them are loaded.
                if (s.nome.find("_table") != std::string::npos)
                    restantes.push_back(s.nome);
                else
                    restantes.push_front(s.nome);
            }
    }

    bool CarregarLabelsLibs() {
        // Starts with the imports of the listed objects. Each module loaded below may bring new
        // ones, so the queue is filled again after every round and the loop ends when it stays
        // empty.
        AddLabelsRestantes();
        while (!restantes.empty()) {
            const std::string nome = restantes.front();
            std::unique_ptr<Modulo> m;
            std::optional<fs::path> lib;
            if (NomeDeArquivoSeguro(nome))
                lib = caminho::EntradaSemCaixa(fs::path(pastaLibs), Utf8(nome) + ".kyobj");
            std::error_code ec;
            const bool daPastaDeLibs = lib && fs::is_regular_file(*lib, ec);
            if (daPastaDeLibs) {
                m = Carregar(lib->string(), *lib, false);
                if (!m)
                    return false;
            } else {
                // A module's table "__module_<id>_table" comes from the table ".../__<id>_table.kyobj".
                const std::string curto = nome.size() > 9 ? Utf8(nome.substr(9)) : std::string();
                // The first nine characters, the length of "__module_", are dropped:
                // "__module_7_table" leaves "7_table", which is searched for inside the table file
                // names. A name of nine characters or fewer leaves nothing to search for and
                // matches no table.
                auto it = curto.empty()
                              ? tabelas.end()
                              : std::find_if(tabelas.begin(), tabelas.end(), [&](const std::string& t) {
                                    return NomeArquivo(t).find(curto) != std::string::npos;
                                });
                if (it == tabelas.end()) {
                    Erro(kLibNaoEncontrada, {Utf8(nome)});
                    return false;
                }
                // Copied before the erase, which destroys the string the iterator points to.
                const std::string tabela = *it;
                tabelas.erase(it);
                m = Carregar(tabela, fs::path(tabela), true);
                if (!m)
                    return false;
            }
            // Kept for the message below, as Adicionar takes the module over.
            const std::string origem = m->caminho;
            if (!Adicionar(std::move(m)))
                return false;
            // A library loaded for this label that still does not export it would be loaded again
            // without end. A table path leaves the list once taken, so the search just goes on.
            if (daPastaDeLibs && !Exportado(nome)) {
                Erro(kLibNaoExporta, {origem, Utf8(nome)});
                return false;
            }
            // The name must leave the set before the refill, so that a label the loaded table does
            // not export can be queued again. Each such retry uses up one table, and with none
            // left that matches, the label ends in kLibNaoEncontrada.
            restantesMinusculos.erase(win1252::Minusculas(nome));
            restantes.pop_front();
            AddLabelsRestantes();
        }
        return true;
    }

    bool CarregarTabelasRestantes() {
        // These are the tables no label asked for. Imports they bring are not looked up in the
        // library folder again; they must be met by the modules loaded by then, or
        // VerificarImportados reports them.
        for (const std::string& t : tabelas)
            if (!CarregarDaLista(t))
                return false;
        tabelas.clear();
        return true;
    }

    bool VerificarImportados() {
        // The check goes on after a miss, so one failed link names each missing symbol, and
        // `vistos` keeps a symbol imported by several modules to one message.
        bool ok = true;
        // One set serves both kinds: the prefix "v" or "l" keeps a variable and a label of the
        // same name apart.
        std::unordered_set<std::string> vistos;
        for (const auto& m : modulos) {
            for (const auto& s : m->obj.vars)
                if (s.importado && !primeiroExpVar.count(s.nome) && vistos.insert("v" + s.nome).second) {
                    Erro(kVarNaoEncontrada, {Utf8(s.nome)});
                    ok = false;
                }
            for (const auto& s : m->obj.labels)
                if (s.importado && !primeiroExpLabel.count(s.nome) && vistos.insert("l" + s.nome).second) {
                    Erro(kLabelNaoEncontrado, {Utf8(s.nome)});
                    ok = false;
                }
        }
        return ok;
    }

    // Collects the address fields, lets Relocacao settle their sizes and values, then writes the
    // code anew and moves the code addresses along. It needs VerificarImportados to have passed,
    // since the `at` lookups throw for an import without an export.
    void Relocar() {
        // Every address field of every module, module after module, each module's in position order.
        std::vector<Campo> todos;
        std::vector<std::size_t> inicio; // first field of each module, and the end
        // Counted first so that the vectors reserve their room once.
        std::size_t total = 0, totalDebugL = 0;
        for (const auto& m : modulos) {
            for (const auto& s : m->obj.vars)
                total += s.refs.size();
            for (const auto& s : m->obj.labels)
                total += s.refs.size();
            totalDebugL += m->obj.debugL.size();
        }
        todos.reserve(total);
        inicio.reserve(modulos.size() + 1);
        saida.debugL.reserve(totalDebugL);
        for (auto& m : modulos) {
            inicio.push_back(todos.size());
            for (const auto& s : m->obj.vars) {
                // An imported variable takes the address of the first export of its name; a local
                // one lies at its offset from the module's data base.
                const std::uint32_t endereco =
                    s.importado ? expVars[primeiroExpVar.at(s.nome)].endereco : m->baseD + s.offset;
                for (const auto& r : s.refs)
                    todos.push_back(
                        {m->baseP + r.posicao, endereco, r.adicional, r.tamanho, r.fixo, r.modo, false});
            }
            for (const auto& s : m->obj.labels) {
                // A label's address is a code position before relocation, so it can still shift
                // when fields in front of it change size. A variable's is a data address and
                // stays.
                const std::uint32_t endereco =
                    s.importado ? expLabels[primeiroExpLabel.at(s.nome)].endereco : m->baseP + s.offset;
                for (const auto& r : s.refs)
                    todos.push_back({m->baseP + r.posicao, endereco, 0, r.tamanho, r.fixo, r.modo, true});
            }
            // Sorts this module's fields alone. Modules are visited by rising `baseP`, so the
            // whole list ends up in position order too.
            std::sort(todos.begin() + static_cast<std::ptrdiff_t>(inicio.back()), todos.end(),
                      [](const Campo& a, const Campo& b) { return a.posicao < b.posicao; });
        }
        // The closing entry lets the loop below read the range of the last module as inicio[i] to
        // inicio[i + 1], like the others.
        inicio.push_back(todos.size());
        Relocacao relocacao(std::move(todos));
        relocacao.Resolver();

        // The finished program memory, module after module.
        const auto& campos = relocacao.Campos();
        // Runs parallel to `campos`: the same index, taken from `inicio`, selects a field and its
        // final form.
        const auto& finais = relocacao.Finais();
        fluxo::Bytes& codigo = saida.codigo;
        codigo.clear();
        // The two extra bytes per field are room for growth; if that is too little, the vector
        // simply reallocates.
        codigo.reserve(totalP + 2 * campos.size());
        for (std::size_t i = 0; i < modulos.size(); ++i) {
            const Modulo& m = *modulos[i];
            const auto pmem = m.obj.Pmem();
            // Next byte of the module's original code that has not been copied yet.
            std::size_t cursor = 0;
            for (std::size_t k = inicio[i]; k < inicio[i + 1]; ++k) {
                const Campo& c = campos[k];
                const CampoFinal& f = finais[k];
                // Field positions count from the start of the joined code, while `pmem` holds this
                // module's bytes alone.
                const std::size_t pos = c.posicao - m.baseP;
                codigo.insert(codigo.end(), pmem.begin() + static_cast<std::ptrdiff_t>(cursor),
                              pmem.begin() + static_cast<std::ptrdiff_t>(pos));
                // The last byte copied is the field's opcode, which VerificarCampos made sure lies
                // in front of it. Its two low bits hold the size less one: opcode 0x43 with a
                // field that becomes 2 bytes long turns into 0x41.
                if (!c.fixo && f.alterado)
                    codigo.back() = static_cast<std::uint8_t>((codigo.back() & 0xFC) | (f.tamanho - 1));
                // High byte first: value 0x1234 in 2 bytes is written as 0x12, 0x34.
                for (int b = f.tamanho - 1; b >= 0; --b)
                    codigo.push_back(static_cast<std::uint8_t>(f.valor >> (8 * b)));
                // Skips the field by its old size, because the cursor moves through the original
                // code, not the rewritten one.
                cursor = pos + c.tamanho;
            }
            // The code behind the last field, or the whole module when it has no fields.
            codigo.insert(codigo.end(), pmem.begin() + static_cast<std::ptrdiff_t>(cursor), pmem.end());
        }

        // Only now may the labels move: the fields above were built from their old addresses, and
        // the `exportado` lookups below need the new ones.
        for (auto& x : expLabels)
            x.endereco = relocacao.Mapear(x.endereco);
        for (auto& m : modulos) {
            // Data addresses do not shift with the code, so they are not mapped.
            for (const auto& d : m->obj.debugV)
                saida.debugV.push_back({&d, m->baseD + d.offset});
            // Attribute uses are code positions too: they follow the code like the labels.
            for (const auto& d : m->obj.debugAV)
                saida.debugAV.push_back({&d, relocacao.Mapear(m->baseP + d.offset)});
            for (const auto& d : m->obj.debugAP)
                saida.debugAP.push_back({&d, relocacao.Mapear(m->baseP + d.offset)});
            for (const auto& d : m->obj.debugL)
                saida.debugL.push_back({&d, relocacao.Mapear(m->baseP + d.offset)});
        }

        // Final address of the first export of a label, or kNenhum when nothing exports it.
        auto exportado = [&](const char* nome) {
            const auto it = primeiroExpLabel.find(nome);
            return it == primeiroExpLabel.end() ? kNenhum : expLabels[it->second].endereco;
        };
        // An exported "main_init" is preferred as entry point; "main_loop" is searched for only
        // without it.
        saida.entrada = exportado("main_init");
        if (saida.entrada == kNenhum) {
            // The first "main_loop" among the labels the modules refer to.
            for (const auto& m : modulos) {
                const auto it = std::find_if(m->obj.labels.begin(), m->obj.labels.end(),
                                             [](const Diretiva& s) { return s.nome == "main_loop"; });
                if (it == m->obj.labels.end())
                    continue;
                // An imported label takes the exporter's address, which is already final; a local
                // one still has to be mapped from its old position.
                saida.entrada =
                    it->importado ? exportado("main_loop") : relocacao.Mapear(m->baseP + it->offset);
                break;
            }
        }
        // A missing table is no error here: the field holds kNenhum.
        saida.tabelaConfig = exportado("__config_table");
        saida.tabelaAcumul = exportado("__acumul_table");
        // A missing entry point gives a message but does not fail the link.
        if (saida.entrada == kNenhum)
            Aviso(kSemEntrada);
    }

    bool Linkar() {
        // A second run would place its modules behind those of the first.
        if (usado) {
            Erro(kUmaLinkagem);
            return false;
        }
        usado = true;
        if (!projeto) {
            Erro(kSemProjeto);
            return false;
        }
        if (!equipamento) {
            Erro(kSemEquipamento);
            return false;
        }
        for (const std::string& caminho : objetos)
            if (!CarregarDaLista(caminho))
                return false;
        // The order counts: label resolution takes tables out of the list, the rest is loaded
        // next, and imports can be judged only when the last export is known.
        if (!CarregarLabelsLibs() || !CarregarTabelasRestantes() || !VerificarImportados())
            return false;
        Relocar();
        linkado = true;
        return true;
    }

    // --- the image ---

    static std::string Percentual(std::uint32_t usado, std::uint32_t limite) {
        // 512 of 2048 gives "512 (25.0%)"; with a limit of 0 just "512" is returned, which avoids
        // the division.
        std::string r = std::to_string(usado);
        if (limite == 0)
            return r; // no share of nothing
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(usado) * 100.0 / limite);
        return r + " (" + buf + ")";
    }

    bool SalvarExe(const std::string& arquivo, const arquivo::PodeSubstituir& pode, struct stat* colocado) {
        if (!linkado) {
            Erro(kNaoLinkado);
            return false;
        }
        // Cleared before the checks below, so a save that fails also uses up the link.
        linkado = false; // one image per link
        saida.equipamento = equipamento->id;
        saida.dmem = totalD;
        saida.versaoConfig = projeto->versaoConfig;
        saida.config = projeto->config;
        saida.modulos = projeto->modulos;
        // The "pmem" section: vector table, code and MD5.
        const auto memoriaPmem = static_cast<std::uint32_t>(saida.codigo.size() + 48);
        const ConstrutorImagem::Resultado imagem = ConstrutorImagem::Construir(saida);
        if (imagem.erro) {
            Mensagem(tmErroLinker, Texto(imagem.erro));
            return false;
        }

        // The 48 bytes beside the code count as well: with 65536 bytes of program memory the code
        // may take up to 65488. An exact fit passes.
        if (equipamento->pmem < memoriaPmem) {
            Erro(kPmemExcedida);
            return false;
        }
        if (equipamento->dmem < totalD) {
            Erro(kDmemExcedida);
            return false;
        }

        std::string relatorio;
        try {
            relatorio = std::string(Texto(kEspacosOcupados)) + Texto(kMemoriaPrograma) +
                        Percentual(memoriaPmem, equipamento->pmem) + " |" + Texto(kMemoriaDados) +
                        Percentual(totalD, equipamento->dmem) + " |" + Texto(kConfiguracoes) +
                        Percentual(projeto->configsUsadas, equipamento->configs) + " |" +
                        Texto(kAcumuladores) + Percentual(projeto->acumulsUsados, equipamento->acumuls);
        } catch (...) {
            Mensagem(tmErroLinker, Texto(kErroTamanhoSecoes));
            return false;
        }
        // Reported before the write, so the sizes are known even when Gravar then fails.
        Mensagem(tmInformacao, relatorio);
        return Gravar(arquivo, imagem.imagem, pode, colocado);
    }

    // Through an exclusive temporary renamed over the target: a failed write never leaves half an
    // image, and a link, FIFO or folder at the image's name is kept, never written through. What
    // kept it from being written is said.
    bool Gravar(const std::string& destino, const fluxo::Bytes& imagem, const arquivo::PodeSubstituir& pode,
                struct stat* colocado) {
        const std::string_view bytes(reinterpret_cast<const char*>(imagem.data()), imagem.size());
        // Cleared so that an error left by an earlier call is not given as the reason for this
        // failure.
        errno = 0;
        const arquivo::Gravacao g =
            arquivo::GravarArquivoComum(destino, bytes, pode, std::nullopt, nullptr, colocado);
        // Read at once, before building the message can change it.
        const int erro = errno;
        if (g == arquivo::Gravacao::Gravado)
            return true;
        Erro(kNaoGravado, {destino, PorQueNaoGravado(destino, g, erro)});
        return false;
    }
};

Linker::Linker(const ProjetoLinker* projeto, std::vector<std::string>* objetos,
               const EquipamentoLinker* equipamento, const std::string& pastaLibs,
               ListaMensagensGenerica* mensagens)
    : mensagens_(mensagens) {
    // An exception in here leaves `impl_` null instead of reaching the caller; SemEstado then
    // reports it when the linker is used.
    try {
        impl_ = std::make_unique<Impl>();
        if (projeto)
            impl_->projeto = *projeto;
        if (equipamento)
            impl_->equipamento = *equipamento;
        impl_->pastaLibs = pastaLibs;
        impl_->mensagens = mensagens;
        if (objetos) {
            // Table objects are set apart, in their order, and loaded after every other object.
            for (auto it = objetos->begin(); it != objetos->end();) {
                // Just the file name is searched, so a folder with "_table" in its name does not
                // make a table of its files.
                if (NomeArquivo(*it).find("_table") != std::string::npos) {
                    impl_->tabelas.push_back(*it);
                    // The erase returns the next element, which is why only the other branch
                    // advances.
                    it = objetos->erase(it);
                } else {
                    ++it;
                }
            }
            // Copied after the loop, when the tables have already left the list.
            impl_->objetos = *objetos;
        }
    } catch (...) {
        impl_.reset();
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Linker::~Linker() = default;

// The constructor could not build the linker (no memory): say so instead of a bare false.
bool Linker::SemEstado() {
    if (impl_)
        return false;
    // Reporting may itself throw, for instance when memory is short; that is swallowed and the
    // caller still gets its false.
    try {
        if (mensagens_)
            mensagens_->AddMensagem(tmErroLinker, Texto(kNaoLinkado), -1, nullptr, nullptr);
    } catch (...) {
    }
    return true;
}

bool Linker::Linkar() {
    if (SemEstado())
        return false;
    try {
        return impl_->Linkar();
    } catch (const std::exception& e) {
        impl_->Mensagem(tmErroLinker, e.what());
    } catch (...) {
    }
    return false;
}

bool Linker::SalvarExe(const std::string& arquivo, const std::function<bool(const struct stat&)>& pode,
                       struct stat* colocado) {
    if (SemEstado())
        return false;
    try {
        return impl_->SalvarExe(arquivo, pode, colocado);
    } catch (const std::exception& e) {
        impl_->Mensagem(tmErroLinker, e.what());
    } catch (...) {
    }
    return false;
}

void Linker::AddErro(const std::string& texto) {
    // Without state there is no history to add to, so the text is dropped.
    if (!impl_)
        return;
    try {
        impl_->Mensagem(tmErroLinker, texto);
    } catch (...) {
    }
}

const std::vector<MensagemLinker>& Linker::GetMensagens() const {
    // Gives the returned reference something to refer to when there is no state. Otherwise it
    // refers to the history and lasts as long as the linker.
    static const std::vector<MensagemLinker> vazio;
    return impl_ ? impl_->historico : vazio;
}

// C linkage keeps the symbol name unmangled. The string is a literal, so the caller must not free
// it.
extern "C" const char* _GetLinkerVersion() {
    return "1.09";
}
