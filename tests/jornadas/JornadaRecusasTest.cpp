// Commands that cannot do what they are asked: each says once what stops it, naming the file, and
// leaves the program in the state it shows. "Iniciar debug" on a project whose diagram could not be
// read; the equipment's configuration when the model's package cannot be loaded.

#include <functional>
#include <ostream>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>

#include "Acoes.h"
#include "Caminhos.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "PacoteDanificado.h"
#include "PacotesCarregados.h"
#include "Projeto.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;
using C = TMainForm;

// Every row of the "Compilação" panel, at every level.
QStringList LinhasCompilacao(const TMainForm& w) {
    QStringList r;
    const std::function<void(const QStandardItem*)> ler = [&](const QStandardItem* pai) {
        for (int i = 0; i < pai->rowCount(); ++i) {
            r << pai->child(i)->text();
            ler(pai->child(i));
        }
    };
    ler(w.frCompilacao->Modelo()->invisibleRootItem());
    return r;
}

class Recusas;

struct Caso {
    const char* nome;
    // The sample copied into `pasta` and damaged, the program's folder changed when the case needs
    // it; answers what the refusal must say, every part of it.
    std::function<QStringList(Recusas&, const QString& pasta)> preparar;
    // The user's command, through the main window; false when it could not be given.
    bool (Recusas::*comando)();
    // The refusal is a line of the build's messages too.
    bool naCompilacao;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class Recusas : public Jornada, public ::testing::WithParamInterface<Caso> {
public:
    // "Iniciar debug" on the ribbon's "Execução" page.
    bool IniciarDebug() { return Botao(QStringLiteral("Iniciar debug")); }
    // A double click on the tree's "Configuração".
    bool AbrirConfiguracao() { return jornada::AbrirNaArvore(*janela(), QString::fromUtf8("Configuração")); }
    // A program folder of this journey's own, as the journeys' one, but the model's package in
    // "Equipamentos" emptied, or missing when `dano` is null.
    QString PacoteDoModelo(const teste::Dano* dano) {
        const QString de = programa + QStringLiteral("/Equipamentos/Vesna.so");
        const QString para = ProgramaSem(QStringLiteral("Equipamentos"), QStringLiteral("Vesna.so"));
        if (dano) {
            EXPECT_TRUE(teste::DanificarPacote(de, para, *dano));
        }
        return para;
    }
};

QString Nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

const Caso kCasos[] = {
    {"IniciarDebugComDiagramaNaoLido",
     [](Recusas&, const QString& pasta) {
         const QString diagrama = pasta + QStringLiteral("/Temperatura.dvdgr");
         QFile f(diagrama);
         EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write("<diagrama desenho=\"{\"><blocos>");
         // The act, the diagram and its file; then why it could not be read.
         return QStringList{
             TextoF(textos::kSessaoDiagramaNaoCarregado,
                    {QStringLiteral("iniciar o debug"), QStringLiteral("Temperatura"), Nativo(diagrama)}),
             QStringLiteral("XML")};
     },
     &Recusas::IniciarDebug, true},
    {"ConfiguracaoComPacoteVazio",
     [](Recusas& j, const QString&) {
         const teste::Dano vazio = teste::Dano::Vazio;
         const QString pacote = j.PacoteDoModelo(&vazio);
         return QStringList{Texto(textos::kErroDialogoConfigEquip), Nativo(pacote), DefeitoDoPacote(pacote)};
     },
     &Recusas::AbrirConfiguracao, false},
    // The project stored no block: the model's package fills it as the group opens, and cannot.
    {"ConfiguracaoNaoGuardadaComPacoteVazio",
     [](Recusas& j, const QString& pasta) {
         const QString projeto = pasta + QStringLiteral("/Climatizacao.dvequip");
         QFile f(projeto);
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
         QByteArray xml = f.readAll();
         f.close();
         const qsizetype de = xml.indexOf("<config_equip ");
         const qsizetype ate = xml.indexOf("/>", de);
         EXPECT_TRUE(de >= 0 && ate > de);
         xml.replace(de, ate + 2 - de, "<config_equip versao=\"0\" tamanho=\"0\" />");
         EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(xml);
         const teste::Dano vazio = teste::Dano::Vazio;
         const QString pacote = j.PacoteDoModelo(&vazio);
         return QStringList{Texto(textos::kErroDialogoConfigEquip), Nativo(pacote), DefeitoDoPacote(pacote)};
     },
     &Recusas::AbrirConfiguracao, false},
    {"ConfiguracaoSemPacote",
     [](Recusas& j, const QString&) {
         const QString pacote = j.PacoteDoModelo(nullptr);
         return QStringList{Texto(textos::kErroDialogoConfigEquip), Nativo(pacote)};
     },
     &Recusas::AbrirConfiguracao, false},
};

TEST_P(Recusas, SaysOnceWhatStopsItNamingTheFile) {
    const Caso& caso = GetParam();
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QStringList partes = caso.preparar(*this, pasta);
    ASSERT_FALSE(partes.isEmpty());
    // Whatever the group's opening says of the damage is its own report, answered.
    for (int i = 0; i < 4; ++i)
        Responder(QString(), [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("OK")); });
    TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    Esperar([] { return false; }, 300);
    EsquecerRespostas();
    ASSERT_NE(w.GetGrupo(), nullptr);
    const QStringList antes = LinhasCompilacao(w);
    const Projeto* p = w.GetGrupo()->GetProjeto(0);
    const bool modificado = p->GetModificado();

    QStringList ditos;
    // Only the command's own box: a late one of the opening is not taken for it.
    Responder(partes[0], [&ditos](QWidget* m) {
        ditos << jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE((this->*caso.comando)());
    ASSERT_TRUE(Respondido()) << "nothing was said";
    // A second box in this while would be noted as unanswered.
    Esperar([] { return false; }, 500);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
    inesperados.clear();
    ASSERT_EQ(ditos.size(), 1);
    for (const QString& parte : partes)
        EXPECT_TRUE(ditos[0].contains(parte)) << "\"" << parte.toStdString() << "\" not in:\n"
                                              << ditos[0].toStdString();

    // The build's messages hold it once, or nothing new.
    QStringList novas = LinhasCompilacao(w).mid(antes.size());
    if (caso.naCompilacao) {
        EXPECT_EQ(novas.filter(partes[0]).size(), 1) << novas.join(u'\n').toStdString();
        EXPECT_EQ(novas.size(), 1) << novas.join(u'\n').toStdString();
    } else {
        EXPECT_TRUE(novas.isEmpty()) << novas.join(u'\n').toStdString();
    }
    // Nothing started, nothing changed: the window shows the state there is.
    EXPECT_FALSE(w.GetGrupo()->GetCompilando());
    EXPECT_EQ(w.lbStatus1->text(), QStringLiteral("Desconectado"));
    EXPECT_TRUE(w.Botao(C::cmIniciarDebug)->isEnabled());
    EXPECT_FALSE(w.Botao(C::cmDesconectar)->isEnabled());
    EXPECT_EQ(p->GetModificado(), modificado);
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files).isEmpty());
    if (modificado) {
        SairSemSalvar(0, true);
    } else {
        EXPECT_TRUE(Sair());
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Recusas, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
