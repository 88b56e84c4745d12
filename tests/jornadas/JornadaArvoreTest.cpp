// Every command of the project tree's menus, chosen from every kind of node of the sample as a right
// click offers it, its boxes answered, then every control of the window refreshed and every node's
// menu opened again: a command that removes or rebuilds nodes leaves no control aimed at a node
// that is gone. The commands come from the menus the window builds from its command table, so a
// command added to a menu later is run too. A node that Qt's own code (not built with the sanitizer)
// reads after it was deleted crashes here when freed memory is filled
// (ASAN_OPTIONS=max_free_fill_size=4096:free_fill_byte=190).

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <set>

#include "Comandos.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

// A node of the sample by the texts of its path from the top; "*" is the first shown child.
struct NoAmostra {
    const char* nome;
    std::vector<const char*> caminho;
};

const std::vector<NoAmostra>& NosAmostra() {
    static const std::vector<NoAmostra> nos = {
        {"Group", {"Amostra"}},
        {"EquipmentProject", {"Amostra", "Climatizacao (Vesna)"}},
        {"DiagramsFolder", {"Amostra", "Climatizacao (Vesna)", "Diagramas"}},
        {"Diagram", {"Amostra", "Climatizacao (Vesna)", "Diagramas", "Ventilacao"}},
        {"CodesFolder", {"Amostra", "Climatizacao (Vesna)", "Códigos"}},
        {"Code", {"Amostra", "Climatizacao (Vesna)", "Códigos", "Calculos"}},
        {"EquipmentModule", {"Amostra", "Climatizacao (Vesna)", "Módulos", "*"}},
        {"Configuration", {"Amostra", "Climatizacao (Vesna)", "Configuração"}},
        {"BlockProject", {"Amostra", "Media"}},
        {"BlockModulesFolder", {"Amostra", "Media", "Módulos"}},
        {"BlockModule", {"Amostra", "Media", "Módulos", "*"}},
    };
    return nos;
}

class ArvoreAmostra : public jornada::Depuracao, public ::testing::WithParamInterface<NoAmostra> {
protected:
    QTreeView* Vista() const { return janela()->fProjetos->vtProjetos; }

    QModelIndex Achar(const std::vector<const char*>& caminho) const {
        QTreeView* v = Vista();
        v->expandAll();
        const QAbstractItemModel* m = v->model();
        QModelIndex no;
        for (const char* parte : caminho) {
            QModelIndex achado;
            for (int i = 0; i < m->rowCount(no) && !achado.isValid(); ++i) {
                const QModelIndex filho = m->index(i, 0, no);
                const bool qualquer = QString::fromUtf8(parte) == QLatin1String("*");
                if (qualquer ? !v->isRowHidden(i, no) : filho.data().toString() == QString::fromUtf8(parte))
                    achado = filho;
            }
            if (!achado.isValid())
                return {};
            no = achado;
        }
        return no;
    }

    // The node's menu as a right click opens it; null when the node shows none.
    QMenu* AbrirMenu(const std::vector<const char*>& caminho) {
        const QModelIndex no = Achar(caminho);
        if (!no.isValid())
            return nullptr;
        QTreeView* v = Vista();
        v->scrollTo(no);
        const QPoint centro = v->visualRect(no).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro);
        QContextMenuEvent clique(QContextMenuEvent::Mouse, centro, v->viewport()->mapToGlobal(centro));
        QApplication::sendEvent(v->viewport(), &clique);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The commands the menu shows, by their rows, in its order.
    std::vector<std::pair<const DefComando*, QAction*>> Portas(const QMenu* menu) const {
        std::vector<std::pair<const DefComando*, QAction*>> portas;
        for (QAction* a : menu->actions())
            for (const auto& p : janela()->Comandos().Portas())
                if (p.acao == a && a->isVisible())
                    portas.emplace_back(p.def, a);
        return portas;
    }

    // The sample as shipped, the program started on it.
    TMainForm& Reiniciar() {
        EsquecerRespostas();
        if (janela()) {
            // Whatever the command left unsaved is dropped.
            ResponderBotao(QString::fromUtf8("Não salvar"));
            EXPECT_TRUE(Sair());
            EsquecerRespostas();
        }
        QDir(casa + QStringLiteral("/.local/share/Dravik/Amostra")).removeRecursively();
        return IniciarNaAmostra();
    }

    // The sample's block project given a module reference, for the node of one.
    TMainForm& ReiniciarComModulo() {
        Reiniciar();
        const QString arquivo = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/Media.dvbloco");
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray xml = f.readAll();
        f.close();
        const QByteArray antes = xml;
        const QByteArray modulo = "<modulos><modulo nome=\"io__\"><parametros/></modulo></modulos>";
        xml.replace("<modulos/>", modulo).replace("<modulos />", modulo);
        EXPECT_NE(xml, antes);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(xml) == xml.size());
        f.close();
        // Read again as the program reads it at its start.
        EXPECT_TRUE(Sair());
        return Iniciar({grupoAmostra});
    }

    // Files the dialogs are given: a diagram and an equipment project from another folder.
    void PrepararArquivos() {
        fora = trabalho + QStringLiteral("/fora");
        saida = trabalho + QStringLiteral("/saida");
        ASSERT_TRUE(QDir().mkpath(fora));
        ASSERT_TRUE(QDir().mkpath(saida));
        const QString amostra = QFileInfo(grupoAmostra).absolutePath();
        ASSERT_TRUE(QFile::copy(amostra + QStringLiteral("/Temperatura.dvdgr"),
                                fora + QStringLiteral("/Externo.dvdgr")));
        ASSERT_TRUE(QFile::copy(amostra + QStringLiteral("/Climatizacao.dvequip"),
                                fora + QStringLiteral("/Outro.dvequip")));
        ASSERT_TRUE(QFile::copy(amostra + QStringLiteral("/Temperatura.dvdgr"),
                                fora + QStringLiteral("/Temperatura.dvdgr")));
        ASSERT_TRUE(QFile::copy(amostra + QStringLiteral("/Ventilacao.dvdgr"),
                                fora + QStringLiteral("/Ventilacao.dvdgr")));
    }

    // Any window a command opens, answered as a user who goes ahead: a file or folder chosen, yes,
    // OK, the dialog accepted.
    void Seguir(QWidget* m) {
        if (auto* d = qobject_cast<QFileDialog*>(m)) {
            const QString filtros = d->nameFilters().join(u' ');
            const QString caminho = d->fileMode() == QFileDialog::Directory ? saida
                                    : filtros.contains(QLatin1String("dvdgr"))
                                        ? fora + QStringLiteral("/Externo.dvdgr")
                                        : fora + QStringLiteral("/Outro.dvequip");
            auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nome) {
                nome->setCompleter(nullptr);
                nome->setText(caminho);
                QTest::keyClick(nome, Qt::Key_Return);
            }
            if (d->isVisible())
                d->reject();
            return;
        }
        // A name asked for gets one (a module reference takes at most four letters).
        for (QLineEdit* campo : m->findChildren<QLineEdit*>())
            if (campo->isVisible() && campo->isEnabled() && !campo->isReadOnly() && campo->text().isEmpty())
                campo->setText(QStringLiteral("nv01"));
        for (const char* botao : {"Sim", "OK", "Ok", "Fechar"})
            if (QAbstractButton* b = jornada::BotaoEm(m, QString::fromUtf8(botao))) {
                // A status window is closed once what it shows has ended.
                EXPECT_TRUE(QTest::qWaitFor([b] { return b->isEnabled(); }, 90000))
                    << jornada::TextoDe(m).toStdString();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        if (auto* d = qobject_cast<QDialog*>(m))
            d->accept();
        else
            m->close();
    }

    QString fora, saida;
};

TEST_P(ArvoreAmostra, EveryCommandOfItsMenuRunsAndLeavesNoControlOnAGoneNode) {
    const NoAmostra& alvo = GetParam();
    Reiniciar();
    ConfigurarGateway(Sim().porta);
    PrepararArquivos();
    ReiniciarComModulo();
    QMenu* menu = AbrirMenu(alvo.caminho);
    ASSERT_TRUE(menu) << "the sample has no such node, or it shows no menu";
    std::vector<const DefComando*> linhas;
    for (const auto& [def, acao] : Portas(menu))
        if (acao->isEnabled())
            linhas.push_back(def);
    menu->close();
    // A folder whose commands are none built yet runs nothing, until one is.

    for (const DefComando* linha : linhas) {
        SCOPED_TRACE(linha->id);
        TMainForm& w = ReiniciarComModulo();
        GrupoJanela* g = w.GetGrupo();
        ASSERT_TRUE(g);
        QMenu* m = AbrirMenu(alvo.caminho);
        ASSERT_TRUE(m);
        QAction* acao = nullptr;
        for (const auto& [def, a] : Portas(m))
            if (def == linha)
                acao = a;
        ASSERT_TRUE(acao && acao->isEnabled());
        for (int i = 0; i < 6; ++i)
            Responder(QString(), [this](QWidget* janela) { Seguir(janela); });
        m->close();
        acao->trigger();
        // A build or a download it started runs to its end.
        EXPECT_TRUE(Esperar(
            [&] {
                return !QApplication::activeModalWidget() &&
                       g->GetEstado().Estados() == static_cast<unsigned>(EstadoGrupo::kOcioso);
            },
            120000));
        EsquecerRespostas();
        // Every control aims again, and every node still there opens its menu.
        w.Comandos().Atualizar();
        QList<QModelIndex> nos;
        std::function<void(QModelIndex)> juntar = [&](QModelIndex pai) {
            const QAbstractItemModel* modelo = Vista()->model();
            for (int i = 0; i < modelo->rowCount(pai); ++i) {
                nos << modelo->index(i, 0, pai);
                juntar(nos.back());
            }
        };
        juntar({});
        for (const QModelIndex& no : nos)
            w.fProjetos->MenuDoNo(no);
        EXPECT_EQ(Vista()->model()->rowCount(Vista()->model()->index(0, 0)),
                  g->GetNumProjetos() + static_cast<int>(g->GetProjetosNaoAbertos().size()));
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
    }
    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

INSTANTIATE_TEST_SUITE_P(Sample, ArvoreAmostra, ::testing::ValuesIn(NosAmostra()),
                         [](const ::testing::TestParamInfo<NoAmostra>& i) {
                             return std::string(i.param.nome);
                         });

// The node kinds above reach every command the tree's menus hold.
TEST_F(ArvoreAmostra, TheNodeKindsReachEveryCommandOfTheTreesMenus) {
    TMainForm& w = ReiniciarComModulo();
    std::set<const DefComando*> alcancadas;
    for (const NoAmostra& no : NosAmostra())
        if (QMenu* m = AbrirMenu(no.caminho)) {
            for (const auto& [def, acao] : Portas(m))
                alcancadas.insert(def);
            m->close();
        }
    const TFrameProjetos& f = *w.fProjetos;
    const std::set<const QObject*> menus = {f.pmGrupo,  f.pmProjeto, f.pmDiagramas, f.pmDiagrama, f.pmCodigos,
                                            f.pmCodigo, f.pmModulos, f.pmModulo,    f.pmConfig};
    for (const auto& p : w.Comandos().Portas())
        if (p.acao && menus.count(p.acao->parent())) {
            EXPECT_TRUE(alcancadas.count(p.def)) << p.def->id;
        }
    EXPECT_TRUE(Sair());
}

} // namespace
