// The one naming rule of the group's files: every door of the model (rename, import, duplicate,
// open) over names that are valid, invalid, a device's, ending in a dot, taken in the same project
// and taken in another project; and what a save does with a document whose name collides.
#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "Codigo.h"
#include "DiagramasTeste.h"
#include "Equipamento.h"
#include "GrupoProjetos.h"
#include "ListaGlobalEquips.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "RegraNomes.h"
#include "Textos.h"

namespace {

// A group "G" in a folder of its own whose equipment projects are the real ones.
class RegraNomes : public ::testing::Test {
protected:
    RegraNomes() {
        equips = t.Equipamentos();
        t.Carregar();
        pasta = t.tmp.path() + "/G";
        fora = t.tmp.path() + "/fora";
        QDir().mkpath(pasta);
        QDir().mkpath(fora);
        GrupoProjetos::DefinirCriadorProjetoExe(
            [this](GrupoProjetos* g, const QString& nome, const QString& d, const QString& v) {
                return std::unique_ptr<Projeto>(NovoExe(g, nome, d, v));
            });
        grupo = NovoGrupo();
    }
    ~RegraNomes() override { GrupoProjetos::DefinirCriadorProjetoExe(nullptr); }

    ProjetoExe* NovoExe(GrupoProjetos* g, const QString& nome, const QString& d = {}, const QString& v = {}) {
        auto* p = new ProjetoExe(g, nome, d, v, t.opcoes.get());
        p->SetBiblioteca(t.bib.get());
        p->SetEquipamentos(equips.get());
        p->SetModulos(&t.modulos);
        return p;
    }

    std::unique_ptr<GrupoProjetos> NovoGrupo() {
        auto g = std::make_unique<GrupoProjetos>(QStringLiteral("G"), true);
        g->SetEquipamentos(equips.get());
        g->SetArquivo(pasta + "/G.dvgrupo");
        return g;
    }

    // An equipment project of the group, saved into `dir`: each diagram holds a text of its own
    // name, each code a line of its own name.
    ProjetoExe* NovoProjeto(const QString& nome, const QStringList& diagramas, const QStringList& codigos,
                            const QString& dir, GrupoProjetos* g = nullptr) {
        g = g ? g : grupo.get();
        ProjetoExe* p = NovoExe(g, nome);
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
        for (const QString& n : diagramas) {
            auto d = std::make_unique<Diagrama>(p, n, QString());
            Diagrama* x = d.get();
            EXPECT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true));
            x->MudarDesenho(*p->Licenciar(Ato::Editar))
                ->Adicionar(std::make_unique<dgr::BlocoTexto>())
                ->SetTextoCelula(0, nome + "/" + n);
            x->SetModificado(true);
        }
        for (const QString& n : codigos) {
            auto c = std::make_unique<Codigo>(p, n, QString());
            Codigo* x = c.get();
            EXPECT_TRUE(p->AddCodigo(*p->Licenciar(Ato::NovoCodigo), std::move(c)));
            x->SetLinhas(*x->GetProjeto()->Licenciar(Ato::Editar), {"; " + nome + "/" + n});
            x->SetModificado(true);
        }
        p->SetModificado(true);
        QDir().mkpath(dir);
        EXPECT_TRUE(p->Salvar(dir));
        g->AddProjeto(*g->Licenciar(Ato::NovoProjeto, nullptr), p);
        return p;
    }

    QStringList Caixas() const {
        QStringList r;
        for (const auto& c : t.dialogos.caixas)
            r << c.texto;
        return r;
    }
    // Whether a box showed that text, alone or after the save's own words.
    bool Mostrou(const QString& texto) const {
        return std::any_of(t.dialogos.caixas.begin(), t.dialogos.caixas.end(),
                           [&](const auto& c) { return c.texto.contains(texto); });
    }

    // The group's folder as it is on disk: each file with its bytes.
    std::map<QString, QByteArray> Disco() const {
        std::map<QString, QByteArray> r;
        QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            r[f] = LerArquivo(f);
        }
        return r;
    }
    // Every name of the group: its own, and each project's with its documents'.
    QStringList Nomes() const {
        QStringList r{grupo->GetNome()};
        for (int i = 0; i < grupo->GetNumProjetos(); ++i) {
            const Projeto* p = grupo->GetProjeto(i);
            QString s = p->GetNome() + u':';
            for (int j = 0; j < p->GetNumDiagramas(); ++j)
                s += p->GetDiagrama(j)->GetNome() + u'|';
            for (int j = 0; j < p->GetNumCodigos(); ++j)
                s += p->GetCodigo(j)->GetNome() + u'|';
            r << s;
        }
        return r;
    }

    DiagramasTeste t;
    std::unique_ptr<ListaGlobalEquips> equips;
    QString pasta;
    QString fora;
    std::unique_ptr<GrupoProjetos> grupo;
};

QString Recusa(textos::Id id, std::initializer_list<QString> v) {
    return TextoF(id, v);
}

// The rule by itself, kind by kind: the answer is the text the doors show.
TEST_F(RegraNomes, TheRuleAnswersEachKindOfName) {
    ProjetoExe* a = NovoProjeto("A", {"Principal", "Bomba 1"}, {"Rotina"}, pasta);
    ProjetoExe* b = NovoProjeto("B", {"Auxiliar"}, {}, pasta);
    const Diagrama* aux = b->GetDiagrama(0);
    // Renamed from "Antigo": its file keeps that name until the group's save.
    a->SetArquivo(*a->Licenciar(Ato::Renomear), pasta + "/Antigo.dvequip");
    struct Caso {
        TipoNome tipo;
        QString nome;
        QString recusa;
    };
    const Caso casos[] = {
        // valid
        {TipoNome::Projeto, "Bomba d'Água", ""},
        {TipoNome::Diagrama, "Bomba_2", ""},
        {TipoNome::Diagrama, "_x9", ""},
        {TipoNome::Codigo, QString::fromUtf8("Rotina Térreo"), ""},
        {TipoNome::Diagrama, "Auxiliar", ""}, // its own name
        // invalid: no single file name, or a name the build cannot use
        {TipoNome::Projeto, QString::fromUtf8("Bomba/Água"),
         Recusa(textos::kNomeCaracteresInvalidos, {QString::fromUtf8("Bomba/Água")})},
        {TipoNome::Projeto, "a\\b", Recusa(textos::kNomeCaracteresInvalidos, {"a\\b"})},
        {TipoNome::Codigo, "a:b", Recusa(textos::kNomeCaracteresInvalidos, {"a:b"})},
        {TipoNome::Codigo, QString("a") + QChar(9) + "b",
         Recusa(textos::kNomeCaracteresInvalidos, {QString("a") + QChar(9) + "b"})},
        {TipoNome::Diagrama, "Bomba 1/2", Recusa(textos::kNomeCaracteresInvalidos, {"Bomba 1/2"})},
        {TipoNome::Diagrama, "../Fora", Recusa(textos::kNomeCaracteresInvalidos, {"../Fora"})},
        {TipoNome::Projeto, "..", Recusa(textos::kNomeTerminacaoInvalida, {".."})},
        {TipoNome::Codigo, "fim.", Recusa(textos::kNomeTerminacaoInvalida, {"fim."})},
        {TipoNome::Projeto, "con", Recusa(textos::kNomeReservadoSistema, {"con"})},
        {TipoNome::Codigo, "LPT1.x", Recusa(textos::kNomeReservadoSistema, {"LPT1.x"})},
        {TipoNome::Projeto, QString(201, u'x'),
         Recusa(textos::kNomeLongoDemais, {QString(201, u'x'), "200"})},
        {TipoNome::Diagrama, QString::fromUtf8("Controle Térreo"),
         Recusa(textos::kNomeDiagramaCaracteres, {QString::fromUtf8("Controle Térreo")})},
        {TipoNome::Diagrama, "1a", Recusa(textos::kNomeDiagramaCaracteres, {"1a"})},
        {TipoNome::Diagrama, "Sala-1", Recusa(textos::kNomeDiagramaCaracteres, {"Sala-1"})},
        {TipoNome::Diagrama, "Main", Recusa(textos::kNomeReservadoDiagrama, {"Main", "main.kyobj", "B"})},
        {TipoNome::Diagrama, "__mqtt_table",
         Recusa(textos::kNomeReservadoDiagrama, {"__mqtt_table", "__mqtt_table.kyobj", "B"})},
        {TipoNome::Projeto, "  ", Texto(textos::kDigiteNome)},
        // taken in another project: the group's folder holds both files
        {TipoNome::Projeto, "a", Recusa(textos::kProjetoMesmoNome, {"A"})},
        // no project has that name, but a renamed project's file, kept until the save, is there
        {TipoNome::Projeto, "ANTIGO", Recusa(textos::kArquivoJaExisteNaPasta, {pasta + "/Antigo.dvequip"})},
        {TipoNome::Diagrama, "principal",
         Recusa(textos::kDiagramaNomeIgual, {"principal", "Principal", "A"})},
        {TipoNome::Diagrama, "Bomba_1", Recusa(textos::kDiagramaNomeIgual, {"Bomba_1", "Bomba 1", "A"})},
        {TipoNome::Codigo, "ROTINA", Recusa(textos::kCodigoNomeIgual, {"ROTINA", "Rotina", "A"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const QString r = c.tipo == TipoNome::Projeto ? RecusaNomeProjeto(grupo.get(), c.nome, b)
                                                      : RecusaNomeDocumento(c.tipo, b, c.nome, aux);
        EXPECT_EQ(r, c.recusa);
    }
    // Taken in the same project.
    EXPECT_EQ(RecusaNomeDocumento(TipoNome::Diagrama, a, "BOMBA 1", a->GetDiagrama(1)),
              Recusa(textos::kDiagramaNomeIgual, {"BOMBA 1", "Bomba 1", "A"}));
    EXPECT_EQ(RecusaNomeDocumento(TipoNome::Codigo, a, "rotina", nullptr),
              Recusa(textos::kCodigoNomeIgual, {"rotina", "Rotina", "A"}));
}

// A name read from a file the rule refuses is replaced by the nearest one it takes, which the
// rule then takes.
TEST_F(RegraNomes, TheNearestNameTheRuleTakes) {
    const std::pair<QString, QString> casos[] = {
        {"Usina", "Usina"},  {"g:h", "g_h"},
        {"w.", "w"},         {"g h ", "g h"},
        {"CON", "CON_"},     {"lpt1.x", "lpt1_.x"},
        {"a/b\\c", "a_b_c"}, {"...", "Novo"},
        {"  ", "Novo"},      {QString(205, u'x'), QString(200, u'x')},
    };
    for (const auto& [nome, aceito] : casos) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(NomeAceitoProximo(nome, "Novo"), aceito);
        EXPECT_EQ(RecusaFormaNome(TipoNome::Projeto, NomeAceitoProximo(nome, "Novo"), nullptr), QString());
    }
}

// Each door of the model that names a project, a diagram or a group asks the rule, over the kinds
// of name the rule tells apart: valid, invalid characters, a device name, a trailing dot, taken in
// the same project and taken in another project. A refusal is one box with the rule's reason, and
// changes no name and no file. Where a kind cannot reach a door, the row says why.
TEST_F(RegraNomes, EveryDoorRefusesWhatTheRuleRefuses) {
    // The group's rename onto a taken name says why.
    const auto NaoRenomeado = [](const QString& tomado) {
        return QString::fromUtf8("O projeto não pôde ser renomeado.\r\n") +
               TextoF(textos::kArquivoJaExisteNaPasta, {QDir::toNativeSeparators(tomado)});
    };
    NovoProjeto("A", {"Principal", "Auxiliar_Copia_2"}, {"Rotina"}, pasta);
    // "Sala-1": a name read from a file, which the build cannot use.
    ProjetoExe* b = NovoProjeto("B", {"Auxiliar", "Sala-1"}, {"Calculo"}, pasta);
    // Never saved: its rename moves no file.
    ASSERT_TRUE(b->AddDiagrama(*b->Licenciar(Ato::NovoDiagrama),
                               std::make_unique<Diagrama>(b, "Diagrama 1", QString()), true));
    // Another group's file in the folder.
    EscreverArquivo(pasta + "/Outro.dvgrupo", "<grupo/>");
    // Files to import, named as each row asks (the system's folders hold every one of them).
    QDir().mkpath(fora + "/modelo");
    {
        ProjetoExe* x = NovoExe(grupo.get(), "Modelo");
        x->SetArquivoEquipamento(*x->Licenciar(Ato::Opcoes), "t.equip");
        x->SetModificado(true);
        EXPECT_TRUE(x->Salvar(fora + "/modelo"));
        delete x;
    }
    const auto arquivo = [&](const QString& nome, const QString& modelo, const char* ext) {
        const QString c = fora + "/" + nome + ext;
        QFile::remove(c);
        EXPECT_TRUE(QFile::copy(modelo, c));
        return c;
    };

    struct Porta {
        const char* nome;
        std::function<bool(const QString&)> tentar; // true: the name was taken (and given back)
    };
    const Porta renomearProjeto{"renomear projeto", [&](const QString& n) {
                                    const bool ok = grupo->RenomearProjeto(b, n);
                                    EXPECT_EQ(b->GetNome(), ok ? n : "B");
                                    if (ok) {
                                        EXPECT_TRUE(grupo->RenomearProjeto(b, "B"));
                                    }
                                    return ok;
                                }};
    const Porta renomearDiagrama{"renomear diagrama", [&](const QString& n) {
                                     Diagrama* d = b->GetDiagramaPorNome("Diagrama 1");
                                     EXPECT_TRUE(d);
                                     const bool ok = grupo->RenomearDiagrama(b, d, n);
                                     EXPECT_EQ(d->GetNome(), ok ? n : "Diagrama 1");
                                     if (ok) {
                                         EXPECT_TRUE(grupo->RenomearDiagrama(b, d, "Diagrama 1"));
                                     }
                                     return ok;
                                 }};
    const Porta importarDiagrama{"importar diagrama", [&](const QString& n) {
                                     Diagrama* d = grupo->ImportarDiagrama(
                                         b, arquivo(n, pasta + "/Auxiliar.dvdgr", ".dvdgr"));
                                     if (d)
                                         grupo->RemoverDiagrama(b, d);
                                     return d != nullptr;
                                 }};
    const Porta importarCodigo{"importar código", [&](const QString& n) {
                                   Codigo* c = grupo->ImportarCodigo(
                                       b, arquivo(n, pasta + "/Calculo.dvasm", ".dvasm"));
                                   if (c)
                                       grupo->RemoverCodigo(b, c);
                                   return c != nullptr;
                               }};
    const Porta importarProjeto{"importar projeto", [&](const QString& n) {
                                    Projeto* p = grupo->ImportarProjeto(
                                        arquivo(n, fora + "/modelo/Modelo.dvequip", ".dvequip"));
                                    if (p)
                                        grupo->RemoverProjeto(p);
                                    return p != nullptr;
                                }};
    // The group's own rename: its file is a file of its folder, named by the same rule.
    const Porta renomearGrupo{"renomear grupo", [&](const QString& n) {
                                  const bool ok = grupo->Renomear(n);
                                  EXPECT_EQ(grupo->GetNome(), ok ? n : "G");
                                  EXPECT_EQ(grupo->GetArquivo(), pasta + "/" + (ok ? n : "G") + ".dvgrupo");
                                  if (ok) {
                                      EXPECT_TRUE(QFile::exists(pasta + "/" + n + ".dvgrupo"));
                                      EXPECT_TRUE(grupo->Renomear("G"));
                                  }
                                  return ok;
                              }};
    ASSERT_TRUE(grupo->Salvar(false));
    struct Caso {
        const Porta& porta;
        QString nome;
        QString caixa; // empty: taken, no box
    };
    const QString agua = QString::fromUtf8("Bomba/Água");
    const QString terreo = QString::fromUtf8("Térreo");
    const Caso casos[] = {
        // A code has no rename: the tree keeps a code's name.
        // A project holds no other project: "taken in this project" is its own name, which a
        // rename may give in other letters.
        {renomearProjeto, "Bombas", ""},
        {renomearProjeto, agua, Recusa(textos::kNomeCaracteresInvalidos, {agua})},
        {renomearProjeto, "CON", Recusa(textos::kNomeReservadoSistema, {"CON"})},
        {renomearProjeto, "Y.", Recusa(textos::kNomeTerminacaoInvalida, {"Y."})},
        {renomearProjeto, "b", ""},
        {renomearProjeto, "a", Recusa(textos::kProjetoMesmoNome, {"A"})},

        {renomearDiagrama, "Bomba 2", ""},
        {renomearDiagrama, "Bomba 1/2", Recusa(textos::kNomeCaracteresInvalidos, {"Bomba 1/2"})},
        {renomearDiagrama, "../Fora", Recusa(textos::kNomeCaracteresInvalidos, {"../Fora"})},
        {renomearDiagrama, QString::fromUtf8("Controle Térreo"),
         Recusa(textos::kNomeDiagramaCaracteres, {QString::fromUtf8("Controle Térreo")})},
        {renomearDiagrama, "CON", Recusa(textos::kNomeReservadoSistema, {"CON"})},
        {renomearDiagrama, "Fim.", Recusa(textos::kNomeTerminacaoInvalida, {"Fim."})},
        {renomearDiagrama, "auxiliar", Recusa(textos::kDiagramaNomeIgual, {"auxiliar", "Auxiliar", "B"})},
        {renomearDiagrama, "Principal", Recusa(textos::kDiagramaNomeIgual, {"Principal", "Principal", "A"})},

        // A taken name gets the import's own words.
        {importarDiagrama, "Extra", ""},
        {importarDiagrama, "a:b", Recusa(textos::kNomeCaracteresInvalidos, {"a:b"})},
        {importarDiagrama, terreo, Recusa(textos::kNomeDiagramaCaracteres, {terreo})},
        {importarDiagrama, "CON", Recusa(textos::kNomeReservadoSistema, {"CON"})},
        {importarDiagrama, "Fim.", Recusa(textos::kNomeTerminacaoInvalida, {"Fim."})},
        {importarDiagrama, "AUXILIAR", Texto(textos::kDiagramaMesmoNome)},
        {importarDiagrama, "principal", Texto(textos::kDiagramaMesmoNome)},

        {importarCodigo, "Nova", ""},
        {importarCodigo, "a:b", Recusa(textos::kNomeCaracteresInvalidos, {"a:b"})},
        {importarCodigo, "NUL", Recusa(textos::kNomeReservadoSistema, {"NUL"})},
        {importarCodigo, "fim.", Recusa(textos::kNomeTerminacaoInvalida, {"fim."})},
        {importarCodigo, "calculo", Texto(textos::kCodigoMesmoNome)},
        {importarCodigo, "rotina", Texto(textos::kCodigoMesmoNome)},

        // A project's name is the group's: the project imported holds none yet, so "taken" is the
        // name of a project of the group, the one of that row's documents or another.
        {importarProjeto, "Novo", ""},
        {importarProjeto, "g:h", Recusa(textos::kNomeCaracteresInvalidos, {"g:h"})},
        {importarProjeto, "com3", Recusa(textos::kNomeReservadoSistema, {"com3"})},
        {importarProjeto, "Y.", Recusa(textos::kNomeTerminacaoInvalida, {"Y."})},
        {importarProjeto, "b", Recusa(textos::kProjetoMesmoNome, {"B"})},
        {importarProjeto, "a", Recusa(textos::kProjetoMesmoNome, {"A"})},

        // The group holds projects, not groups: its file's extension is its own, so a project's
        // name is free for it; taken is another group's file in the folder, in any letters.
        {renomearGrupo, "Usina", ""},
        {renomearGrupo, "g:h", Recusa(textos::kNomeCaracteresInvalidos, {"g:h"})},
        {renomearGrupo, "CON", Recusa(textos::kNomeReservadoSistema, {"CON"})},
        {renomearGrupo, "w.", Recusa(textos::kNomeTerminacaoInvalida, {"w."})},
        {renomearGrupo, "a", ""},
        {renomearGrupo, "g", ""}, // its own file in other letters
        {renomearGrupo, "Outro", NaoRenomeado(pasta + "/Outro.dvgrupo")},
        {renomearGrupo, "OUTRO", NaoRenomeado(pasta + "/OUTRO.dvgrupo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.porta.nome) + ": " + c.nome.toStdString());
        t.dialogos.caixas.clear();
        const auto disco = Disco();
        const QStringList nomes = Nomes();
        const bool aceito = c.porta.tentar(c.nome);
        EXPECT_EQ(aceito, c.caixa.isEmpty());
        EXPECT_EQ(Caixas(), c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
        EXPECT_EQ(Nomes(), nomes);
        if (!aceito) {
            EXPECT_EQ(Disco(), disco);
        }
    }

    // New documents take the first number whose name no project of the group holds, in any
    // letters; the user gives them no name, so no other kind reaches them.
    NovoProjeto("C", {"diagrama 2"}, {QString::fromUtf8("código 1")}, pasta);
    Diagrama* novo = grupo->NovoDiagrama(b);
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->GetNome(), "Diagrama 3");
    Codigo* codigo = grupo->NovoCodigo(b);
    ASSERT_TRUE(codigo);
    EXPECT_EQ(codigo->GetNome(), QString::fromUtf8("Código 2"));

    // A project whose file could not be renamed (another file lies there, in any letters) keeps
    // its name, in one box.
    ASSERT_TRUE(QDir().mkpath(pasta + "/Ocupado.dvequip"));
    for (const char* nome : {"Ocupado", "OCUPADO"}) {
        t.dialogos.caixas.clear();
        EXPECT_FALSE(grupo->RenomearProjeto(b, nome));
        EXPECT_EQ(Caixas(), QStringList{Recusa(textos::kProjetoNaoRenomeado, {nome})});
        EXPECT_EQ(b->GetNome(), "B");
        EXPECT_EQ(b->GetArquivo(), pasta + "/B.dvequip");
    }

    // A diagram renamed keeps its file until the save: that file is taken, and the box names it.
    Diagrama* auxiliar = b->GetDiagramaPorNome("Auxiliar");
    ASSERT_TRUE(auxiliar);
    const QString arquivoAuxiliar = auxiliar->GetArquivo();
    ASSERT_EQ(QFileInfo(arquivoAuxiliar).fileName(), "Auxiliar.dvdgr");
    ASSERT_TRUE(grupo->RenomearDiagrama(b, auxiliar, "T9"));
    t.dialogos.caixas.clear();
    EXPECT_FALSE(grupo->RenomearDiagrama(b, novo, "Auxiliar"));
    EXPECT_EQ(Caixas(), QStringList{Recusa(textos::kArquivoJaExisteNaPasta, {arquivoAuxiliar})});
    EXPECT_EQ(novo->GetNome(), "Diagrama 3");
}

// Duplicar takes no name from the user: the copy is "<name> Copia <n>", n the first number whose
// name the rule and the build take and no project of the group holds; the copy is a new document,
// written with the next save. Such a name never is a device name nor ends in a dot; a source whose
// name the build cannot use gives none, and says so in one box.
TEST_F(RegraNomes, EachDuplicateGetsAFreshNameTheBuildTakes) {
    NovoProjeto("A", {"Auxiliar_Copia_2"}, {}, pasta);
    ProjetoExe* b = NovoProjeto("B", {"Auxiliar", "Sala-1"}, {}, pasta);
    ASSERT_TRUE(grupo->Salvar(false));
    // A copy removed before it left its file; no document names it.
    EscreverArquivo(pasta + "/auxiliar copia 5.dvdgr", "deixado");
    struct Caso {
        QString origem;
        QString copia; // empty: refused
        QString caixa;
    };
    const Caso casos[] = {
        {"Auxiliar", "Auxiliar Copia 1", ""},
        // 1 is taken in this project (the first copy), 2 in another ("Auxiliar_Copia_2").
        {"Auxiliar", "Auxiliar Copia 3", ""},
        {"Auxiliar", "Auxiliar Copia 4", ""},
        // 5's file lies in the folder, in other letters.
        {"Auxiliar", "Auxiliar Copia 6", ""},
        {"Sala-1", "", Recusa(textos::kNomeDiagramaCaracteres, {"Sala-1 Copia 1"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem.toStdString() + " -> " + c.copia.toStdString());
        t.dialogos.caixas.clear();
        const auto disco = Disco();
        const int diagramas = b->GetNumDiagramas();
        Diagrama* origem = b->GetDiagramaPorNome(c.origem);
        ASSERT_TRUE(origem);
        Diagrama* copia = grupo->DuplicarDiagrama(b, origem);
        EXPECT_EQ(Caixas(), c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
        EXPECT_EQ(Disco(), disco); // nothing written before the save
        if (c.copia.isEmpty()) {
            EXPECT_EQ(copia, nullptr);
            EXPECT_EQ(b->GetNumDiagramas(), diagramas);
            continue;
        }
        ASSERT_TRUE(copia);
        EXPECT_EQ(copia->GetNome(), c.copia);
        EXPECT_EQ(RecusaNomeDocumento(TipoNome::Diagrama, b, c.copia, copia), QString());
        EXPECT_TRUE(copia->GetArquivo().isEmpty());
        EXPECT_EQ(copia->GetDesenho()->NumControles(), origem->GetDesenho()->NumControles());
        EXPECT_EQ(b->GetNumDiagramas(), diagramas + 1);
    }
    // The save writes each copy to a file of its own name.
    ASSERT_TRUE(grupo->Salvar(false));
    for (const char* n : {"Auxiliar Copia 1", "Auxiliar Copia 3", "Auxiliar Copia 4", "Auxiliar Copia 6"})
        EXPECT_TRUE(QFile::exists(pasta + "/" + n + ".dvdgr")) << n;
    EXPECT_EQ(LerArquivo(pasta + "/auxiliar copia 5.dvdgr"), "deixado");
}

// Project files whose names break the rule are not opened: each is reported with its file, and
// the group leaves it out. A project file holds no other project's name, so "taken in this
// project" is the files of its documents (below); taken in another project names both files.
TEST_F(RegraNomes, OpeningAProjectFileNamedAgainstTheRuleLeavesItOut) {
    ProjetoExe* bom = NovoProjeto("Bom", {}, {}, fora);
    const QString xml = bom->GetArquivo();
    const auto comArquivo = [&](const QString& recusa, const QString& nome) {
        return recusa + "\r\n" + QDir::toNativeSeparators(fora + "/" + nome + ".dvequip");
    };
    struct Caso {
        QString arquivo;
        QString caixa; // empty: opened
    };
    const Caso casos[] = {
        {"Outro", ""},
        {"g:h", comArquivo(Recusa(textos::kNomeCaracteresInvalidos, {"g:h"}), "g:h")},
        {"CON", comArquivo(Recusa(textos::kNomeReservadoSistema, {"CON"}), "CON")},
        {"X ", comArquivo(Recusa(textos::kNomeTerminacaoInvalida, {"X "}), "X ")},
        {"Y.", comArquivo(Recusa(textos::kNomeTerminacaoInvalida, {"Y."}), "Y.")},
        {"BOM", Recusa(textos::kProjetoNomeRepetidoGrupo,
                       {QDir::toNativeSeparators(fora + "/BOM.dvequip"), QDir::toNativeSeparators(xml)})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        const QString arquivo = fora + "/" + c.arquivo + ".dvequip";
        ASSERT_TRUE(QFile::copy(xml, arquivo));
        t.dialogos.caixas.clear();
        const int antes = grupo->GetNumProjetos();
        Projeto* p = grupo->CarregarProjeto(*grupo->Licenciar(Ato::ImportarProjeto, nullptr),
                                            grupo->CarregarXMLProjeto(arquivo), false);
        EXPECT_EQ(p != nullptr, c.caixa.isEmpty());
        EXPECT_EQ(Caixas(), c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
        EXPECT_EQ(grupo->GetNumProjetos(), antes + (p ? 1 : 0));
        EXPECT_EQ(LerArquivo(arquivo), LerArquivo(xml));
        EXPECT_EQ(bom->GetNome(), "Bom");
    }
}

// A never-saved diagram of one project that somehow carries the name of another project's
// diagram: the save leaves the other's file whole and says why.
TEST_F(RegraNomes, ASaveNeverWritesOverAnotherProjectsDocument) {
    NovoProjeto("A", {"Principal"}, {"Rotina"}, pasta);
    const QByteArray principal = LerArquivo(pasta + "/Principal.dvdgr");
    const QByteArray rotina = LerArquivo(pasta + "/Rotina.dvasm");
    ProjetoExe* b = NovoProjeto("B", {"Diagrama 1"}, {"Calculo"}, pasta);
    auto d = std::make_unique<Diagrama>(b, "Novo", QString());
    Diagrama* novo = d.get();
    ASSERT_TRUE(b->AddDiagrama(*b->Licenciar(Ato::NovoDiagrama), std::move(d), true));
    novo->SetNome(*b->Licenciar(Ato::Renomear), "Principal");
    novo->SetModificado(true);
    b->GetCodigo(0)->SetNome(*b->Licenciar(Ato::Renomear), "Rotina");
    b->GetCodigo(0)->SetModificado(true);
    b->SetModificado(true);
    t.dialogos.caixas.clear();
    EXPECT_FALSE(grupo->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/Principal.dvdgr"), principal);
    EXPECT_EQ(LerArquivo(pasta + "/Rotina.dvasm"), rotina);
    // The save stops at the first document it may not write, and names it.
    EXPECT_TRUE(Mostrou(Recusa(textos::kArquivoJaExisteNaPasta, {pasta + "/Principal.dvdgr"})))
        << Caixas().join(u'|').toStdString();
    novo->SetNome(*b->Licenciar(Ato::Renomear), "Outro");
    t.dialogos.caixas.clear();
    EXPECT_FALSE(grupo->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/Rotina.dvasm"), rotina);
    EXPECT_TRUE(Mostrou(Recusa(textos::kArquivoJaExisteNaPasta, {pasta + "/Rotina.dvasm"})))
        << Caixas().join(u'|').toStdString();
}

// Files that break the rule, opened: each is reported naming both parties; the later document
// stays in its project unloaded, and no save writes it over the other's file.
TEST_F(RegraNomes, OpeningReportsNamesThatBreakTheRuleAndSavesKeepBothFiles) {
    // X in the group's folder, Y in "sub": both have a diagram "Temperatura"; a second project
    // file "sub/X.dvequip" names X again.
    NovoProjeto("X", {"Temperatura"}, {}, pasta);
    GrupoProjetos outro(QStringLiteral("O"), true);
    NovoProjeto("Y", {"Temperatura"}, {}, pasta + "/sub", &outro);
    GrupoProjetos outro2(QStringLiteral("O2"), true);
    NovoProjeto("X", {"Outro"}, {}, pasta + "/sub", &outro2);
    const QByteArray tempX = LerArquivo(pasta + "/Temperatura.dvdgr");
    const QByteArray tempY = LerArquivo(pasta + "/sub/Temperatura.dvdgr");
    const QByteArray subX = LerArquivo(pasta + "/sub/X.dvequip");
    ASSERT_NE(tempX, tempY);
    EscreverArquivo(pasta + "/G.dvgrupo", R"(<?xml version="1.0"?><grupo ativo="X">)"
                                          R"(<projeto path="X.dvequip"/><projeto path="sub/Y.dvequip"/>)"
                                          R"(<projeto path="sub/X.dvequip"/></grupo>)");
    grupo.reset();
    t.dialogos.caixas.clear();
    // The group file is read with the program's registry of equipments.
    DefinirPastaPrograma(t.tmp.path());
    ListaGlobalEquips::Destruir();
    auto g = GrupoProjetos::Abrir(pasta + "/G.dvgrupo");
    ListaGlobalEquips::Destruir();
    DefinirPastaPrograma(QString());
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetNumProjetos(), 2);
    const QString repetido =
        Recusa(textos::kProjetoNomeRepetidoGrupo, {QDir::toNativeSeparators(pasta + "/sub/X.dvequip"),
                                                   QDir::toNativeSeparators(pasta + "/X.dvequip")});
    const QString temperatura =
        Recusa(textos::kDiagramaNomeIgualArquivos,
               {"Temperatura", "Y", QDir::toNativeSeparators(pasta + "/sub/Temperatura.dvdgr"), "Temperatura",
                "X", QDir::toNativeSeparators(pasta + "/Temperatura.dvdgr")});
    EXPECT_EQ(Caixas(), (QStringList{temperatura, repetido}));
    const Diagrama* dy = g->GetProjetoPorNome("Y")->GetDiagrama(0);
    EXPECT_FALSE(dy->GetCarregado());
    EXPECT_EQ(dy->GetErroCarga(), temperatura);
    EXPECT_TRUE(g->GetProjetoPorNome("X")->GetDiagrama(0)->GetCarregado());

    // Saved as it is, and with every project modified: no file written over another's.
    ASSERT_TRUE(g->Salvar(false));
    for (int i = 0; i < g->GetNumProjetos(); ++i)
        g->GetProjeto(i)->SetModificado(true);
    ASSERT_TRUE(g->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/Temperatura.dvdgr"), tempX);
    EXPECT_EQ(LerArquivo(pasta + "/sub/Temperatura.dvdgr"), tempY);
    EXPECT_EQ(LerArquivo(pasta + "/sub/X.dvequip"), subX);
    EXPECT_EQ(g->GetProjetoPorNome("Y")->GetDiagrama(0)->GetArquivo(), pasta + "/sub/Temperatura.dvdgr");
}

// A project file with two codes of one name, and with a document name that is no file name:
// the project opens, each such document is reported and stays unloaded, and a save into another
// folder keeps every text.
TEST_F(RegraNomes, DocumentsOfAProjectFileThatBreakTheRuleStayMarked) {
    NovoProjeto("E", {"Bom"}, {"C"}, pasta);
    EscreverArquivo(pasta + "/outra/C.dvasm", "; o segundo\n");
    const QByteArray primeiro = LerArquivo(pasta + "/C.dvasm");
    QByteArray xml = LerArquivo(pasta + "/E.dvequip");
    xml.replace("</codigos>", "<codigo nome=\"C\" path=\"outra/C.dvasm\"/></codigos>");
    xml.replace("</diagramas>", "<diagrama nome=\"Bomba 1/2\" path=\"Bom.dvdgr\"/>"
                                "<diagrama nome=\"../Fora\" path=\"Bom.dvdgr\"/></diagramas>");
    EscreverArquivo(pasta + "/E.dvequip", xml);
    grupo = NovoGrupo();
    t.dialogos.caixas.clear();
    Projeto* p = grupo->CarregarProjeto(*grupo->Licenciar(Ato::ImportarProjeto, nullptr),
                                        grupo->CarregarXMLProjeto(pasta + "/E.dvequip"), true);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumCodigos(), 2);
    ASSERT_EQ(p->GetNumDiagramas(), 3);
    const QString codigo = Recusa(textos::kCodigoNomeIgualArquivos,
                                  {"C", "E", QDir::toNativeSeparators(pasta + "/outra/C.dvasm"), "C", "E",
                                   QDir::toNativeSeparators(pasta + "/C.dvasm")});
    const QString barra = Recusa(textos::kNomeCaracteresInvalidos, {"Bomba 1/2"});
    const QString fora2 = Recusa(textos::kNomeCaracteresInvalidos, {"../Fora"});
    EXPECT_EQ(Caixas(), (QStringList{barra, fora2, codigo}));
    EXPECT_TRUE(p->GetCodigo(0)->GetCarregado());
    EXPECT_FALSE(p->GetCodigo(1)->GetCarregado());
    EXPECT_EQ(p->GetCodigo(1)->GetErroCarga(), codigo);
    EXPECT_EQ(p->GetDiagramaPorNome("Bomba 1/2")->GetErroCarga(), barra);

    // Save-as: each text stays in a file of its own; the project file still names every document.
    QDir().mkpath(pasta + "/copia");
    p->GetCodigo(0)->SetModificado(true);
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta + "/copia"));
    EXPECT_EQ(LerArquivo(pasta + "/copia/C.dvasm"), primeiro);
    EXPECT_EQ(LerArquivo(pasta + "/outra/C.dvasm"), "; o segundo\n");
    EXPECT_FALSE(QFileInfo::exists(pasta + "/Fora.dvdgr"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/copia/Bomba 1"));
    pugi::xml_document doc;
    ASSERT_TRUE(CarregarXml(pasta + "/copia/E.dvequip", doc));
    QStringList nomes;
    for (const char* lista : {"diagramas", "codigos"})
        for (pugi::xml_node n : doc.document_element().child("exe").child(lista).children())
            nomes << QString::fromUtf8(n.attribute("nome").value()) + "=" +
                         QString::fromUtf8(n.attribute("path").value());
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{R"(../Fora=..\Bom.dvdgr)", "Bom=Bom.dvdgr", R"(Bomba 1/2=..\Bom.dvdgr)",
                                  R"(C=..\outra\C.dvasm)", "C=C.dvasm"}));
}

// A block project's file with two routines of one name: reported; each keeps its own text, and a
// save writes both back.
TEST_F(RegraNomes, ABlockProjectsRoutinesOfOneNameKeepTheirTexts) {
    {
        auto b = std::make_unique<ProjetoBloco>(grupo.get(), "PID", "d", QString::fromUtf8("1.0¿0"),
                                                t.opcoes.get());
        b->CriarDocumentosNovos();
        b->GetCodigoPorNome("exec")->SetLinhas(*b->Licenciar(Ato::Editar), {"; primeiro"});
        ASSERT_TRUE(b->Salvar(pasta));
    }
    pugi::xml_document doc;
    ASSERT_TRUE(CarregarXml(pasta + "/PID.dvbloco", doc));
    pugi::xml_node codigos = doc.document_element().child("bloco").child("codigos");
    pugi::xml_node segundo = codigos.append_child("codigo");
    segundo.append_attribute("nome") = "exec";
    segundo.append_attribute("src") = "; segundo\r\n";
    ASSERT_TRUE(SalvarXml(doc, pasta + "/PID.dvbloco"));
    t.dialogos.caixas.clear();
    Projeto* p = grupo->CarregarProjeto(*grupo->Licenciar(Ato::ImportarProjeto, nullptr),
                                        grupo->CarregarXMLProjeto(pasta + "/PID.dvbloco"), true);
    ASSERT_TRUE(p);
    const QString bloco = QDir::toNativeSeparators(pasta + "/PID.dvbloco");
    const QString repetido =
        Recusa(textos::kCodigoNomeIgualArquivos, {"exec", "PID", bloco, "exec", "PID", bloco});
    // (The program's settings may add a box of their own as the project is made.)
    EXPECT_EQ(Caixas().count(repetido), 1);
    QStringList textos;
    for (int i = 0; i < p->GetNumCodigos(); ++i)
        textos << p->GetCodigo(i)->GetNome() + ":" + p->GetCodigo(i)->GetLinhas().join(u'|');
    EXPECT_EQ(textos, (QStringList{"exec:; primeiro", "exec:; segundo", "init:"}));

    QDir().mkpath(pasta + "/copia");
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta + "/copia"));
    pugi::xml_document salvo;
    ASSERT_TRUE(CarregarXml(pasta + "/copia/PID.dvbloco", salvo));
    QStringList srcs;
    for (pugi::xml_node n : salvo.document_element().child("bloco").child("codigos").children())
        srcs << QString::fromUtf8(n.attribute("nome").value()) + ":" +
                    QString::fromUtf8(n.attribute("src").value());
    EXPECT_EQ(srcs, (QStringList{"exec:; primeiro\r\n", "exec:; segundo\r\n", "init:"}));
}

} // namespace
