#pragma once

// An equipment project over a small library of its own and the test module packages with property
// pages and main editors, for the block property dialog's and the module window's tests.

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "FuncoesFormas.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "Opcoes.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "ProjetoExe.h"
#include "ProjetoTeste.h"
#include "diagram/Bloco.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Grupo.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const DialogosRoteiro::Caixa& c, std::ostream* os) {
    *os << "{" << static_cast<int>(c.tipo) << ", \"" << c.texto.toStdString() << "\"}";
}

struct DefValor {
    const char* nome;
    std::uint8_t tipo;
    const char* vdefault = "";
    const char* min = "";
    const char* max = "";
};

struct DefBloco {
    const char* nome;
    std::vector<DefValor> entradas = {};
    std::vector<DefValor> saidas = {};
    std::vector<DefValor> params = {};
    std::vector<DefValor> configs = {};
    std::vector<const char*> modulos = {};
    const char* ajuda = "";
    const char* texto = ""; // a text shape of the drawing
};

// Library (folder "A"):
//   tipos: inputs of every kind of editor, parameters and configurations of every value type,
//          some with limits; no module.
//   fonte: one S32 output q.
//   mods: modules edta, falh (page cannot be made), semx (no export), edtb (uses globals, a big
//         page) and zzz (no package), in this order; one input, one parameter; a text
//         "k=#param(k) #modulo(edta,valor)".
//   oculto: a parameter and a configuration; module ocul hides both tabs.
//   somodulo: no value of its own; module edta.  nada: nothing at all.
//   ajuda: one input and a help text.
// Modules (packages of the tests): edta "Editor A", edtb "Editor B", falh, ocul "Oculta",
// semx "Sem editor" (main and property flags without the exports).
class AmostraBlocoModulos {
public:
    AmostraBlocoModulos() {
        RegistrarFormas();
        pasta = tmp.path();
        raiz = pasta + QStringLiteral("/Biblioteca");
        Definir({"tipos",
                 {{"eb", tvBit, "1"},
                  {"ei", tvS32, "5"},
                  {"ef", tvFloat, "1,5"},
                  {"eu", tvU8, "3"},
                  {"evazia", tvBit, ""},
                  {"elig", tvS32, "9"}},
                 {},
                 {{"pb", tvBit, "1"},
                  {"pS32", tvS32, "0"},
                  {"pmin", tvS32, "0", "0"},
                  {"pmax", tvS32, "0", "", "10"},
                  {"pint", tvS32, "1", "1", "5"},
                  {"pf", tvFloat, "0,0"},
                  {"pU8", tvU8, "0"},
                  {"pS8", tvS8, "0"},
                  {"pS16", tvS16, "0"},
                  {"pU16", tvU16, "0"},
                  {"pU32", tvU32, "0"},
                  {"pU8lim", tvU8, "10", "10", "20"},
                  {"parr", tvArray, "x"}},
                 {{"cb", tvBit, "0"},
                  {"cS32", tvS32, "0"},
                  {"cmin", tvS32, "2", "2"},
                  {"cmax", tvS32, "0", "", "3"},
                  {"cint", tvU8, "1", "1", "5"},
                  {"cf", tvFloat, "0,0", "-1", "1"},
                  {"cS8", tvS8, "0"},
                  {"cU32", tvU32, "0"},
                  {"cU8min", tvU8, "10", "10"},
                  {"cU16max", tvU16, "0", "", "100"}}});
        Definir({"fonte", {}, {{"q", tvS32}}});
        Definir({"mods",
                 {{"a", tvS32, "1"}},
                 {},
                 {{"k", tvS32, "1"}},
                 {},
                 {"edta", "falh", "semx", "edtb", "zzz"},
                 "",
                 "k=#param(k) #modulo(edta,valor)"});
        Definir({"oculto", {}, {}, {{"k", tvS32, "1"}}, {{"c", tvS32, "1"}}, {"ocul"}});
        Definir({"somodulo", {}, {}, {}, {}, {"edta"}});
        Definir({"nada"});
        Definir({"ajuda", {{"a", tvS32, "1"}}, {}, {}, {}, {}, "Liga a bomba."});
        bib = std::make_unique<Biblioteca>(raiz);
        bib->Carregar();
        opcoes = std::make_unique<Opcoes>(pasta);
        grupo.pasta = pasta;
        modulos.Carregar();
        exe = std::make_unique<ProjetoExe>(&grupo, "E", "d", "1", opcoes.get());
        exe->SetBiblioteca(bib.get());
        exe->SetEquipamentos(&equips);
        exe->SetModulos(&modulos);
        // The block help follows the process's settings; their first reading reports on its own.
        Opcoes::GetInstancia();
        dialogos.caixas.clear();
    }
    ~AmostraBlocoModulos() {
        // Closed windows go before their packages are unloaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exe.reset();
    }

    void Definir(const DefBloco& def) {
        BlocoLib b;
        dgr::Desenho d;
        const double altura =
            16.0 * (static_cast<double>(std::max(def.entradas.size(), def.saidas.size())) + 1);
        auto* corpo = d.Adicionar(std::make_unique<dgr::Bloco>());
        corpo->SetLimites(QRectF(0, 0, 64, altura));
        corpo->SetTextoCelula(0, QString::fromLatin1(def.nome));
        auto link = [&](const DefValor& v, bool entrada, int i) {
            auto* l = d.Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(v.nome));
            l->SetLimites(QRectF((entrada ? 0 : 64) - 7, 16.0 * (i + 1) - 7, 14, 14));
            l->SetPosTexto(entrada ? ptxDireita : ptxEsquerda);
        };
        for (std::size_t i = 0; i < def.entradas.size(); ++i) {
            const DefValor& v = def.entradas[i];
            b.vars.AddVar(v.nome, v.tipo, tvbEntrada, v.vdefault, -1, "");
            link(v, true, static_cast<int>(i));
        }
        for (std::size_t i = 0; i < def.saidas.size(); ++i) {
            const DefValor& v = def.saidas[i];
            b.vars.AddVar(v.nome, v.tipo, tvbInterna, v.vdefault, -1, "");
            link(v, false, static_cast<int>(i));
        }
        if (*def.texto)
            d.Adicionar(std::make_unique<dgr::BlocoTexto>())
                ->SetTextoCelula(0, QString::fromLatin1(def.texto));
        for (const DefValor& p : def.params)
            b.params.AddParam(p.nome, p.tipo, p.min, p.max, p.vdefault);
        for (const DefValor& c : def.configs)
            b.configs.AddConfig(c.nome, c.tipo, c.min, c.max, c.vdefault, -1, "");
        for (const char* m : def.modulos)
            b.modulos.AddModulo(QString::fromLatin1(m));
        if (*def.ajuda)
            b.SetAjuda(0, QByteArray(def.ajuda));
        b.vars.Ordenar();
        b.desenho = QString::fromUtf8(d.ParaTexto());
        const auto bytes = ArquivoBlocoLib::Escrever(b);
        EscreverArquivo(
            raiz + "/A/" + def.nome + ".bin",
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        EscreverArquivo(raiz + "/A/" + def.nome + ".kyobj", "obj");
    }

    Diagrama* NovoDiagrama(const QString& nome) {
        auto d = std::make_unique<Diagrama>(exe.get(), nome, QString());
        Diagrama* p = d.get();
        exe->AddDiagrama(*exe->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        return p;
    }

    BlocoProjetoExe* Colocar(Diagrama* d, const char* bloco, int x = 0, int y = 0) {
        return d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), x, y,
                               *bib->GetBlocoPorArquivo(QStringLiteral("A\\%1.bin").arg(bloco)), false);
    }

    static void Ligar(Diagrama* d, BlocoProjetoExe* de, const char* saida, BlocoProjetoExe* para,
                      const char* entrada) {
        dgr::Desenho* w = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar));
        auto* l = w->Adicionar(std::make_unique<OziLinha>());
        const auto ponto = [w](const OziLink* k) { return static_cast<OziLink*>(w->Alteravel(k))->GetLinkPoint(); };
        l->Ancorar(dgr::ExtremoOrigem, ponto(de->GetLinkPorVar(QString::fromLatin1(saida))));
        l->Ancorar(dgr::ExtremoDestino, ponto(para->GetLinkPorVar(QString::fromLatin1(entrada))));
    }

    // The texts of the placed block's text shapes, as drawn.
    static QStringList Textos(const BlocoProjetoExe* b) {
        std::vector<const dgr::Controle*> membros;
        b->GetGrupo()->TodosMembros(membros);
        QStringList l;
        for (const dgr::Controle* c : membros)
            if (const auto* t = dynamic_cast<const dgr::BlocoTexto*>(c))
                l << t->TextoCelula(0);
        return l;
    }

    static QString ParamModulo(const BlocoProjetoExe* b, const char* modulo, const char* nome) {
        QString v;
        b->GetParamModulo(QString::fromLatin1(modulo), QString::fromLatin1(nome), v);
        return v;
    }

    QTemporaryDir tmp;
    QString pasta;
    QString raiz;
    DialogosRoteiro dialogos;
    ListaGlobalBPLs modulos{QStringLiteral(DRAVIK_FIXTURES_BLOCO)};
    ListaGlobalEquips equips{QString()};
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    GrupoTeste grupo;
    std::unique_ptr<ProjetoExe> exe;
};
