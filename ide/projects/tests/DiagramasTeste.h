#pragma once

// Equipment diagrams over a library of our own, flattened into compile objects as the build does.

#include <memory>

#include "Equipamento.h"
#include "LigarFormas.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ObjCompilacao.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "ProjetoTeste.h"

struct DefVar {
    const char* nome;
    std::uint8_t tipo;
    std::uint8_t tipoBloco; // tvbEntrada .. tvbAcumulador, or tvbParametro
    const char* vdefault = "";
    int tamArray = -1;
    // A parameter's declared limits (empty: none).
    const char* min = "";
    const char* max = "";
};

class DiagramasTeste {
public:
    DiagramasTeste() {
        raiz = tmp.path() + QStringLiteral("/Biblioteca");
        bib = std::make_unique<Biblioteca>(raiz);
        opcoes = std::make_unique<Opcoes>(tmp.path());
        grupo.pasta = tmp.path();
        // Module packages as the registry holds them after loading: "bacs" and "mbs" loaded, "ide"
        // for the IDE only.
        for (const char* m : {"bacs", "mbs", "ide"}) {
            auto* info = new ModuloInfo;
            info->nome = QString::fromLatin1(m);
            info->SomenteIDE = info->nome == u"ide";
            modulos.Add(info);
        }
    }

    // Writes a library block "A\<nome>.bin" (with its object) whose drawing has one link per input
    // and internal variable. Call Carregar after the last one.
    void Definir(const QString& nome, const std::vector<DefVar>& vars, bool init = false,
                 const std::vector<std::pair<const char*, int>>& mods = {}) {
        BlocoLib b;
        b.temInit = init;
        dgr::Desenho d;
        d.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, nome);
        double y = 0;
        for (const DefVar& v : vars) {
            switch (v.tipoBloco) {
            case tvbParametro:
                b.params.AddParam(v.nome, v.tipo, v.min, v.max, v.vdefault);
                continue;
            case tvbConfiguracao:
                b.configs.AddConfig(v.nome, v.tipo, "", "", v.vdefault, v.tamArray, "");
                continue;
            case tvbAcumulador:
                b.acumuladores.AddAcumulador(v.nome, v.tipo, v.tamArray);
                continue;
            default:
                b.vars.AddVar(v.nome, v.tipo, v.tipoBloco, v.vdefault, v.tamArray, "");
                auto* l = d.Adicionar(std::make_unique<OziLink>());
                l->SetNomeVar(QString::fromLatin1(v.nome));
                l->MoverPor(0, y += 16);
            }
        }
        for (const auto& [m, versao] : mods)
            b.modulos.AddModulo(QString::fromLatin1(m))->AddParam("version", QString::number(versao));
        b.vars.Ordenar();
        b.desenho = QString::fromUtf8(d.ParaTexto());
        const auto v = ArquivoBlocoLib::Escrever(b);
        EscreverArquivo(raiz + "/A/" + nome + ".bin", QByteArray(reinterpret_cast<const char*>(v.data()),
                                                                 static_cast<qsizetype>(v.size())));
        EscreverArquivo(raiz + "/A/" + nome + ".kyobj", "obj");
    }

    void Carregar() {
        bib->Carregar();
        projeto = std::make_unique<ProjetoTeste>(Projeto::kProjetoExe, &grupo, opcoes.get(), bib.get());
    }

    // The one equipment the projects here are built for: "t.equip" (T, package EquipTeste).
    static constexpr const char* kEquipamento = R"(<?xml version="1.0"?>
<equipamento nome="T" id="7" bpl="EquipTeste" dmem="4096" pmem="65536" rstack="32" dstack="64" configs="600" acumuls="20"/>)";

    // The registry of this folder's equipment, its packages the fixtures' ones.
    std::unique_ptr<ListaGlobalEquips> Equipamentos() const {
        EscreverArquivo(tmp.path() + "/Equipamentos/t.equip", kEquipamento);
        auto equips = std::make_unique<ListaGlobalEquips>(tmp.path() + "/Equipamentos");
        equips->Carregar();
        for (Equipamento* e : equips->itens)
            e->DefinirPastaPacotes(QStringLiteral(DRAVIK_FIXTURES_MODEL "/Equipamentos"));
        return equips;
    }

    Diagrama* NovoDiagrama(const QString& nome) {
        auto d = std::make_unique<Diagrama>(projeto.get(), nome, QString());
        Diagrama* p = d.get();
        EXPECT_TRUE(projeto->AddDiagrama(*projeto->Licenciar(Ato::NovoDiagrama), std::move(d), true));
        return p;
    }

    BlocoProjetoExe* Inserir(Diagrama* d, const QString& bloco) {
        BlocoLib* lib = bib->GetBlocoPorArquivo("A\\" + bloco + ".bin");
        EXPECT_NE(lib, nullptr) << bloco.toStdString();
        return lib ? d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 0, 80 * d->GetNumBlocos(),
                                     *lib, false)
                   : nullptr;
    }

    static OziLinha* Ligar(Diagrama* d, const dgr::Controle* de, const dgr::Controle* para) {
        return LigarFormas(d, de, para);
    }

    // A variable of one block wired to an input of another.
    static void Ligar(BlocoProjetoExe* de, const char* var, BlocoProjetoExe* para, const char* entrada) {
        Ligar(de->GetDono(), de->GetLinkPorVar(var), para->GetLinkPorVar(entrada));
    }

    static OziLabel* Label(Diagrama* d, const QString& nome) {
        auto* l = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))
                      ->Adicionar(std::make_unique<OziLabel>());
        l->SetNomeLabel(nome);
        return l;
    }

    QTemporaryDir tmp;
    QString raiz;
    DialogosRoteiro dialogos;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    GrupoTeste grupo;
    ListaGlobalBPLs modulos{QString()};
    std::unique_ptr<ProjetoTeste> projeto;
};
