#pragma once

#include <memory>

#include "SequenciaDownload.h"

class DebugExe;
class GrupoProjetos;

// The download of a group's compiled equipment projects through one controller link of its own.
// A project that cannot start (not an equipment project, no image) shows why in its row and the
// next one goes on.
class DownloadGrupo : public SequenciaDownload {
public:
    // Both owned. The group lists the projects and owns none of them.
    DownloadGrupo(std::unique_ptr<GrupoProjetos> grupo, std::unique_ptr<DebugExe> link);
    // Not owned: the caller keeps both alive while the sequence runs.
    DownloadGrupo(GrupoProjetos* grupo, DebugExe* link);
    ~DownloadGrupo() override;

    // The address as the project's interface package writes it, else in decimal.
    static QString FormatarEndereco(const QString& nomeInterface, unsigned endereco);

    const std::vector<Linha>& Linhas() const override { return linhas_; }
    void Iniciar(Eventos eventos) override;
    void Cancelar() override { cancelar_ = true; }
    bool Terminou() const override { return terminou_; }
    int GetAtual() const { return atual_; }

    static const QString& TextoCancelado();

private:
    void IniciarProximo();
    void AoTerminar();

    std::unique_ptr<GrupoProjetos> grupoProprio_;
    std::unique_ptr<DebugExe> linkProprio_;
    GrupoProjetos* grupo_;
    DebugExe* link_;
    std::vector<Linha> linhas_;
    Eventos eventos_;
    int atual_ = 0;
    bool cancelar_ = false;
    bool terminou_ = false;
};
