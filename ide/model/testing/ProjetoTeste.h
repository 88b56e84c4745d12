#pragma once

// A small project of each kind over a library of its own, for the document tests.

#include <memory>

#include <QTemporaryDir>

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GeradorGuid.h"
#include "GrupoProjetosBase.h"
#include "Opcoes.h"
#include "OziLink.h"
#include "Projeto.h"
#include "VarBloco.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

class GrupoTeste : public GrupoProjetosBase {
public:
    ListaMensagens* GetMensagens() const override { return nullptr; }
    QString GetPasta() const override { return pasta; }
    QString pasta;
};

class ProjetoTeste : public Projeto {
public:
    ProjetoTeste(std::uint8_t tipo, GrupoProjetosBase* grupo, Opcoes* opcoes, Biblioteca* bib)
        : Projeto(grupo, QStringLiteral("P"), QString(), QString(), opcoes) {
        SetTipo(tipo);
        SetBiblioteca(bib);
    }
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return false; }
    bool Limpar(bool) override { return false; }
    bool Instalar() override { return false; }
    // Stands in for the module packages' defaults; `recusa` set, a package refuses the block.
    QString EscreverValoresPadrao(BlocoProjetoExe& b) override {
        ++padroesEscritos;
        if (!recusa.isEmpty())
            return recusa;
        b.SetParamModulo(*b.GetProjeto()->Licenciar(Ato::Editar), QStringLiteral("bacs"),
                         QStringLiteral("instance"), QStringLiteral("9"));
        return {};
    }
    const VarBloco* ProcurarVarParaLink(const QString& nome) const override {
        for (const VarBloco* v : vars)
            if (v->nome == nome)
                return v;
        return nullptr;
    }
    using Projeto::SetArquivo;
    int padroesEscritos = 0;
    QString recusa;
    std::vector<VarBloco*> vars;
};

// Names from a counter, so two saves of one drawing can be the same bytes.
struct GuidsFixos {
    int n = 0;
    GuidsFixos() {
        DefinirGeradorGuid([this] { return QStringLiteral("%1").arg(++n, 32, 16, QChar(u'0')).toUpper(); });
    }
    ~GuidsFixos() { DefinirGeradorGuid(nullptr); }
};

// The library:
//   A\soma: inputs a (S32), b (Float), e (Bit); internal s (S32), f (Float), arr (DynArray 4);
//           parameter k (S32); configuration c (S32); accumulator tot; module bacs (instance 1);
//           drawing: a text "k=#param(k)" and links a, b, e, s, f. Graphic version 2.
//   A\nota: a text shape only, no link. A\pino: one input link a, no text.
class ComBiblioteca {
public:
    ComBiblioteca() {
        pasta = tmp.path();
        raiz = pasta + QStringLiteral("/Biblioteca");
        bib = std::make_unique<Biblioteca>(raiz);
        BlocoLib soma;
        soma.DefinirVersao(QString::fromUtf8("1.0¿2"));
        soma.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
        soma.vars.AddVar("b", tvFloat, tvbEntrada, "2,5", -1, "");
        soma.vars.AddVar("e", tvBit, tvbEntrada, "1", -1, "");
        soma.vars.AddVar("s", tvS32, tvbInterna, "", -1, "");
        soma.vars.AddVar("f", tvFloat, tvbInterna, "", -1, "");
        soma.vars.AddVar("arr", tvDynArray, tvbInterna, "", 4, "");
        soma.params.AddParam("k", tvS32, "", "", "3");
        soma.configs.AddConfig("c", tvS32, "", "", "7", -1, "");
        soma.acumuladores.AddAcumulador("tot", tvS32, -1);
        soma.modulos.AddModulo("bacs")->AddParam("instance", "1");
        dgr::Desenho d;
        d.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "k=#param(k)");
        double y = 0;
        for (const char* n : {"a", "b", "e", "s", "f"}) {
            auto* l = d.Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(n));
            l->MoverPor(0, y += 16);
        }
        soma.desenho = QString::fromUtf8(d.ParaTexto());
        Gravar("soma", soma);
        BlocoLib nota;
        dgr::Desenho dn;
        dn.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "nota");
        nota.desenho = QString::fromUtf8(dn.ParaTexto());
        Gravar("nota", nota);
        BlocoLib pino;
        dgr::Desenho dp;
        dp.Adicionar(std::make_unique<OziLink>())->SetNomeVar("a");
        pino.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
        pino.desenho = QString::fromUtf8(dp.ParaTexto());
        Gravar("pino", pino);
        bib->Carregar();
        opcoes = std::make_unique<Opcoes>(pasta);
        dialogos.caixas.clear();
        grupo.pasta = pasta;
    }

    void Gravar(const QString& nome, const BlocoLib& b) {
        const auto v = ArquivoBlocoLib::Escrever(b);
        EscreverArquivo(raiz + "/A/" + nome + ".bin", QByteArray(reinterpret_cast<const char*>(v.data()),
                                                                 static_cast<qsizetype>(v.size())));
        EscreverArquivo(raiz + "/A/" + nome + ".kyobj", "obj");
    }

    BlocoLib* Soma() const { return bib->GetBlocoPorArquivo(QStringLiteral("A\\soma.bin")); }

    std::unique_ptr<ProjetoTeste> NovoProjeto(std::uint8_t tipo = Projeto::kProjetoExe) {
        return std::make_unique<ProjetoTeste>(tipo, &grupo, opcoes.get(), bib.get());
    }

    QTemporaryDir tmp;
    QString pasta;
    QString raiz;
    DialogosRoteiro dialogos;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    GrupoTeste grupo;
};
