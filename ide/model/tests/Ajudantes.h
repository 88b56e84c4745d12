/*
 * Gives tests a dialog service that answers from a script, and helpers that fill and read their
 * folders. A DialogosRoteiro puts itself in place of the current service when built and puts that
 * one back when destroyed, so nested ones must end in reverse order.
 */
#pragma once

#include <deque>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ServicoDialogos.h"

// Records every box and answers from a script (1 when the script is empty).
class DialogosRoteiro : public ServicoDialogos {
public:
    struct Caixa {
        int tipo;
        QString texto;
    };
    std::vector<Caixa> caixas;
    std::deque<int> respostas;

    DialogosRoteiro() { anterior_ = DefinirServicoDialogos(this); }
    ~DialogosRoteiro() override { DefinirServicoDialogos(anterior_); }

    int Mostrar(int tipo, const QString& texto) override {
        caixas.push_back({tipo, texto});
        // With no answer left, a box of type 3 gets mrNao and other types get mrOk.
        if (respostas.empty()) return tipo == 3 ? mrNao : mrOk;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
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

inline QString PastaFixtures(const char* sub) {
    return QString::fromUtf8(DRAVIK_FIXTURES_MODEL) + u'/' + QString::fromLatin1(sub);
}

// Copies a built test package into `destino` under `nome` (its own name when empty).
inline void CopiarPacote(const char* sub, const QString& arquivo, const QString& destino,
                         const QString& nome = QString()) {
    QDir().mkpath(destino);
    const QString alvo = destino + u'/' + (nome.isEmpty() ? arquivo : nome);
    // QFile::copy does not overwrite, so a name already taken in `destino` fails here. ASSERT_TRUE
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QFile::copy(PastaFixtures(sub) + u'/' + arquivo, alvo)) << alvo.toStdString();
}

inline void EscreverArquivo(const QString& caminho, const QByteArray& dados) {
    // Drops the last section: "/a/b/c.txt" creates "/a/b".
    QDir().mkpath(caminho.section(u'/', 0, -2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(dados);
}

inline QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
