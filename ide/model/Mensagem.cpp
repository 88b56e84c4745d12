/*
 * Builds a message whose text starts with its kind's prefix; kinds outside the error range get
 * none.
 */
#include "Mensagem.h"

#include "Textos.h"

Mensagem::Mensagem(TipoMensagem t, const QString& txt, int l, ComponenteProjeto* c, Projeto* p)
    : linha(l), texto(Prefixo(t) + txt), tipo(t), componente(c), projeto(p) {}

QString Mensagem::Prefixo(int tipo) {
    if (tipo >= tmErro && tipo <= tmErroLinker) return Texto(203 + (tipo - tmErro));
    return QString();
}
