#pragma once

// The request blocks of the field-bus client packages (Modbus master, BACnet client) in their
// tests: one valid request as a table of values, changed key by key, and every faulty request
// refused alone by the package's build with its one message on its block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BlocoFalso.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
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
        kit::ConferirUmErro(r.erros, QString::fromUtf8(c.mensagem), b->GetBloco());
    }
}

// A request page's OK after `mexer` (null: nothing) did what the user does: accepted, writing
// each of `esperado` ("mdbm.service", "-1") and no value of the keys `naoEscritos`.
template <typename Pagina>
void ConferirAplicar(Pagina& pagina, BlocoFalso& bloco, const std::function<void(Pagina&)>& mexer,
                     const std::vector<std::pair<const char*, const char*>>& esperado,
                     const std::vector<const char*>& naoEscritos) {
    if (mexer)
        mexer(pagina);
    bloco.escritas.clear();
    EXPECT_TRUE(pagina.Aplicar());
    for (const auto& [k, v] : esperado)
        EXPECT_TRUE(bloco.escritas.contains(QString::fromLatin1(k) + '=' + QString::fromLatin1(v)))
            << k << "=" << v << " in " << bloco.escritas.join(", ").toStdString();
    for (const char* k : naoEscritos)
        for (const QString& e : bloco.escritas)
            EXPECT_FALSE(e.startsWith(QString::fromLatin1(k) + '=')) << e.toStdString();
}

// One row of an assembled request table: its variable (as the assembler keeps it) and the bytes
// after the variable's address ("01 00 11").
struct LinhaMontada {
    const char* var;
    const char* bytes;
};

// The rows of the table in `o` from offset `inicio` to its end, in order, each of one of the
// lengths `tamanhos` (counted after the address).
inline void ConferirLinhas(const teste::ObjetoResolvido& o, std::size_t inicio,
                           const std::vector<LinhaMontada>& linhas,
                           std::initializer_list<std::size_t> tamanhos) {
    std::size_t p = inicio;
    for (const LinhaMontada& l : linhas) {
        SCOPED_TRACE(l.var);
        const std::string bytes = l.bytes;
        const std::size_t n = (bytes.size() + 1) / 3;
        ASSERT_NE(std::find(tamanhos.begin(), tamanhos.end(), n), tamanhos.end()) << n;
        ASSERT_LE(p + 4 + n, o.pmem.size());
        const auto refs = o.imports.find(l.var);
        EXPECT_EQ(refs != o.imports.end() ? refs->second : std::vector<std::uint32_t>{},
                  std::vector<std::uint32_t>{static_cast<std::uint32_t>(p)});
        EXPECT_EQ(Hex({o.pmem.begin() + p + 4, o.pmem.begin() + p + 4 + n}).toStdString(), bytes);
        p += 4 + n;
    }
    EXPECT_EQ(p, o.pmem.size());
}

// Requests 1 and 3 faulty (`primeira`, `terceira`), 2 valid between them: the build answers false,
// leaves the code it was given as it was, and reports both in order, each on its block.
inline void ConferirFalhasEmOrdem(const PacoteModuloTeste& pacote,
                                  const std::function<BlocoFalso*(int, const Mudancas&)>& requisicao,
                                  const Mudancas& primeira, const Mudancas& terceira,
                                  const QStringList& mensagens) {
    ListaBlocosModulo blocos;
    BlocoFalso* a = requisicao(1, primeira);
    BlocoFalso* b = requisicao(3, terceira);
    blocos.Add(a);
    blocos.Add(requisicao(2, {}));
    blocos.Add(b);
    const Compilado r = pacote.Compilar(blocos, nullptr, QStringList{QStringLiteral("antes")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringList{"antes"});
    ASSERT_EQ(r.erros.size(), 2u);
    EXPECT_EQ(r.erros[0].bloco, a->GetBloco());
    EXPECT_EQ(r.erros[1].bloco, b->GetBloco());
    EXPECT_EQ(r.Textos(), mensagens);
}

} // namespace kit
