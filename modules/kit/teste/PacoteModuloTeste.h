#pragma once

// A module package loaded from dist/Modulos as the program loads it: its identity read through the
// contract, its exports, and its table built through _Compile.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "MontadorTeste.h"
#include "PacoteTeste.h"
#include "TFrameModuloGenerico.h"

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

    // The block's page as _CreatePropertyEditor makes it (null when the package has none).
    std::unique_ptr<TFrameModuloGenerico>
    Pagina(LeituraEscritaModuloGenerica& bloco, QWidget* pai = nullptr,
           LeituraEscritaModuloGlobaisGenerica* globais = nullptr) const {
        auto criar = Exigida<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
        return std::unique_ptr<TFrameModuloGenerico>(criar != nullptr ? criar(&bloco, pai, globais)
                                                                      : nullptr);
    }
};

// The package of that file name, loaded once for the whole test program and kept: pages and tables
// a package made must not outlive its code.
inline PacoteModuloTeste& PacoteDe(const std::string& nome) {
    static std::map<std::string, std::unique_ptr<PacoteModuloTeste>> pacotes;
    auto& p = pacotes[nome];
    if (!p)
        p = std::make_unique<PacoteModuloTeste>(nome);
    return *p;
}

// A build over no block: accepted, with the table of module `id` counting no row, then `resto`; it
// assembles into the four zero bytes of the count.
inline void ConferirTabelaVazia(const Compilado& r, const QString& id, const QStringList& resto = {}) {
    ASSERT_TRUE(r.ok);
    const QString rotulo = QStringLiteral("__module_%1_table").arg(id);
    EXPECT_EQ(r.codigo, QStringList({".export label " + rotulo, rotulo + ':', ".dd 0"}) + resto);
    const TabelaMontada m = MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(Hex(m.pmem), "00 00 00 00");
}

// `f` with Qt's default locale of a comma machine, then of a point machine, which it is left with:
// what a build writes must not depend on it.
inline void EmCadaSeparador(const std::function<void()>& f) {
    for (const QLocale& local : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c()}) {
        SCOPED_TRACE(local.name().toStdString());
        QLocale::setDefault(local);
        f();
    }
    QLocale::setDefault(QLocale::c());
}

// A refused build's one error line: `mensagem`, on `bloco` (null: on no block).
inline void ConferirUmErro(const ListaErrosModulo& erros, const QString& mensagem,
                           const BlocoProjetoExe* bloco) {
    QStringList textos;
    for (const auto& e : erros)
        textos << e.texto;
    ASSERT_EQ(erros.size(), 1u) << textos.join(u'\n').toStdString();
    EXPECT_EQ(erros[0].texto, mensagem);
    EXPECT_EQ(erros[0].bloco, bloco);
}

} // namespace kit
