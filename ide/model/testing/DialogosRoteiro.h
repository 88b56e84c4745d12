#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "ServicoDialogos.h"

// Installed for its lifetime: records every box and answers from a script (1 when the script is
// empty, "Não" to a question); the colour and font dialogs answer through their functions
// (cancelled when unset).
class DialogosRoteiro : public ServicoDialogos {
public:
    struct Caixa {
        TipoDialogo tipo;
        QString texto;
        bool operator==(const Caixa&) const = default;
    };
    std::vector<Caixa> caixas;
    std::deque<int> respostas;
    std::function<std::optional<int>(int inicial)> cor;
    std::function<std::optional<QFont>(const QFont& inicial)> fonte;
    // The file and folder dialogs answer through these (cancelled when unset).
    std::function<QString(const QString& titulo, const QString& filtro)> abrir;
    std::function<QString(const QString& titulo)> pasta;
    // Run while a box stands, before it is answered: what another program does meanwhile.
    std::function<void(TipoDialogo tipo)> enquantoMostra;

    DialogosRoteiro() { anterior_ = DefinirServicoDialogos(this); }
    ~DialogosRoteiro() override { DefinirServicoDialogos(anterior_); }
    DialogosRoteiro(const DialogosRoteiro&) = delete;
    DialogosRoteiro& operator=(const DialogosRoteiro&) = delete;

    int Mostrar(TipoDialogo tipo, const QString& texto) override {
        caixas.push_back({tipo, texto});
        if (enquantoMostra)
            enquantoMostra(tipo);
        if (respostas.empty())
            return tipo == TipoDialogo::Confirmacao ? mrNao : mrOk;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    QString AbrirArquivo(QWidget*, const QString& titulo, const QString&, const QString& filtro) override {
        return abrir ? abrir(titulo, filtro) : QString();
    }
    QString EscolherPasta(QWidget*, const QString& titulo) override {
        return pasta ? pasta(titulo) : QString();
    }
    std::optional<int> EscolherCor(QWidget*, int inicial) override {
        return cor ? cor(inicial) : std::nullopt;
    }
    std::optional<QFont> EscolherFonte(QWidget*, const QFont& inicial) override {
        return fonte ? fonte(inicial) : std::nullopt;
    }

    int Contar(const QString& texto) const {
        int n = 0;
        for (const auto& c : caixas)
            n += c.texto == texto;
        return n;
    }

private:
    ServicoDialogos* anterior_;
};
