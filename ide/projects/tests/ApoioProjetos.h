#pragma once

// A group in a folder of its own, block projects made in memory, and the scripted dialogs.

#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "Caminhos.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "GrupoProjetos.h"
#include "ListaMensagens.h"
#include "Opcoes.h"
#include "OziLink.h"
#include "ProjetoBloco.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

namespace teste {

// The program folder of the whole test program (settings, library, includes), made once; the
// user's data folder (what the builds wrote) lies in it too.
inline const QString& PastaProgramaTeste() {
    static QTemporaryDir tmp;
    static const QString pasta = [] {
        DefinirPastaPrograma(tmp.path());
        qputenv("LOCALAPPDATA", (tmp.path() + QStringLiteral("/dados")).toUtf8());
        QDir().mkpath(tmp.path() + QStringLiteral("/Interfaces"));
        return tmp.path();
    }();
    return pasta;
}

// The messages of a list, without their time stamps: (kind, text after "] ", line).
struct MensagemVista {
    int tipo;
    QString texto;
    int linha;
    bool operator==(const MensagemVista&) const = default;
};

inline std::vector<MensagemVista> Mensagens(const ListaMensagens& l) {
    std::vector<MensagemVista> v;
    for (int i = 0; i < l.Quantidade(); ++i) {
        const Mensagem m = l.GetMensagem(i);
        const QString semPrefixo = m.texto.mid(Mensagem::Prefixo(m.tipo).size());
        v.push_back({m.tipo, semPrefixo.mid(semPrefixo.indexOf(QLatin1String("] ")) + 2), m.linha});
    }
    return v;
}

inline void PrintTo(const MensagemVista& m, std::ostream* os) {
    *os << "{" << m.tipo << ", \"" << m.texto.toStdString() << "\", " << m.linha << "}";
}

class ComGrupo : public ::testing::Test {
protected:
    ComGrupo() {
        PastaProgramaTeste();
        pasta = tmp.path();
        QDir().mkpath(pasta + QStringLiteral("/programa/Interfaces"));
        opcoes = std::make_unique<Opcoes>(pasta + QStringLiteral("/programa"));
        dialogos.pasta = [this](const QString&) { return pasta; };
    }

    // A block project PID: inputs sp and pv (Float), internal erro (Float), parameter kp (Float),
    // configuration modo (U8), accumulator ciclos (U32), a drawing with one text and a link per
    // input, code in both routines.
    std::unique_ptr<ProjetoBloco> NovoBloco(const QString& nome = QStringLiteral("PID")) {
        auto p = std::make_unique<ProjetoBloco>(&grupo, nome, QStringLiteral("Controle PID"),
                                                QString::fromUtf8("1.0¿2"), opcoes.get());
        p->CriarDocumentosNovos();
        const Pedido variaveis = p->Licenciar(Ato::Variaveis);
        const Licenca& l = *variaveis;
        p->MudarVars(l).AddVar("sp", tvFloat, tvbEntrada, "0,0", -1, "");
        p->MudarVars(l).AddVar("pv", tvFloat, tvbEntrada, "2,5", -1, "");
        p->MudarVars(l).AddVar("erro", tvFloat, tvbInterna, "", -1, "");
        p->MudarParams(l).AddParam("kp", tvFloat, "0,0", "100,0", "1,5");
        p->MudarConfigs(l).AddConfig("modo", tvU8, "0", "3", "1", -1, "");
        p->MudarAcumuladores(l).AddAcumulador("ciclos", tvU32, -1);
        p->SetCategoria(*p->Licenciar(Ato::Opcoes), QStringLiteral("Controle"));
        p->SetAjuda(*p->Licenciar(Ato::Editar), 0, "{\\rtf1 ajuda}");
        dgr::Desenho* d =
            p->GetDesenho()->MudarDesenho(*p->GetDesenho()->GetProjeto()->Licenciar(Ato::Editar));
        d->Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "PID");
        for (const char* n : {"sp", "pv"}) {
            auto* l = d->Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(n));
        }
        p->AssociarLinks(*p->Licenciar(Ato::Editar));
        p->GetCodigoPorNome("init")->SetLinhas(*p->Licenciar(Ato::Editar), {"// prepara", "get kp", "ret"});
        p->GetCodigoPorNome("exec")->SetLinhas(*p->Licenciar(Ato::Editar),
                                               {"get sp", "", "load this[erro]  ", "ret"});
        return p;
    }

    QTemporaryDir tmp;
    QString pasta;
    DialogosRoteiro dialogos;
    std::unique_ptr<Opcoes> opcoes; // the library is "<pasta>/programa/Biblioteca"
    GrupoProjetos grupo{QStringLiteral("Grupo"), true};
};

} // namespace teste
