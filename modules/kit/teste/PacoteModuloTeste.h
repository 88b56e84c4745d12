#pragma once

// A module package loaded from dist/Modulos as the program loads it: its identity read through the
// contract, its exports, and its table built through _Compile.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "PacoteTeste.h"

namespace kit {

struct InfoModulo {
    QString id;
    QString descricao;
    int flags = -1;
    QString versao;
};

// What _Compile answered.
struct Compilado {
    bool ok = false;
    QStringList codigo;
    ListaErrosModulo erros;

    QStringList Textos() const {
        QStringList t;
        for (const auto& e : erros)
            t << e.texto;
        return t;
    }
};

class PacoteModuloTeste : public teste::PacoteTeste {
public:
    explicit PacoteModuloTeste(const std::string& nome) : teste::PacoteTeste("Modulos", nome) {}

    InfoModulo Info() const {
        InfoModulo i;
        if (auto f = Funcao<FnModuleInfo>(contrato_modulo::kModuleInfo))
            f(&i.id, &i.descricao, &i.flags);
        if (auto f = Funcao<FnGetModuleVersion>(contrato_modulo::kGetModuleVersion))
            i.versao = QString::fromLatin1(f());
        return i;
    }
    bool Exporta(const char* nome) const { return Funcao<void*>(nome) != nullptr; }

    // An export the test needs: a package that did not load fails the test.
    template <typename F> F Exportacao(const char* nome) const {
        EXPECT_TRUE(Carregado()) << Erro();
        return Funcao<F>(nome);
    }

    // _Compile over `blocos`, into a code list that holds `antes` (to see it replaced).
    Compilado Compilar(ListaBlocosModulo& blocos, LeituraEscritaModuloGlobaisGenerica* globais = nullptr,
                       QStringList antes = {}) const {
        Compilado c;
        c.codigo = std::move(antes);
        if (auto f = Exportacao<FnCompile>(contrato_modulo::kCompile))
            c.ok = f(&blocos, &c.codigo, &c.erros, globais);
        return c;
    }
};

} // namespace kit
