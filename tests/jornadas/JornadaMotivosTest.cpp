// What the boxes and the build panel say of the program's own doors, as a user meets them in the
// main window. Run under LANG=C.UTF-8 (the C library's messages in English, the program's in
// Portuguese), a failed write of the group file, of its pending list and of a document, an export,
// the serial port map's Salvar onto a read-only disk or through a full temporary folder, the
// settings read at the start, the options' OK (settings and connections) on a read-only folder,
// the build's objects in a folder it cannot make, the linker's image and a serial port that is no
// terminal give the system's reason in one language, the program's, and never one for another. A
// rename of the group onto a name something already holds says so.

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "Acoes.h"
#include "Ajudantes.h"
#include "AplicacaoTeste.h"
#include "DiscoProprio.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "MotivoSistema.h"
#include "ProcessoProprio.h"
#include "Projeto.h"
#include "SemDireitoDeLer.h"
#include "TFormOpcoes.h"
#include "TFormOpcoesProjetoExe.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

// Set for the process that runs the doors' journey under LANG=C.UTF-8.
constexpr char kSobCUtf8[] = "DRAVIK_JORNADA_C_UTF8";

struct IdiomaSobCUtf8 : Jornada {
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kSobCUtf8))
            GTEST_SKIP() << "run by Idioma.* in a process of its own locale";
    }
    // The answers to Arquivo ▸ Opções ▸ Conexões ▸ SerialModbus ▸ Configurar: the port's form, its
    // warning read into `aviso`, gets `dispositivo` typed as its device and Salvar; `aberto` tells
    // whether the form stayed open (Cancelar then closes it). `fechar` closes the Opções dialog.
    void ConfigurarPortaSerial(const QString& dispositivo, const QString& fechar, bool* aberto = nullptr,
                               QString* aviso = nullptr) {
        Responder(QString::fromUtf8("Opções"), [fechar](QWidget* m) {
            jornada::ConfigurarInterface(m, QStringLiteral("SerialModbus"));
            jornada::ClicarBotao(m, fechar);
        });
        Responder(QStringLiteral("Interface Modbus RTU"), [=](QWidget* m) {
            if (aviso) {
                const auto* rotulo = m->findChild<QLabel*>(QStringLiteral("labelAviso"));
                *aviso = rotulo && rotulo->isVisible() ? rotulo->text() : QString();
            }
            auto* campo = m->findChild<QComboBox*>(QStringLiteral("comboDispositivo"));
            ASSERT_NE(campo, nullptr);
            campo->setFocus();
            campo->lineEdit()->selectAll();
            QTest::keyClicks(campo, dispositivo);
            jornada::ClicarBotao(m, QStringLiteral("Salvar"));
            if (aberto)
                *aberto = m->isVisible();
            if (m->isVisible())
                jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
    }
};

// Each door's write fails as a vanished folder makes it fail (ENOENT): the group's folder is moved
// away at that write and back before the user reads the box.
TEST_F(IdiomaSobCUtf8, FailedWritesOfTheGroupsFilesAndOfADocumentGiveOneReason) {
    TMainForm& w = IniciarNaAmostra();
    const QString motivo = QString::fromStdString(sistema::Motivo(ENOENT));
    ASSERT_NE(motivo.toStdString(), std::strerror(ENOENT))
        << "the program's language and the C library's are one here: nothing to tell apart";
    ASSERT_NE(NovoDiagrama(), nullptr); // something for the save to write
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    const QString fora = pasta + QStringLiteral(".fora");
    bool longe = false;
    const auto afastar = [&] { longe = QDir().rename(pasta, fora); };
    const auto voltar = [&] {
        if (longe)
            longe = !QDir().rename(fora, pasta);
    };

    struct Porta {
        const char* nome;
        // Whether this write, about to begin (`escrito` false) or in place, is the one to fail.
        std::function<bool(const QString& caminho, bool escrito)> falha;
        // The file the box names, given the written one that failed.
        std::function<QString(const QString& caminho)> nomeado;
    };
    const Porta portas[] = {
        {"a document", [&](const QString& c, bool escrito) { return c != grupoAmostra && !escrito; },
         [](const QString& c) { return c; }},
        {"the pending list", [&](const QString& c, bool escrito) { return c != grupoAmostra && escrito; },
         [&](const QString&) { return grupoAmostra + QStringLiteral(".pendentes"); }},
        {"the group file", [&](const QString& c, bool escrito) { return c == grupoAmostra && !escrito; },
         [&](const QString&) { return grupoAmostra; }},
    };
    const auto tirar = qScopeGuard([&] {
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        voltar();
    });
    for (const Porta& p : portas) {
        SCOPED_TRACE(p.nome);
        QString falhou;
        GrupoProjetos::DefinirPassoEscrita([&](const QString& caminho, bool escrito) {
            if (longe) {
                // A document whose write failed: told once the folder is back.
                voltar();
            } else if (falhou.isEmpty() && p.falha(caminho, escrito)) {
                falhou = caminho;
                afastar();
            }
        });
        QString texto;
        Responder(QString::fromUtf8("Não foi possível"), [&](QWidget* m) {
            texto = jornada::TextoDe(m);
            voltar();
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        EXPECT_TRUE(Clicar({"Arquivo", "Salvar"}));
        EXPECT_TRUE(Respondido());
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        voltar();
        ASSERT_FALSE(falhou.isEmpty()) << "the save wrote no such file";
        EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(p.nomeado(falhou)))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
    }
    EsquecerRespostas();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// A read-only disk (a tmpfs of the journey's own, remounted read-only) holding the user's settings
// folder and the folder an equipment project is exported to: the export's box, and the box of the
// serial port map's Salvar (the form then stays open), say "Sistema de arquivos somente leitura",
// never the C library's English.
TEST_F(IdiomaSobCUtf8, AReadOnlyDiskIsSaidInTheProgramsWords) {
    teste::DiscoProprio disco(1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString raizDisco = QString::fromStdString(disco.Pasta().string());
    const QString exportado = raizDisco + QStringLiteral("/exportado");
    ASSERT_TRUE(QDir().mkpath(raizDisco + QStringLiteral("/Dravik")));
    ASSERT_TRUE(QDir().mkpath(exportado));
    ASSERT_TRUE(disco.SomenteLeitura());
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    const QString motivo = QString::fromStdString(sistema::Motivo(EROFS));
    ASSERT_EQ(std::string(std::strerror(EROFS)), "Read-only file system");

    TMainForm& w = IniciarNaAmostra();
    QString texto;
    const auto ler = [&texto](QWidget* m) {
        texto = jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    };
    ResponderArquivo(exportado);
    Responder(QString::fromUtf8("Não foi possível"), ler);
    ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Exportar...")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(texto.contains(exportado)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Read-only"))) << texto.toStdString();

    // Arquivo ▸ Opções ▸ Conexões ▸ SerialModbus ▸ Configurar, another device typed, Salvar.
    texto.clear();
    bool aberto = false;
    ConfigurarPortaSerial(QStringLiteral("/dev/ttyUSB7"), QStringLiteral("Cancelar"), &aberto);
    Responder(QString::fromUtf8("Não foi possível gravar"), ler);
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(aberto) << "the form closed on a map it did not save";
    EXPECT_TRUE(texto.contains(raizDisco + QStringLiteral("/Dravik/PortasSeriais.ini")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Read-only"))) << texto.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// A folder made read-only where it lies, for as long as this lives: a read-only mount of itself on
// it (what the program has open stays as it was; whatever it opens there anew is refused as on a
// read-only disk).
class SomenteLeitura {
public:
    explicit SomenteLeitura(const QString& pasta) : pasta_(QFile::encodeName(pasta).toStdString()) {
        if (::mount(pasta_.c_str(), pasta_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            motivo_ = std::string("no mount of the folder on itself (") + std::strerror(errno) + ')';
            return;
        }
        montada_ = true;
        if (::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            motivo_ = std::string("the folder's mount stays writable (") + std::strerror(errno) + ')';
    }
    ~SomenteLeitura() { Desfazer(); }
    SomenteLeitura(const SomenteLeitura&) = delete;
    SomenteLeitura& operator=(const SomenteLeitura&) = delete;

    bool Feita() const { return montada_ && motivo_.empty(); }
    const std::string& Motivo() const { return motivo_; }
    void Desfazer() {
        if (montada_)
            ::umount2(pasta_.c_str(), MNT_DETACH);
        montada_ = false;
    }

private:
    std::string pasta_;
    std::string motivo_;
    bool montada_ = false;
};

// The rows of the build messages panel, as the user reads them.
QStringList LinhasDoPainel(const TMainForm& w) {
    QStringList linhas;
    const QStandardItemModel* m = w.frCompilacao->Modelo();
    const std::function<void(const QModelIndex&)> andar = [&](const QModelIndex& pai) {
        for (int i = 0; i < m->rowCount(pai); ++i) {
            const QModelIndex x = m->index(i, 0, pai);
            linhas << x.data().toString();
            andar(x);
        }
    };
    andar({});
    return linhas;
}

// The sample group's folder made read-only once the program has it open: "Compilar" says that
// the folder of the objects could not be made, and why, naming it, never that the object it would
// hold is missing.
TEST_F(IdiomaSobCUtf8, AFolderTheBuildCannotMakeIsSaidOfTheFolder) {
    // Where a disk of its own can be mounted, so can the folder be on itself.
    teste::DiscoProprio disco(16 * 1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString pasta = CopiaDaAmostra(QString::fromStdString((disco.Pasta() / "grupo").string()));
    ASSERT_FALSE(pasta.isEmpty());
    TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    std::optional<SomenteLeitura> somenteLeitura(std::in_place, pasta);
    ASSERT_TRUE(somenteLeitura->Feita()) << somenteLeitura->Motivo();
    ASSERT_TRUE(Compilar());
    somenteLeitura.reset();
    const QString esperado =
        QString::fromUtf8("Não foi possível gravar o arquivo '%1/OBJ/Temperatura.kyobj': a "
                          "pasta '%1/OBJ' não pôde ser criada (%2).")
            .arg(pasta, QString::fromStdString(sistema::Motivo(EROFS)));
    const QString painel = LinhasDoPainel(w).join(u'\n');
    EXPECT_TRUE(painel.contains(esperado)) << painel.toStdString();
    EXPECT_FALSE(painel.contains(QString::fromStdString(sistema::Motivo(ENOENT)))) << painel.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// "Compilar" on the sample group, on a disk of the journey's own; while the link runs (as its usage
// report shows), the image is made impossible to write: the disk fills, the group's folder turns
// read-only or goes, or another program puts a folder or a link at the image's name. The linker's
// error in the panel says why, in the program's words.
TEST_F(IdiomaSobCUtf8, TheLinkersImageSaysWhyItWasNotWritten) {
    teste::DiscoProprio disco(16 * 1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const auto motivo = [](int erro) { return QString::fromStdString(sistema::Motivo(erro)); };
    struct Caso {
        const char* nome;
        std::function<bool(const QString& pasta)> noLink; // while the link runs
        std::function<void(const QString& pasta)> depois; // the disk as it was
        QString motivo;
    };
    const QString fora = QString::fromStdString((disco.Pasta() / "fora").string());
    std::optional<SomenteLeitura> somenteLeitura;
    const QString exe = QString::fromStdString((disco.Pasta() / "grupo" / "Climatizacao.kyexe").string());
    const Caso casos[] = {
        {"a full disk", [&](const QString&) { return disco.Encher(); },
         [&](const QString&) { disco.Esvaziar(); }, motivo(ENOSPC)},
        {"the group's folder read-only",
         [&](const QString& p) {
             somenteLeitura.emplace(p);
             return somenteLeitura->Feita();
         },
         [&](const QString&) { somenteLeitura.reset(); }, motivo(EROFS)},
        {"the group's folder gone", [&](const QString& p) { return QDir().rename(p, fora); },
         [&](const QString& p) { QDir().rename(fora, p); }, motivo(ENOENT)},
        // Another program's, come after the build looked at the image's name.
        {"a folder at the image's name",
         [&](const QString&) { return QDir().mkpath(exe + QStringLiteral("/dentro")); },
         {},
         QString::fromUtf8("'Climatizacao.kyexe' não é um arquivo comum: é uma pasta; fica como está")},
        {"a link at the image's name",
         [&](const QString& p) { return QFile::link(p + QStringLiteral("/Climatizacao.dvequip"), exe); },
         {},
         QString::fromUtf8("'Climatizacao.kyexe' não é um arquivo comum: é uma ligação simbólica para '%1/"
                           "Climatizacao.dvequip', que leva a um arquivo comum; fica como está")},
    };
    const QString espacos = QString::fromUtf8("Espaços ocupados:");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = CopiaDaAmostra(QString::fromStdString((disco.Pasta() / "grupo").string()));
        ASSERT_FALSE(pasta.isEmpty());
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        // The build thread waits while the panel shows its row: the moment is the link's own.
        bool feito = false;
        const QMetaObject::Connection ligacao =
            QObject::connect(w.frCompilacao->Modelo(), &QStandardItemModel::rowsInserted,
                             [&](const QModelIndex& pai, int primeira) {
                                 const QString texto =
                                     w.frCompilacao->Modelo()->index(primeira, 0, pai).data().toString();
                                 if (!feito && texto.contains(espacos))
                                     feito = c.noLink(pasta);
                             });
        const bool compilado = Compilar();
        QObject::disconnect(ligacao);
        if (feito && c.depois)
            c.depois(pasta);
        ASSERT_TRUE(compilado);
        EXPECT_TRUE(feito) << "the link never ran, or the disk could not be changed";
        // A link's target is the group's own file ("%1" its folder).
        const QString motivo = QString(c.motivo).replace(QStringLiteral("%1"), pasta);
        const QString esperado =
            QString::fromUtf8("Não foi possível gravar '%1': %2.").arg(QDir::toNativeSeparators(exe), motivo);
        const QString painel = LinhasDoPainel(w).join(u'\n');
        EXPECT_TRUE(painel.contains(QStringLiteral("[ERRO LINKER] ")) && painel.contains(esperado))
            << painel.toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        SairSemSalvar(0, w.GetGrupo()->GetModificado());
        ASSERT_TRUE(QDir(pasta).removeRecursively());
    }
}

// The user's settings file in the configuration folder `pasta`.
QString Ini(const QString& pasta) {
    return pasta + QStringLiteral("/Dravik/DravikConfig.ini");
}

// The temporary folder on a disk of the journey's own, full before the program starts (not even a
// folder can be made there): the start says the settings could not be read for that, and the serial
// port map's form and its Salvar say the same of the map, in the program's words; never that a file
// or folder is missing.
TEST_F(IdiomaSobCUtf8, AFullTemporaryFolderIsSaidFullAtTheStartAndInTheSerialMap) {
    teste::DiscoProprio disco(1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString ini = Ini(casa + QStringLiteral("/.config"));
    const QString portas = casa + QStringLiteral("/.config/Dravik/PortasSeriais.ini");
    EscreverArquivo(ini, "[INTERFACE]\nMostrarAbas=1\n");
    EscreverArquivo(portas, "[Portas]\nCOM1=/dev/ttyUSB0\n");
    ASSERT_TRUE(disco.Encher());
    ASSERT_TRUE(disco.SemInodes());
    const QString temporaria = QString::fromStdString(disco.Pasta().string());
    const teste::VariavelTrocada tmpdir("TMPDIR", disco.Pasta().string());
    const QString cheio = QString::fromStdString(sistema::Motivo(ENOSPC));
    const QString falta = QString::fromStdString(sistema::Motivo(ENOENT));

    Notar(QStringLiteral("OK"), QString::fromUtf8("pasta temporária"));
    Iniciar();
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    const QString lido =
        QString::fromUtf8("O arquivo '%1' não pôde ser lido: a cópia de trabalho não pôde ser "
                          "feita na pasta temporária '%2' (%3). Ele foi mantido como está.");
    EXPECT_TRUE(notadas[0].endsWith(u'\n' + lido.arg(ini, temporaria, cheio) + u' ' +
                                    Texto(textos::kConfiguracaoMantida)))
        << notadas[0].toStdString();

    // Arquivo ▸ Opções ▸ Conexões ▸ SerialModbus ▸ Configurar: the form's warning; another device
    // typed, Salvar: the form stays, its box says why.
    QString aviso;
    bool aberto = false;
    ConfigurarPortaSerial(QStringLiteral("/dev/ttyUSB7"), QStringLiteral("Cancelar"), &aberto, &aviso);
    Notar(QStringLiteral("OK"), QString::fromUtf8("PortasSeriais.ini"));
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(aviso, lido.arg(portas, temporaria, cheio)) << aviso.toStdString();
    EXPECT_TRUE(aberto) << "the form closed on a map it did not save";
    ASSERT_EQ(notadas.size(), 2);
    EXPECT_TRUE(
        notadas[1].endsWith(QString::fromUtf8("\nAs configurações não foram gravadas no arquivo '%1': a "
                                              "cópia de trabalho não pôde ser gravada na pasta temporária "
                                              "'%2' (%3). Ele foi mantido como está.")
                                .arg(portas, temporaria, cheio)))
        << notadas[1].toStdString();
    for (const QString& t : notadas + QStringList{aviso})
        EXPECT_FALSE(t.contains(falta)) << t.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    disco.Esvaziar();
    EXPECT_TRUE(Sair());
}

// Arquivo ▸ Opções, OK, with the user's configuration folder on a read-only disk where it does not
// exist yet: one box says that the folder could not be made, and why, for the settings and for the
// connections file, and that the settings hold for this session; the dialog stays open on the
// connections it did not save.
TEST_F(IdiomaSobCUtf8, OptionsOnAReadOnlyDiskSayTheFolderForTheSettingsAndTheConnections) {
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    ASSERT_TRUE(disco.SomenteLeitura());
    const QString raizDisco = QString::fromStdString(disco.Pasta().string());
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    Iniciar();
    bool aberto = false;
    Responder(QString::fromUtf8("Opções"), [&aberto](QWidget* m) {
        jornada::ClicarBotao(m, QStringLiteral("OK"));
        aberto = m->isVisible();
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível gravar"));
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(aberto) << "the dialog closed on connections it did not save";
    const QString pasta = raizDisco + QStringLiteral("/Dravik");
    const QString semPasta =
        QString::fromUtf8("Não foi possível gravar o arquivo '%1': a pasta '%2' não pôde ser "
                          "criada (%3).");
    const QString somenteLeitura = QString::fromStdString(sistema::Motivo(EROFS));
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(
        notadas[0].endsWith(u'\n' + semPasta.arg(Ini(raizDisco), pasta, somenteLeitura) + u'\n' +
                            semPasta.arg(pasta + QStringLiteral("/conexoes.dvcon"), pasta, somenteLeitura) +
                            u'\n' + Texto(textos::kConfiguracaoMantida)))
        << notadas[0].toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    EXPECT_TRUE(Sair());
}

// Arquivo ▸ Opções, OK, once the user's configuration folder was written, then made read-only,
// writable and read-only again (its disk remounted), "Alinhar à grade" changed each time: the two
// OKs on the read-only folder give one box each, naming the file and why, saying the setting holds
// for this session; the OK in between writes it and says nothing. The file holds what was said
// written and no more; the dialog shows what the session holds.
TEST_F(IdiomaSobCUtf8, EachOptionsOkThatCannotWriteSaysSoOnce) {
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString raizDisco = QString::fromStdString(disco.Pasta().string());
    const QString ini = Ini(raizDisco);
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    Iniciar();
    // Arquivo ▸ Opções: "Alinhar à grade" as it shows, then set to `alinhar` by a click when it
    // differs, OK; a box that says it could not write, noted, when `caixa`.
    const auto ok = [&](std::optional<bool> alinhar, bool caixa) {
        std::optional<bool> mostrado;
        Responder(QString::fromUtf8("Opções"), [&](QWidget* m) {
            auto* f = dynamic_cast<TFormOpcoes*>(m);
            ASSERT_NE(f, nullptr);
            mostrado = f->cboxAlinharGrade->isChecked();
            if (alinhar && *alinhar != *mostrado)
                QTest::mouseClick(f->cboxAlinharGrade, Qt::LeftButton, {},
                                  QPoint(4, f->cboxAlinharGrade->height() / 2));
            EXPECT_EQ(f->cboxAlinharGrade->isChecked(), alinhar.value_or(*mostrado));
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        if (caixa)
            Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível gravar"));
        EXPECT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        EXPECT_TRUE(Respondido());
        return mostrado;
    };
    const auto alinharNoArquivo = [&] {
        const QByteArray bytes = LerArquivo(ini);
        return bytes.contains("AlinharGrade=1")   ? QStringLiteral("1")
               : bytes.contains("AlinharGrade=0") ? QStringLiteral("0")
                                                  : QString();
    };
    const QString dito =
        QString::fromUtf8("Não foi possível gravar o arquivo '%1': %2. Ele foi mantido como está. %3")
            .arg(ini, QString::fromStdString(sistema::Motivo(EROFS)), Texto(textos::kConfiguracaoMantida));

    EXPECT_EQ(ok(std::nullopt, false), true); // every setting written once
    ASSERT_EQ(alinharNoArquivo(), QStringLiteral("1"));
    ASSERT_TRUE(notadas.isEmpty()) << notadas.join(u'\n').toStdString();

    ASSERT_TRUE(disco.SomenteLeitura());
    ok(false, true);
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].endsWith(u'\n' + dito)) << notadas[0].toStdString();
    EXPECT_EQ(alinharNoArquivo(), QStringLiteral("1"));

    ASSERT_TRUE(disco.Gravavel());
    EXPECT_EQ(ok(std::nullopt, false), false) << "the session's setting shows";
    EXPECT_EQ(notadas.size(), 1);
    EXPECT_EQ(alinharNoArquivo(), QStringLiteral("0"));

    ASSERT_TRUE(disco.SomenteLeitura());
    ok(true, true);
    ASSERT_EQ(notadas.size(), 2);
    EXPECT_TRUE(notadas[1].endsWith(u'\n' + dito)) << notadas[1].toStdString();
    EXPECT_EQ(alinharNoArquivo(), QStringLiteral("0"));
    // The dialog shows what the session holds.
    Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
        auto* f = dynamic_cast<TFormOpcoes*>(m);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->cboxAlinharGrade->isChecked());
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(notadas.size(), 2);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    ASSERT_TRUE(disco.Gravavel());
    EXPECT_TRUE(Sair());
}

// The user's configuration folder on a disk of the journey's own: Arquivo ▸ Opções ▸ OK writes the
// settings and the connections; the disk then read-only, the Modbus UDP interface's timeout changed
// (Conexões ▸ UdpModbus ▸ Configurar ▸ Salvar) and OK: one box says the connections file could not
// be written, why, and that it was kept as it is; the dialog stays open on what it did not write,
// and the file holds what it held.
TEST_F(IdiomaSobCUtf8, AConnectionsFileOnAReadOnlyFolderIsSaidKept) {
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString conexoes = QString::fromStdString((disco.Pasta() / "Dravik" / "conexoes.dvcon").string());
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    Iniciar();
    Responder(QString::fromUtf8("Opções"), [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("OK")); });
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    const QByteArray escritas = LerArquivo(conexoes);
    ASSERT_TRUE(escritas.contains("UdpModbus")) << escritas.toStdString();

    ASSERT_TRUE(disco.SomenteLeitura());
    bool aberto = false;
    Responder(QString::fromUtf8("Opções"), [&aberto](QWidget* m) {
        jornada::ConfigurarInterface(m, QStringLiteral("UdpModbus"));
        jornada::ClicarBotao(m, QStringLiteral("OK"));
        aberto = m->isVisible();
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    Responder(QStringLiteral("Modbus UDP"), [](QWidget* m) {
        auto* timeout = m->findChild<QSpinBox*>(QStringLiteral("spinTimeout"));
        ASSERT_NE(timeout, nullptr);
        timeout->setValue(timeout->value() + 100);
        jornada::ClicarBotao(m, QStringLiteral("Salvar"));
    });
    Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(aberto) << "the dialog closed on connections it did not write";
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(
        notadas[0].contains(QString::fromUtf8("Não foi possível gravar o arquivo '%1': %2. Ele foi mantido "
                                              "como está.")
                                .arg(conexoes, QString::fromStdString(sistema::Motivo(EROFS)))))
        << notadas[0].toStdString();
    EXPECT_EQ(LerArquivo(conexoes), escritas);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    ASSERT_TRUE(disco.Gravavel());
    EXPECT_TRUE(Sair());
}

// The sample's equipment project set to the serial interface (Projeto ▸ Opções), its port COM1
// set to a regular file in the interface's form (Arquivo ▸ Opções ▸ Conexões): "Iniciar debug"
// says the port did not open, and why, in words.
TEST_F(IdiomaSobCUtf8, ASerialPortThatIsARegularFileIsSaidInWords) {
    const QString arquivo = casa + QStringLiteral("/porta-arquivo");
    EscreverArquivo(arquivo, "");
    TMainForm& w = IniciarNaAmostra();
    Responder(QString::fromUtf8("Opções do Equipamento"), [](QWidget* m) {
        auto* f = dynamic_cast<TFormOpcoesProjetoExe*>(m);
        ASSERT_NE(f, nullptr);
        f->cboxIFace->setFocus();
        QTest::keyClicks(f->cboxIFace, QStringLiteral("Serial"));
        ASSERT_EQ(f->cboxIFace->currentText(), QStringLiteral("SerialModbus"));
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Clicar({"Projeto", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    ConfigurarPortaSerial(arquivo, QStringLiteral("OK"));
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    QString texto;
    Responder(QString::fromUtf8("não abriu"), [&texto](QWidget* m) {
        texto = jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Respondido(60000));
    const QString motivo = QString::fromStdString(sistema::Motivo(ENOTTY));
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("A porta serial COM1 (%1) não abriu: %2.").arg(arquivo, motivo)))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QString::fromUtf8("Erro do sistema número"))) << texto.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    EXPECT_TRUE(Esperar([&] { return !w.GetGrupo()->GetCompilando(); }, 60000));
    SairSemSalvar(0, true); // the project's options changed
}

// Each journey above in a process of its own, as a user's session without LC_ALL starts it.
class Idioma : public ::testing::TestWithParam<const char*> {};

TEST_P(Idioma, OneLanguageForTheSystemsReasonsUnderCUtf8) {
    teste::AplicacaoTeste();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        ambiente.remove(QString::fromLatin1(v));
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    ambiente.insert(QString::fromLatin1(kSobCUtf8), QStringLiteral("1"));
    const teste::Rodada r =
        teste::RodarDeNovo(QCoreApplication::applicationFilePath(),
                           QStringLiteral("IdiomaSobCUtf8.") + QString::fromLatin1(GetParam()), ambiente);
    const QString& saida = r.saida;
    // A journey that cannot mount its disk skips, and says why.
    const bool pulou = saida.contains(QStringLiteral("[  SKIPPED ] 1 test"));
    EXPECT_TRUE(r.terminou && (saida.contains(QStringLiteral("[  PASSED  ] 1 test")) || pulou))
        << saida.right(6000).toStdString();
    if (pulou)
        std::cout << saida.right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Jornadas, Idioma,
    ::testing::Values("FailedWritesOfTheGroupsFilesAndOfADocumentGiveOneReason",
                      "AReadOnlyDiskIsSaidInTheProgramsWords",
                      "AFullTemporaryFolderIsSaidFullAtTheStartAndInTheSerialMap",
                      "AFolderTheBuildCannotMakeIsSaidOfTheFolder", "TheLinkersImageSaysWhyItWasNotWritten",
                      "OptionsOnAReadOnlyDiskSayTheFolderForTheSettingsAndTheConnections",
                      "EachOptionsOkThatCannotWriteSaysSoOnce", "AConnectionsFileOnAReadOnlyFolderIsSaidKept",
                      "ASerialPortThatIsARegularFileIsSaidInWords"),
    [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

using Motivos = Jornada;

// The group renamed in the tree onto a name that something already holds: one box says the
// project was not renamed and why, naming the file; what lies there keeps its bytes and the group
// its file.
TEST_F(Motivos, RenamingTheGroupOntoATakenNameSaysWhy) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString novo = pasta + QStringLiteral("/Grupo2.dvgrupo");
    struct Caso {
        const char* nome;
        std::function<void()> plantar;
        std::function<bool()> intacto;
    };
    const Caso casos[] = {
        {"a user's file", [&] { EscreverArquivo(novo, "do usuario"); },
         [&] { return QFileInfo(novo).isFile() && LerArquivo(novo) == "do usuario"; }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(novo + QStringLiteral("/dentro"))); },
         [&] { return QFileInfo::exists(novo + QStringLiteral("/dentro")); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(novo).constData(), 0644), 0); },
         [&] {
             struct stat st {};
             return ::lstat(QFile::encodeName(novo).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
    };
    const QString porque = TextoF(textos::kArquivoJaExisteNaPasta, {QDir::toNativeSeparators(novo)});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(c.plantar());
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        notadas.clear();
        Notar(QStringLiteral("OK"), QString::fromUtf8("não pôde ser renomeado"));
        ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
        EXPECT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 1);
        EXPECT_TRUE(notadas[0].contains(porque)) << notadas[0].toStdString();
        EXPECT_TRUE(c.intacto());
        EXPECT_EQ(w.GetGrupo()->GetArquivo(), grupo);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        EsquecerRespostas();
        SairSemSalvar(0, w.GetGrupo()->GetModificado());
        ASSERT_TRUE(QDir(novo).exists() ? QDir(novo).removeRecursively() : QFile::remove(novo));
    }
}

// The sample's block project's init code includes a file beside the group that the system refuses
// to read: no right to it (its mode; the program's right to read past it set aside on the thread
// that starts the build), or a read that fails (the program's own memory, which a read at its first
// byte cannot reach). "Compilar" on that project stops with the compiler's error in the panel,
// naming the include and why.
TEST_F(Motivos, AnIncludeTheSystemRefusesIsSaidWithItsReasonInThePanel) {
    struct Caso {
        const char* nome;
        std::function<void(const QString& inc)> por;
        bool semDireito;
        int motivo;
    };
    const Caso casos[] = {
        {"no right to read it",
         [](const QString& inc) {
             EscreverArquivo(inc, ".define k 1\n");
             ASSERT_TRUE(QFile::setPermissions(inc, {}));
         },
         true, EACCES},
        {"a read that fails", [](const QString& inc) { ASSERT_TRUE(QFile::link("/proc/self/mem", inc)); },
         false, EIO},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = CopiaDaAmostra(QStringLiteral("inclusao%1").arg(n++));
        ASSERT_FALSE(pasta.isEmpty());
        const QString bloco = pasta + QStringLiteral("/Media.dvbloco");
        const QByteArray init = "<codigo nome=\"init\" src=\"";
        QByteArray xml = LerArquivo(bloco);
        ASSERT_TRUE(xml.contains(init));
        EscreverArquivo(bloco, xml.replace(init, init + ".include &quot;constantes.inc&quot;&#13;&#10;"));
        ASSERT_NO_FATAL_FAILURE(c.por(pasta + QStringLiteral("/constantes.inc")));
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_TRUE(jornada::DuploClique(w.fProjetos->vtProjetos, QStringLiteral("Media")));
        ASSERT_EQ(w.GetGrupo()->GetProjetoAtivo()->GetNome(), QStringLiteral("Media"));
        std::optional<teste::SemDireitoDeLer> semDireito;
        if (c.semDireito) {
            semDireito.emplace();
            ASSERT_TRUE(semDireito->Feito());
        }
        ASSERT_TRUE(Compilar());
        semDireito.reset();
        const QString painel = LinhasDoPainel(w).join(u'\n');
        EXPECT_TRUE(painel.contains(QStringLiteral("[ERRO COMPILADOR] ")) &&
                    painel.contains(QString::fromUtf8("Erro ao ler o arquivo 'constantes.inc': %1.")
                                        .arg(QString::fromStdString(sistema::Motivo(c.motivo)))))
            << painel.toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        SairSemSalvar(0, w.GetGrupo()->GetModificado());
    }
}

} // namespace
