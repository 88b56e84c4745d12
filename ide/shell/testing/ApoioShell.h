#pragma once

// A group and projects of the model's base for the shell's tests, and answers to modal windows.

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "Caminhos.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "ListaMensagens.h"
#include "Projeto.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"

// A program folder of the test's own with an empty "Interfaces": the settings a project reads
// when it is made find what they look for and show no box. Declare it before the projects.
struct ProgramaVazio {
    QTemporaryDir pasta;
    ProgramaVazio() {
        QDir().mkpath(pasta.path() + QStringLiteral("/Interfaces"));
        DefinirPastaPrograma(pasta.path());
    }
    ~ProgramaVazio() { DefinirPastaPrograma(QString()); }
};

class ProjetoFalso : public Projeto {
public:
    ProjetoFalso(GrupoProjetosBase* g, std::uint8_t tipo, const QString& nome)
        : Projeto(g, nome, QString(), QString()) {
        SetTipo(tipo);
    }
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return opcoesMudam; }
    bool Compilar() override { return false; }
    bool Limpar(bool) override { return false; }
    bool Instalar() override { return false; }
    bool opcoesMudam = false;
};

class GrupoFalso : public GrupoJanela {
public:
    QString nome = QStringLiteral("Novo Projeto");
    QString arquivo;
    bool modificado = false;
    bool salvarResponde = true;
    int salvamentos = 0;
    std::vector<std::unique_ptr<Projeto>> projetos;
    Projeto* ativo = nullptr;
    QStringList modulos;
    QString equipamento = QStringLiteral("Vesna");
    std::vector<std::pair<Projeto*, int>> linhasMostradas;
    ListaMensagens mensagens;
    QList<ProjetoNaoAberto> naoAbertos;

    ListaMensagens* GetMensagens() const override { return const_cast<ListaMensagens*>(&mensagens); }
    QString GetPasta() const override { return arquivo.section(u'/', 0, -2); }
    QString GetNome() const override { return nome; }
    QString GetArquivo() const override { return arquivo; }
    bool GetModificado() const override { return modificado; }
    void SetModificado(bool m) override { modificado = m; }
    int GetNumProjetos() const override { return static_cast<int>(projetos.size()); }
    Projeto* GetProjeto(int i) const override { return projetos[static_cast<std::size_t>(i)].get(); }
    QList<ProjetoNaoAberto> GetProjetosNaoAbertos() const override { return naoAbertos; }
    Projeto* GetProjetoAtivo() const override { return ativo; }
    bool SetProjetoAtivo(Projeto* p) override {
        if (p == ativo)
            return false;
        ativo = p;
        return true;
    }
    void AddProjeto(Projeto* p) override { projetos.emplace_back(p); }
    void RemoverProjeto(Projeto* p) override {
        if (ativo == p)
            ativo = nullptr;
        std::erase_if(projetos, [p](const auto& u) { return u.get() == p; });
    }
    bool MoverProjeto(int de, int para) override {
        if (Recusar(Ato::Ordenar, nullptr))
            return false;
        auto p = std::move(projetos[static_cast<std::size_t>(de)]);
        projetos.erase(projetos.begin() + de);
        projetos.insert(projetos.begin() + para, std::move(p));
        return true;
    }
    // As the program's group: the gate (state and naming rule) and its one box.
    bool RenomearProjeto(Projeto* p, const QString& n) override {
        if (n == p->GetNome())
            return true;
        const Pedido pedido = LicenciarNome(Ato::Renomear, TipoNome::Projeto, p, n, nullptr);
        if (!pedido)
            return false;
        p->SetNome(*pedido, n);
        return true;
    }
    // A saved group's file is not renamed here: it says so.
    bool Renomear(const QString& n) override {
        if (n == nome)
            return true;
        if (Recusar(Ato::Renomear, nullptr))
            return false;
        if (const QString forma = RecusaFormaNome(TipoNome::Projeto, n, nullptr); !forma.isEmpty()) {
            MostrarDialogo(TipoDialogo::Erro, forma);
            return false;
        }
        if (!arquivo.isEmpty()) {
            MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8("O projeto não pôde ser renomeado."));
            return false;
        }
        nome = n;
        modificado = true;
        return true;
    }
    bool Salvar(bool) override {
        ++salvamentos;
        if (salvarResponde)
            modificado = false;
        return salvarResponde;
    }
    QString GetNomeEquipamento(Projeto*) const override { return equipamento; }
    QStringList GetModulosEquipamento(Projeto*) const override { return modulos; }
    void MostrarLinhaCodigo(Projeto* p, int linha) override { linhasMostradas.emplace_back(p, linha); }

    ProjetoFalso* Novo(std::uint8_t tipo, const QString& n, int diagramas = 0, int codigos = 0) {
        auto* p = new ProjetoFalso(this, tipo, n);
        for (int i = 0; i < diagramas; ++i)
            p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                           std::make_unique<Diagrama>(p, QStringLiteral("D%1").arg(i + 1), QString()), true);
        for (int i = 0; i < codigos; ++i)
            p->AddCodigo(*p->Licenciar(Ato::NovoCodigo),
                         std::make_unique<Codigo>(p, QStringLiteral("C%1").arg(i + 1), QString()));
        projetos.emplace_back(p);
        return p;
    }
};

// Runs `acao` on the modal window that shows next (within a bounded number of event-loop turns).
inline void QuandoModal(std::function<void(QWidget*)> acao, int tentativas = 200) {
    QTimer::singleShot(0, [acao = std::move(acao), tentativas]() mutable {
        if (QWidget* m = QApplication::activeModalWidget()) {
            acao(m);
        } else if (tentativas > 0) {
            QuandoModal(std::move(acao), tentativas - 1);
        }
    });
}

// A key sent to the focused widget of that window (the window itself when none), the window made
// the active one first, as the keyboard reaches a box that shows.
inline void TeclaNoFoco(QWidget* caixa, Qt::Key tecla) {
    QApplication::setActiveWindow(caixa);
    QTest::keyClick(caixa->focusWidget() != nullptr ? caixa->focusWidget() : caixa, tecla);
}

// Clicks the button of that caption on the next modal window.
inline void ClicarNoModal(const QString& botao) {
    QuandoModal([botao](QWidget* m) {
        for (QPushButton* b : m->findChildren<QPushButton*>())
            if (b->text() == botao) {
                b->click();
                return;
            }
    });
}
