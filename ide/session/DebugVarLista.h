#pragma once

#include <QStringList>

// One debug watch list: raw values to readable texts, from "<nome>.list" (value=text lines).
class DebugVarLista {
public:
    explicit DebugVarLista(const QString& nome) : nome_(nome) {}

    // False when the file cannot be read; the list then stays empty.
    bool Carregar(const QString& arquivo);
    // "text (value)" when a line's value part equals valor without regard to case; else valor.
    QString Traduzir(const QString& valor) const;
    const QString& GetNome() const { return nome_; }
    const QStringList& GetLinhas() const { return linhas_; }

private:
    QString nome_;
    QStringList linhas_;
};
