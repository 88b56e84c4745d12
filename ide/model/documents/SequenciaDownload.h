#pragma once

#include <functional>
#include <vector>

#include <QString>

// Downloads to several controllers, one after the other, as the download status dialog shows them:
// a row per controller, each with its progress and its status. It runs on the user-interface
// thread; every event arrives there.
class SequenciaDownload {
public:
    struct Linha {
        QString nome;
        QString endereco; // as the row shows it
    };
    struct Eventos {
        std::function<void(int linha, int percentual)> progresso;
        // The colour arrives as 0x00BBGGRR.
        std::function<void(int linha, const QString& texto, int cor)> status;
        // Every row ended, or the rest was cancelled.
        std::function<void()> terminou;
    };

    virtual ~SequenciaDownload() = default;
    virtual const std::vector<Linha>& Linhas() const = 0;
    // Starts the first row's download; with no rows it ends at once.
    virtual void Iniciar(Eventos eventos) = 0;
    // The download under way finishes; the rows after it are not started.
    virtual void Cancelar() = 0;
    virtual bool Terminou() const = 0;
};
