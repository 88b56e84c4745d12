#pragma once

// A session against the simulated controller over one transport built from its library (comm's
// test connection), with the waits shortened, and helpers that wait while serving the calls the
// session's threads make into this (the user-interface) thread.

#include "Conexao.h"
#include "DebugExe.h"
#include "ErroSessao.h"
#include "ImagemTeste.h"

#include <KyInterface.h>
#include <ModbusConstantes.h>
#include <Textos.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace teste {

// The connection's transport lent to the session; closed when the session lets it go.
class TransporteEmprestado : public TransporteSessao {
public:
    explicit TransporteEmprestado(KyInterface* t) : t_(t) {}
    ~TransporteEmprestado() override {
        if (t_->IsOpen())
            t_->Close();
    }
    KyInterface* Get() const override { return t_; }

private:
    KyInterface* t_;
};

class FonteConexao : public FonteInterface {
public:
    explicit FonteConexao(Conexao& c) : c_(c) {}
    std::unique_ptr<TransporteSessao> Criar(const QString&) override {
        return std::make_unique<TransporteEmprestado>(c_.transporte.get());
    }

private:
    Conexao& c_;
};

// Serves events until the condition holds or the bound passes; whether it held.
template <typename F> bool EsperarAte(F condicao, int limiteMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > limiteMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline EsperasSessao EsperasCurtas() {
    EsperasSessao e;
    e.aposReset = std::chrono::milliseconds(0);
    e.aposErase = std::chrono::milliseconds(0);
    e.evento = std::chrono::milliseconds(20);
    e.status = std::chrono::milliseconds(5);
    e.ciclo = std::chrono::milliseconds(5);
    return e;
}

// What a download reported.
struct Relato {
    std::vector<int> progresso;
    std::vector<std::pair<QString, int>> status;
    QString fim;
    bool terminou = false;
};

inline void Baixar(DebugExe& exe, const ProjetoSessao& p, bool paraDebug, Relato& r) {
    exe.IniciarDownload(
        p, paraDebug, [&](int v) { r.progresso.push_back(v); },
        [&](const QString& t, int cor) { r.status.emplace_back(t, cor); },
        [&](const QString& t) {
            r.fim = t;
            r.terminou = true;
        });
    EXPECT_TRUE(EsperarAte([&] { return r.terminou; }, 60000));
}

// The VM requests the controller received, in order, without the debug thread's status reads.
inline std::vector<std::vector<std::uint8_t>> RequisicoesVM(const sim::ControladorSimulado& c) {
    std::vector<std::vector<std::uint8_t>> v;
    for (const auto& r : c.Log())
        if ((r.Transporte == 'B' || r.Funcao == modbus::kFuncVM) && !r.Dados.empty() &&
            r.Dados[0] != kyvm::cmdReadSTATUS)
            v.push_back(r.Dados);
    return v;
}

// The same as letters, one per command ('A' + command byte); the Modbus clock write as 'T'.
inline std::string Comandos(const sim::ControladorSimulado& c) {
    std::string s;
    for (const auto& r : c.Log()) {
        if ((r.Transporte == 'B' || r.Funcao == modbus::kFuncVM) && !r.Dados.empty()) {
            if (r.Dados[0] != kyvm::cmdReadSTATUS)
                s += static_cast<char>('A' + r.Dados[0]);
        } else if (r.Funcao == modbus::kFuncEscreverRegistros)
            s += 'T';
    }
    return s;
}

// The command letters of Comandos.
inline char Cmd(kyvm::Comando c) {
    return static_cast<char>('A' + c);
}

// The project "Central" of `pasta`, its image built there, reached through `interface` at address 1.
inline ProjetoSessao ProjetoCentral(const QString& pasta, const QString& interface) {
    ConstruirImagem(pasta, "Central", {});
    ProjetoSessao p;
    p.nome = "Central";
    p.arquivo = pasta + "/Central.dvequip";
    p.nomeInterface = interface;
    p.endereco = 1;
    return p;
}

// A connect and a download that must both fail, each with its own first line and `porque` below it;
// the download's report, for further checks.
inline Relato ConectarEBaixarFalham(DebugExe& exe, const ProjetoSessao& p, const QString& porque) {
    try {
        exe.Conectar(p);
        ADD_FAILURE();
    } catch (const ErroSessao& e) {
        EXPECT_EQ(e.Texto().toStdString(),
                  (Texto(textos::kNaoFoiPossivelConectar) + u'\n' + porque).toStdString());
    }
    Relato r;
    Baixar(exe, p, false, r);
    EXPECT_TRUE(r.terminou);
    EXPECT_EQ(r.fim.toStdString(), (Texto(textos::kSemComunicacao) + u'\n' + porque).toStdString());
    EXPECT_FALSE(r.status.empty());
    if (!r.status.empty()) {
        EXPECT_EQ(r.status.back().first, r.fim);
    }
    return r;
}

} // namespace teste
