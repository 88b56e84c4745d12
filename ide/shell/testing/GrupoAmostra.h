#pragma once

// A group on disk as the project group writes it, for the tests that open it in the program.

#include <QDir>
#include <QFile>
#include <QString>

#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoBloco.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

// "<pasta>/Usina.dvgrupo" with one block project "PID" that builds: its drawing with one text and
// the routines "init" and "exec". The group file; empty when it could not be written.
inline QString EscreverGrupoAmostra(const QString& pasta) {
    QDir().mkpath(pasta + QStringLiteral("/programa/Interfaces"));
    // Written anew: a sample written there before is this helper's, not another group's.
    for (const char* f : {"/Usina.dvgrupo", "/PID.dvbloco"})
        QFile::remove(pasta + QLatin1String(f));
    Opcoes opcoes(pasta + QStringLiteral("/programa"));
    GrupoProjetos grupo(QStringLiteral("Usina"), true);
    auto* p = new ProjetoBloco(&grupo, QStringLiteral("PID"), QStringLiteral("Controle PID"),
                               QString::fromUtf8("1.0¿0"), &opcoes);
    p->CriarDocumentosNovos();
    p->SetCategoria(*p->Licenciar(Ato::Opcoes), QStringLiteral("Controle"));
    p->GetDesenho()
        ->MudarDesenho(*p->Licenciar(Ato::Editar))
        ->Adicionar(std::make_unique<dgr::BlocoTexto>())
        ->SetTextoCelula(0, "PID");
    p->GetCodigoPorNome(QStringLiteral("exec"))
        ->SetLinhas(*p->GetCodigoPorNome(QStringLiteral("exec"))->GetProjeto()->Licenciar(Ato::Editar),
                    {"ret"});
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p);
    grupo.SetProjetoAtivo(p);
    grupo.SetArquivo(pasta + QStringLiteral("/Usina.dvgrupo"));
    return grupo.Salvar(false) ? grupo.GetArquivo() : QString();
}
