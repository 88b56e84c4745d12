/*
 * Sets up on disk and in memory what a caller needs to compile equipment projects. The constructor
 * makes the folders, the settings and the module registry; DefinirBloco then writes block files,
 * which the library object takes in at CarregarBiblioteca, and DefinirEquipamento replaces the
 * equipment registry. NovoProjeto hands a project plain pointers to objects owned here, so blocks
 * and equipment are defined before it is called and the project must be destroyed first. The
 * remaining helpers fill the project's diagrams with blocks, lines and labels.
 */
#pragma once

// The world an equipment project is built in, in a temporary folder: the program folder with a
// library whose blocks have real objects, the equipment descriptions, the registries and a group.
// No test framework here: the benchmark uses it too.

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Compilador.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "GrupoProjetos.h"
#include "LigarFormas.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagensGenerica.h"
#include "Opcoes.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "PalavrasReservadas.h"
#include "ProjetoExe.h"
#include "TextoAnsi.h"
#include "VarBloco.h"
#include "VarObj.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

namespace teste {

// One variable of a block given to DefinirBloco. tipoBloco picks the table it goes into; a
// parameter ignores tamArray and an accumulator ignores vdefault.
struct VarAmostra {
    const char* nome;
    std::uint8_t tipo;
    std::uint8_t tipoBloco; // tvbEntrada .. tvbAcumulador, or tvbParametro
    const char* vdefault = "";
    int tamArray = -1;
};

class AmbienteExe {
public:
    // `pacotesModulos`: a folder whose module packages and controller-side objects are copied into
    // the program's "Modulos", which the module registry then loads; empty: no module package.
    explicit AmbienteExe(const QString& pacotesModulos = QString()) {
        programa = tmp.path() + QStringLiteral("/programa");
        pastaProjeto = tmp.path() + QStringLiteral("/projeto");
        for (const char* p : {"Biblioteca", "LIBs", "Includes", "Equipamentos", "Modulos", "Interfaces"})
            QDir().mkpath(programa + u'/' + QLatin1String(p));
        QDir().mkpath(pastaProjeto);
        // The copy comes after the folders are made, because QFile::copy creates none, and before
        // the module registry loads, because that happens once, at the end of this constructor.
        if (!pacotesModulos.isEmpty())
            for (const QString& n : QDir(pacotesModulos).entryList(QDir::Files))
                QFile::copy(pacotesModulos + u'/' + n, programa + QStringLiteral("/Modulos/") + n);
        opcoes = std::make_unique<Opcoes>(programa);
        bib = std::make_unique<Biblioteca>(opcoes->GetPastaBiblioteca());
        modulos = std::make_unique<ListaGlobalBPLs>(programa + QStringLiteral("/Modulos"));
        modulos->Carregar();
    }

    // A library block "A\<nome>.bin" whose drawing has one link per input and internal variable,
    // and its object: the routines <nome>_init and <nome>_exec, which only return.
    bool DefinirBloco(const QString& nome, const std::vector<VarAmostra>& vars, bool init = false,
                      const std::vector<std::pair<QString, QStringList>>& mods = {}) {
        BlocoLib b;
        b.temInit = init;
        b.DefinirVersao(QString::fromUtf8("1.0\u00BF1"));
        dgr::Desenho d;
        d.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, nome);
        std::vector<std::string> fonte;
        double y = 0;
        // Numbers the .attr lines in the order of vars. Parameters, inputs and non-array internals
        // take a slot; configurations, accumulators and internal arrays take none. An input a, a
        // parameter k and an internal s give "param a 0", "param k 1" and "var s ... 2".
        int slot = 0;
        for (const VarAmostra& v : vars) {
            const QString n = QString::fromLatin1(v.nome);
            switch (v.tipoBloco) {
            case tvbParametro:
                b.params.AddParam(n, v.tipo, "", "", v.vdefault);
                fonte.push_back(".attr param " + std::string(v.nome) + ' ' + std::to_string(slot++));
                continue;
            case tvbConfiguracao:
                b.configs.AddConfig(n, v.tipo, "", "", v.vdefault, v.tamArray, "");
                continue;
            case tvbAcumulador:
                b.acumuladores.AddAcumulador(n, v.tipo, v.tamArray);
                continue;
            default:
                b.vars.AddVar(n, v.tipo, v.tipoBloco, v.vdefault, v.tamArray, "");
                if (v.tipoBloco == tvbEntrada)
                    fonte.push_back(".attr param " + std::string(v.nome) + ' ' + std::to_string(slot++));
                else if (v.tipo < tvArray)
                    fonte.push_back(".attr var " + std::string(v.nome) + ' ' +
                                    VarObj::GetNomePorTipo(static_cast<TipoVar>(v.tipo), false) + ' ' +
                                    std::to_string(slot++));
                auto* l = d.Adicionar(std::make_unique<OziLink>());
                l->SetNomeVar(n);
                // y grows before it is used, so the links stack at 16, 32, 48 and do not cover
                // each other.
                l->MoverPor(0, y += 16);
            }
        }
        for (const auto& [m, params] : mods) {
            ModuloProjeto* mp = b.modulos.AddModulo(m);
            // params is a flat list of name, value, name, value; a last name without a value is
            // left out.
            for (qsizetype i = 0; i + 1 < params.size(); i += 2)
                mp->AddParam(params[i], params[i + 1]);
        }
        // Sorting changes the block's table, not the slots, which were already given in the order
        // of vars.
        b.vars.Ordenar();
        b.desenho = QString::fromUtf8(d.ParaTexto());
        // The exec routine reads each parameter and internal variable once, so the image has
        // debug records of their uses.
        std::vector<std::string> usos;
        for (const std::string& a : fonte) {
            // Returns word i of the line, counted from 0. For the last word find gives npos and
            // substr cuts at the end of the line. An index past the last word would start over at
            // the line's beginning, but words 1 and 2 exist in each .attr line.
            const auto palavra = [&](int i) {
                std::size_t ini = 0;
                for (int k = 0; k < i; ++k)
                    ini = a.find(' ', ini) + 1;
                return a.substr(ini, a.find(' ', ini) - ini);
            };
            // ".attr param k 1" gives "get k" and ".attr var s Float 2" gives "load this[s]". They
            // are gathered apart because fonte is being walked here and they belong after the
            // _exec label.
            usos.push_back(palavra(1) == "param" ? "get " + palavra(2) : "load this[" + palavra(2) + "]");
        }
        const std::string n = nome.toStdString();
        // Both routines are exported and assembled even when init is false; what tells the two
        // kinds of block apart is temInit in the .bin.
        for (const char* r : {"_init", "_exec"})
            fonte.push_back(".export label " + n + r);
        fonte.push_back(n + "_init:");
        fonte.push_back("ret");
        fonte.push_back(n + "_exec:");
        fonte.insert(fonte.end(), usos.begin(), usos.end());
        fonte.push_back("ret");
        const QString base = opcoes->GetPastaBiblioteca() + QStringLiteral("/A/") + nome;
        const auto bin = ArquivoBlocoLib::Escrever(b);
        // The object is assembled only once the .bin is written; false means that one of the two
        // steps failed.
        return Gravar(base + QStringLiteral(".bin"), QByteArray(reinterpret_cast<const char*>(bin.data()),
                                                                static_cast<qsizetype>(bin.size()))) &&
               Montar(fonte, base + QStringLiteral(".kyobj"));
    }

    // Assembles a source into an object file; false when it does not assemble.
    bool Montar(std::vector<std::string> fonte, const QString& objeto) {
        // Drops the assembler's messages, so a caller of Montar learns that a source failed but
        // not why.
        struct Calado : ListaMensagensGenerica {
            void AddMensagem(TipoMensagem, const std::string&, int, ComponenteProjeto*, Projeto*) override {}
        } mensagens;
        Compilador c(nullptr, std::string(), &PalavrasReservadas(), &mensagens, nullptr);
        const auto obj = c.GetCodigoCompilado(fonte);
        return obj && Gravar(objeto, QByteArray(reinterpret_cast<const char*>(obj->data()),
                                                static_cast<qsizetype>(obj->size())));
    }

    // Writes an equipment description and (re)reads the registry. `pacotes`: the folder of the
    // equipment packages (empty: none is ever asked for).
    void DefinirEquipamento(const QString& arquivo, const QByteArray& descricao, const QString& pacotes) {
        Gravar(programa + QStringLiteral("/Equipamentos/") + arquivo, descricao);
        // The previous registry is destroyed here. A project made earlier still holds the pointer
        // it was given, so call this before NovoProjeto; the group is pointed at the new registry
        // below.
        equips = std::make_unique<ListaGlobalEquips>(programa + QStringLiteral("/Equipamentos"));
        equips->Carregar();
        for (Equipamento* e : equips->itens)
            e->DefinirPastaPacotes(pacotes);
        grupo.SetEquipamentos(equips.get());
    }

    // Call it after the DefinirBloco calls whose blocks Inserir is to find.
    void CarregarBiblioteca() { bib->Carregar(); }

    // The caller owns the project but not the library or registries set in it. The equipment
    // registry is null until DefinirEquipamento has run.
    std::unique_ptr<ProjetoExe> NovoProjeto(const QString& nome) {
        auto p = std::make_unique<ProjetoExe>(&grupo, nome, QStringLiteral("amostra"), QStringLiteral("1.0"),
                                              opcoes.get());
        p->SetBiblioteca(bib.get());
        p->SetEquipamentos(equips.get());
        p->SetModulos(modulos.get());
        return p;
    }

    // The project owns the diagram; the plain pointer is taken before the move, and null is
    // returned when AddDiagrama refuses it.
    static Diagrama* NovoDiagrama(ProjetoExe* p, const QString& nome) {
        auto d = std::make_unique<Diagrama>(p, nome, QString());
        Diagrama* r = d.get();
        return p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true) ? r : nullptr;
    }

    // A negative y places the block below the earlier ones, at 80 times their number: the third
    // block goes to 160. Returns null when the library has no such block. Library addresses use a
    // backslash, unlike the path DefinirBloco writes to.
    BlocoProjetoExe* Inserir(Diagrama* d, const QString& bloco, int x = 0, int y = -1) {
        BlocoLib* lib = bib->GetBlocoPorArquivo(QStringLiteral("A\\") + bloco + QStringLiteral(".bin"));
        if (!lib)
            return nullptr;
        return d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), x, y < 0 ? 80 * d->GetNumBlocos() : y,
                               *lib, false);
    }

    static OziLinha* Ligar(Diagrama* d, const dgr::Controle* de, const dgr::Controle* para) {
        return LigarFormas(d, de, para);
    }

    // Joins two blocks by variable name. The line is made in the diagram of the first block, so
    // both must lie in the same one.
    static void Ligar(BlocoProjetoExe* de, const char* var, BlocoProjetoExe* para, const char* entrada) {
        Ligar(de->GetDono(), de->GetLinkPorVar(var), para->GetLinkPorVar(entrada));
    }

    // The drawing owns the label; the pointer returned is for wiring it with Ligar.
    static OziLabel* Label(Diagrama* d, const QString& nome) {
        auto* l = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))
                      ->Adicionar(std::make_unique<OziLabel>());
        l->SetNomeLabel(nome);
        return l;
    }

    // Creates the missing folders and replaces an existing file; a short write counts as failure.
    static bool Gravar(const QString& caminho, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // Declared first so that it is destroyed last: the folder is removed after the objects built
    // on it are gone.
    QTemporaryDir tmp;
    QString programa;     // the program folder: Biblioteca, LIBs, Includes, Equipamentos
    QString pastaProjeto; // where the projects are saved
    std::unique_ptr<Opcoes> opcoes;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<ListaGlobalBPLs> modulos;
    std::unique_ptr<ListaGlobalEquips> equips;
    // Declared last so that it is destroyed before the equipment registry it points to.
    GrupoProjetos grupo{QStringLiteral("Grupo"), true};
};

} // namespace teste
