#pragma once

#include <QString>

#include "Removivel.h"
#include "TipoMensagem.h"

class ComponenteProjeto;
class Projeto;

// One message of the message list: its text is the kind's prefix followed by the given text. The
// message outlives its document and project: both are references that read null once removed.
class Mensagem {
public:
    int linha = -1;
    QString texto;
    TipoMensagem tipo = tmInformacao;
    RefRemovivel<ComponenteProjeto> componente;
    RefRemovivel<Projeto> projeto;

    Mensagem(TipoMensagem tipo, const QString& texto, int linha, ComponenteProjeto* componente,
             Projeto* projeto);
    Mensagem(const Mensagem&) = default; // copies keep the text as it is: no second prefix

    // The prefix of a kind: "[ERRO] " and the like for kinds 3 to 6, empty for any other.
    static QString Prefixo(int tipo);
    // How the panel shows a kind: bold for 1, red for 3 to 6.
    static bool Negrito(int tipo) { return tipo == tmTitulo; }
    static bool Vermelho(int tipo) { return tipo >= tmErro && tipo <= tmErroLinker; }
};
