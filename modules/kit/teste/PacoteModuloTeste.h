#pragma once

// A module package loaded from dist/Modulos as the program loads it: its identity read through the
// contract, its exports, and its table built through _Compile.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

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

    bool operator==(const InfoModulo&) const = default;
};

inline void PrintTo(const InfoModulo& i, std::ostream* os) {
    *os << '{' << i.id.toStdString() << ", " << i.descricao.toStdString() << ", 0x" << std::hex << i.flags
        << std::dec << ", " << i.versao.toStdString() << '}';
}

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
    // Those of `nomes` the package exports.
    QStringList Presentes(std::initializer_list<const char*> nomes) const {
        QStringList l;
        for (const char* n : nomes)
            if (Exporta(n))
                l << QString::fromLatin1(n);
        return l;
    }

    // An export the test needs: a package that did not load fails the test.
    template <typename F> F Exportacao(const char* nome) const {
        EXPECT_TRUE(Carregado()) << Erro();
        return Funcao<F>(nome);
    }

    // An export the test calls: the package loaded and has it.
    template <typename F> F Exigida(const char* nome) const {
        F f = Exportacao<F>(nome);
        EXPECT_NE(f, nullptr) << nome;
        return f;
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
