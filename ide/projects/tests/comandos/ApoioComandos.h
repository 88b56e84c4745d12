#pragma once

// A group whose projects answer their build steps from a script, a recording main window, and
// equipment projects whose compile leaves an image of our own compiler and linker beside them,
// downloaded to the simulated controller on loopback.

#include <mutex>

#include <QStringList>

#include "ApoioProjetos.h"
#include "CompilacaoThread.h"
#include "DebugExe.h"
#include "ProjetoExe.h"
#include "SequenciaDownload.h"
#include "ServicoJanelas.h"
#include "SessaoTeste.h"

namespace teste {

// What the group asked of the main window, in order.
class JanelasGravadas : public ServicoJanelas {
public:
    JanelasGravadas() { anterior_ = DefinirServicoJanelas(this); }
    ~JanelasGravadas() override { DefinirServicoJanelas(anterior_); }
    JanelasGravadas(const JanelasGravadas&) = delete;
    JanelasGravadas& operator=(const JanelasGravadas&) = delete;

    void SetCompilando(bool a) override { compilando.push_back(a); }
    void SetStatus(const QString& c, const QString& e) override {
        conexao = c;
        estado = e;
        historico << e;
    }
    void SetStatusCiclos(const QString& t) override {
        ciclos = t;
        ++numCiclos;
    }
    void SetEstadoConectado() override { estados << "conectado"; }
    void SetEstadoDesconectado() override { estados << "desconectado"; }
    void SetEstadoRodando() override { estados << "rodando"; }
    void SetEstadoParado() override { estados << "parado"; }
    void SetBotoesExecucao(bool r, bool p) override {
        estados << QStringLiteral("botoes %1%2").arg(int(r)).arg(int(p));
    }
    void SetTextoDownload(const QString& t) override { textoDownload = t; }
    void SetProgressoDownload(int p) override { progresso = p; }
    void MostrarProgressoDownload(bool v) override { barraVisivel = v; }
    void MostrarStatusDownload(SequenciaDownload& s) override {
        QStringList nomes;
        for (const auto& l : s.Linhas())
            nomes << l.nome;
        downloads.push_back(nomes);
    }

    std::vector<bool> compilando;
    QString conexao, estado, ciclos;
    QStringList historico; // every state text, the debug thread's own too
    int numCiclos = 0;
    QStringList estados;
    QString textoDownload;
    int progresso = -1;
    bool barraVisivel = false;
    std::vector<QStringList> downloads;

private:
    ServicoJanelas* anterior_;
};

// The build steps each project ran, across threads.
struct Registro {
    std::mutex m;
    QStringList passos;
    void Add(const QString& s) {
        std::lock_guard<std::mutex> l(m);
        passos << s;
    }
    QStringList Get() {
        std::lock_guard<std::mutex> l(m);
        return passos;
    }
};

// A block project whose steps answer `ok` and report a failure as a compiler error.
class BlocoRoteiro : public Projeto {
public:
    BlocoRoteiro(GrupoProjetosBase* g, const QString& nome, Registro& r, const QString& pasta)
        : Projeto(g, nome, QString(), QString()), r_(r) {
        SetTipo(kProjetoBloco);
        DefinirArquivo(pasta + u'/' + nome + QStringLiteral(".dvbloco"));
    }
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return Passo(QStringLiteral("compila")); }
    bool Limpar(bool) override { return Passo(QStringLiteral("limpa")); }
    bool Instalar() override { return Passo(QStringLiteral("instala")); }
    bool ok = true;

protected:
    bool Passo(const QString& o) {
        r_.Add(o + u' ' + GetNome());
        if (!ok && GetMensagens())
            GetMensagens()->AddMensagem(tmErroCompilador, QStringLiteral("erro em ") + GetNome(), 3);
        return ok;
    }
    Registro& r_;
};

// An equipment project whose compile leaves the image of `imagem` as "<nome>.kyexe".
class ExeRoteiro : public ProjetoExe {
public:
    ExeRoteiro(GrupoProjetos* g, const QString& nome, Registro& r, const QString& pasta)
        : ProjetoExe(g, nome, QString(), QString()), r_(r), pasta_(pasta) {
        DefinirArquivo(pasta + u'/' + nome + QStringLiteral(".dvequip"));
        SetInterface(*Licenciar(Ato::Opcoes), QStringLiteral("Transporte"), 0, true);
        SetConfig(*Licenciar(Ato::Opcoes), 2, std::vector<std::uint8_t>(512));
    }
    bool Salvar(const QString&) override { return true; }
    bool Compilar() override {
        r_.Add(QStringLiteral("compila ") + GetNome());
        if (!ok) {
            GetMensagens()->AddMensagem(tmErroCompilador, QStringLiteral("erro em ") + GetNome(), 3);
            return false;
        }
        ConstruirImagem(pasta_, GetNome(), imagem);
        AnotarSaidas(Saidas()); // what it wrote tells no stamp: noted as it lies
        return true;
    }
    bool Limpar(bool) override {
        r_.Add(QStringLiteral("limpa ") + GetNome());
        return ok;
    }
    bool ok = true;
    ParametrosImagem imagem;

private:
    Registro& r_;
    QString pasta_;
};

class ComComandos : public ComGrupo {
protected:
    ComComandos() {
        GrupoProjetos::DefinirCriadorDebug([this] {
            auto e = std::make_unique<DebugExe>(fonte.get());
            e->DefinirEsperas(EsperasCurtas());
            return e;
        });
    }
    ~ComComandos() override {
        CompilacaoThread::AguardarTodas(60000);
        grupo.Parar(); // the link uses the controller below, which goes first
        GrupoProjetos::DefinirCriadorDebug(nullptr);
    }

    BlocoRoteiro* Bloco(const QString& nome) {
        auto* p = new BlocoRoteiro(&grupo, nome, registro, pasta);
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p);
        return p;
    }
    ExeRoteiro* Exe(const QString& nome) {
        auto* p = new ExeRoteiro(&grupo, nome, registro, pasta);
        p->SetInterface(*p->Licenciar(Ato::Opcoes), p->GetNomeInterface(), conexao ? conexao->endereco : 0,
                        p->EnderecoDefinido());
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p);
        return p;
    }
    // A simulated controller on loopback, reached by every link the group makes.
    void Controlador() {
        conexao = std::make_unique<Conexao>(Via::Udp);
        ASSERT_TRUE(conexao->configurado);
        conexao->controlador.DefinirModulo("MBSL", 2);
        fonte = std::make_unique<FonteConexao>(*conexao);
    }
    bool Aguardar() { return CompilacaoThread::AguardarTodas(60000); }
    // Texts of the group's messages.
    QStringList Textos() const {
        QStringList t;
        for (const auto& m : Mensagens(*grupo.GetMensagens()))
            t << m.texto;
        return t;
    }

    Registro registro;
    JanelasGravadas janelas;
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<FonteConexao> fonte;
};

} // namespace teste
