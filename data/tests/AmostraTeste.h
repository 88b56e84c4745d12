#pragma once

// The sample group copied out of the installation into a scratch folder, opened as the program
// opens it and its equipment project built, once per test program: the registries are the
// program's own, over the installation tree of the build.

#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Biblioteca.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "GrupoProjetos.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"

namespace amostra {

inline const QString kDist = QStringLiteral(DRAVIK_DIST_DIR);

// Every file of a folder tree copied into another.
inline bool CopiarPasta(const QString& de, const QString& para) {
    QDirIterator it(de, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString destino = para + u'/' + QDir(de).relativeFilePath(f);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(f, destino))
            return false;
    }
    return true;
}

// The red messages of a list, as text, for a failure report; empty when none.
inline QString Erros(const ListaMensagens& l) {
    QString s;
    for (int i = 0; i < l.Quantidade(); ++i) {
        const Mensagem m = l.GetMensagem(i);
        if (Mensagem::Vermelho(m.tipo))
            s += m.texto + u'\n';
    }
    return s;
}

// A program folder of the test's own whose packages and data folders are links to the
// installation's: what the program writes beside itself (settings) stays out of the build's tree.
struct ProgramaAmostra {
    QTemporaryDir tmp;
    QString pasta;

    ProgramaAmostra() {
        pasta = tmp.path() + QStringLiteral("/programa");
        QDir().mkpath(pasta);
        for (const QString& e : QDir(kDist).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
            if (!e.endsWith(QStringLiteral(".ini")) && !e.endsWith(QStringLiteral(".dvcon")))
                QFile::link(kDist + u'/' + e, pasta + u'/' + e);
        DefinirPastaPrograma(pasta);
    }
    ~ProgramaAmostra() { DefinirPastaPrograma(QString()); }
};

struct GrupoAmostra {
    QTemporaryDir tmp;
    DialogosRoteiro dialogos;
    std::unique_ptr<GrupoProjetos> grupo;
    ProjetoExe* exe = nullptr;
    ProjetoBloco* bloco = nullptr;

    // Opens the copy; false (with the reason in `erro`) when the group does not open whole.
    // The program folder must be in place (ProgramaAmostra).
    bool Abrir(QString& erro) {
        ProjetoExe::Registrar();
        // The program reads its library once, when its panel is made; diagrams look blocks up in it.
        if (!Biblioteca::GetInstancia()->GetRaiz())
            Biblioteca::GetInstancia()->Carregar();
        const QString pasta = tmp.path() + QStringLiteral("/Amostra");
        if (!CopiarPasta(kDist + QStringLiteral("/Amostras/Amostra"), pasta)) {
            erro = QStringLiteral("cópia da amostra");
            return false;
        }
        grupo = GrupoProjetos::Abrir(pasta + QStringLiteral("/Amostra.dvgrupo"));
        if (!grupo || grupo->GetNumProjetos() != 2) {
            erro = QStringLiteral("o grupo não abriu com os dois projetos");
            return false;
        }
        exe = dynamic_cast<ProjetoExe*>(grupo->GetProjetoPorNome(QStringLiteral("Climatizacao")));
        bloco = dynamic_cast<ProjetoBloco*>(grupo->GetProjetoPorNome(QStringLiteral("Media")));
        if (!exe || !bloco || grupo->GetProjetoAtivo() != exe) {
            erro = QStringLiteral("projetos da amostra");
            return false;
        }
        return true;
    }

    // Builds the equipment project; false with the build's errors.
    bool Compilar(QString& erro) {
        grupo->GetMensagens()->Limpar();
        const bool ok = exe->CarregarDocumentos() && exe->Compilar();
        erro = Erros(*grupo->GetMensagens());
        return ok && erro.isEmpty();
    }
};

} // namespace amostra
