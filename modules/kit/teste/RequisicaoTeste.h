#pragma once

// The request blocks of the field-bus client packages (Modbus master, BACnet client) in their
// tests: one valid request as a table of values, changed key by key, and every faulty request
// refused alone by the package's build with its one message on its block.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BlocoFalso.h"
#include "PacoteModuloTeste.h"

namespace kit {

// Keys changed (null removes the key).
using Mudancas = std::vector<std::pair<std::string, const char*>>;

struct RequisicaoBase {
    QString modulo;
    std::map<std::string, const char*> valores;
    // The keys the library definition gives; upper-case keys are block parameters, the rest the
    // placed block's values.
    std::set<std::string> biblioteca;
};

// `base` changed by `mudancas`, as block "REQ" number `id` with its variable "VALOR".
inline BlocoFalso* Requisicao(const RequisicaoBase& base, int id, const Mudancas& mudancas) {
    std::map<std::string, const char*> v = base.valores;
    for (const auto& [k, valor] : mudancas)
        if (valor == nullptr)
            v.erase(k);
        else
            v[k] = valor;
    auto* b = new BlocoFalso(QStringLiteral("REQ"), id);
    b->Variavel("VALOR");
    for (const auto& [k, valor] : v) {
        const QString chave = QString::fromStdString(k);
        if (base.biblioteca.count(k) != 0)
            b->Padrao(base.modulo, chave, QString::fromUtf8(valor));
        else if (chave == chave.toUpper())
            b->Param(chave, QString::fromUtf8(valor));
        else
            b->ValorModulo(base.modulo, chave, QString::fromUtf8(valor));
    }
    return b;
}

struct CasoFalho {
    const char* nome;
    Mudancas mudancas;
    const char* mensagem;
};

// Each case built alone: the build answers false, leaves the code it was given as it was and
// reports exactly that message, on that block.
inline void ConferirCasosFalhos(const PacoteModuloTeste& pacote,
                                const std::function<BlocoFalso*(const Mudancas&)>& requisicao,
                                const std::vector<CasoFalho>& casos) {
    for (const CasoFalho& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        BlocoFalso* b = requisicao(c.mudancas);
        blocos.Add(b);
        const Compilado r = pacote.Compilar(blocos, nullptr, QStringList{QStringLiteral("antes")});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.codigo, QStringList{QStringLiteral("antes")});
        ASSERT_EQ(r.erros.size(), 1u) << r.Textos().join(u'\n').toStdString();
        EXPECT_EQ(r.erros[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.erros[0].bloco, b->GetBloco());
    }
}

} // namespace kit
