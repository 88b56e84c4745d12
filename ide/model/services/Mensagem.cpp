/*
 * Builds a message's text once, at construction, so that prefix and text are stored as one string
 * and readers need not add the prefix.
 */
#include "Mensagem.h"

#include "ComponenteProjeto.h"
#include "Projeto.h"
#include "Textos.h"

Mensagem::Mensagem(TipoMensagem t, const QString& txt, int l, ComponenteProjeto* c, Projeto* p)
    : linha(l), texto(Prefixo(t) + txt), tipo(t), componente(c), projeto(p) {}

QString Mensagem::Prefixo(int tipo) {
    switch (tipo) {
    case tmErro:
        return Texto(textos::kPrefixoErro);
    case tmErroGrafico:
        return Texto(textos::kPrefixoErroGrafico);
    case tmErroCompilador:
        return Texto(textos::kPrefixoErroCompilador);
    case tmErroLinker:
        return Texto(textos::kPrefixoErroLinker);
    // Kinds without a prefix, such as tmTitulo, keep their text as given.
    default:
        return QString();
    }
}
