#pragma once

#include <cstdint>

#include <QFileInfo>
#include <QString>

// What the session needs of an equipment project, as plain values taken when the session starts.
struct ProjetoSessao {
    QString nome;          // the project's name: the image is "<folder of arquivo>/<nome>.kyexe"
    QString arquivo;       // the project file
    QString nomeInterface; // interface package, file name without extension
    unsigned endereco = 0; // the controller's address, as the interface package reads it
    std::uint32_t versaoConfig = 0;
    std::uint32_t tamanhoConfig = 0;

    QString CaminhoExe() const { return QFileInfo(arquivo).absolutePath() + "/" + nome + ".kyexe"; }
};
