#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "ApoioProjetos.h"
#include "ArquivoBlocoLib.h"
#include "ArquivoXml.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocosSemDesenho.h"
#include "Codigo.h"
#include "CompilacaoThread.h"
#include "DialogosRoteiro.h"
#include "EstadoGrupo.h"
#include "EstampaArquivo.h"
#include "GlobaisModulosProjeto.h"
#include "GuardaArquivos.h"
#include "Intrusos.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalEquips.h"
#include "MatarAoCriarTemporario.h"
#include "ObjCompilacao.h"
#include "OutroPrograma.h"
#include "PastaNoSistema.h"
#include "ProcessoProprio.h"
#include "ProjetoExe.h"
#include "RegraNomes.h"
#include "Textos.h"

namespace {

using teste::ComGrupo;

// An equipment project as the group sees it: its file lists its diagrams by path and names its
// equipment; saving writes that list.
class ProjetoExeFalso : public Projeto {
public:
    ProjetoExeFalso(GrupoProjetosBase* g, const QString& nome) : Projeto(g, nome, QString(), QString()) {
        SetTipo(kProjetoExe);
    }
    bool Salvar(const QString& pasta) override {
        if (falharSalvar)
            return false;
        pugi::xml_document doc;
        auto raiz = doc.append_child("projeto");
        raiz.append_attribute("tipo") = "exe";
        raiz.append_attribute("descricao") = "";
        raiz.append_attribute("versao") = "";
        raiz.append_attribute("equip") = "t.equip";
        for (int i = 0; i < GetNumDiagramas(); ++i) {
            GetDiagrama(i)->Salvar(pasta);
            raiz.append_child("diagrama").append_attribute("path") =
                GetDiagrama(i)->GetArquivo().toUtf8().constData();
        }
        DefinirArquivo(pasta + u'/' + GetNome() + QStringLiteral(".dvequip"));
        // As the real one: through its group, which lists what its save writes.
        const QByteArray bytes = TextoXml(doc);
        QString erro;
        const auto gravar = [&](EstampaArquivo& escrito) {
            struct stat st {};
            if (!GravarArquivoDocumento(GetArquivo(), bytes, &erro, {}, std::nullopt, &st))
                return false;
            escrito = EstampaArquivo::Escrito(GetArquivo(), st);
            return true;
        };
        EstampaArquivo escrito;
        if (GetGrupo() ? GetGrupo()->GravarArquivoDoGrupo(GetArquivo(), bytes, erro, gravar)
                       : gravar(escrito))
            return true;
        // As the real one: a project that cannot be written says why, once.
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kNaoFoiPossivelSalvarProjeto) + "\r\n" + erro);
        return false;
    }
    bool Carregar(pugi::xml_document& doc) override {
        equip = QString::fromUtf8(doc.document_element().attribute("equip").value());
        // As the real one: a diagram that cannot be loaded stays, marked.
        for (auto d : doc.document_element().children("diagrama")) {
            const QString path = QString::fromUtf8(d.attribute("path").value());
            auto dg = std::make_unique<Diagrama>(this, QFileInfo(path).completeBaseName(), path);
            dg->Carregar();
            ManterDiagrama(std::move(dg));
        }
        return true;
    }
    // A code document as a read project file brings it.
    Codigo* LerCodigo(const QString& nome) {
        ManterCodigo(std::make_unique<Codigo>(this, nome, QString()));
        return GetCodigoPorNome(nome);
    }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return aoCompilar ? aoCompilar() : false; }
    bool Limpar(bool) override { return false; }
    bool Instalar() override { return false; }
    bool GetModoDebug() const override { return debug; }
    // Stands for the configuration block the build writes into the image.
    void SetConfig(const Licenca&, int valor) { config = valor; }
    int config = 0;
    std::function<bool()> aoCompilar; // runs on the build thread
    QString GetArquivoEquipamento() const override { return equip; }
    QString equip;
    bool debug = false;
    bool falharSalvar = false;
};

const char* const kEquip = R"(<?xml version="1.0"?>
<equipamento nome="T" id="1" bpl="T.bpl" dmem="4096" pmem="65536" rstack="32" dstack="64" configs="512" acumuls="128"/>)";

// A line of a save's list of pending files: `nome`, stamped as the file at `caminho` is now.
QByteArray LinhaPendente(const QString& nome, const QString& caminho) {
    return (nome + u'\t' + EstampaArquivo::De(caminho).Campos() + u'\n').toUtf8();
}

// A save's list of pending files with those lines, from a save that began at the epoch.
QByteArray Lista(const QByteArray& linhas) {
    return QByteArray(GrupoProjetos::kCabecalhoPendentes) + "\t0\n" + linhas;
}

// The box for what lies at the list's name and is no list: kept, and never said to be the
// program's.
QString ListaAlheia(const QString& lista) {
    const QString texto = Formatar(QString::fromUtf8(GrupoProjetos::kListaAlheia), {lista});
    EXPECT_FALSE(texto.contains(QString::fromUtf8("gravou"))) << texto.toStdString();
    return texto;
}

class Grupo : public ComGrupo {
protected:
    Grupo() {
        EscreverArquivo(pasta + "/Equipamentos/t.equip", kEquip);
        equips = std::make_unique<ListaGlobalEquips>(pasta + "/Equipamentos");
        equips->Carregar();
        grupo.SetEquipamentos(equips.get());
        GrupoProjetos::DefinirCriadorProjetoExe([](GrupoProjetos* g, const QString& nome, const QString&,
                                                   const QString&) -> std::unique_ptr<Projeto> {
            return std::make_unique<ProjetoExeFalso>(g, nome);
        });
    }
    ~Grupo() override { GrupoProjetos::DefinirCriadorProjetoExe(nullptr); }

    // An equipment project with saved diagrams, written into `dir`.
    ProjetoExeFalso* NovoExe(GrupoProjetos& g, const QString& nome, const QStringList& diagramas,
                             const QString& dir) {
        auto p = std::make_unique<ProjetoExeFalso>(&g, nome);
        for (const QString& d : diagramas) {
            auto dg = std::make_unique<Diagrama>(p.get(), d, QString());
            Diagrama* x = dg.get();
            p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(dg), true);
            x->SetModificado(true);
        }
        QDir().mkpath(dir);
        EXPECT_TRUE(p->Salvar(dir));
        ProjetoExeFalso* r = p.get();
        g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), p.release());
        return r;
    }

    std::unique_ptr<GrupoProjetos> Abrir(const QString& arquivo) {
        auto g = GrupoProjetos::Abrir(arquivo);
        if (g)
            g->SetEquipamentos(equips.get());
        return g;
    }

    // The five states of the gate's tables: idle, building E, building F, debugging E, debugging F.
    enum { Ocioso, CompilandoE, CompilandoF, DepurandoE, DepurandoF };
    using Recusas = std::array<const char*, 5>;
    template <class P> struct Mudanca {
        const char* nome;
        Ato ato; // what the door asks for
        std::function<void(P&, const Licenca&)> fazer;
        Recusas recusas;
    };
    // Each change on project E of a new group holding E and F (from `criar`), in each of the five
    // states, as a door makes it: the gate first, the change only with its licence. Done, with no box
    // and what the build reads (`retrato`) changed; or refused with the one box and nothing changed.
    template <class P>
    void NosCincoEstados(std::span<const Mudanca<P>> mudancas,
                         const std::function<std::pair<P*, P*>(GrupoProjetos&)>& criar,
                         const std::function<QStringList(const P&)>& retrato) {
        for (const Mudanca<P>& m : mudancas)
            for (int estado = Ocioso; estado <= DepurandoF; ++estado) {
                SCOPED_TRACE(std::string(m.nome) + " in state " + std::to_string(estado));
                GrupoProjetos g(QStringLiteral("G"), true);
                g.SetEquipamentos(equips.get());
                const auto [e, f] = criar(g);
                g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), e);
                g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), f);
                EstadoGrupo& st = g.GetEstado();
                if (estado == CompilandoE || estado == CompilandoF)
                    st.IniciarCompilacao({estado == CompilandoE ? e : f});
                if (estado == DepurandoE || estado == DepurandoF)
                    st.SetDepurado(estado == DepurandoE ? e : f);
                const QStringList antes = retrato(*e);
                dialogos.caixas.clear();
                const Pedido pedido = e->Licenciar(m.ato);
                if (pedido)
                    m.fazer(*e, *pedido);
                const QString recusa = QString::fromUtf8(m.recusas[static_cast<std::size_t>(estado)]);
                if (recusa.isEmpty()) {
                    EXPECT_TRUE(pedido);
                    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
                    EXPECT_NE(retrato(*e), antes);
                } else {
                    EXPECT_FALSE(pedido);
                    EXPECT_EQ(dialogos.caixas,
                              (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, recusa}}));
                    EXPECT_EQ(retrato(*e), antes);
                }
                st.TerminarCompilacao();
                st.SetDepurado(nullptr);
            }
    }

    // A group "Amostra" in `dir` holding the equipment project Sala with its diagram Temperatura,
    // saved and closed: its lock is free again. Its file.
    QString SalvarAmostra(const QString& dir) {
        // A group opens its equipment projects against the program's registry.
        EscreverArquivo(teste::PastaProgramaTeste() + "/Equipamentos/t.equip", kEquip);
        ListaGlobalEquips::Destruir();
        GrupoProjetos g(QStringLiteral("Amostra"), true);
        g.SetEquipamentos(equips.get());
        NovoExe(g, "Sala", {"Temperatura"}, dir);
        const auto anterior = dialogos.pasta;
        dialogos.pasta = [&](const QString&) { return dir; };
        EXPECT_TRUE(g.Salvar(false));
        dialogos.pasta = anterior;
        return dir + "/Amostra.dvgrupo";
    }

    std::unique_ptr<ListaGlobalEquips> equips;
};

TEST_F(Grupo, FirstSaveWritesEveryProjectIntoTheChosenFolderAndBareNames) {
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("Bloco 2").release());
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("Bloco 10").release());
    grupo.SetProjetoAtivo(grupo.GetProjeto(1));
    ASSERT_TRUE(grupo.Salvar(false));
    EXPECT_EQ(grupo.GetArquivo(), pasta + "/Grupo.dvgrupo");
    EXPECT_FALSE(grupo.GetModificado());
    EXPECT_EQ(LerArquivo(pasta + "/Grupo.dvgrupo").toStdString(), "<?xml version=\"1.0\"?>\n"
                                                                  "<grupo ativo=\"Bloco 10\">\n"
                                                                  "  <projeto path=\"Bloco 2.dvbloco\" />\n"
                                                                  "  <projeto path=\"Bloco 10.dvbloco\" />\n"
                                                                  "</grupo>\n");
    EXPECT_TRUE(QFileInfo::exists(pasta + "/Bloco 2.dvbloco"));
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();

    // Open again: same projects in group order, the active one, nothing modified.
    auto g = Abrir(pasta + "/Grupo.dvgrupo");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetNome(), "Grupo");
    ASSERT_EQ(g->GetNumProjetos(), 2);
    EXPECT_EQ(g->GetProjeto(0)->GetNome(), "Bloco 2");
    EXPECT_EQ(g->GetProjetoAtivo(), g->GetProjeto(1));
    EXPECT_FALSE(g->GetModificado());
    // And save it again: the same text.
    const QByteArray antes = LerArquivo(pasta + "/Grupo.dvgrupo");
    ASSERT_TRUE(g->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/Grupo.dvgrupo"), antes);
}

// A project file that cannot be opened is named with the reader's reason; it stays in the group,
// and a save keeps it in its place in the group file.
TEST_F(Grupo, OpeningTellsWhatIsMissingAndKeepsTheRest) {
    EscreverArquivo(pasta + "/ruim.dvbloco", "<projeto");
    QDir().mkpath(pasta + "/pasta.dvbloco");
    ASSERT_EQ(::mkfifo((pasta + "/fila.dvbloco").toUtf8().constData(), 0600), 0);
    QFile::link(pasta + "/laco2.dvbloco", pasta + "/laco.dvbloco");
    QFile::link(pasta + "/laco.dvbloco", pasta + "/laco2.dvbloco");
    EscreverArquivo(
        pasta + "/G.dvgrupo",
        "<grupo ativo=\"Ninguem\"><projeto path=\"falta.dvbloco\"/>"
        "<projeto path=\"ruim.dvbloco\"/><outro path=\"B.dvbloco\"/><projeto path=\"pasta.dvbloco\"/>"
        "<projeto path=\"fila.dvbloco\"/><projeto path=\"laco.dvbloco\"/></grupo>");
    auto b = NovoBloco("B");
    ASSERT_TRUE(b->Salvar(pasta));
    auto g = Abrir(pasta + "/G.dvgrupo");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(g->GetProjeto(0)->GetNome(), "B");
    EXPECT_EQ(g->GetProjetoAtivo(), nullptr);
    EXPECT_TRUE(g->GetModificado());
    QStringList vistos;
    for (const auto& c : dialogos.caixas)
        vistos << c.texto;
    EXPECT_EQ(vistos,
              (QStringList{
                  TextoF(textos::kArquivoNaoPodeSerEncontrado, {pasta + "/falta.dvbloco"}),
                  Texto(textos::kArquivoInvalidoProjeto) + "\r\n" +
                      QDir::toNativeSeparators(pasta + "/ruim.dvbloco") + "\r\n" +
                      MotivoXmlInvalido(pasta + "/ruim.dvbloco"),
                  "'" + pasta + QString::fromUtf8("/pasta.dvbloco' não é um arquivo comum: é uma pasta."),
                  "'" + pasta + QString::fromUtf8("/fila.dvbloco' não é um arquivo comum: é um FIFO."),
                  "'" + pasta + "/laco.dvbloco" +
                      QString::fromUtf8("' não é um arquivo comum: é uma ligação simbólica para '") + pasta +
                      QString::fromUtf8("/laco2.dvbloco', que leva a um laço de ligações simbólicas.")}));
    ASSERT_EQ(g->GetProjetosNaoAbertos().size(), 5u);
    EXPECT_EQ(g->GetProjetosNaoAbertos()[0].arquivo, pasta + "/falta.dvbloco");
    EXPECT_EQ(g->GetProjetosNaoAbertos()[4].posicao, 1);

    // A plain save keeps every one of them where it was.
    ASSERT_TRUE(g->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/G.dvgrupo").toStdString(), "<?xml version=\"1.0\"?>\n"
                                                              "<grupo ativo=\"\">\n"
                                                              "  <projeto path=\"falta.dvbloco\" />\n"
                                                              "  <projeto path=\"ruim.dvbloco\" />\n"
                                                              "  <projeto path=\"B.dvbloco\" />\n"
                                                              "  <projeto path=\"pasta.dvbloco\" />\n"
                                                              "  <projeto path=\"fila.dvbloco\" />\n"
                                                              "  <projeto path=\"laco.dvbloco\" />\n"
                                                              "</grupo>\n");

    dialogos.caixas.clear();
    EscreverArquivo(pasta + "/x.dvgrupo", "nada");
    EXPECT_FALSE(Abrir(pasta + "/x.dvgrupo"));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kArquivoInvalido) + "\r\n" +
                                            QDir::toNativeSeparators(pasta + "/x.dvgrupo") + "\r\n" +
                                            QString::fromUtf8("O arquivo não contém um documento XML."));
    // A group file that is not there, or no file: said as such, with its name, not as invalid.
    QDir().mkpath(pasta + "/y.dvgrupo");
    for (const auto& [arquivo, texto] :
         {std::pair{pasta + "/falta.dvgrupo",
                    TextoF(textos::kArquivoNaoEncontradoAspas, {pasta + "/falta.dvgrupo"})},
          std::pair{pasta + "/y.dvgrupo",
                    "'" + pasta + QString::fromUtf8("/y.dvgrupo' não é um arquivo comum: é uma pasta.")}}) {
        // Asked before another group is closed for it: only the missing file is nothing to open.
        EXPECT_EQ(GrupoProjetos::NadaParaAbrir(arquivo),
                  arquivo.endsWith("falta.dvgrupo") ? texto : QString());
        dialogos.caixas.clear();
        EXPECT_FALSE(Abrir(arquivo));
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, texto);
    }
}

// A save stops at the first project that cannot be written: neither the projects after it nor
// the group file are written, so the group file names only project files that are on disk. A
// group file that cannot be written is named with the system's reason.
TEST_F(Grupo, TheGroupFileNamesNoProjectFileThatWasNotWritten) {
    auto* velho = NovoExe(grupo, "Velho", {}, pasta);
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    ASSERT_TRUE(grupo.Salvar(false));
    const auto antes = LerArquivo(pasta + "/Grupo.dvgrupo");
    auto* novo = new ProjetoExeFalso(&grupo, QStringLiteral("Novo"));
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), novo);
    velho->falharSalvar = true;
    grupo.SetModificado(true);
    EXPECT_FALSE(grupo.Salvar(false));
    EXPECT_TRUE(grupo.GetModificado());
    EXPECT_FALSE(QFileInfo::exists(pasta + "/Novo.dvequip"))
        << "the save went on past the project that failed";
    EXPECT_EQ(LerArquivo(pasta + "/Grupo.dvgrupo"), antes);

    // The folder gone once the projects are written: the group file cannot be.
    velho->falharSalvar = false;
    novo->falharSalvar = false;
    GrupoProjetos::DefinirPassoGravacao([&] {
        if (QFileInfo::exists(pasta + "/Novo.dvequip"))
            QFile::rename(pasta, pasta + "-fora");
    });
    dialogos.caixas.clear();
    EXPECT_FALSE(grupo.Salvar(false));
    GrupoProjetos::DefinirPassoGravacao(nullptr);
    ASSERT_TRUE(QFile::rename(pasta + "-fora", pasta));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // The save's list is written before each file: it is the first that cannot be.
    const QString prefixo =
        Texto(textos::kNaoFoiPossivelSalvarProjeto) + "\r\n" +
        TextoF(textos::kFalhaGravarArquivo, {pasta + "/Grupo.dvgrupo.pendentes", QString()});
    EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(prefixo)) << dialogos.caixas[0].texto.toStdString();
    EXPECT_GT(dialogos.caixas[0].texto.size(), prefixo.size()) << "the system's reason follows";
    EXPECT_TRUE(grupo.GetModificado());
}

// A save that did not end (the program killed, a file that could not be written) left its list of
// the files it may have left named by nothing: the next open removes those of them the group does
// not name, and nothing else; while a project of the group could not be read, nothing.
TEST_F(Grupo, TheNextOpenRemovesWhatASaveThatDidNotEndLeft) {
    ASSERT_TRUE(NovoBloco("B")->Salvar(pasta));
    const QString dentro = pasta + "/g";
    QDir().mkpath(dentro);
    ASSERT_TRUE(QFile::rename(pasta + "/B.dvbloco", dentro + "/B.dvbloco"));
    for (const char* f : {"/g/solto.dvdgr", "/g/outro.dvdgr", "/fora.dvdgr"})
        EscreverArquivo(pasta + f, "x");
    const QString lista = dentro + "/G.dvgrupo.pendentes";
    const auto abrir = [&](const char* grupoXml) {
        EscreverArquivo(dentro + "/G.dvgrupo", grupoXml);
        // The file the save left, stamped as it left it.
        EscreverArquivo(lista, Lista(LinhaPendente("solto.dvdgr", dentro + "/solto.dvdgr") +
                                     "B.dvbloco\nG.dvgrupo\n../fora.dvdgr\n"));
        dialogos.caixas.clear();
        return Abrir(dentro + "/G.dvgrupo");
    };

    auto g = abrir("<grupo><projeto path=\"B.dvbloco\"/><projeto path=\"falta.dvbloco\"/></grupo>");
    ASSERT_TRUE(g);
    EXPECT_TRUE(QFileInfo::exists(dentro + "/solto.dvdgr")) << "removed though a project was not read";
    EXPECT_TRUE(QFileInfo::exists(lista));
    g.reset();

    g = abrir("<grupo><projeto path=\"B.dvbloco\"/></grupo>");
    ASSERT_TRUE(g);
    ASSERT_EQ(dialogos.caixas.size(), 1u) << "what was taken back is not said";
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Informacao);
    EXPECT_TRUE(dialogos.caixas[0].texto.endsWith("\r\n" + dentro + "/solto.dvdgr"))
        << dialogos.caixas[0].texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dentro + "/solto.dvdgr"));
    EXPECT_FALSE(QFileInfo::exists(lista));
    for (const char* f : {"/g/B.dvbloco", "/g/G.dvgrupo", "/g/outro.dvdgr", "/fora.dvdgr"})
        EXPECT_TRUE(QFileInfo::exists(pasta + f)) << f;
    g.reset();

    // A file the save did not write but left (a rename's old file) goes only once the group names
    // the file that took its place: a group file that names neither keeps it.
    for (const bool sucessorNomeado : {false, true}) {
        SCOPED_TRACE(sucessorNomeado ? "its successor named" : "its successor named by nothing");
        EscreverArquivo(dentro + "/Velho.dvdgr", "o diagrama antes do nome novo");
        EscreverArquivo(dentro + "/G.dvgrupo",
                        sucessorNomeado ? "<grupo><projeto path=\"B.dvbloco\"/></grupo>" : "<grupo/>");
        EscreverArquivo(lista, Lista((QStringLiteral("Velho.dvdgr\t") +
                                      EstampaArquivo::De(dentro + "/Velho.dvdgr").Campos() + "\tB.dvbloco\n")
                                         .toUtf8()));
        dialogos.caixas.clear();
        g = Abrir(dentro + "/G.dvgrupo");
        ASSERT_TRUE(g);
        EXPECT_EQ(QFileInfo::exists(dentro + "/Velho.dvdgr"), !sucessorNomeado);
        EXPECT_EQ(dialogos.caixas.size(), sucessorNomeado ? 1u : 0u);
        EXPECT_FALSE(QFileInfo::exists(lista));
        g.reset();
    }
}

// A name a save that did not end was to write, where a file lies that nothing proves the save wrote
// (no stamp recorded for it; a write under way whose bytes it does not hold) and the group names
// none: it stays byte for byte, and the next open says so, with what it took back; named by nothing
// unsaid, it would only take a name a new document then skips.
TEST_F(Grupo, AFileNothingProvesACutSaveWroteIsKeptAndSaid) {
    ASSERT_TRUE(NovoBloco("B")->Salvar(pasta));
    const QString grupo = pasta + "/G.dvgrupo";
    EscreverArquivo(grupo, "<grupo><projeto path=\"B.dvbloco\"/></grupo>");
    const QString solto = pasta + "/solto.dvdgr";
    EscreverArquivo(solto, "x");
    const QString primeiro = pasta + "/Diagrama 1.dvdgr", segundo = pasta + "/Diagrama 2.dvdgr";
    EscreverArquivo(primeiro, "de outro programa");
    EscreverArquivo(segundo, "de outro programa também");
    const QByteArray gravaria = "o que o salvamento gravaria";
    const QByteArray hash = QCryptographicHash::hash(gravaria, QCryptographicHash::Sha256).toHex();
    EscreverArquivo(
        grupo + ".pendentes",
        Lista(LinhaPendente("solto.dvdgr", solto) + "Diagrama 1.dvdgr\n~\tDiagrama 2.dvdgr\t1\t0\t" +
              QByteArray::number(gravaria.size()) + '\t' + hash + "\nDiagrama 2.dvdgr\nB.dvbloco\n"));
    auto g = Abrir(grupo);
    ASSERT_TRUE(g);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    const QString texto = dialogos.caixas[0].texto;
    const qsizetype naoProvados = texto.indexOf(QString::fromUtf8("nada prova"));
    ASSERT_GE(naoProvados, 0) << texto.toStdString();
    EXPECT_LT(texto.indexOf(solto), naoProvados) << "the file it wrote, said as kept";
    EXPECT_GT(texto.indexOf(primeiro), naoProvados) << texto.toStdString();
    EXPECT_GT(texto.indexOf(segundo), naoProvados) << texto.toStdString();
    EXPECT_FALSE(texto.contains(pasta + "/B.dvbloco")) << "a file the group names, said";
    EXPECT_FALSE(QFileInfo::exists(solto));
    EXPECT_EQ(LerArquivo(primeiro), "de outro programa");
    EXPECT_EQ(LerArquivo(segundo), "de outro programa também");
    EXPECT_FALSE(QFileInfo::exists(grupo + ".pendentes"));
}

// A save that ends takes its list away whatever it could read: a project of the group that could
// not be opened leaves no list behind, in place or in a new folder, for a later open to act on.
TEST_F(Grupo, ASaveThatEndsLeavesNoList) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    EscreverArquivo(dir + "/Amostra.dvgrupo",
                    LerArquivo(arquivo).replace("</grupo>", "<projeto path=\"Media.dvbloco\"/></grupo>"));
    EscreverArquivo(dir + "/Media.dvbloco", "<projeto");
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetProjetosNaoAbertos().size(), 1u);
    Projeto* sala = g->GetProjetoPorNome("Sala");
    ASSERT_TRUE(sala);
    ASSERT_TRUE(g->NovoDiagrama(sala));
    const QString nova = pasta + "/nova";
    QDir().mkpath(nova);
    dialogos.pasta = [&](const QString&) { return nova; };
    for (const bool salvarComo : {false, true}) {
        SCOPED_TRACE(salvarComo ? "save-as into a new folder" : "save in place");
        bool listada = false;
        GrupoProjetos::DefinirPassoGravacao([&] {
            listada = listada || QFileInfo::exists(g->GetPasta() + "/Amostra.dvgrupo.pendentes") ||
                      QFileInfo::exists(nova + "/Amostra.dvgrupo.pendentes");
        });
        dialogos.caixas.clear();
        EXPECT_TRUE(g->Salvar(salvarComo));
        GrupoProjetos::DefinirPassoGravacao(nullptr);
        EXPECT_TRUE(listada) << "the save wrote no list";
        EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(g->GetArquivo() + ".pendentes")) << "the list outlived its save";
    }
}

// The list a save that did not end leaves names files with the stamps the save left them with: the
// next open, and the next save's end, remove one only while it is still that file. Whatever else
// the list names (a file since changed, what is no regular file, a lock, a group file, another
// group's file) stays, and the user is told once; a list that is no regular file, or too large to
// be one, is no list.
TEST_F(Grupo, APendingListRemovesOnlyTheFilesTheSaveLeft) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString lista = arquivo + ".pendentes";
    // The file a save wrote and left named by nothing, as it left it: it goes.
    const auto deixado = [&](const QString& nome) {
        EscreverArquivo(dir + '/' + nome, "do programa");
        return LinhaPendente(nome, dir + '/' + nome);
    };

    // A folder as a user may have it: a list copied with it (or written by hand) naming a file of the user,
    // another group of the folder and its project, and the group's own lock. Stamped as they are
    // now, even: none of them goes, the lock taken stays taken, and the user is told once.
    EscreverArquivo(dir + "/leia-me.txt", "notas");
    EscreverArquivo(dir + "/Outro.dvgrupo", "<grupo ativo=\"\"><projeto path=\"Outro.dvequip\"/></grupo>");
    EscreverArquivo(dir + "/Outro.dvequip", "<projeto tipo=\"exe\" descricao=\"\" versao=\"\"/>");
    const QStringList hostis = {"leia-me.txt", "Outro.dvgrupo", "Outro.dvequip", "Amostra.dvgrupo.lock"};
    for (const bool aoSalvar : {false, true}) {
        SCOPED_TRACE(aoSalvar ? "at a save's end, stamped as they are" : "at the open, names only");
        QByteArray texto;
        for (const QString& n : hostis)
            texto += (n + '\n').toUtf8();
        std::unique_ptr<GrupoProjetos> g;
        if (!aoSalvar)
            EscreverArquivo(lista, Lista(texto));
        dialogos.caixas.clear();
        g = Abrir(arquivo);
        ASSERT_TRUE(g);
        if (aoSalvar) {
            // Stamped as they are now, the lock as the open made it: still none of them goes.
            texto.clear();
            for (const QString& n : hostis)
                texto += LinhaPendente(n, dir + '/' + n);
            EscreverArquivo(lista, Lista(texto));
            ASSERT_TRUE(g->Salvar(false));
        }
        for (const QString& n : hostis)
            EXPECT_TRUE(QFileInfo(dir + '/' + n).isFile()) << n.toStdString();
        EXPECT_EQ(LerArquivo(dir + "/leia-me.txt"), "notas");
        // Names alone were listed ahead and never written by that save: nothing of it to tell.
        ASSERT_EQ(dialogos.caixas.size(), aoSalvar ? 1u : 0u);
        for (const QString& n : hostis)
            EXPECT_TRUE(!aoSalvar || dialogos.caixas[0].texto.contains(dir + '/' + n)) << n.toStdString();
        EXPECT_FALSE(
            teste::OutroProgramaAbre(arquivo, QStringLiteral("GrupoOutroPrograma.DISABLED_SeguraOGrupo")))
            << "a second program opens the group this one has open";
    }

    // Each kind of thing standing where the list names a file, at the open and at a save's end.
    const QString solto = dir + "/solto.dvdgr";
    for (const bool aoSalvar : {false, true})
        for (const teste::Intruso i : teste::kIntrusos) {
            SCOPED_TRACE(std::string(teste::NomeIntruso(i)) +
                         (aoSalvar ? " at a save's end" : " at the open"));
            // The save left its file; then another program put this in its place.
            const QByteArray texto = deixado("solto.dvdgr") + deixado("meu.dvdgr");
            QFile::remove(solto);
            teste::Plantar(i, solto);
            std::unique_ptr<GrupoProjetos> g;
            if (aoSalvar) {
                g = Abrir(arquivo);
                ASSERT_TRUE(g);
                EscreverArquivo(lista, Lista(texto));
                dialogos.caixas.clear();
                ASSERT_TRUE(g->Salvar(false));
            } else {
                EscreverArquivo(lista, Lista(texto));
                dialogos.caixas.clear();
                g = Abrir(arquivo);
                ASSERT_TRUE(g);
            }
            EXPECT_TRUE(teste::Intacto(i, solto));
            EXPECT_FALSE(QFileInfo::exists(dir + "/meu.dvdgr")) << "the file the save left stayed";
            // What was taken back, then what was kept.
            ASSERT_EQ(dialogos.caixas.size(), 2u);
            EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Informacao);
            EXPECT_TRUE(dialogos.caixas[0].texto.endsWith("\r\n" + dir + "/meu.dvdgr"));
            EXPECT_EQ(dialogos.caixas[1],
                      (DialogosRoteiro::Caixa{TipoDialogo::Informacao,
                                              TextoF(textos::kArquivosMantidos, {solto})}));
            EXPECT_FALSE(QFileInfo::exists(lista));
            g.reset();
            QDir(solto).removeRecursively();
            QFile::remove(solto);
        }

    // The list itself no regular file, or too large to be one: the open neither hangs nor grows,
    // and removes nothing.
    for (const teste::Intruso i :
         {teste::Intruso::Fifo, teste::Intruso::LinkDispositivo, teste::Intruso::Pasta}) {
        SCOPED_TRACE(std::string("the list is ") + teste::NomeIntruso(i));
        const QByteArray texto = deixado("meu.dvdgr");
        teste::Plantar(i, lista);
        dialogos.caixas.clear();
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        EXPECT_TRUE(teste::Intacto(i, lista));
        EXPECT_TRUE(QFileInfo::exists(dir + "/meu.dvdgr"));
        g.reset();
        QDir(lista).removeRecursively();
        QFile::remove(lista);
        QFile::remove(dir + "/meu.dvdgr");
    }

    // A save into another folder that stops before its group file is written takes its list back
    // while it is the list it wrote: what another program put in its place stays, told once.
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    auto* sala = static_cast<ProjetoExeFalso*>(g->GetProjetoPorNome("Sala"));
    ASSERT_TRUE(sala);
    sala->falharSalvar = true;
    const QString outra = pasta + "/parada";
    const QString outraLista = outra + "/Amostra.dvgrupo.pendentes";
    QDir().mkpath(outra);
    dialogos.pasta = [&](const QString&) { return outra; };
    for (const std::optional<teste::Intruso> i :
         {std::optional<teste::Intruso>(), std::optional(teste::Intruso::Alheio),
          std::optional(teste::Intruso::Fifo), std::optional(teste::Intruso::LinkDispositivo),
          std::optional(teste::Intruso::Pasta)}) {
        SCOPED_TRACE(i ? std::string(teste::NomeIntruso(*i)) + " in the list's place"
                       : "the list as written");
        bool listada = false;
        GrupoProjetos::DefinirPassoGravacao([&] {
            listada = listada || QFileInfo(outraLista).isFile();
            if (i && QFileInfo(outraLista).isFile()) {
                QFile::remove(outraLista);
                teste::Plantar(*i, outraLista);
            }
        });
        dialogos.caixas.clear();
        EXPECT_FALSE(g->Salvar(true));
        GrupoProjetos::DefinirPassoGravacao(nullptr);
        EXPECT_TRUE(listada) << "the save wrote no list";
        EXPECT_FALSE(QFileInfo::exists(outra + "/Amostra.dvgrupo"));
        EXPECT_EQ(g->GetArquivo(), arquivo);
        if (i) {
            EXPECT_TRUE(teste::Intacto(*i, outraLista));
            EXPECT_EQ(dialogos.caixas,
                      (std::vector<DialogosRoteiro::Caixa>{
                          {TipoDialogo::Informacao, TextoF(textos::kArquivosMantidos, {outraLista})}}));
        } else {
            EXPECT_FALSE(QFileInfo::exists(outraLista) || QFileInfo(outraLista).isSymLink());
            EXPECT_TRUE(dialogos.caixas.empty());
        }
        QDir(outraLista).removeRecursively();
        QFile::remove(outraLista);
    }
}

// A list (damaged, or another's) whose records carry the exact device, inode, size and time, or
// the inode and bytes, of what a list may not name: the group file, its lock (as the open holds
// it: read at a save's start), another group's project, a note. Whatever record names them (a file
// a save wrote, one it moved out, a temporary, one put whole in place before it was stamped), each
// stays byte for byte and is said kept, once; the list itself goes.
TEST_F(Grupo, AListsRecordsNeverTakeBackWhatAListMayNotName) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString lista = arquivo + ".pendentes";
    EscreverArquivo(dir + "/leia-me.txt", "notas");
    EscreverArquivo(dir + "/Outro.dvgrupo", "<grupo ativo=\"\"><projeto path=\"Outro.dvequip\"/></grupo>");
    EscreverArquivo(dir + "/Outro.dvequip", "<projeto tipo=\"exe\" descricao=\"\" versao=\"\"/>");
    const QStringList vitimas = {"Amostra.dvgrupo", "Amostra.dvgrupo.lock", "Outro.dvequip", "leia-me.txt"};
    const auto hash = [](const QByteArray& b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
    };
    struct Registro {
        const char* nome;
        std::function<QByteArray(const QString& vitima, int i)> linhas;
    };
    const Registro registros[] = {
        {"a file moved out (~s)",
         [&](const QString& v, int i) {
             return ("~\tX" + QByteArray::number(i) + ".dvdgr\t0\t0\t1\t" + hash("x") + "\n~s\tX" +
                     QByteArray::number(i) + ".dvdgr\t" + v.toUtf8() + "\t" +
                     EstampaArquivo::De(dir + '/' + v).Campos().toUtf8() + "\n");
         }},
        {"a temporary (~t)",
         [&](const QString& v, int i) {
             const EstampaArquivo e = EstampaArquivo::De(dir + '/' + v);
             return ("~\tX" + QByteArray::number(i) + ".dvdgr\t1\t0\t" + QByteArray::number(e.tamanho) +
                     "\t" + hash(LerArquivo(dir + '/' + v)) + "\n~t\tX" + QByteArray::number(i) + ".dvdgr\t" +
                     v.toUtf8() + "\t" + QByteArray::number(e.dispositivo) + "\t" +
                     QByteArray::number(e.inode) + "\n");
         }},
        {"a file put whole in place (~t at its own name)",
         [&](const QString& v, int) {
             const EstampaArquivo e = EstampaArquivo::De(dir + '/' + v);
             return ("~\t" + v.toUtf8() + "\t1\t0\t" + QByteArray::number(e.tamanho) + "\t" +
                     hash(LerArquivo(dir + '/' + v)) + "\n~t\t" + v.toUtf8() + "\t" + v.toUtf8() +
                     ".abcdef\t" + QByteArray::number(e.dispositivo) + "\t" + QByteArray::number(e.inode) +
                     "\n" + v.toUtf8() + "\n");
         }},
        {"a file the save wrote, stamped",
         [&](const QString& v, int) { return LinhaPendente(v, dir + '/' + v); }},
    };
    for (const bool aoSalvar : {false, true})
        for (const Registro& r : registros) {
            SCOPED_TRACE(std::string(r.nome) + (aoSalvar ? ", at a save's start" : ", at the open"));
            std::unique_ptr<GrupoProjetos> g;
            if (aoSalvar) {
                g = Abrir(arquivo);
                ASSERT_TRUE(g);
            }
            QStringList estas = vitimas;
            if (!aoSalvar)
                estas.removeAll("Amostra.dvgrupo.lock"); // made anew by the open
            std::map<QString, QByteArray> antes;
            for (const QString& v : estas)
                antes[v] = LerArquivo(dir + '/' + v);
            QByteArray texto;
            int i = 0;
            for (const QString& v : estas)
                texto += r.linhas(v, i++);
            EscreverArquivo(lista, Lista(texto));
            dialogos.caixas.clear();
            if (aoSalvar) {
                EXPECT_TRUE(g->Salvar(false));
            } else {
                g = Abrir(arquivo);
                ASSERT_TRUE(g);
            }
            for (const QString& v : estas)
                EXPECT_EQ(LerArquivo(dir + '/' + v), antes[v]) << v.toStdString();
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Informacao);
            const QString caixa = dialogos.caixas[0].texto;
            EXPECT_TRUE(caixa.startsWith(TextoF(textos::kArquivosMantidos, {QString()})))
                << caixa.toStdString();
            for (const QString& v : estas)
                EXPECT_TRUE(caixa.contains(dir + '/' + v)) << caixa.toStdString();
            EXPECT_FALSE(QFileInfo::exists(lista)) << "a list that names what it may not stays";
            g.reset();
        }
}

// A file at the list's name that is no list (here 100 MB) is told kept at the open; the next save
// names it and asks before anything is written: "Não" keeps it whole, "Sim" gives it up.
TEST_F(Grupo, AFileToldKeptAtTheListsNameIsAskedForBeforeASave) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString lista = arquivo + ".pendentes";
    constexpr qint64 kTamanho = 100LL * 1024 * 1024;
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kTamanho));
    }
    dialogos.caixas.clear();
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Informacao, ListaAlheia(lista)}}));
    Projeto* sala = g->GetProjetoPorNome("Sala");
    ASSERT_TRUE(sala);
    ASSERT_TRUE(g->NovoDiagrama(sala));
    for (const int resposta : {mrNao, mrSim}) {
        SCOPED_TRACE(resposta == mrSim ? "given up" : "kept");
        dialogos.caixas.clear();
        dialogos.respostas = {resposta};
        EXPECT_EQ(g->Salvar(false), resposta == mrSim);
        EXPECT_EQ(dialogos.caixas,
                  (std::vector<DialogosRoteiro::Caixa>{
                      {TipoDialogo::Confirmacao, TextoF(textos::kSubstituirArquivosAlheios, {lista})}}));
        if (resposta == mrNao)
            EXPECT_EQ(QFileInfo(lista).size(), kTamanho) << "the file told kept was written over";
        else
            EXPECT_FALSE(QFileInfo::exists(lista));
    }
}

// Another program's copy of `destino`, put at its name by a rename (as sync clients and version
// control write), once, by the hooks below.
QString chegaNoGrupo;
QByteArray chegadaNoGrupo;
void ChegarNoGrupo(const QString& destino) {
    if (chegaNoGrupo.isEmpty() || QDir::cleanPath(destino) != chegaNoGrupo)
        return;
    chegaNoGrupo.clear();
    TrocarPorOutro(destino, chegadaNoGrupo);
}

// The group's record of its file follows every door that gives it one: an open (from its read), a
// save in place and a save as into another folder (from the writer), a rename not yet saved (the
// file moved, its record with it). Another program's file put at that name afterwards (right after
// the read, right after the writer placed the group's, after the rename) is asked about at the
// next save, and "Não" leaves it byte for byte; with nothing arriving, that save asks nothing.
TEST_F(Grupo, TheGroupsRecordFollowsEveryDoorThatGivesItAFile) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString outra = pasta + "/outra";
    std::map<QString, QByteArray> antes;
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        antes[f] = LerArquivo(dir + '/' + f);
    struct Porta {
        const char* nome;
        QString alvo; // the group's file afterwards
        std::function<std::unique_ptr<GrupoProjetos>()> passar;
    };
    const auto comGancho = [&](const std::function<bool(std::unique_ptr<GrupoProjetos>&)>& passo) {
        auto g = Abrir(arquivo);
        EXPECT_TRUE(g);
        g->SetModificado(true);
        arquivo::detalhe::depoisDeColocar = [](const std::filesystem::path& d) {
            ChegarNoGrupo(QFile::decodeName(QByteArray::fromStdString(d.string())));
        };
        EXPECT_TRUE(passo(g));
        arquivo::detalhe::depoisDeColocar = nullptr;
        return g;
    };
    const std::vector<Porta> portas = {
        {"the open", arquivo,
         [&] {
             DefinirDepoisDeLer(ChegarNoGrupo);
             auto g = Abrir(arquivo);
             DefinirDepoisDeLer(nullptr);
             return g;
         }},
        {"a save in place", arquivo, [&] { return comGancho([](auto& g) { return g->Salvar(false); }); }},
        {"a save as", outra + "/Amostra.dvgrupo",
         [&] {
             dialogos.pasta = [&](const QString&) { return outra; };
             return comGancho([](auto& g) { return g->Salvar(true); });
         }},
        {"a rename not saved", dir + "/Outro.dvgrupo",
         [&] {
             auto g = Abrir(arquivo);
             EXPECT_TRUE(g && g->Renomear("Outro"));
             ChegarNoGrupo(dir + "/Outro.dvgrupo");
             return g;
         }},
    };
    for (const Porta& porta : portas)
        for (const bool chega : {true, false}) {
            SCOPED_TRACE(std::string(porta.nome) +
                         (chega ? ", another program's file arrives" : ", nothing"));
            QDir(dir).removeRecursively();
            QDir(outra).removeRecursively();
            QDir().mkpath(outra);
            for (const auto& [f, bytes] : antes)
                EscreverArquivo(dir + '/' + f, bytes);
            chegaNoGrupo = chega ? porta.alvo : QString();
            chegadaNoGrupo =
                "<grupo ativo=\"\"><projeto path=\"Sala.dvequip\"/></grupo><!-- de outro programa -->\n";
            dialogos.caixas.clear();
            auto g = porta.passar();
            ASSERT_TRUE(g);
            EXPECT_TRUE(chegaNoGrupo.isEmpty()) << "nothing arrived";
            ASSERT_EQ(g->GetArquivo(), porta.alvo);
            EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
            g->SetModificado(true);
            dialogos.respostas = {mrNao};
            EXPECT_EQ(g->Salvar(false), !chega);
            if (chega) {
                EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                               {TipoDialogo::Confirmacao,
                                                TextoF(textos::kArquivoAlteradoNoDisco, {porta.alvo})}}));
                EXPECT_EQ(LerArquivo(porta.alvo), chegadaNoGrupo) << "overwritten";
            } else {
                EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
            }
            dialogos.respostas.clear();
        }
}

// What lies at the names of the group's own files is never written through nor over unasked, nor
// read as the group's: the group file and its list (put there while the group is open, before its
// save or during it) and the lock and the lock's removal lock (before the open). Each thing keeps
// its bytes, said once, or a regular file is replaced once the user gave it up. Another group's
// file, linked there by name or by a second name, keeps its bytes all the same.
TEST_F(Grupo, NothingAtTheGroupsOwnNamesIsWrittenOverUnasked) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString lista = arquivo + ".pendentes";
    const QString outro = teste::NaPasta(dir, teste::kOutroGrupo);
    const QByteArray doOutro = "<projeto tipo=\"exe\" descricao=\"\" versao=\"\"/>\n";
    EscreverArquivo(outro, doOutro);
    std::vector<std::pair<QString, QByteArray>> antes;
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        antes.emplace_back(f, LerArquivo(dir + '/' + f));
    const auto refazer = [&] {
        QDir(dir).removeRecursively();
        for (const auto& [f, bytes] : antes)
            EscreverArquivo(dir + '/' + f, bytes);
    };
    // The fixture's kinds, and (none) a symbolic link to the other group's file.
    using Intruso = std::optional<teste::Intruso>;
    const Intruso intrusos[] = {std::nullopt,         teste::Intruso::OutroGrupo,      teste::Intruso::Alheio,
                                teste::Intruso::Fifo, teste::Intruso::LinkDispositivo, teste::Intruso::Pasta};
    const auto nome = [](const Intruso& i) {
        return std::string(i ? teste::NomeIntruso(*i) : "a link to another group's file");
    };
    const auto plantar = [&](const Intruso& i, const QString& alvo) {
        if (i)
            teste::Plantar(*i, alvo, dir);
        else
            ASSERT_TRUE(QFile::link(outro, alvo));
    };
    const auto intacto = [&](const Intruso& i, const QString& alvo) {
        return i ? teste::Intacto(*i, alvo, dir) : QFileInfo(alvo).symLinkTarget() == outro;
    };
    const auto comum = [](const Intruso& i) { return i && teste::Comum(*i); };
    // What is said of one that is no regular file, left as it is.
    const auto naoComum = [&](const Intruso& i, const QString& alvo) {
        return i ? teste::NaoComumMantido(*i, alvo, dir)
                 : "'" + alvo +
                       QString::fromUtf8("' não é um arquivo comum: é uma ligação simbólica para '") + outro +
                       QString::fromUtf8("', que leva a um arquivo comum; fica como está.");
    };
    const QString falha = Texto(textos::kNaoFoiPossivelSalvarProjeto) + "\r\n";

    for (const QString& alvo : {arquivo, lista})
        for (const bool durante : {false, true})
            for (const Intruso& i : intrusos) {
                SCOPED_TRACE(QFileInfo(alvo).fileName().toStdString() + ", " + nome(i) +
                             (durante ? ", during the save" : ", before the save"));
                auto g = Abrir(arquivo);
                ASSERT_TRUE(g);
                ASSERT_TRUE(g->NovoDiagrama(g->GetProjetoPorNome("Sala")));
                const auto colocar = [&] {
                    QDir(alvo).removeRecursively();
                    QFile::remove(alvo);
                    plantar(i, alvo);
                };
                bool plantado = false;
                if (!durante)
                    colocar();
                else
                    GrupoProjetos::DefinirPassoGravacao([&] {
                        if (!std::exchange(plantado, true))
                            colocar();
                    });
                dialogos.caixas.clear();
                dialogos.respostas = {mrNao};
                EXPECT_FALSE(g->Salvar(false));
                GrupoProjetos::DefinirPassoGravacao(nullptr);
                std::vector<DialogosRoteiro::Caixa> esperadas;
                if (!comum(i))
                    esperadas = {{TipoDialogo::Erro, falha + naoComum(i, alvo)}};
                else if (durante)
                    esperadas = {{TipoDialogo::Erro, falha + TextoF(textos::kArquivosMantidos, {alvo})}};
                else if (alvo == arquivo) // the group's own file, changed since it was read
                    esperadas = {{TipoDialogo::Confirmacao, TextoF(textos::kArquivoAlteradoNoDisco, {alvo})}};
                else
                    esperadas = {
                        {TipoDialogo::Confirmacao, TextoF(textos::kSubstituirArquivosAlheios, {alvo})}};
                EXPECT_EQ(dialogos.caixas, esperadas);
                EXPECT_TRUE(intacto(i, alvo));
                if (!durante && comum(i)) {
                    dialogos.caixas.clear();
                    dialogos.respostas = {mrSim};
                    EXPECT_TRUE(g->Salvar(false));
                    EXPECT_EQ(dialogos.caixas.size(), 1u);
                }
                g.reset();
                EXPECT_EQ(LerArquivo(outro), doOutro) << "another group's file was written through its link";
                EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/zero")).isFile()) << "written through a link";
                refazer();
            }

    for (const QString& alvo : {arquivo + ".lock", arquivo + ".lock.rmlock"})
        for (const Intruso& i : intrusos) {
            SCOPED_TRACE(QFileInfo(alvo).fileName().toStdString() + ", " + nome(i));
            plantar(i, alvo);
            const QString trava = TextoF(textos::kTravaImpossivel, {alvo}) + "\r\n";
            const QString motivo = i == teste::Intruso::Pasta ? TextoF(textos::kTravaPastaNoLugar, {alvo})
                                   : !comum(i)                ? trava + naoComum(i, alvo)
                                               : trava + TextoF(textos::kArquivosMantidos, {alvo});
            dialogos.caixas.clear();
            auto g = Abrir(arquivo);
            ASSERT_TRUE(g) << "no lock is no reason to keep the user from the group";
            EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, motivo}}));
            dialogos.caixas.clear();
            g->SetModificado(true);
            EXPECT_FALSE(g->Salvar(false)) << "saved in place with no lock";
            EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, motivo}}));
            g.reset();
            EXPECT_TRUE(intacto(i, alvo));
            EXPECT_EQ(LerArquivo(outro), doOutro);
            EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/zero")).isFile()) << "written through a link";
            refazer();
        }
}

// The user's "Sim" gives up what lay at the group's names when asked: a file another program
// rewrites while the question stands is not replaced unseen, and the save says it was kept.
TEST_F(Grupo, AFileRewrittenWhileTheReplaceQuestionStandsIsKept) {
    int n = 0;
    for (const QString& sufixo : {QString(), QStringLiteral(".pendentes")}) {
        const QString dir = pasta + "/pergunta" + QString::number(n++);
        const QString arquivo = SalvarAmostra(dir);
        const QString alvo = arquivo + sufixo;
        SCOPED_TRACE(QFileInfo(alvo).fileName().toStdString());
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        // A new diagram: the save has a file to list, so it writes its list too.
        ASSERT_TRUE(g->NovoDiagrama(g->GetProjetoPorNome("Sala")));
        // No group file and no list's lines: a user's file.
        EscreverArquivo(alvo, "do usuario\tnada de lista\n");
        const QByteArray reescrito = "reescrito por outro programa enquanto se perguntava\n";
        dialogos.caixas.clear();
        dialogos.respostas = {mrSim};
        dialogos.enquantoMostra = [&](TipoDialogo tipo) {
            if (tipo == TipoDialogo::Confirmacao)
                EscreverArquivo(alvo, reescrito);
        };
        EXPECT_FALSE(g->Salvar(false));
        dialogos.enquantoMostra = nullptr;
        ASSERT_FALSE(dialogos.caixas.empty());
        EXPECT_EQ(dialogos.caixas.front().tipo, TipoDialogo::Confirmacao);
        EXPECT_TRUE(dialogos.caixas.back().texto.contains(TextoF(textos::kArquivosMantidos, {alvo})))
            << dialogos.caixas.back().texto.toStdString();
        EXPECT_EQ(LerArquivo(alvo), reescrito);
    }
}

// Salvar como into a folder where files of the group's names lie, another group's: asked once,
// naming them, before anything is written; "Não" keeps them byte for byte and saves nothing,
// "Sim" replaces them. What is no regular file is never replaced.
TEST_F(Grupo, SaveAsAsksBeforeReplacingFilesThatAreNotTheGroups) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    const QString outra = pasta + "/outra";
    const QStringList deOutro = {outra + "/Sala.dvequip", outra + "/Sala.dvdgr",
                                 outra + "/Temperatura.dvdgr"};
    EscreverArquivo(outra + "/Outro.dvgrupo", "<grupo ativo=\"\"><projeto path=\"Sala.dvequip\"/></grupo>");
    for (const QString& c : deOutro)
        EscreverArquivo(c, "do outro grupo");
    dialogos.pasta = [&](const QString&) { return outra; };
    const QString pergunta = TextoF(textos::kSubstituirArquivosAlheios, {deOutro[0] + "\r\n" + deOutro[2]});

    dialogos.caixas.clear();
    dialogos.respostas = {mrNao};
    EXPECT_FALSE(g->Salvar(true));
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Confirmacao, pergunta}}));
    for (const QString& c : deOutro)
        EXPECT_EQ(LerArquivo(c), "do outro grupo") << c.toStdString();
    EXPECT_EQ(QDir(outra).entryList(QDir::Files | QDir::Hidden).size(), 4) << "written before the answer";
    EXPECT_EQ(g->GetArquivo(), arquivo);

    dialogos.caixas.clear();
    dialogos.respostas = {mrSim};
    EXPECT_TRUE(g->Salvar(true));
    EXPECT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_NE(LerArquivo(outra + "/Temperatura.dvdgr"), "do outro grupo");
    EXPECT_EQ(LerArquivo(outra + "/Sala.dvdgr"), "do outro grupo") << "a file the group does not write";
    EXPECT_EQ(g->GetArquivo(), outra + "/Amostra.dvgrupo");

    for (const teste::Intruso i : teste::kIntrusos) {
        if (i == teste::Intruso::Alheio)
            continue;
        SCOPED_TRACE(teste::NomeIntruso(i));
        const QString alvo = pasta + "/alvo" + QString::number(static_cast<int>(i));
        teste::Plantar(i, alvo + "/Temperatura.dvdgr");
        dialogos.pasta = [&](const QString&) { return alvo; };
        dialogos.caixas.clear();
        dialogos.respostas = {mrSim};
        EXPECT_FALSE(g->Salvar(true));
        EXPECT_EQ(dialogos.caixas,
                  (std::vector<DialogosRoteiro::Caixa>{
                      {TipoDialogo::Erro, Texto(textos::kNaoFoiPossivelSalvarProjeto) + "\r\n" +
                                              teste::NaoComumMantido(i, alvo + "/Temperatura.dvdgr")}}));
        EXPECT_TRUE(teste::Intacto(i, alvo + "/Temperatura.dvdgr"));
        EXPECT_FALSE(QFileInfo::exists(alvo + "/Sala.dvequip"));
    }
}

// A rename's old file goes at the save's end only while it is the file the save left: one another
// program wrote or put there meanwhile stays, said once. A duplicate's or an import's name never
// lands on what lies in the folder.
TEST_F(Grupo, RenamesDuplicatesAndImportsLeaveWhatIsNotTheirs) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    Projeto* sala = g->GetProjetoPorNome("Sala");
    ASSERT_TRUE(sala);
    ASSERT_EQ(sala->GetNumDiagramas(), 1);
    Diagrama* diagrama = sala->GetDiagrama(0);
    int n = 0;
    for (const std::optional<teste::Intruso> i :
         {std::optional<teste::Intruso>(), std::optional(teste::Intruso::Alheio),
          std::optional(teste::Intruso::Fifo), std::optional(teste::Intruso::LinkDispositivo),
          std::optional(teste::Intruso::Pasta)}) {
        SCOPED_TRACE(i ? teste::NomeIntruso(*i) : "the file the save left");
        const QString velho = diagrama->GetArquivo();
        const QString nome = "Temperatura" + QString::number(++n);
        ASSERT_TRUE(g->RenomearDiagrama(sala, diagrama, nome));
        // Another program writes, or puts something, where the old file was once the new one is.
        GrupoProjetos::DefinirPassoGravacao([&] {
            if (i && QFileInfo::exists(dir + '/' + nome + ".dvdgr") && QFileInfo(velho).isFile() &&
                !QFileInfo(velho).isSymLink()) {
                QFile::remove(velho);
                teste::Plantar(*i, velho);
            }
        });
        dialogos.caixas.clear();
        EXPECT_TRUE(g->Salvar(false));
        GrupoProjetos::DefinirPassoGravacao(nullptr);
        EXPECT_EQ(diagrama->GetArquivo(), dir + '/' + nome + ".dvdgr");
        if (i) {
            EXPECT_TRUE(teste::Intacto(*i, velho));
            EXPECT_EQ(dialogos.caixas,
                      (std::vector<DialogosRoteiro::Caixa>{
                          {TipoDialogo::Informacao, TextoF(textos::kArquivosMantidos, {velho})}}));
            QDir(velho).removeRecursively();
            QFile::remove(velho);
        } else {
            EXPECT_FALSE(QFileInfo::exists(velho));
            EXPECT_TRUE(dialogos.caixas.empty());
        }
    }

    // A duplicate takes the next name free in the folder; an import whose file name lies there is
    // refused. Whatever lies there stays as it was.
    QTemporaryDir fora;
    {
        auto b = NovoBloco("Chegada");
        ASSERT_TRUE(b->Salvar(fora.path()));
    }
    for (const teste::Intruso i : teste::kIntrusos) {
        SCOPED_TRACE(teste::NomeIntruso(i));
        const QString copia = dir + '/' + diagrama->GetNome() + " Copia 1.dvdgr";
        teste::Plantar(i, copia);
        Diagrama* d = g->DuplicarDiagrama(sala, diagrama);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetNome(), diagrama->GetNome() + " Copia 2");
        teste::Plantar(i, dir + "/Chegada.dvbloco");
        dialogos.caixas.clear();
        EXPECT_EQ(g->ImportarProjeto(fora.path() + "/Chegada.dvbloco"), nullptr);
        EXPECT_EQ(
            dialogos.caixas,
            (std::vector<DialogosRoteiro::Caixa>{
                {TipoDialogo::Erro, TextoF(textos::kArquivoJaExisteNaPasta, {dir + "/Chegada.dvbloco"})}}));
        EXPECT_TRUE(g->Salvar(false));
        EXPECT_TRUE(teste::Intacto(i, copia));
        EXPECT_TRUE(teste::Intacto(i, dir + "/Chegada.dvbloco"));
        g->RemoverDiagrama(sala, d);
        ASSERT_TRUE(g->Salvar(false));
        for (const QString& c :
             {copia, dir + "/Chegada.dvbloco", dir + '/' + diagrama->GetNome() + " Copia 2.dvdgr"}) {
            QDir(c).removeRecursively();
            QFile::remove(c);
        }
    }
}

// A renamed project's or diagram's old file that another program changed after this one read or
// last wrote it is not this program's to remove: the save writes the new file from what the user
// has, keeps the old one as the other program left it and says so once. A save cut once its group
// file named the new files leaves a list that records the old file as this program had it, so the
// next open keeps it too. Unchanged, the old file goes.
TEST_F(Grupo, ARenamesOldFileChangedByAnotherProgramIsKeptAndSaid) {
    struct Caso {
        const char* nome;
        bool projeto;  // the block project PID renamed PID2
        bool diagrama; // Sala's diagram Temperatura renamed Temp2
        bool alterado; // the old files changed by another program before the save
    };
    const Caso casos[] = {
        {"the project's file, changed", true, false, true},
        {"the diagram's file, changed", false, true, true},
        {"both, changed", true, true, true},
        {"both, unchanged", true, true, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString dir = pasta + "/renomeado" + QString::number(n++);
        const QString arquivo = SalvarAmostra(dir);
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        g->AddProjeto(*g->Licenciar(Ato::NovoProjeto, nullptr), NovoBloco().release());
        ASSERT_TRUE(g->Salvar(false));
        g = Abrir(arquivo);
        ASSERT_TRUE(g);
        Projeto* sala = g->GetProjetoPorNome("Sala");
        Projeto* pid = g->GetProjetoPorNome("PID");
        ASSERT_TRUE(sala && pid);
        QStringList velhos, novos; // in group order
        if (c.diagrama) {
            ASSERT_TRUE(g->RenomearDiagrama(sala, sala->GetDiagrama(0), "Temp2"));
            velhos << dir + "/Temperatura.dvdgr";
            novos << dir + "/Temp2.dvdgr";
        }
        if (c.projeto) {
            ASSERT_TRUE(g->RenomearProjeto(pid, "PID2"));
            velhos << dir + "/PID.dvbloco";
            novos << dir + "/PID2.dvbloco";
        }
        std::map<QString, QByteArray> deOutro;
        for (const QString& v : velhos)
            if (c.alterado) {
                deOutro[v] = LerArquivo(v) + "<!-- de outro programa -->\n";
                EscreverArquivo(v, deOutro[v]);
            }
        // The save's list as it was once the group file named the new files.
        QByteArray lista;
        GrupoProjetos::DefinirPassoGravacao([&] {
            if (QFileInfo::exists(arquivo + ".pendentes"))
                lista = LerArquivo(arquivo + ".pendentes");
        });
        dialogos.caixas.clear();
        EXPECT_TRUE(g->Salvar(false));
        GrupoProjetos::DefinirPassoGravacao(nullptr);
        for (const QString& f : novos)
            EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
        const std::vector<DialogosRoteiro::Caixa> mantidos{
            {TipoDialogo::Informacao,
             TextoF(textos::kArquivosMantidos, {GuardaArquivos::UmPorLinha(velhos)})}};
        if (!c.alterado) {
            for (const QString& v : velhos)
                EXPECT_FALSE(QFileInfo::exists(v)) << v.toStdString();
            EXPECT_TRUE(dialogos.caixas.empty());
            continue;
        }
        for (const QString& v : velhos)
            EXPECT_EQ(LerArquivo(v), deOutro[v]) << v.toStdString();
        EXPECT_EQ(dialogos.caixas, mantidos);
        g.reset();

        ASSERT_FALSE(lista.isEmpty());
        EscreverArquivo(arquivo + ".pendentes", lista);
        dialogos.caixas.clear();
        g = Abrir(arquivo);
        ASSERT_TRUE(g);
        for (const QString& v : velhos)
            EXPECT_EQ(LerArquivo(v), deOutro[v]) << v.toStdString();
        EXPECT_EQ(dialogos.caixas, mantidos);
        EXPECT_FALSE(QFileInfo::exists(arquivo + ".pendentes"));
    }
}

// An import's copy in the group's folder is the program's own, as the import wrote it: the project
// renamed before the save leaves it behind to go once the group names the new file; changed by
// another program first, it stays, said.
TEST_F(Grupo, AnImportsCopyIsLeftBehindAsTheImportWroteIt) {
    ASSERT_TRUE(grupo.Salvar(false));
    QTemporaryDir fora;
    {
        auto b = NovoBloco("Importado");
        ASSERT_TRUE(b->Salvar(fora.path()));
    }
    const QString copia = pasta + "/Importado.dvbloco";
    int n = 0;
    for (const bool alterada : {false, true}) {
        SCOPED_TRACE(alterada ? "changed by another program" : "as the import wrote it");
        Projeto* p = grupo.ImportarProjeto(fora.path() + "/Importado.dvbloco");
        ASSERT_TRUE(p);
        const QString nome = "Renomeado" + QString::number(n++);
        ASSERT_TRUE(grupo.RenomearProjeto(p, nome));
        QByteArray deOutro;
        if (alterada) {
            deOutro = LerArquivo(copia) + "<!-- de outro programa -->\n";
            EscreverArquivo(copia, deOutro);
        }
        dialogos.caixas.clear();
        ASSERT_TRUE(grupo.Salvar(false));
        EXPECT_TRUE(QFileInfo(pasta + '/' + nome + ".dvbloco").isFile());
        if (alterada) {
            EXPECT_EQ(LerArquivo(copia), deOutro);
            EXPECT_EQ(dialogos.caixas,
                      (std::vector<DialogosRoteiro::Caixa>{
                          {TipoDialogo::Informacao, TextoF(textos::kArquivosMantidos, {copia})}}));
        } else {
            EXPECT_FALSE(QFileInfo::exists(copia));
            EXPECT_TRUE(dialogos.caixas.empty());
        }
    }
}

// The group renamed onto a name another program holds the lock of (its group file moved away
// while it has it open): refused before anything changes, naming who holds it, so this group
// keeps its file, name and lock, and no two programs hold one name. Once the other program lets
// the group go, the rename goes through and the group holds the new name's lock.
TEST_F(Grupo, RenamingTheGroupOntoANameAnotherProgramHoldsIsRefused) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString novo = dir + "/Grupo2.dvgrupo";
    EscreverArquivo(novo, "<grupo ativo=\"\"/>");
    QProcess outro;
    const QByteArray saida =
        teste::AbrirEmOutroPrograma(outro, novo, QStringLiteral("GrupoOutroPrograma.DISABLED_SeguraOGrupo"));
    ASSERT_TRUE(saida.contains("resultado:aberto")) << saida.toStdString();
    ASSERT_TRUE(QFile::remove(novo));
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    const QByteArray doGrupo = LerArquivo(arquivo);
    dialogos.caixas.clear();
    EXPECT_FALSE(g->Renomear(QStringLiteral("Grupo2")));
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Erro,
                                    QString::fromUtf8("O projeto não pôde ser renomeado.\r\n") +
                                        TextoF(textos::kGrupoEmUso, {novo, QFileInfo(novo + ".lock").owner(),
                                                                     QSysInfo::machineHostName(),
                                                                     QString::number(outro.processId())}) +
                                        " " + TextoF(textos::kTravaRemovivel, {novo + ".lock"})}}));
    EXPECT_EQ(LerArquivo(arquivo), doGrupo);
    EXPECT_FALSE(QFileInfo::exists(novo));
    EXPECT_EQ(g->GetArquivo(), arquivo);
    EXPECT_EQ(g->GetNome(), "Amostra");
    g->SetModificado(true);
    dialogos.caixas.clear();
    EXPECT_TRUE(g->Salvar(false)) << "the group lost its lock";
    EXPECT_TRUE(dialogos.caixas.empty());

    outro.closeWriteChannel();
    EXPECT_TRUE(outro.waitForFinished(20000));
    EXPECT_TRUE(g->Renomear(QStringLiteral("Grupo2")));
    EXPECT_TRUE(dialogos.caixas.empty());
    EXPECT_EQ(g->GetArquivo(), novo);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(teste::OutroProgramaAbre(novo, QStringLiteral("GrupoOutroPrograma.DISABLED_SeguraOGrupo")))
        << "the renamed group is not held";
}

// The other program of the lock test: this test program run again with only the test below, it
// opens the group it is given, says what it was told, and holds the group until its input closes.
TEST(GrupoOutroPrograma, DISABLED_SeguraOGrupo) {
    teste::SegurarGrupo([](const QString& arquivo) { return GrupoProjetos::Abrir(arquivo); });
}

// Two programs on one group: the second is told who holds it (user, computer, process) and does
// not open it, nor save over it; once the first closes the group, it opens.
TEST_F(Grupo, ASecondProgramOnTheGroupIsToldWhoHoldsIt) {
    const auto outroPrograma = [](QProcess& p, const QString& arquivo) {
        return teste::AbrirEmOutroPrograma(p, arquivo,
                                           QStringLiteral("GrupoOutroPrograma.DISABLED_SeguraOGrupo"));
    };
    const QString host = QSysInfo::machineHostName();

    // This program holds its saved group: the other one is told so, naming this process.
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    ASSERT_TRUE(grupo.Salvar(false));
    const QString meu = pasta + "/Grupo.dvgrupo";
    {
        QProcess outro;
        const QByteArray saida = outroPrograma(outro, meu);
        EXPECT_TRUE(saida.contains("resultado:recusado")) << saida.toStdString();
        const QString esperado =
            TextoF(textos::kGrupoEmUso, {meu, QFileInfo(meu + ".lock").owner(), host,
                                         QString::number(QCoreApplication::applicationPid())}) +
            " " + TextoF(textos::kTravaRemovivel, {meu + ".lock"});
        EXPECT_TRUE(QString::fromUtf8(saida).contains("caixa:" + esperado)) << saida.toStdString();
        EXPECT_TRUE(outro.waitForFinished(20000));
    }

    // The other program holds a group: this one is refused at open and at a save onto it.
    const QString dele = pasta + "/sub/Outro.dvgrupo";
    QDir().mkpath(pasta + "/sub");
    EscreverArquivo(dele, "<grupo ativo=\"\"/>");
    QProcess outro;
    const QByteArray saida = outroPrograma(outro, dele);
    ASSERT_TRUE(saida.contains("resultado:aberto")) << saida.toStdString();
    const QString esperado = TextoF(textos::kGrupoEmUso, {dele, QFileInfo(dele + ".lock").owner(), host,
                                                          QString::number(outro.processId())}) +
                             " " + TextoF(textos::kTravaRemovivel, {dele + ".lock"});
    dialogos.caixas.clear();
    EXPECT_FALSE(Abrir(dele));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, esperado);
    GrupoProjetos mesmoNome(QStringLiteral("Outro"), true);
    dialogos.pasta = [&](const QString&) { return pasta + "/sub"; };
    dialogos.caixas.clear();
    EXPECT_FALSE(mesmoNome.Salvar(false));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, esperado);
    EXPECT_EQ(LerArquivo(dele), "<grupo ativo=\"\"/>");

    // Closed there, it opens here.
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(20000));
    dialogos.caixas.clear();
    EXPECT_TRUE(Abrir(dele));
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Two projects over one file would overwrite each other's edits: the file is opened once, the
// repetition is named, and the next save lists it once.
TEST_F(Grupo, AProjectFileNamedTwiceIsOpenedOnce) {
    auto b = NovoBloco("B");
    ASSERT_TRUE(b->Salvar(pasta));
    QDir().mkpath(pasta + "/sub");
    EscreverArquivo(pasta + "/G.dvgrupo",
                    "<grupo ativo=\"B\"><projeto path=\"B.dvbloco\"/><projeto path=\"sub\\..\\B.dvbloco\"/>"
                    "<projeto path=\"" +
                        pasta.toUtf8() + "/B.dvbloco\"/></grupo>");
    auto g = Abrir(pasta + "/G.dvgrupo");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetNumProjetos(), 1);
    EXPECT_TRUE(g->GetModificado());
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[0].texto,
              TextoF(textos::kProjetoRepetidoGrupo, {pasta + "/sub/../B.dvbloco", pasta + "/G.dvgrupo"}));
    EXPECT_EQ(dialogos.caixas[1].texto,
              TextoF(textos::kProjetoRepetidoGrupo, {pasta + "/B.dvbloco", pasta + "/G.dvgrupo"}));
}

TEST_F(Grupo, OpeningAProjectFileMakesAnUnsavedGroupAroundIt) {
    auto b = NovoBloco("B");
    ASSERT_TRUE(b->Salvar(pasta));
    auto g = Abrir(pasta + "/B.dvbloco");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetNome(), "Novo Projeto");
    EXPECT_TRUE(g->GetArquivo().isEmpty());
    EXPECT_TRUE(g->GetModificado());
    ASSERT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(g->GetProjetoAtivo(), g->GetProjeto(0));
}

TEST_F(Grupo, PathsOutsideTheGroupFolderAreReadBackAsStored) {
    QTemporaryDir outra;
    auto rel = NovoBloco("Relativo");
    QDir().mkpath(pasta + "/sub");
    ASSERT_TRUE(rel->Salvar(pasta + "/sub"));
    auto abs = NovoBloco("Absoluto");
    ASSERT_TRUE(abs->Salvar(outra.path()));
    EscreverArquivo(pasta + "/G.dvgrupo",
                    ("<grupo ativo=\"Absoluto\"><projeto path=\"sub\\Relativo.dvbloco\"/>"
                     "<projeto path=\"" +
                     outra.path() + "/Absoluto.dvbloco\"/></grupo>")
                        .toUtf8());
    auto g = Abrir(pasta + "/G.dvgrupo");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->GetNumProjetos(), 2)
        << (dialogos.caixas.empty() ? "" : dialogos.caixas[0].texto.toStdString());
    EXPECT_EQ(g->GetProjeto(0)->GetArquivo(), pasta + "/sub/Relativo.dvbloco");
    EXPECT_EQ(g->GetProjeto(1)->GetArquivo(), outra.path() + "/Absoluto.dvbloco");
    EXPECT_EQ(g->GetProjetoAtivo(), g->GetProjeto(1));
}

TEST_F(Grupo, ASaveThatLosesAProjectIsNoSave) {
    auto* e = NovoExe(grupo, "E", {}, pasta);
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    e->falharSalvar = true;
    grupo.SetModificado(true);
    EXPECT_FALSE(grupo.Salvar(false));
    EXPECT_TRUE(grupo.GetModificado());

    // The question before a build: a save that failed does not let it start.
    GrupoProjetos novo(QStringLiteral("N"), true);
    auto* x = new ProjetoExeFalso(&novo, QStringLiteral("X"));
    x->falharSalvar = true;
    novo.AddProjeto(*novo.Licenciar(Ato::NovoProjeto, nullptr), x);
    dialogos.caixas.clear();
    dialogos.respostas = {mrSim};
    EXPECT_FALSE(novo.VerificarSalvo(nullptr));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kSalvarAntesDaAcao));
    dialogos.respostas = {mrNao};
    EXPECT_FALSE(novo.VerificarSalvo(x));
    x->falharSalvar = false;
    EXPECT_TRUE(novo.Salvar(false));
    EXPECT_TRUE(novo.VerificarSalvo(nullptr));
}

TEST_F(Grupo, CancellingTheFolderDialogSavesNothing) {
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    dialogos.pasta = nullptr;
    EXPECT_FALSE(grupo.Salvar(false));
    EXPECT_TRUE(grupo.GetArquivo().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pasta + "/B.dvbloco"));
}

TEST_F(Grupo, ImportCopiesTheProjectAndRefusesNamesAndForeignFiles) {
    ASSERT_TRUE(grupo.Salvar(false));
    QTemporaryDir fora;
    {
        auto b = NovoBloco("Importado");
        ASSERT_TRUE(b->Salvar(fora.path()));
    }
    dialogos.abrir = [&](const QString& titulo, const QString& filtro) {
        EXPECT_EQ(titulo, Texto(textos::kTituloImportarProjeto));
        EXPECT_EQ(filtro, "Equipamento e Bloco|*.dvequip;*.dvbloco");
        return fora.path() + "/Importado.dvbloco";
    };
    grupo.ImportarProjeto();
    ASSERT_EQ(grupo.GetNumProjetos(), 1);
    EXPECT_EQ(grupo.GetProjeto(0)->GetArquivo(), pasta + "/Importado.dvbloco");
    EXPECT_EQ(LerArquivo(pasta + "/Importado.dvbloco"), LerArquivo(fora.path() + "/Importado.dvbloco"));
    EXPECT_TRUE(grupo.GetModificado());
    grupo.ImportarProjeto();
    EXPECT_EQ(grupo.GetNumProjetos(), 1);
    EXPECT_EQ(dialogos.caixas.back().texto, TextoF(textos::kProjetoMesmoNome, {"Importado"}));

    // An equipment project from elsewhere whose diagram is named like one already in the group
    // folder: the other project's file stays as it was, and nothing is imported.
    NovoExe(grupo, "A", {"Diagrama 1"}, pasta);
    const QByteArray deA = LerArquivo(pasta + "/Diagrama 1.dvdgr");
    ASSERT_FALSE(deA.isEmpty());
    GrupoProjetos outro(QStringLiteral("O"), true);
    outro.SetEquipamentos(equips.get());
    auto* b = NovoExe(outro, "B", {"Diagrama 1"}, fora.path());
    b->GetDiagrama(0)
        ->MudarDesenho(*b->GetDiagrama(0)->GetProjeto()->Licenciar(Ato::Editar))
        ->Adicionar(std::make_unique<dgr::BlocoTexto>());
    b->GetDiagrama(0)->SetModificado(true);
    ASSERT_TRUE(b->Salvar(fora.path()));
    ASSERT_NE(LerArquivo(fora.path() + "/Diagrama 1.dvdgr"), deA);
    dialogos.caixas.clear();
    EXPECT_EQ(grupo.ImportarProjeto(fora.path() + "/B.dvequip"), nullptr);
    EXPECT_EQ(LerArquivo(pasta + "/Diagrama 1.dvdgr"), deA);
    EXPECT_FALSE(QFileInfo::exists(pasta + "/B.dvequip"));
    EXPECT_EQ(grupo.GetProjetoPorNome("B"), nullptr);
    ASSERT_FALSE(dialogos.caixas.empty());
    // The box names the refused diagram's project and both files.
    EXPECT_EQ(dialogos.caixas.back().texto,
              TextoF(textos::kDiagramaNomeIgualArquivos,
                     {"Diagrama 1", "B", QDir::toNativeSeparators(fora.path() + "/Diagrama 1.dvdgr"),
                      "Diagrama 1", "A", QDir::toNativeSeparators(pasta + "/Diagrama 1.dvdgr")}));
}

TEST_F(Grupo, EquipmentProjectsNeedTheirEquipment) {
    auto* e = NovoExe(grupo, "E", {}, pasta);
    e->equip = "outro.equip";
    pugi::xml_document doc;
    ASSERT_TRUE(CarregarXml(pasta + "/E.dvequip", doc));
    doc.document_element().attribute("equip") = "sumiu.equip";
    ASSERT_TRUE(SalvarXml(doc, pasta + "/E.dvequip"));
    GrupoProjetos g(QStringLiteral("G"), true);
    g.SetEquipamentos(equips.get());
    EXPECT_EQ(g.CarregarProjeto(*g.Licenciar(Ato::ImportarProjeto, nullptr),
                                g.CarregarXMLProjeto(pasta + "/E.dvequip"), true),
              nullptr);
    EXPECT_EQ(dialogos.caixas.back().texto, TextoF(textos::kEquipamentoIndisponivel, {"E", "sumiu.equip"}) +
                                                "\r\n" + QDir::toNativeSeparators(pasta + "/E.dvequip"));
    EXPECT_TRUE(g.GetModificado());
}

TEST_F(Grupo, NewDocumentsAreNumberedOverTheGroupsEquipmentProjects) {
    auto* a = NovoExe(grupo, "A", {"Diagrama 1", "Diagrama 3"}, pasta);
    auto* b = NovoExe(grupo, "B", {"Diagrama 2"}, pasta);
    auto bloco = NovoBloco("Bl");
    ProjetoBloco* bl = bloco.get();
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), bloco.release());
    EscreverArquivo(pasta + "/Código 2.dvasm", "ret\n");
    ASSERT_NE(grupo.ImportarCodigo(a, pasta + "/Código 2.dvasm"), nullptr);
    Diagrama* d = grupo.NovoDiagrama(b);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetNome(), "Diagrama 4");
    EXPECT_TRUE(d->GetModificado());
    EXPECT_TRUE(b->GetModificado());
    Codigo* c = grupo.NovoCodigo(a);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNome(), QString::fromUtf8("Código 1"));
    EXPECT_EQ(grupo.NovoCodigo(a)->GetNome(), QString::fromUtf8("Código 3"));

    struct Recusa {
        std::function<bool()> acao;
        textos::Id texto;
    } recusas[] = {
        {[&] { return grupo.NovoDiagrama(bl) == nullptr; }, textos::kSoDiagramasEmEquipamento},
        {[&] { return grupo.NovoCodigo(bl) == nullptr; }, textos::kSoCodigosEmEquipamento},
        {[&] { return grupo.ImportarDiagrama(a, a->GetDiagrama(0)->GetArquivo()) == nullptr; },
         textos::kDiagramaJaExiste},
        {[&] { return grupo.ImportarDiagrama(a, pasta + "/x/Diagrama 2.dvdgr") == nullptr; },
         textos::kDiagramaMesmoNome},
        {[&] { return grupo.ImportarCodigo(b, pasta + "/Código 2.dvasm") == nullptr; },
         textos::kCodigoJaExiste},
        {[&] { return grupo.ImportarCodigo(b, pasta + "/y/Código 1.dvasm") == nullptr; },
         textos::kCodigoMesmoNome},
        {[&] {
             grupo.SetProjetoAtivo(a);
             grupo.GetEstado().SetDepurado(a);
             const bool r = grupo.NovoDiagrama(b) == nullptr;
             return r;
         },
         textos::kDiagramaDuranteDebug},
        {[&] { return !grupo.SetProjetoAtivo(b); }, textos::kAtivarDuranteDebug},
    };
    for (const Recusa& r : recusas) {
        dialogos.caixas.clear();
        EXPECT_TRUE(r.acao()) << Texto(r.texto).toStdString();
        ASSERT_EQ(dialogos.caixas.size(), 1u) << Texto(r.texto).toStdString();
        EXPECT_EQ(dialogos.caixas[0].texto, Texto(r.texto));
    }
    EXPECT_EQ(grupo.GetProjetoAtivo(), a);
}

TEST_F(Grupo, NothingTheBuildThreadReadsIsRemovedWhileItRuns) {
    ProjetoExeFalso* p = NovoExe(grupo, "E", {"D"}, pasta);
    ASSERT_TRUE(grupo.Salvar(false));
    std::promise<void> entrou, liberar;
    std::shared_future<void> liberado = liberar.get_future().share();
    p->aoCompilar = [&, p] {
        entrou.set_value();
        liberado.wait_for(std::chrono::seconds(10));
        return p->GetNumDiagramas() == 1 && p->GetNumCodigos() == 0;
    };
    grupo.Compilar(p, false);
    ASSERT_EQ(entrou.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    dialogos.caixas.clear();
    EXPECT_TRUE(grupo.GetEstado().Compilando(p));
    // Nothing it reads is removed, added to, reordered or renamed: each door asks the one gate
    // and shows one box naming its act.
    const QString importado = pasta + QStringLiteral("/Fora.dvdgr");
    const auto antes = [](const char* ato) {
        return TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8(ato)});
    };
    const struct {
        const char* porta;
        std::function<bool()> recusada;
        QString caixa;
    } portas[] = {
        {"remove diagram",
         [&] {
             grupo.RemoverDiagrama(p, p->GetDiagrama(0));
             return p->GetNumDiagramas() == 1;
         },
         antes("remover")},
        {"remove project",
         [&] {
             grupo.RemoverProjeto(p);
             return grupo.GetNumProjetos() == 1;
         },
         antes("remover")},
        {"new diagram", [&] { return grupo.NovoDiagrama(p) == nullptr; }, antes("adicionar")},
        {"new code", [&] { return grupo.NovoCodigo(p) == nullptr; }, antes("adicionar")},
        {"duplicate diagram", [&] { return grupo.DuplicarDiagrama(p, p->GetDiagrama(0)) == nullptr; },
         antes("adicionar")},
        {"import diagram", [&] { return grupo.ImportarDiagrama(p, importado) == nullptr; },
         antes("adicionar")},
        {"import code",
         [&] { return grupo.ImportarCodigo(p, pasta + QStringLiteral("/Fora.dvasm")) == nullptr; },
         antes("adicionar")},
        {"import project",
         [&] { return grupo.ImportarProjeto(pasta + QStringLiteral("/E.dvequip")) == nullptr; },
         antes("adicionar")},
        {"rename project", [&] { return !grupo.RenomearProjeto(p, QStringLiteral("Outro")); },
         antes("renomear")},
        {"rename diagram",
         [&] { return !grupo.RenomearDiagrama(p, p->GetDiagrama(0), QStringLiteral("Outro")); },
         antes("renomear")},
        {"rename group", [&] { return !grupo.Renomear(QStringLiteral("Outro")); }, antes("renomear")},
        {"download",
         [&] {
             grupo.Download(p, false);
             return true;
         },
         antes("fazer o download")},
        {"build",
         [&] {
             grupo.Compilar(p, false);
             return true;
         },
         antes("compilar")},
        {"close", [&] { return grupo.Recusar(Ato::Fechar, nullptr); }, Texto(textos::kAguardeCompilacao)},
    };
    for (const auto& porta : portas) {
        SCOPED_TRACE(porta.porta);
        dialogos.caixas.clear();
        EXPECT_TRUE(porta.recusada());
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, porta.caixa);
    }
    EXPECT_EQ(p->GetNumDiagramas(), 1);
    EXPECT_EQ(p->GetNumCodigos(), 0);
    EXPECT_EQ(p->GetNome(), QStringLiteral("E"));
    EXPECT_EQ(p->GetDiagrama(0)->GetNome(), QStringLiteral("D"));
    liberar.set_value();
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(10000));
    EXPECT_FALSE(grupo.GetCompilando());
    // Once it ended, they go.
    grupo.RemoverDiagrama(p, p->GetDiagrama(0));
    EXPECT_EQ(p->GetNumDiagramas(), 0);
    grupo.RemoverProjeto(p);
    EXPECT_EQ(grupo.GetNumProjetos(), 0);
}

// The group let go while a build still runs (its owner shares it with the build thread): the
// projects and their messages stay until the build has ended, then go with the group.
TEST_F(Grupo, AGroupLetGoDuringABuildKeepsItsProjectsUntilTheBuildEnds) {
    auto g = std::make_shared<GrupoProjetos>(QStringLiteral("G"), true);
    ProjetoExeFalso* p = NovoExe(*g, "E", {"D"}, pasta);
    ASSERT_TRUE(g->Salvar(false));
    std::promise<void> entrou, liberar;
    std::shared_future<void> liberado = liberar.get_future().share();
    // Longer than the group would wait for its build before freeing its projects.
    p->aoCompilar = [&, p] {
        entrou.set_value();
        liberado.wait_for(std::chrono::seconds(90));
        p->GetMensagens()->AddMensagem(tmInformacao, QStringLiteral("fim"));
        return p->GetNumDiagramas() == 1 && p->GetDiagrama(0)->GetNome() == QStringLiteral("D");
    };
    const RefRemovivel<Projeto> projeto(p);
    const std::weak_ptr<GrupoProjetos> vivo = g;
    g->Compilar(p, false);
    ASSERT_EQ(entrou.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    g.reset();
    EXPECT_FALSE(vivo.expired());
    EXPECT_TRUE(projeto);
    liberar.set_value();
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(10000));
    EXPECT_TRUE(vivo.expired());
    EXPECT_FALSE(projeto);
}

TEST_F(Grupo, RemovingAndRenamingProjects) {
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("A").release());
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    ASSERT_TRUE(grupo.Salvar(false));
    Projeto* a = grupo.GetProjeto(0);
    grupo.SetProjetoAtivo(a);
    EXPECT_FALSE(grupo.RenomearProjeto(a, "B"));
    EXPECT_TRUE(grupo.RenomearProjeto(a, "C"));
    EXPECT_EQ(a->GetArquivo(), pasta + "/A.dvbloco") << "the file moves at the save";
    ASSERT_TRUE(grupo.Salvar(false));
    EXPECT_EQ(a->GetArquivo(), pasta + "/C.dvbloco");
    EXPECT_TRUE(QFileInfo::exists(pasta + "/C.dvbloco"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/A.dvbloco"));
    grupo.RemoverProjeto(a);
    EXPECT_EQ(grupo.GetProjetoAtivo(), grupo.GetProjeto(0));
    grupo.RemoverProjeto(grupo.GetProjeto(0));
    EXPECT_EQ(grupo.GetProjetoAtivo(), nullptr);
    EXPECT_TRUE(grupo.GetModificado());
}

// A block placed on the project's first diagram, from a library of its own written into `pasta`:
// input a, parameter k and configuration c (S32), module bacs.
struct BlocoColocado {
    BlocoColocado(Projeto* p, const QString& pasta) : bib(pasta + QStringLiteral("/bib")) {
        BlocoLib lib;
        lib.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
        lib.params.AddParam("k", tvS32, "", "", "3");
        lib.configs.AddConfig("c", tvS32, "", "", "7", -1, "");
        lib.modulos.AddModulo("bacs")->AddParam("instance", "1");
        const auto v = ArquivoBlocoLib::Escrever(lib);
        EscreverArquivo(
            pasta + QStringLiteral("/bib/A/blk.bin"),
            QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size())));
        EscreverArquivo(pasta + QStringLiteral("/bib/A/blk.kyobj"), "obj");
        bib.Carregar();
        bloco = std::make_unique<BlocoProjetoExe>(90, QStringLiteral("A\\blk.bin"), p->GetDiagrama(0), &bib);
    }
    QString Param(const char* nome) const {
        QString v;
        bloco->GetParamDefault(QString::fromLatin1(nome), v);
        return v;
    }
    Biblioteca bib;
    std::unique_ptr<BlocoProjetoExe> bloco;
};

// Every change the group accepts, on project E of a group E, F (E active), in each state: idle,
// building E, building F, debugging E, debugging F. Each is done, or refused with the one box and
// nothing changed.
TEST_F(Grupo, EachChangeIsDoneOrRefusedOnceInEachState) {
#define AGUARDE(verbo) "Aguarde o fim da compilação ou cancele-a antes de " verbo "."
#define DESCONECTE(verbo) "Desconecte o equipamento antes de " verbo "."
    const char* const diagramaNoDebug =
        "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.";
    const char* const ativarNoDebug =
        "Não é possível ativar um projeto enquanto outro está em modo de debug.";
    const char* const opcoesNoDebug =
        "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.";
    const char* const projetoNoDebug =
        "Não é possível criar novo projeto enquanto um equipamento estiver em modo de debug.";
    enum { Ocioso, CompilandoE, CompilandoF, DepurandoE, DepurandoF };
    struct Mudanca {
        const char* nome;
        // Makes the change; whether the group shows it done.
        std::function<bool(GrupoProjetos&, Projeto* e, Projeto* f)> fazer;
        const char* recusas[5];
    };
    QString fora; // a copy of E's diagram outside the group's folder
    const Mudanca mudancas[] = {
        {"new diagram",
         [](GrupoProjetos& g, Projeto* e, Projeto*) { return g.NovoDiagrama(e) != nullptr; },
         {"", AGUARDE("adicionar"), "", diagramaNoDebug, diagramaNoDebug}},
        {"duplicate diagram",
         [](GrupoProjetos& g, Projeto* e, Projeto*) {
             return g.DuplicarDiagrama(e, e->GetDiagrama(0)) != nullptr;
         },
         {"", AGUARDE("adicionar"), "", diagramaNoDebug, diagramaNoDebug}},
        {"import diagram",
         [&](GrupoProjetos& g, Projeto* e, Projeto*) { return g.ImportarDiagrama(e, fora) != nullptr; },
         {"", AGUARDE("adicionar"), "", diagramaNoDebug, diagramaNoDebug}},
        {"remove diagram",
         [](GrupoProjetos& g, Projeto* e, Projeto*) {
             g.RemoverDiagrama(e, e->GetDiagrama(0));
             return e->GetNumDiagramas() == 0;
         },
         {"", AGUARDE("remover"), "", DESCONECTE("remover"), ""}},
        {"remove project",
         [](GrupoProjetos& g, Projeto* e, Projeto*) {
             g.RemoverProjeto(e);
             return g.GetNumProjetos() == 1;
         },
         {"", AGUARDE("remover"), AGUARDE("remover"), DESCONECTE("remover"), ""}},
        // The session shows the debugged project's name and runs its blocks in the order it was given.
        {"rename project",
         [](GrupoProjetos& g, Projeto* e, Projeto*) { return g.RenomearProjeto(e, QStringLiteral("Outro")); },
         {"", AGUARDE("renomear"), "", DESCONECTE("renomear"), ""}},
        {"rename E's diagram",
         [](GrupoProjetos& g, Projeto* e, Projeto*) {
             return g.RenomearDiagrama(e, e->GetDiagrama(0), QStringLiteral("Outro")) &&
                    e->GetDiagrama(0)->GetNome() == u"Outro";
         },
         {"", AGUARDE("renomear"), "", DESCONECTE("renomear"), ""}},
        {"rename group",
         [](GrupoProjetos& g, Projeto*, Projeto*) { return g.Renomear(QStringLiteral("Outro")); },
         {"", AGUARDE("renomear"), AGUARDE("renomear"), "", ""}},
        {"reorder projects",
         [](GrupoProjetos& g, Projeto*, Projeto*) { return g.MoverProjeto(0, 1); },
         {"", AGUARDE("alterar a ordem"), AGUARDE("alterar a ordem"), "", ""}},
        {"activate another",
         [](GrupoProjetos& g, Projeto*, Projeto* f) { return g.SetProjetoAtivo(f); },
         {"", "", "", ativarNoDebug, ativarNoDebug}},
        {"save as",
         [](GrupoProjetos& g, Projeto*, Projeto*) { return g.Salvar(true); },
         {"", AGUARDE("salvar como"), AGUARDE("salvar como"), "", ""}},
        // The setters below take the gate's licence; the project's or the group's door asks for it.
        {"edit E's configuration",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             const Pedido pedido = e->Licenciar(Ato::Editar);
             if (pedido)
                 static_cast<ProjetoExeFalso*>(e)->SetConfig(*pedido, 77);
             return bool(pedido);
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        {"options of E",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             const Pedido pedido = e->Licenciar(Ato::Opcoes);
             if (pedido)
                 e->SetDescricao(*pedido, QStringLiteral("nova"));
             return bool(pedido);
         },
         {"", AGUARDE("alterar as opções"), "", opcoesNoDebug, opcoesNoDebug}},
        {"add a project",
         [](GrupoProjetos& g, Projeto*, Projeto*) {
             const Pedido pedido = g.Licenciar(Ato::NovoProjeto, nullptr);
             if (pedido)
                 g.AddProjeto(*pedido, new ProjetoExeFalso(&g, QStringLiteral("N")));
             return bool(pedido);
         },
         {"", AGUARDE("adicionar"), AGUARDE("adicionar"), projetoNoDebug, projetoNoDebug}},
        // A project's documents, added and removed through the project, and its drawing edited.
        {"add a diagram to E",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             const Pedido pedido = e->Licenciar(Ato::NovoDiagrama);
             return pedido && e->AddDiagrama(*pedido, std::make_unique<Diagrama>(e, "N", QString()), true);
         },
         {"", AGUARDE("adicionar"), "", diagramaNoDebug, diagramaNoDebug}},
        {"remove E's diagram",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             const Pedido pedido = e->Licenciar(Ato::Remover);
             if (pedido)
                 e->RemoverDiagrama(*pedido, e->GetDiagrama(0));
             return e->GetNumDiagramas() == 0;
         },
         {"", AGUARDE("remover"), "", DESCONECTE("remover"), ""}},
        {"type in a code of E",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             Codigo* c = static_cast<ProjetoExeFalso*>(e)->LerCodigo(QStringLiteral("K"));
             if (const Pedido pedido = e->Licenciar(Ato::Editar))
                 c->SetLinhas(*pedido, {QStringLiteral("nop")});
             return c->GetLinhas() == QStringList{QStringLiteral("nop")};
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        {"execution order of E's blocks",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             Diagrama* d = e->GetDiagrama(0);
             BlocoProjetoExe* a = BlocosSemDesenho::Criar(*d, QStringLiteral("Controle\\PID.bin"), 91);
             BlocoProjetoExe* b = BlocosSemDesenho::Criar(*d, QStringLiteral("Controle\\PID.bin"), 92);
             if (const Pedido pedido = e->Licenciar(Ato::Ordenar))
                 d->TrocarBlocos(*pedido, a, b);
             return d->GetBloco(0) == b;
         },
         {"", AGUARDE("alterar a ordem"), "", DESCONECTE("alterar a ordem"), ""}},
        {"new code in E",
         [](GrupoProjetos& g, Projeto* e, Projeto*) { return g.NovoCodigo(e) != nullptr; },
         {"", AGUARDE("adicionar"), "", DESCONECTE("adicionar"), ""}},
        {"edit E's drawing",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             Diagrama* d = e->GetDiagrama(0);
             const int antes = d->GetDesenho()->NumControles();
             if (const Pedido pedido = d->LicenciarAlteracao())
                 d->MudarDesenho(*pedido)->Adicionar(std::make_unique<dgr::BlocoTexto>());
             return d->GetDesenho()->NumControles() == antes + 1;
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        // A package's window writing a placed block's module values: two writes, one box.
        {"package writes a block of E",
         [](GrupoProjetos&, Projeto* e, Projeto*) {
             BlocoProjetoExe* b =
                 BlocosSemDesenho::Criar(*e->GetDiagrama(0), QStringLiteral("Controle\\PID.bin"), 90);
             LeituraEscritaModulo acesso(b, nullptr, EscritaPacote::Usuario);
             acesso.SetValorParamModulo(QStringLiteral("bacs"), QStringLiteral("instance"),
                                        QStringLiteral("9"));
             acesso.SetValorParamModulo(QStringLiteral("bacs"), QStringLiteral("objeto"),
                                        QStringLiteral("AV"));
             QString v;
             const bool um =
                 b->GetParamModulo(QStringLiteral("bacs"), QStringLiteral("instance"), v) && v == u"9";
             const bool dois =
                 b->GetParamModulo(QStringLiteral("bacs"), QStringLiteral("objeto"), v) && v == u"AV";
             EXPECT_EQ(um, dois);
             return um && dois;
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        // A placed block's values: the door asks the gate for an edit of E, the block takes the licence.
        {"default value of a block of E",
         [this](GrupoProjetos&, Projeto* e, Projeto*) {
             BlocoColocado b(e, pasta);
             if (const Pedido pedido = e->Licenciar(Ato::Editar))
                 b.bloco->SetVarDefault(*pedido, QStringLiteral("a"), QStringLiteral("5"));
             return b.bloco->GetVarDefault(QStringLiteral("a")) == u"5";
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        {"parameter of a block of E",
         [this](GrupoProjetos&, Projeto* e, Projeto*) {
             BlocoColocado b(e, pasta);
             if (const Pedido pedido = e->Licenciar(Ato::Editar))
                 b.bloco->SetParamDefault(*pedido, QStringLiteral("k"), QStringLiteral("5"));
             return b.Param("k") == u"5";
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        {"configuration of a block of E",
         [this](GrupoProjetos&, Projeto* e, Projeto*) {
             BlocoColocado b(e, pasta);
             if (const Pedido pedido = e->Licenciar(Ato::Editar))
                 b.bloco->SetConfigDefault(*pedido, QStringLiteral("c"), QStringLiteral("5"));
             QString v;
             return b.bloco->GetConfigDefault(QStringLiteral("c"), v) && v == u"5";
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
        {"module parameter and array size of a block of E",
         [this](GrupoProjetos&, Projeto* e, Projeto*) {
             BlocoColocado b(e, pasta);
             if (const Pedido pedido = e->Licenciar(Ato::Editar)) {
                 b.bloco->SetParamModulo(*pedido, QStringLiteral("bacs"), QStringLiteral("instance"),
                                         QStringLiteral("5"));
                 b.bloco->SetTamanhoArray(*pedido, QStringLiteral("a"), 5);
             }
             QString v;
             int tamanho = 0;
             return b.bloco->GetParamModulo(QStringLiteral("bacs"), QStringLiteral("instance"), v) &&
                    v == u"5" && b.bloco->GetTamanhoArray(QStringLiteral("a"), tamanho) && tamanho == 5;
         },
         {"", AGUARDE("alterar"), "", DESCONECTE("alterar"), ""}},
    };
    int caso = 0;
    for (const Mudanca& m : mudancas)
        for (int estado = Ocioso; estado <= DepurandoF; ++estado) {
            SCOPED_TRACE(std::string(m.nome) + " in state " + std::to_string(estado));
            const QString dir = pasta + QStringLiteral("/caso") + QString::number(++caso);
            dialogos.pasta = [dir](const QString&) { return dir; };
            auto g = std::make_unique<GrupoProjetos>(QStringLiteral("G"), true);
            g->SetEquipamentos(equips.get());
            ProjetoExeFalso* e = NovoExe(*g, "E", {"D"}, dir);
            ProjetoExeFalso* f = NovoExe(*g, "F", {"H"}, dir);
            ASSERT_TRUE(g->Salvar(false));
            g->SetProjetoAtivo(e);
            QDir().mkpath(dir + QStringLiteral("/outra"));
            dialogos.pasta = [dir](const QString&) { return dir + QStringLiteral("/outra"); };
            QDir().mkpath(dir + QStringLiteral("/fora"));
            fora = dir + QStringLiteral("/fora/Fora.dvdgr");
            ASSERT_TRUE(QFile::copy(dir + QStringLiteral("/D.dvdgr"), fora));
            EstadoGrupo& st = g->GetEstado();
            if (estado == CompilandoE || estado == CompilandoF)
                st.IniciarCompilacao({estado == CompilandoE ? e : f});
            if (estado == DepurandoE || estado == DepurandoF)
                st.SetDepurado(estado == DepurandoE ? e : f);
            const QString arquivo = g->GetArquivo();
            dialogos.caixas.clear();
            const bool feito = m.fazer(*g, e, f);
            const QString recusa = QString::fromUtf8(m.recusas[estado]);
            if (recusa.isEmpty()) {
                EXPECT_TRUE(feito);
                EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
            } else {
                EXPECT_FALSE(feito);
                EXPECT_EQ(dialogos.caixas,
                          (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, recusa}}));
                EXPECT_EQ(g->GetNumProjetos(), 2);
                EXPECT_EQ(e->config, 0);
                EXPECT_EQ(e->GetDescricao(), QString());
                EXPECT_EQ(e->GetNumDiagramas(), 1);
                EXPECT_EQ(e->GetNome(), QStringLiteral("E"));
                EXPECT_EQ(g->GetNome(), QStringLiteral("G"));
                EXPECT_EQ(g->GetProjeto(0), e);
                EXPECT_EQ(g->GetProjetoAtivo(), e);
                EXPECT_EQ(g->GetArquivo(), arquivo);
            }
            st.TerminarCompilacao();
            st.SetDepurado(nullptr);
        }
#undef AGUARDE
#undef DESCONECTE
}

// The block project's definitions, category, icon and versions, on block E of a group E, F in the
// same five states: each change is done, or refused with the one box and nothing changed.
TEST_F(Grupo, EachChangeOfABlocksDefinitionsAndOptionsIsDoneOrRefusedOnceInEachState) {
    const char* const opcoesNoDebug =
        "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.";
    const Recusas variaveis = {"", "Aguarde o fim da compilação ou cancele-a antes de alterar as variáveis.",
                               "", "Desconecte o equipamento antes de alterar as variáveis.", ""};
    const Recusas opcoes = {"", "Aguarde o fim da compilação ou cancele-a antes de alterar as opções.", "",
                            opcoesNoDebug, opcoesNoDebug};
    const Recusas edicao = {"", "Aguarde o fim da compilação ou cancele-a antes de alterar.", "",
                            "Desconecte o equipamento antes de alterar.", ""};
    const Mudanca<ProjetoBloco> mudancas[] = {
        {"module references",
         Ato::Editar,
         [](ProjetoBloco& b, const Licenca& l) {
             ListaModulos& m = b.MudarModulos(l);
             ModuloProjeto novo(QStringLiteral("mdbs"));
             novo.AddParam(QStringLiteral("version"), QStringLiteral("2"));
             *m[0] = novo;
             m.AddModulo(QStringLiteral("tags"));
             m.Remover(1);
         },
         {"", "Aguarde o fim da compilação ou cancele-a antes de alterar.", "",
          "Desconecte o equipamento antes de alterar.", ""}},
        {"add an input", Ato::Variaveis,
         [](ProjetoBloco& b, const Licenca& l) {
             b.MudarVars(l).AddVar("novo", tvBit, tvbEntrada, "0", -1, "");
         },
         variaveis},
        {"add a parameter", Ato::Variaveis,
         [](ProjetoBloco& b, const Licenca& l) { b.MudarParams(l).AddParam("novo", tvU8, "0", "9", "1"); },
         variaveis},
        {"add a configuration", Ato::Variaveis,
         [](ProjetoBloco& b, const Licenca& l) {
             b.MudarConfigs(l).AddConfig("novo", tvU8, "0", "9", "1", -1, "");
         },
         variaveis},
        {"add an accumulator", Ato::Variaveis,
         [](ProjetoBloco& b, const Licenca& l) { b.MudarAcumuladores(l).AddAcumulador("novo", tvU32, -1); },
         variaveis},
        {"edit a definition", Ato::Variaveis,
         [](ProjetoBloco& b, const Licenca& l) { b.MudarDefinicao(l, b.params[0])->vdefault = "7"; },
         variaveis},
        {"category", Ato::Opcoes,
         [](ProjetoBloco& b, const Licenca& l) { b.SetCategoria(l, QStringLiteral("Outra")); }, opcoes},
        {"icon", Ato::Opcoes, [](ProjetoBloco& b, const Licenca& l) { b.SetIcone(l, QByteArray("png")); },
         opcoes},
        {"versions by the options", Ato::Opcoes,
         [](ProjetoBloco& b, const Licenca& l) {
             b.AplicarOpcoes(l, b.GetNome(), QStringLiteral("2.0"), 5, QString(), QByteArray(), QString());
         },
         opcoes},
        // The drawing's links, bound to the definitions.
        {"unbind a definition's links", Ato::Editar,
         [](ProjetoBloco& b, const Licenca& l) { b.RemoverVarDosLinks(l, b.vars.GetVar("sp")); }, edicao},
        {"bind the links by name", Ato::Editar, [](ProjetoBloco& b, const Licenca& l) { b.AssociarLinks(l); },
         edicao},
    };
    // What the build reads of the block.
    const auto retrato = [](const ProjetoBloco& b) {
        QStringList r = {b.categoria, QString::fromLatin1(b.icone.toHex()), b.versaoLogica, b.versaoGrafica,
                         b.GetVersao()};
        for (const ModuloProjeto* m : b.modulos.Itens())
            r << m->GetNome() + u'@' + QString::number(m->GetVersao());
        const auto definicoes = [&r](const auto& itens) {
            for (const VarBloco* v : itens)
                r << v->nome + u'=' + v->vdefault;
        };
        definicoes(b.vars.Itens());
        definicoes(b.params.Itens());
        definicoes(b.configs.Itens());
        definicoes(b.acumuladores.Itens());
        for (const OziLink* k : b.GetDesenho() ? b.GetDesenho()->GetLinks() : std::vector<OziLink*>{})
            r << k->nomeVar() + u'>' + (k->GetVar() ? k->GetVar()->nome : QString());
        return r;
    };
    NosCincoEstados<ProjetoBloco>(
        mudancas,
        [](GrupoProjetos& g) {
            auto* e = new ProjetoBloco(&g, QStringLiteral("E"), QString(), QString::fromUtf8("1.0¿2"));
            auto* f = new ProjetoBloco(&g, QStringLiteral("F"), QString(), QString::fromUtf8("1.0¿2"));
            e->MudarParams(*e->Licenciar(Ato::Variaveis)).AddParam("kp", tvU8, "0", "9", "3");
            e->SetCategoria(*e->Licenciar(Ato::Opcoes), QStringLiteral("Controle"));
            e->MudarModulos(*e->Licenciar(Ato::Editar)).AddModulo(QStringLiteral("bacs"));
            // Links "sp", bound, and "pv", named after an input added since the last binding.
            e->CriarDocumentosNovos();
            for (const char* n : {"sp", "pv"})
                e->GetDesenho()
                    ->MudarDesenho(*e->Licenciar(Ato::Editar))
                    ->Adicionar(std::make_unique<OziLink>())
                    ->SetNomeVar(n);
            e->MudarVars(*e->Licenciar(Ato::Variaveis)).AddVar("sp", tvFloat, tvbEntrada, "0", -1, "");
            e->AssociarLinks(*e->Licenciar(Ato::Editar));
            e->MudarVars(*e->Licenciar(Ato::Variaveis)).AddVar("pv", tvFloat, tvbEntrada, "0", -1, "");
            return std::pair{e, f};
        },
        retrato);
}

// What a build or a session reads changes only with the gate's licence: a door that does not ask
// the gate does not compile. Each setter, without the licence and with it.
// Each setter called as a door would, with no licence: none of these compiles. Each takes the
// licence first, or is the group's own (its list while it is read, its order through MoverProjeto).
template <class G>
concept ListaSemLicenca = requires(G& g, Projeto* p) {
    g.AddProjeto(p);
};
template <class G>
concept CarregaSemLicenca = requires(G& g, GrupoProjetos::DocumentoProjeto d) {
    g.CarregarProjeto(std::move(d), true);
};
template <class G>
concept OrdemSemLicenca = requires(G& g) {
    g.TrocarProjetos(0, 1);
};
template <class P>
concept OpcoesSemLicenca = requires(P& p) {
    p.SetDescricao(QString());
};
template <class P>
concept VersaoSemLicenca = requires(P& p) {
    p.SetVersao(QString());
};
template <class P>
concept ConfigSemLicenca = requires(P& p, std::vector<std::uint8_t> b) {
    p.SetConfig(1u, b);
};
template <class P>
concept AjudaSemLicenca = requires(P& p) {
    p.SetAjuda(0, QByteArray());
};
template <class P>
concept ModulosSemLicenca = requires(P& p) {
    p.MudarModulos();
};
template <class P>
concept ModulosPelaLeitura = requires(P& p) {
    p.modulos.Add(nullptr);
};
template <class P>
concept OpcoesBlocoSemLicenca = requires(P& p) {
    p.AplicarOpcoes(QString(), QString(), 0, QString(), QByteArray(), QString());
};
template <class D>
concept ColaSemLicenca = requires(D& d, std::vector<dgr::Controle*> f, std::vector<BlocoProjetoExe*> b) {
    d.Colar(f, b);
};
template <class D>
concept ColaAosPedacos = requires(D& d, std::vector<BlocoProjetoExe*> b) {
    d.ColarBlocos(b);
};
template <class D>
concept RecortaSemLicenca = requires(D& d, std::vector<dgr::Controle*> f, std::vector<BlocoProjetoExe*> b) {
    d.ApagarRecortados(f, b);
};
template <class P>
concept ArquivoSemLicenca = requires(P& p) {
    p.SetArquivo(QString());
};
template <class P>
concept RenomeiaDiagramaSemLicenca = requires(P& p, Diagrama* d) {
    p.RenomearDiagrama(d, QString());
};
static_assert(!ArquivoSemLicenca<Projeto> && !ArquivoSemLicenca<ComponenteProjeto> &&
              !RenomeiaDiagramaSemLicenca<Projeto>);
static_assert(!ColaSemLicenca<Diagrama> && !ColaAosPedacos<Diagrama> && !RecortaSemLicenca<Diagrama>);
static_assert(!ListaSemLicenca<GrupoProjetos> && !CarregaSemLicenca<GrupoProjetos> &&
              !OrdemSemLicenca<GrupoProjetos>);
static_assert(!OpcoesSemLicenca<Projeto> && !VersaoSemLicenca<Projeto>);
static_assert(!ConfigSemLicenca<ProjetoExe>);
static_assert(!AjudaSemLicenca<ProjetoBloco> && !ModulosSemLicenca<ProjetoBloco> &&
              !ModulosPelaLeitura<ProjetoBloco> && !OpcoesBlocoSemLicenca<ProjetoBloco>);
// The same calls with the licence do compile: the checks above fail for the licence alone.
template <class G>
concept ListaComLicenca = requires(G& g, const Licenca& l, Projeto* p, GrupoProjetos::DocumentoProjeto d) {
    g.AddProjeto(l, p);
    g.CarregarProjeto(l, std::move(d), true);
};
template <class P>
concept BlocoComLicenca = requires(P& p, const Licenca& l) {
    p.SetDescricao(l, QString());
    p.SetVersao(l, QString());
    p.SetAjuda(l, 0, QByteArray());
    p.MudarModulos(l).Add(nullptr);
    p.AplicarOpcoes(l, QString(), QString(), 0, QString(), QByteArray(), QString());
};
template <class D>
concept ColaComLicenca = requires(D& d, const Licenca& l, std::vector<const dgr::Controle*> f,
                                  std::vector<BlocoProjetoExe*> b) {
    d.Colar(l, f, b);
    d.ApagarRecortados(l, f, b);
};
template <class P>
concept ConfigComLicenca = requires(P& p, const Licenca& l, std::vector<std::uint8_t> b) {
    p.SetConfig(l, 1u, b);
};
template <class P>
concept ArquivosComLicenca = requires(P& p, const Licenca& l, Diagrama* d) {
    p.SetArquivo(l, QString());
    d->SetArquivo(l, QString());
    p.RenomearDiagrama(l, d, QString());
};
static_assert(ArquivosComLicenca<Projeto>);
static_assert(ListaComLicenca<GrupoProjetos> && BlocoComLicenca<ProjetoBloco> &&
              ConfigComLicenca<ProjetoExe> && ColaComLicenca<Diagrama>);
// The executable project's interface, address and model, and a block's module references: no
// setter without the licence, no field open, and what is read of the references is const.
template <class P>
concept InterfaceSemLicenca = requires(P& p) {
    p.SetInterface(QString(), 1u, true);
};
template <class P>
concept EquipamentoSemLicenca = requires(P& p) {
    p.SetEquipamento(QString());
};
template <class P>
concept ArquivoEquipamentoSemLicenca = requires(P& p) {
    p.SetArquivoEquipamento(QString());
};
template <class P>
concept InterfaceAberta = requires(P& p) {
    p.nomeInterface = QString();
};
template <class P>
concept EnderecoAberto = requires(P& p) {
    p.endereco = 1u;
};
template <class P>
concept EnderecoDefinidoAberto = requires(P& p) {
    p.enderecoDefinido = true;
};
template <class P>
concept EquipamentoAberto = requires(P& p) {
    p.equipamento = QString();
};
template <class P>
concept ParametroPelaLeitura = requires(P& p) {
    p.modulos[0]->AddParam(QString(), QString());
};
template <class P>
concept ReferenciaTrocadaPelaLeitura = requires(P& p, const ModuloProjeto& m) {
    *p.modulos[0] = m;
};
template <class P>
concept ProcuraPelaLeitura = requires(P& p) {
    p.modulos.GetModulo(QString())->LimparParams();
};
template <class P>
concept PercorrePelaLeitura = requires(P& p) {
    p.modulos.Itens()[0]->LimparParams();
};
template <class P>
concept RemovePelaLeitura = requires(P& p) {
    p.modulos.Remover(0);
};
template <class P>
concept ItensAbertos = requires(P& p) {
    p.modulos.itens;
};
template <class M>
concept ReferenciaAberta = requires(M& m) {
    m.nome = QString();
};
template <class M>
concept VersaoReferenciaAberta = requires(M& m) {
    m.versao = 1;
};
template <class M>
concept ParametrosAbertos = requires(M& m) {
    m.parametros;
};
static_assert(!InterfaceSemLicenca<ProjetoExe> && !EquipamentoSemLicenca<ProjetoExe> &&
              !ArquivoEquipamentoSemLicenca<ProjetoExe> && !InterfaceAberta<ProjetoExe> &&
              !EnderecoAberto<ProjetoExe> && !EnderecoDefinidoAberto<ProjetoExe> &&
              !EquipamentoAberto<ProjetoExe>);
static_assert(!ParametroPelaLeitura<ProjetoBloco> && !ReferenciaTrocadaPelaLeitura<ProjetoBloco> &&
              !ProcuraPelaLeitura<ProjetoBloco> && !PercorrePelaLeitura<ProjetoBloco> &&
              !RemovePelaLeitura<ProjetoBloco> && !ItensAbertos<ProjetoBloco>);
static_assert(!ReferenciaAberta<ModuloProjeto> && !VersaoReferenciaAberta<ModuloProjeto> &&
              !ParametrosAbertos<ModuloProjeto>);
template <class P>
concept ExeInterfaceComLicenca = requires(P& p, const Licenca& l) {
    p.SetInterface(l, QString(), 1u, true);
    p.SetEquipamento(l, QString());
    p.SetArquivoEquipamento(l, QString());
};
template <class P>
concept ReferenciaComLicenca = requires(P& p, const Licenca& l, const ModuloProjeto& m) {
    p.MudarModulos(l)[0]->AddParam(QString(), QString());
    *p.MudarModulos(l)[0] = m;
    p.MudarModulos(l).GetModulo(QString())->LimparParams();
    p.MudarModulos(l).Remover(0);
};
static_assert(ExeInterfaceComLicenca<ProjetoExe> && ReferenciaComLicenca<ProjetoBloco>);
// A licence asked for another project is none for this one: each setter of a block project given
// block F's licence refuses it as the caller's fault, and block E is left as it was.
TEST_F(Grupo, ABlocksSettersRefuseALicenceAskedForAnotherProject) {
    auto* e = new ProjetoBloco(&grupo, QStringLiteral("E"), QStringLiteral("d"), QString::fromUtf8("1.0¿2"));
    auto* f = new ProjetoBloco(&grupo, QStringLiteral("F"), QString(), QString::fromUtf8("1.0¿2"));
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), e);
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), f);
    e->CriarDocumentosNovos();
    for (const char* n : {"sp", "pv"})
        e->GetDesenho()
            ->MudarDesenho(*e->Licenciar(Ato::Editar))
            ->Adicionar(std::make_unique<OziLink>())
            ->SetNomeVar(n);
    {
        const Pedido pedido = e->Licenciar(Ato::Variaveis);
        e->MudarVars(*pedido).AddVar("sp", tvFloat, tvbEntrada, "0", -1, "");
        e->AssociarLinks(*pedido);
        e->MudarVars(*pedido).AddVar("pv", tvFloat, tvbEntrada, "0", -1, "");
        e->MudarParams(*pedido).AddParam("kp", tvU8, "0", "9", "3");
        e->MudarConfigs(*pedido).AddConfig("modo", tvU8, "0", "3", "1", -1, "");
        e->MudarAcumuladores(*pedido).AddAcumulador("ciclos", tvU32, -1);
        e->MudarModulos(*pedido).AddModulo(QStringLiteral("bacs"));
    }
    const auto retrato = [](const ProjetoBloco& b) {
        QStringList r = {b.GetNome(),
                         b.GetDescricao(),
                         b.GetVersao(),
                         b.versaoLogica,
                         b.versaoGrafica,
                         b.categoria,
                         QString::fromLatin1(b.icone.toHex())};
        for (int i = 0; i < 3; ++i)
            r << QString::fromLatin1(b.GetAjuda(i).toHex());
        for (const ModuloProjeto* m : b.modulos.Itens())
            r << m->GetNome();
        const auto definicoes = [&r](const auto& itens) {
            for (const VarBloco* v : itens)
                r << v->nome + u'=' + v->vdefault;
        };
        definicoes(b.vars.Itens());
        definicoes(b.params.Itens());
        definicoes(b.configs.Itens());
        definicoes(b.acumuladores.Itens());
        for (const OziLink* k : b.GetDesenho()->GetLinks())
            r << k->nomeVar() + u'>' + (k->GetVar() ? k->GetVar()->nome : QString());
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void(ProjetoBloco&, const Licenca&)> fazer;
    };
    const Caso casos[] = {
        {"options",
         [](ProjetoBloco& b, const Licenca& l) {
             b.AplicarOpcoes(l, QStringLiteral("Novo"), QStringLiteral("2.0"), 5, QStringLiteral("outra"),
                             QByteArray("png0"), QStringLiteral("Geral"));
         }},
        {"category", [](ProjetoBloco& b, const Licenca& l) { b.SetCategoria(l, QStringLiteral("Outra")); }},
        {"icon", [](ProjetoBloco& b, const Licenca& l) { b.SetIcone(l, QByteArray("png")); }},
        {"help", [](ProjetoBloco& b, const Licenca& l) { b.SetAjuda(l, 1, QByteArray("{\\rtf1 x}")); }},
        {"module references",
         [](ProjetoBloco& b, const Licenca& l) { b.MudarModulos(l).AddModulo(QStringLiteral("mqtt")); }},
        {"inputs", [](ProjetoBloco& b,
                      const Licenca& l) { b.MudarVars(l).AddVar("x", tvBit, tvbEntrada, "0", -1, ""); }},
        {"parameters",
         [](ProjetoBloco& b, const Licenca& l) { b.MudarParams(l).AddParam("x", tvU8, "0", "9", "1"); }},
        {"configurations",
         [](ProjetoBloco& b, const Licenca& l) {
             b.MudarConfigs(l).AddConfig("x", tvU8, "0", "9", "1", -1, "");
         }},
        {"accumulators",
         [](ProjetoBloco& b, const Licenca& l) { b.MudarAcumuladores(l).AddAcumulador("x", tvU32, -1); }},
        {"a definition",
         [](ProjetoBloco& b, const Licenca& l) { b.MudarDefinicao(l, b.params[0])->vdefault = "7"; }},
        {"unbind links", [](ProjetoBloco& b, const Licenca& l) { b.RemoverVarDosLinks(l, b.vars[0]); }},
        {"bind links", [](ProjetoBloco& b, const Licenca& l) { b.AssociarLinks(l); }},
        {"rebind a link",
         [](ProjetoBloco& b, const Licenca& l) { b.MudarLinkPorVar(l, b.vars[1])->AssociarVar(b.vars[0]); }},
    };
    for (const Caso& c : casos)
        for (Ato ato : {Ato::Opcoes, Ato::Variaveis, Ato::Editar}) {
            SCOPED_TRACE(c.nome);
            const QStringList antes = retrato(*e);
            const Pedido paraF = f->Licenciar(ato);
            ASSERT_TRUE(paraF);
            EXPECT_THROW(c.fazer(*e, *paraF), std::logic_error);
            EXPECT_EQ(retrato(*e), antes);
            // The list's licence is no project's either.
            EXPECT_THROW(c.fazer(*e, *grupo.Licenciar(Ato::NovoProjeto, nullptr)), std::logic_error);
            EXPECT_EQ(retrato(*e), antes);
        }
    // Each change is done with E's own licence (the table of states shows which act asks it).
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes = retrato(*e);
        c.fazer(*e, *e->Licenciar(Ato::Editar));
        EXPECT_NE(retrato(*e), antes);
    }
}

// The block project's definitions, category, icon and versions.
template <class P>
concept VarsSemLicenca = requires(P& p) {
    p.MudarVars();
};
template <class P>
concept ParamsSemLicenca = requires(P& p) {
    p.MudarParams();
};
template <class P>
concept ConfigsSemLicenca = requires(P& p) {
    p.MudarConfigs();
};
template <class P>
concept AcumuladoresSemLicenca = requires(P& p) {
    p.MudarAcumuladores();
};
template <class P>
concept DefinicaoSemLicenca = requires(P& p, const VarBloco* v) {
    p.MudarDefinicao(v);
};
template <class P>
concept CategoriaSemLicenca = requires(P& p) {
    p.SetCategoria(QString());
};
template <class P>
concept IconeSemLicenca = requires(P& p) {
    p.SetIcone(QByteArray());
};
// The versions change through the options alone, licence or not.
template <class P>
concept VersoesForaDasOpcoes = requires(P& p, const Licenca& l) {
    p.SetVersoes(l, QString(), QString());
};
template <class P>
concept DefinicoesPelaLeitura = requires(P& p) {
    p.vars.AddVar(QString(), 0, 0, QString(), 0, QString());
};
template <class P>
concept ParamsPelaLeitura = requires(P& p) {
    p.params.AddParam(QString(), 0, QString(), QString(), QString());
};
template <class P>
concept ConfigsPelaLeitura = requires(P& p) {
    p.configs.Limpar();
};
template <class P>
concept AcumuladoresPelaLeitura = requires(P& p) {
    p.acumuladores.Limpar();
};
template <class P>
concept OpcoesPelaLeitura = requires(P& p) {
    p.categoria = QString();
};
template <class P>
concept IconePelaLeitura = requires(P& p) {
    p.icone = QByteArray();
};
template <class P>
concept VersaoPelaLeitura = requires(P& p) {
    p.versaoLogica = QString();
};
template <class P>
concept VersaoGraficaPelaLeitura = requires(P& p) {
    p.versaoGrafica = QString();
};
static_assert(!VarsSemLicenca<ProjetoBloco> && !ParamsSemLicenca<ProjetoBloco> &&
              !ConfigsSemLicenca<ProjetoBloco> && !AcumuladoresSemLicenca<ProjetoBloco> &&
              !DefinicaoSemLicenca<ProjetoBloco> && !CategoriaSemLicenca<ProjetoBloco> &&
              !IconeSemLicenca<ProjetoBloco> && !VersoesForaDasOpcoes<ProjetoBloco>);
static_assert(!DefinicoesPelaLeitura<ProjetoBloco> && !ParamsPelaLeitura<ProjetoBloco> &&
              !ConfigsPelaLeitura<ProjetoBloco> && !AcumuladoresPelaLeitura<ProjetoBloco> &&
              !OpcoesPelaLeitura<ProjetoBloco> && !IconePelaLeitura<ProjetoBloco> &&
              !VersaoPelaLeitura<ProjetoBloco> && !VersaoGraficaPelaLeitura<ProjetoBloco>);
template <class P>
concept DefinicoesComLicenca = requires(P& p, const Licenca& l, const VarBloco* v) {
    p.MudarVars(l).AddVar(QString(), 0, 0, QString(), 0, QString());
    p.MudarParams(l).AddParam(QString(), 0, QString(), QString(), QString());
    p.MudarConfigs(l).Limpar();
    p.MudarAcumuladores(l).Limpar();
    p.MudarDefinicao(l, v)->vdefault = QString();
    p.SetCategoria(l, QString());
    p.SetIcone(l, QByteArray());
};
static_assert(DefinicoesComLicenca<ProjetoBloco>);
// The executable project's configuration block and debug mode: no field open; the mode is the
// gate's own (the session it debugs), so no door can set it.
template <class P>
concept ConfigAberta = requires(P& p) {
    p.config.clear();
};
template <class P>
concept VersaoConfigAberta = requires(P& p) {
    p.versaoConfig = 1u;
};
template <class P>
concept TamanhoConfigAberto = requires(P& p) {
    p.tamanhoConfig = 1u;
};
template <class P>
concept ModoDebugAberto = requires(P& p) {
    p.modoDebug = true;
};
template <class P>
concept ModoDebugPorFora = requires(P& p) {
    p.SetModoDebug(true);
};
template <class P>
concept ConfigPelaLeitura = requires(P& p) {
    p.GetConfig().clear();
};
static_assert(!ConfigAberta<ProjetoExe> && !VersaoConfigAberta<ProjetoExe> &&
              !TamanhoConfigAberto<ProjetoExe> && !ModoDebugAberto<ProjetoExe> &&
              !ModoDebugPorFora<ProjetoExe> && !ConfigPelaLeitura<ProjetoExe>);
// The module globals, written by a package through its host; a code's text, with the licence.
template <class P>
concept GlobaisAbertos = requires(P& p) {
    p.globaisModulos.clear();
};
template <class C>
concept TextoAberto = requires(C& c) {
    c.GetLinhas() = QStringList();
};
template <class C>
concept TextoComLicenca = requires(C& c, const Licenca& l) {
    c.SetLinhas(l, QStringList());
};
static_assert(!GlobaisAbertos<ProjetoExe> && !TextoAberto<Codigo> && TextoComLicenca<Codigo>);
// A project's or a document's name and file, renamed with the licence only.
template <class T>
concept RenomeiaSemLicenca = requires(T& t) {
    t.SetNome(QString());
};
template <class T>
concept ArquivoRenomeiaSemLicenca = requires(T& t) {
    t.RenomearArquivo(QString());
};
template <class T>
concept RenomeiaComLicenca = requires(T& t, const Licenca& l) {
    t.SetNome(l, QString());
    t.RenomearArquivo(l, QString());
};
// The group's own name changes only by its Renomear, which asks the gate.
static_assert(!RenomeiaSemLicenca<GrupoProjetos>);
// The execution order of a diagram's blocks.
template <class D>
concept OrdemBlocosSemLicenca = requires(D& d, BlocoProjetoExe* b) {
    d.TrocarBlocos(b, b);
};
static_assert(!OrdemBlocosSemLicenca<Diagrama>);
static_assert(!RenomeiaSemLicenca<Projeto> && !RenomeiaSemLicenca<Diagrama> && !RenomeiaSemLicenca<Codigo> &&
              !ArquivoRenomeiaSemLicenca<Projeto> && !ArquivoRenomeiaSemLicenca<Diagrama> &&
              RenomeiaComLicenca<Projeto> && RenomeiaComLicenca<Diagrama> && RenomeiaComLicenca<Codigo>);
// A package's host names who writes through it: no door gets one that skips the gate unsaid.
static_assert(
    !std::is_constructible_v<LeituraEscritaModulo, BlocoProjetoExe*, Equipamento*> &&
    !std::is_constructible_v<LeituraEscritaModuloGlobais, GlobaisModulosProjeto*> &&
    !std::is_constructible_v<LeituraEscritaModuloGlobais, GlobaisModulosProjeto*, const ListaGlobalBPLs*>);
// A placed block's values: no setter without the licence, and a const diagram or flattened diagram
// (what the build reads) hands out its blocks to read only.
template <class B>
concept VarBlocoSemLicenca = requires(B& b, QString t) {
    b.SetVarDefault(t, t);
};
template <class B>
concept ParamBlocoSemLicenca = requires(B& b, QString t) {
    b.SetParamDefault(t, t);
};
template <class B>
concept ConfigBlocoSemLicenca = requires(B& b, QString t) {
    b.SetConfigDefault(t, t);
};
template <class B>
concept ModuloBlocoSemLicenca = requires(B& b, QString t) {
    b.SetParamModulo(t, t, t);
};
template <class B>
concept ArrayBlocoSemLicenca = requires(B& b, QString t) {
    b.SetTamanhoArray(t, 1);
};
template <class D>
concept BlocoMudadoPelaLeitura = requires(const D& d, const Licenca& l, QString t) {
    d.GetBloco(0)->SetParamDefault(l, t, t);
};
template <class D>
concept BlocoPorIdMudadoPelaLeitura = requires(const D& d, const Licenca& l, QString t) {
    d.GetBlocoPorId(0)->SetParamDefault(l, t, t);
};
static_assert(!VarBlocoSemLicenca<BlocoProjetoExe> && !ParamBlocoSemLicenca<BlocoProjetoExe> &&
              !ConfigBlocoSemLicenca<BlocoProjetoExe> && !ModuloBlocoSemLicenca<BlocoProjetoExe> &&
              !ArrayBlocoSemLicenca<BlocoProjetoExe>);
static_assert(!BlocoMudadoPelaLeitura<Diagrama> && !BlocoPorIdMudadoPelaLeitura<Diagrama> &&
              !BlocoMudadoPelaLeitura<ObjCompilacao>);
template <class B>
concept ValoresBlocoComLicenca = requires(B& b, const Licenca& l, QString t) {
    b.SetVarDefault(l, t, t);
    b.SetParamDefault(l, t, t);
    b.SetConfigDefault(l, t, t);
    b.SetParamModulo(l, t, t, t);
    b.SetTamanhoArray(l, t, 1);
};
template <class D>
concept BlocoMudadoPeloDiagrama = requires(D& d, const Licenca& l, QString t) {
    d.GetBloco(0)->SetParamDefault(l, t, t);
    d.GetBlocoPorId(0)->SetParamDefault(l, t, t);
};
static_assert(ValoresBlocoComLicenca<BlocoProjetoExe> && BlocoMudadoPeloDiagrama<Diagrama>);

// Only the gate makes one, and it goes nowhere past the answer that carried it.
static_assert(!std::is_constructible_v<Licenca, Ato> && !std::is_copy_constructible_v<Licenca> &&
              !std::is_move_constructible_v<Licenca>);
static_assert(!std::is_constructible_v<Pedido, Ato, QString> && !std::is_move_constructible_v<Pedido>);
// A project's documents and a diagram's drawing: added, removed and edited with the licence only.
template <class P>
concept DiagramaEntraSemLicenca = requires(P& p) {
    p.AddDiagrama(std::unique_ptr<Diagrama>(), true);
};
template <class P>
concept DiagramaSaiSemLicenca = requires(P& p, Diagrama* d) {
    p.RemoverDiagrama(d);
};
template <class P>
concept CodigoEntraSemLicenca = requires(P& p) {
    p.AddCodigo(std::unique_ptr<Codigo>());
};
template <class P>
concept CodigoSaiSemLicenca = requires(P& p, Codigo* c) {
    p.RemoverCodigo(c);
};
template <class D>
concept DesenhoLidoMuda = requires(D& d) {
    d.GetDesenho()->Adicionar(std::unique_ptr<dgr::Controle>());
};
template <class D>
concept DesenhoSemLicenca = requires(D& d) {
    d.MudarDesenho();
};
template <class P>
concept DocumentosComLicenca = requires(P& p, const Licenca& l, Diagrama* d, Codigo* c) {
    p.AddDiagrama(l, std::unique_ptr<Diagrama>(), true);
    p.RemoverDiagrama(l, d);
    p.AddCodigo(l, std::unique_ptr<Codigo>());
    p.RemoverCodigo(l, c);
};
template <class D>
concept DesenhoComLicenca = requires(D& d, const Licenca& l) {
    d.MudarDesenho(l)->Adicionar(std::unique_ptr<dgr::Controle>());
};
static_assert(!DiagramaEntraSemLicenca<ProjetoExe> && !DiagramaSaiSemLicenca<ProjetoExe> &&
              !CodigoEntraSemLicenca<ProjetoExe> && !CodigoSaiSemLicenca<ProjetoExe> &&
              DocumentosComLicenca<ProjetoExe>);
static_assert(!DesenhoLidoMuda<Diagrama> && !DesenhoSemLicenca<Diagrama> && DesenhoComLicenca<Diagrama>);
// A block project's lists, const to the items: what reads them (the project's readers, a link, a
// placed block) cannot write a definition; the licensed lists can. Its links change with the
// licence, and the build's own outputs are read only.
template <class P>
concept ItemDasVarsMuda = requires(P& p) {
    p.vars[0]->nome = QString();
};
template <class P>
concept ItemDosItensMuda = requires(P& p) {
    p.params.Itens()[0]->min = QString();
};
template <class P>
concept VarPorNomeMuda = requires(P& p) {
    p.vars.GetVar(QString())->nome = QString();
};
template <class P>
concept VarPorTipoMuda = requires(P& p) {
    p.vars.GetVarPorTipo(0, 0)->nome = QString();
};
template <class P>
concept ParamPorNomeMuda = requires(P& p) {
    p.params.GetParam(QString())->max = QString();
};
template <class P>
concept ConfigPorNomeMuda = requires(P& p) {
    p.configs.GetConfig(QString())->vdefault = QString();
};
template <class P>
concept AcumuladorPorNomeMuda = requires(P& p) {
    p.acumuladores.GetAcumulador(QString())->tam_array = 0;
};
template <class P>
concept ItensDasVarsAbertos = requires(P& p) {
    p.vars.itens;
};
template <class P>
concept ItensDosAcumuladoresAbertos = requires(P& p) {
    p.acumuladores.itens;
};
template <class P>
concept DefinicaoPorNomeMuda = requires(P& p) {
    p.GetVarPorNome(QString())->nome = QString();
};
template <class P>
concept DefinicaoDoLinkMuda = requires(P& p) {
    p.ProcurarVarParaLink(QString())->nome = QString();
};
template <class L>
concept DefinicaoPeloLinkMuda = requires(L& l) {
    l.GetVar()->nome = QString();
};
template <class B>
concept DefinicaoDoBlocoColocadoMuda = requires(B& b) {
    b.GetDefVars()->GetVar(QString())->nome = QString();
};
template <class P>
concept LinksDesligadosSemLicenca = requires(P& p, const VarBloco* v) {
    p.RemoverVarDosLinks(v);
};
template <class P>
concept LinksAssociadosSemLicenca = requires(P& p) {
    p.AssociarLinks();
};
template <class P>
concept TemInitAberto = requires(P& p) {
    p.temInit = true;
};
template <class P>
concept LinhaInitAberta = requires(P& p) {
    p.linhaInit = 0;
};
template <class P>
concept LinhaExecAberta = requires(P& p) {
    p.linhaExec = 0;
};
static_assert(!ItemDasVarsMuda<ProjetoBloco> && !ItemDosItensMuda<ProjetoBloco> &&
              !VarPorNomeMuda<ProjetoBloco> && !VarPorTipoMuda<ProjetoBloco> &&
              !ParamPorNomeMuda<ProjetoBloco> && !ConfigPorNomeMuda<ProjetoBloco> &&
              !AcumuladorPorNomeMuda<ProjetoBloco> && !ItensDasVarsAbertos<ProjetoBloco> &&
              !ItensDosAcumuladoresAbertos<ProjetoBloco>);
static_assert(!DefinicaoPorNomeMuda<ProjetoBloco> && !DefinicaoDoLinkMuda<ProjetoBloco> &&
              !DefinicaoPeloLinkMuda<OziLink> && !DefinicaoDoBlocoColocadoMuda<BlocoProjetoExe>);
static_assert(!LinksDesligadosSemLicenca<ProjetoBloco> && !LinksAssociadosSemLicenca<ProjetoBloco> &&
              !TemInitAberto<ProjetoBloco> && !LinhaInitAberta<ProjetoBloco> &&
              !LinhaExecAberta<ProjetoBloco>);
template <class P>
concept ItensMudamComLicenca = requires(P& p, const Licenca& l, const VarBloco* v) {
    p.MudarVars(l)[0]->nome = QString();
    p.MudarVars(l).GetVar(QString())->nome = QString();
    p.MudarVars(l).GetVarPorTipo(0, 0)->nome = QString();
    p.MudarParams(l).Itens()[0]->min = QString();
    p.MudarParams(l).GetParam(QString())->max = QString();
    p.MudarConfigs(l).GetConfig(QString())->vdefault = QString();
    p.MudarAcumuladores(l).GetAcumulador(QString())->tam_array = 0;
    p.RemoverVarDosLinks(l, v);
    p.AssociarLinks(l);
    p.GetTemInit() && p.GetLinhaInit() < p.GetLinhaExec();
};
static_assert(ItensMudamComLicenca<ProjetoBloco>);
// The drawing, const to its shapes.
template <class D>
concept FormaLidaMuda = requires(const D& d) {
    d.GetDesenho()->ControleIndice(0)->SetTag(0);
};
template <class D>
concept DonoDaFormaLidaMuda = requires(const D& d) {
    d.GetDesenho()->ControleIndice(0)->DesenhoDono()->ApagarSelecao();
};
template <class D>
concept FormaMudaComLicenca = requires(D& d, const Licenca& l) {
    d.MudarDesenho(l)->ControleIndice(0)->SetTag(0);
    d.MudarDesenho(l)->ControleIndice(0)->DesenhoDono()->ApagarSelecao();
};
static_assert(!FormaLidaMuda<Diagrama> && !DonoDaFormaLidaMuda<Diagrama> && FormaMudaComLicenca<Diagrama>);

// A diagram's lists of shapes and a placed block's shapes, to read even through a changeable diagram
// or block; the links of a block project change with the licence; a block is wired only by its
// diagram.
template <class D>
concept ListaDeFormasMuda = requires(D& d) {
    d.GetLinhas()[0]->SetTag(0);
    d.GetLabels()[0]->SetTag(0);
    d.GetLinks()[0]->SetTag(0);
    d.GetGrupos()[0]->SetTag(0);
};
template <class D>
concept LinksComLicenca = requires(D& d, const Licenca& l) {
    d.MudarLinks(l)[0]->SetTag(0);
};
template <class B>
concept FormaDoBlocoMuda = requires(B& b) {
    b.GetGrupo()->SetTag(0);
};
template <class B>
concept LinkDoBlocoMuda = requires(B& b) {
    b.GetLink(0)->SetTag(0);
};
template <class B>
concept BlocoReligado = requires(B& b) {
    b.SetId(1);
};
template <class D>
concept RecarregaSemLicenca = requires(D& d) {
    d.Recarregar();
};
template <class P>
concept LabelsSemLicenca = requires(P& p) {
    p.AtualizarLabels(nullptr, nullptr);
};
static_assert(!ListaDeFormasMuda<Diagrama> && LinksComLicenca<Diagrama> &&
              !FormaDoBlocoMuda<BlocoProjetoExe> && !LinkDoBlocoMuda<BlocoProjetoExe> &&
              !BlocoReligado<BlocoProjetoExe> && !RecarregaSemLicenca<Diagrama> &&
              !RecarregaSemLicenca<Codigo> && !LabelsSemLicenca<ProjetoExe>);

// A door that asks but goes on after a refusal gets no licence.
TEST_F(Grupo, ARefusedAnswerHoldsNoLicence) {
    Projeto* p = NovoExe(grupo, "E", {}, pasta);
    grupo.GetEstado().IniciarCompilacao({p});
    const Pedido pedido = p->Licenciar(Ato::Opcoes);
    EXPECT_FALSE(pedido);
    EXPECT_EQ(pedido.Razao(), "Aguarde o fim da compilação ou cancele-a antes de alterar as opções.");
    EXPECT_THROW(*pedido, std::logic_error);
    grupo.GetEstado().TerminarCompilacao();
    const Pedido depois = p->Licenciar(Ato::Opcoes);
    ASSERT_TRUE(depois);
    EXPECT_EQ((*depois).GetAto(), Ato::Opcoes);
}

// A package's window writing the module globals of an executable project in the group: done, or
// nothing written and the gate's one box for its writes.
TEST_F(Grupo, APackagesGlobalsWaitForTheGate) {
    auto* x = new ProjetoExe(&grupo, QStringLiteral("X"), QString(), QString());
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), x);
    Projeto* f = NovoExe(grupo, "F", {}, pasta);
    EstadoGrupo& st = grupo.GetEstado();
    const QString aguarde = QStringLiteral("Aguarde o fim da compilação ou cancele-a antes de alterar.");
    const QString desconecte = QStringLiteral("Desconecte o equipamento antes de alterar.");
    struct Caso {
        std::function<void()> estado;
        QString recusa;
    };
    const Caso casos[] = {{[] {}, {}},
                          {[&] { st.IniciarCompilacao({x}); }, aguarde},
                          {[&] { st.IniciarCompilacao({f}); }, {}},
                          {[&] { st.SetDepurado(x); }, desconecte},
                          {[&] { st.SetDepurado(f); }, {}}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        const QString valor = QString::number(++n);
        c.estado();
        EXPECT_EQ(x->GetModoDebug(), st.GetDepurado() == x);
        dialogos.caixas.clear();
        LeituraEscritaModuloGlobais globais(x, EscritaPacote::Usuario);
        globais.SetGlobal(QStringLiteral("mqtt"), QStringLiteral("porta"), valor);
        globais.SetGlobal(QStringLiteral("mqtt"), QStringLiteral("broker"), valor);
        QString porta, broker;
        x->GetValorGlobalModulo(QStringLiteral("mqtt"), QStringLiteral("porta"), porta);
        x->GetValorGlobalModulo(QStringLiteral("mqtt"), QStringLiteral("broker"), broker);
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(dialogos.caixas.empty());
            EXPECT_EQ(porta, valor);
            EXPECT_EQ(broker, valor);
        } else {
            EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, c.recusa}}));
            EXPECT_NE(porta, valor);
            EXPECT_NE(broker, valor);
            // The build's own writes are no user's edit.
            LeituraEscritaModuloGlobais(x, EscritaPacote::Programa)
                .SetGlobal(QStringLiteral("mqtt"), QStringLiteral("porta"), valor);
            x->GetValorGlobalModulo(QStringLiteral("mqtt"), QStringLiteral("porta"), porta);
            EXPECT_EQ(porta, valor);
        }
        st.TerminarCompilacao();
        st.SetDepurado(nullptr);
        EXPECT_FALSE(x->GetModoDebug());
    }
}

// An executable project's link settings, model and configuration block, on a real project X of a
// group X, F in the five states: each is done, or refused with the one box and nothing changed.
TEST_F(Grupo, AnExecutableProjectsSettingsAreDoneOrRefusedOnceInEachState) {
    const char* const opcoesNoDebug =
        "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.";
    const Recusas opcoes = {"", "Aguarde o fim da compilação ou cancele-a antes de alterar as opções.", "",
                            opcoesNoDebug, opcoesNoDebug};
    const Recusas editar = {"", "Aguarde o fim da compilação ou cancele-a antes de alterar.", "",
                            "Desconecte o equipamento antes de alterar.", ""};
    const Mudanca<ProjetoExe> mudancas[] = {
        {"interface and address", Ato::Opcoes,
         [](ProjetoExe& x, const Licenca& l) { x.SetInterface(l, QStringLiteral("BacnetUdp"), 7, true); },
         opcoes},
        {"model in the options", Ato::Opcoes,
         [](ProjetoExe& x, const Licenca& l) { x.SetArquivoEquipamento(l, QStringLiteral("u.equip")); },
         opcoes},
        {"model adopted", Ato::Opcoes,
         [](ProjetoExe& x, const Licenca& l) { x.SetEquipamento(l, QStringLiteral("t.equip")); }, opcoes},
        {"configuration block", Ato::Editar,
         [](ProjetoExe& x, const Licenca& l) {
             x.SetConfig(l, 2, {1, 2, 3});
         },
         editar},
    };
    // What the build reads of those settings.
    const auto retrato = [](const ProjetoExe& x) {
        QStringList r = {x.GetNomeInterface(), QString::number(x.GetEndereco()),
                         QString::number(x.EnderecoDefinido()), x.GetArquivoEquipamento(),
                         QString::number(x.GetVersaoConfig())};
        for (std::uint8_t b : x.GetConfig())
            r << QString::number(b);
        return r;
    };
    NosCincoEstados<ProjetoExe>(
        mudancas,
        [](GrupoProjetos& g) {
            auto* x = new ProjetoExe(&g, QStringLiteral("X"), QString(), QString());
            auto* f = new ProjetoExe(&g, QStringLiteral("F"), QString(), QString());
            // A block already there: the model's package is not asked for one.
            x->SetConfig(*x->Licenciar(Ato::Editar), 1, {0});
            return std::pair{x, f};
        },
        retrato);
}

// A licence is for what the gate was asked about: used on another project of the group, or on
// another group's list, it throws and changes nothing. The list's licence fills in a new project
// only while no list holds it.
TEST_F(Grupo, ALicenceChangesOnlyWhatItWasAskedFor) {
    GrupoProjetos g(QStringLiteral("G"), true);
    g.SetEquipamentos(equips.get());
    GrupoProjetos outro(QStringLiteral("O"), true);
    auto* x = new ProjetoExe(&g, QStringLiteral("X"), QString(), QString());
    x->SetConfig(*x->Licenciar(Ato::Editar), 1, {0});
    x->AddDiagrama(*x->Licenciar(Ato::NovoDiagrama), std::make_unique<Diagrama>(x, "D", QString()), true);
    x->AddCodigo(*x->Licenciar(Ato::NovoCodigo), std::make_unique<Codigo>(x, "K", QString()));
    g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), x);
    auto* f = new ProjetoExe(&g, QStringLiteral("F"), QString(), QString());
    g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), f);
    ASSERT_EQ(x->GetNumDiagramas(), 1);
    BlocosSemDesenho::Criar(*x->GetDiagrama(0), QStringLiteral("Controle\\PID.bin"), 91);
    BlocosSemDesenho::Criar(*x->GetDiagrama(0), QStringLiteral("Controle\\PID.bin"), 92);
    const auto retrato = [&] {
        QStringList r = {x->GetNome(),
                         x->GetArquivo(),
                         x->GetDiagrama(0)->GetArquivo(),
                         x->GetDiagrama(0)->GetNome(),
                         x->GetDescricao(),
                         x->GetVersao(),
                         x->GetNomeInterface(),
                         x->GetArquivoEquipamento(),
                         QString::number(x->GetVersaoConfig()),
                         QString::number(x->GetNumDiagramas()),
                         QString::number(x->GetNumCodigos()),
                         QString::number(g.GetNumProjetos())};
        for (int i = 0; i < x->GetNumCodigos(); ++i)
            r << x->GetCodigo(i)->GetLinhas();
        for (int i = 0; i < x->GetDiagrama(0)->GetNumBlocos(); ++i)
            r << QString::number(x->GetDiagrama(0)->GetBloco(i)->GetId());
        if (const dgr::Desenho* desenho = x->GetDiagrama(0)->GetDesenho())
            r << QString::fromLatin1(desenho->ParaTexto());
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void(const Licenca&)> fazer;
    };
    const Caso casos[] = {
        {"description", [&](const Licenca& l) { x->SetDescricao(l, QStringLiteral("d")); }},
        {"version", [&](const Licenca& l) { x->SetVersao(l, QStringLiteral("9")); }},
        {"interface", [&](const Licenca& l) { x->SetInterface(l, QStringLiteral("BacnetUdp"), 7, true); }},
        {"model", [&](const Licenca& l) { x->SetArquivoEquipamento(l, QStringLiteral("u.equip")); }},
        {"model adopted", [&](const Licenca& l) { x->SetEquipamento(l, QStringLiteral("t.equip")); }},
        {"configuration", [&](const Licenca& l) { x->SetConfig(l, 2, {1}); }},
        {"add a diagram",
         [&](const Licenca& l) { x->AddDiagrama(l, std::make_unique<Diagrama>(x, "N", QString()), true); }},
        {"remove a diagram", [&](const Licenca& l) { x->RemoverDiagrama(l, x->GetDiagrama(0)); }},
        {"add a code",
         [&](const Licenca& l) { x->AddCodigo(l, std::make_unique<Codigo>(x, "C", QString())); }},
        {"execution order",
         [&](const Licenca& l) {
             Diagrama* d = x->GetDiagrama(0);
             d->TrocarBlocos(l, d->GetBloco(0), d->GetBloco(1));
         }},
        {"a code's text", [&](const Licenca& l) { x->GetCodigo(0)->SetLinhas(l, {QStringLiteral("nop")}); }},
        {"the project's name", [&](const Licenca& l) { x->SetNome(l, QStringLiteral("Y")); }},
        {"a diagram's name", [&](const Licenca& l) { x->GetDiagrama(0)->SetNome(l, QStringLiteral("Y")); }},
        {"rename a diagram",
         [&](const Licenca& l) { x->RenomearDiagrama(l, x->GetDiagrama(0), QStringLiteral("Y")); }},
        {"the project's file", [&](const Licenca& l) { x->SetArquivo(l, QStringLiteral("/x/X.dvequip")); }},
        {"a diagram's file",
         [&](const Licenca& l) { x->GetDiagrama(0)->SetArquivo(l, QStringLiteral("/x/D.dvdgr")); }},
        {"a diagram's drawing", [&](const Licenca& l) { x->GetDiagrama(0)->MudarDesenho(l)->Limpar(); }},
        {"remove a block", [&](const Licenca& l) { x->GetDiagrama(0)->RemoverBloco(l, 91); }},
        {"reload a diagram", [&](const Licenca& l) { x->GetDiagrama(0)->Recarregar(l); }},
        {"reload a code", [&](const Licenca& l) { x->GetCodigo(0)->Recarregar(l); }},
        {"the labels' connections", [&](const Licenca& l) { x->AtualizarLabels(l, nullptr, nullptr); }},
        {"add a project to the group",
         [&](const Licenca& l) { g.AddProjeto(l, new ProjetoExe(&g, QStringLiteral("N"), {}, {})); }},
    };
    const QStringList antes = retrato();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // F's licence, another group's list licence, and (but for the list) the group's list licence
        // on a project it already holds.
        EXPECT_THROW(c.fazer(*f->Licenciar(Ato::Opcoes)), std::logic_error);
        EXPECT_THROW(c.fazer(*outro.Licenciar(Ato::NovoProjeto, nullptr)), std::logic_error);
        if (std::string_view(c.nome) != "add a project to the group") {
            EXPECT_THROW(c.fazer(*g.Licenciar(Ato::NovoProjeto, nullptr)), std::logic_error);
        }
        // X's licence from a gate made on the side, which is idle whatever X's group does.
        const EstadoGrupo lado;
        EXPECT_THROW(c.fazer(*lado.Pedir(Ato::Editar, x)), std::logic_error);
        EXPECT_EQ(retrato(), antes);
    }
    // A project being made: the list's licence fills it in and adds it.
    auto novo = std::make_unique<ProjetoExe>(&g, QStringLiteral("N"), QString(), QString());
    const Pedido pedido = g.Licenciar(Ato::NovoProjeto, nullptr);
    novo->SetInterface(*pedido, QStringLiteral("BacnetUdp"), 3, true);
    EXPECT_TRUE(novo->AddDiagrama(*pedido, std::make_unique<Diagrama>(novo.get(), "D2", QString()), true));
    g.AddProjeto(*pedido, novo.release());
    ASSERT_EQ(g.GetNumProjetos(), 3);
    EXPECT_EQ(static_cast<ProjetoExe*>(g.GetProjeto(2))->GetEndereco(), 3u);
    // Once listed, it takes its own licence only.
    EXPECT_THROW(static_cast<ProjetoExe*>(g.GetProjeto(2))->SetDescricao(*pedido, QStringLiteral("d")),
                 std::logic_error);
}

// The group's file renamed while something comes at the new name between the look and the rename
// (a user's file, a FIFO, a link to a device or into another folder, a folder): what came stays as
// it was and is never written through, the rename is refused naming the name as taken, and the
// group keeps its file and name.
TEST_F(Grupo, RenamingTheGroupKeepsWhatCameAtTheNewName) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString novo = dir + "/Grupo2.dvgrupo";
    const QString importante = pasta + "/fora/Importante.dvequip";
    const QString ausente = pasta + "/fora/Ausente.dvequip";
    EscreverArquivo(importante, "importante");
    // What comes at the new name: a fixture's kind, or a link into another folder (to a file, or
    // to a name nothing holds yet).
    struct Caso {
        std::string nome;
        std::optional<teste::Intruso> intruso;
        QString link;
    };
    std::vector<Caso> casos;
    for (const teste::Intruso i : teste::kIntrusos)
        casos.push_back({teste::NomeIntruso(i), i, {}});
    casos.push_back({"a link to another folder's file", {}, importante});
    casos.push_back({"a link to a name another folder does not hold yet", {}, ausente});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        const QByteArray doGrupo = LerArquivo(arquivo);
        GrupoProjetos::DefinirAntesDeRenomear([&](const QString& n) {
            if (c.intruso)
                teste::Plantar(*c.intruso, n);
            else
                ASSERT_TRUE(QFile::link(c.link, n));
        });
        dialogos.caixas.clear();
        EXPECT_FALSE(g->Renomear(QStringLiteral("Grupo2")));
        GrupoProjetos::DefinirAntesDeRenomear(nullptr);
        EXPECT_TRUE(c.intruso ? teste::Intacto(*c.intruso, novo) : QFileInfo(novo).symLinkTarget() == c.link);
        EXPECT_EQ(LerArquivo(importante), "importante");
        EXPECT_FALSE(QFileInfo::exists(ausente)) << "written through the link";
        EXPECT_EQ(LerArquivo(arquivo), doGrupo);
        EXPECT_EQ(g->GetArquivo(), arquivo);
        EXPECT_EQ(g->GetNome(), "Amostra");
        EXPECT_EQ(dialogos.caixas,
                  (std::vector<DialogosRoteiro::Caixa>{
                      {TipoDialogo::Erro, QString::fromUtf8("O projeto não pôde ser renomeado.\r\n") +
                                              TextoF(textos::kArquivoJaExisteNaPasta, {novo})}}));
        g.reset();
        QDir(novo).removeRecursively();
        QFile::remove(novo);
        QFile::remove(ausente);
    }
    // Nothing came: renamed.
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Renomear(QStringLiteral("Grupo2")));
    EXPECT_EQ(g->GetArquivo(), novo);
    EXPECT_TRUE(QFileInfo(novo).isFile());
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

// What lies at the list's name is a list only when it starts as a list does. A user's notes, an
// empty file, lines without the list's first line: kept as they are and told, and the file the
// lines name stays. A list: the file it names as its save wrote it is taken back.
TEST_F(Grupo, OnlyAFileThatStartsAsAListIsReadAsOne) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString lista = arquivo + ".pendentes";
    const QString solto = dir + "/solto.dvdgr";
    struct Caso {
        const char* nome;
        bool lista;
    };
    for (const Caso& c : {Caso{"a user's notes", false}, Caso{"an empty file", false},
                          Caso{"lines without the list's first line", false}, Caso{"a list", true}}) {
        SCOPED_TRACE(c.nome);
        EscreverArquivo(solto, "do programa");
        const QByteArray linhas = LinhaPendente("solto.dvdgr", solto);
        const QByteArray texto = c.lista                                        ? Lista(linhas)
                                 : std::string_view(c.nome) == "a user's notes" ? QByteArray("minhas notas\n")
                                 : std::string_view(c.nome) == "an empty file"  ? QByteArray()
                                                                                : linhas;
        EscreverArquivo(lista, texto);
        dialogos.caixas.clear();
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        if (c.lista) {
            EXPECT_FALSE(QFileInfo::exists(solto));
            EXPECT_FALSE(QFileInfo::exists(lista));
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_TRUE(dialogos.caixas[0].texto.endsWith("\r\n" + solto))
                << dialogos.caixas[0].texto.toStdString();
        } else {
            EXPECT_EQ(LerArquivo(lista), texto);
            EXPECT_TRUE(QFileInfo(lista).isFile());
            EXPECT_EQ(LerArquivo(solto), "do programa");
            EXPECT_EQ(dialogos.caixas,
                      (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Informacao, ListaAlheia(lista)}}));
        }
        g.reset();
        QFile::remove(lista);
        QFile::remove(solto);
    }
}

// The changes the cut save writes: Temperatura renamed Vent2, a new diagram.
void MudarAmostra(GrupoProjetos& g) {
    Projeto* sala = g.GetProjetoPorNome("Sala");
    ASSERT_TRUE(sala);
    ASSERT_TRUE(g.RenomearDiagrama(sala, sala->GetDiagramaPorNome("Temperatura"), QStringLiteral("Vent2")));
    ASSERT_TRUE(g.NovoDiagrama(sala));
}

// The save run by a second program, killed at the point DRAVIK_CORTE names: "<n> antes" once the
// n-th file's write is listed, "<n> temporario" once the writer made its temporary, "<n> trocado"
// right after the writer's exchange of it (for a new file, which has neither, "nada a cortar" and
// the program ends), "<n> escrito" once the file is in place and not yet stamped; "<n> lista" right
// after the n-th exchange of the list, "<n> lista-antes" as the n-th list is about to take its
// name; "<n> entre-nomes" once the n-th file moved by a link has both its names (a file system
// without the one-step renames); "<n> fora" once, with no exchange, the file at the n-th file's name
// was moved out and nothing lies there yet. A file name in place of n: that file's write. A save-as
// into DRAVIK_SALVAR_COMO when given. Writes "fim" when the save ended.
int cortesDaLista = 0;
QString faseDoCorte;

void MatarNaLista(const std::filesystem::path& destino, const char* fase) {
    if (faseDoCorte == QLatin1String(fase) && destino.filename().string() == "Amostra.dvgrupo.pendentes" &&
        --cortesDaLista == 0)
        ::kill(::getpid(), SIGKILL);
}
TEST_F(Grupo, DISABLED_SalvaAteSerMorto) {
    const QString arquivo = qEnvironmentVariable("DRAVIK_GRUPO_CORTADO");
    if (arquivo.isEmpty())
        GTEST_SKIP();
    const QStringList corte = qEnvironmentVariable("DRAVIK_CORTE").split(u' ');
    bool numero = false;
    const int n = corte.value(0).toInt(&numero);
    const QString fase = corte.value(1);
    const QString outra = qEnvironmentVariable("DRAVIK_SALVAR_COMO");
    // Its equipment, where this program's registry finds it.
    EscreverArquivo(teste::PastaProgramaTeste() + "/Equipamentos/t.equip", kEquip);
    ListaGlobalEquips::Destruir();
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    ASSERT_NO_FATAL_FAILURE(MudarAmostra(*g));
    faseDoCorte = fase;
    cortesDaLista = n;
    arquivo::detalhe::antesDeTrocar = [](const std::filesystem::path& d) {
        MatarNaLista(d, "lista-antes");
        teste::AguardarMorte(d);
    };
    arquivo::detalhe::aposTrocar = [](const std::filesystem::path& d) {
        MatarNaLista(d, "lista");
        if (faseDoCorte == u"trocado" && d.filename().string() != "Amostra.dvgrupo.pendentes" &&
            --cortesDaLista == 0)
            ::kill(::getpid(), SIGKILL);
    };
    arquivo::detalhe::entreNomes = [](const std::filesystem::path&) {
        if (faseDoCorte == u"entre-nomes" && --cortesDaLista == 0)
            ::kill(::getpid(), SIGKILL);
    };
    arquivo::detalhe::foraDoLugar = [](const std::filesystem::path& d) {
        if (faseDoCorte == u"fora" && d.filename().string() != "Amostra.dvgrupo.pendentes" &&
            --cortesDaLista == 0)
            ::kill(::getpid(), SIGKILL);
    };
    int escritas = 0;
    GrupoProjetos::DefinirPassoEscrita([&](const QString& caminho, bool escrito) {
        if (!escrito)
            ++escritas;
        const bool este = numero ? escritas == n : QFileInfo(caminho).fileName() == corte.value(0);
        if (fase == u"trocado" || fase == u"fora")
            cortesDaLista = este ? 1 : 0;
        if (!este)
            return;
        // A new file takes its name whole: no temporary, no exchange.
        if ((fase == u"trocado" && escrito) ||
            (fase == u"temporario" && !escrito && !QFileInfo::exists(caminho))) {
            std::cout << "nada a cortar" << std::endl;
            ::_exit(0);
        }
        if (fase == u"temporario" && !escrito) {
            ASSERT_TRUE(teste::MatarAoCriarTemporario(caminho));
        }
        if ((fase == u"antes" && !escrito) || (fase == u"escrito" && escrito))
            ::kill(::getpid(), SIGKILL);
    });
    if (!outra.isEmpty())
        dialogos.pasta = [outra](const QString&) { return outra; };
    EXPECT_TRUE(g->Salvar(!outra.isEmpty()));
    GrupoProjetos::DefinirPassoEscrita(nullptr);
    std::cout << "fim" << std::endl;
}

// The user's own files, made after a kill beside the files of `dir` (`cortado`, as the kill left
// them): a copy and an edited copy of each, a copy of the list, a hard link to each file of a
// writer's name, an empty file of a temporary's shape. Written there; their bytes by name.
std::map<QString, QByteArray> ArquivosDoUsuario(const QString& dir,
                                                const std::map<QString, QByteArray>& cortado) {
    std::map<QString, QByteArray> doUsuario;
    std::vector<QString> ligar;
    for (const auto& [f, bytes] : cortado) {
        if (f.contains(u".dvequip.") || f.contains(u".dvdgr.") || f.contains(u".dvgrupo.")) {
            if (!f.endsWith(u".pendentes"))
                ligar.push_back(f);
            continue;
        }
        doUsuario[f + ".backup"] = bytes;
        doUsuario[f + ".antigo"] = bytes + "editado pelo usuario\n";
    }
    if (cortado.contains("Amostra.dvgrupo.pendentes"))
        doUsuario["Amostra.dvgrupo.pendentes.backup"] = cortado.at("Amostra.dvgrupo.pendentes");
    doUsuario["Amostra.dvgrupo.pendentes.xxxxxx"] = QByteArray();
    for (const auto& [f, bytes] : doUsuario)
        EscreverArquivo(dir + u'/' + f, bytes);
    // A second name of the user's for a file the save left under a name of its writer's.
    for (const QString& f : ligar)
        if (::link(QFile::encodeName(dir + u'/' + f).constData(),
                   QFile::encodeName(dir + u'/' + f + ".meu").constData()) == 0)
            doUsuario[f + ".meu"] = cortado.at(f);
    return doUsuario;
}

// The save of `arquivo` (into `outra` when given) run by a second program and killed at `corte`
// (DRAVIK_CORTE): what it wrote; it crashed unless that holds "fim" or "nada a cortar".
QByteArray SalvarAteSerMorto(const QString& arquivo, const QString& corte, const QString& outra = {}) {
    QProcess filho;
    const QTemporaryDir temporaria;
    QProcessEnvironment env = teste::AmbienteDeFilho(temporaria);
    env.insert(QStringLiteral("DRAVIK_GRUPO_CORTADO"), arquivo);
    env.insert(QStringLiteral("DRAVIK_CORTE"), corte);
    if (!outra.isEmpty())
        env.insert(QStringLiteral("DRAVIK_SALVAR_COMO"), outra);
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=Grupo.DISABLED_SalvaAteSerMorto")});
    EXPECT_TRUE(filho.waitForFinished(60000));
    const QByteArray saida = filho.readAllStandardOutput();
    if (!saida.contains("\nfim\n") && !saida.contains("\nnada a cortar\n")) {
        EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit) << saida.toStdString();
    }
    return saida;
}

// The table of kills: a save (in place, or into `outra`) killed at each phase and step, in
// `dir` on the file system the row names. `depois` opens again and checks, given what the kill
// left (`cortado`) and the user's files made after it.
struct Corte {
    const char* fase;
    int n;
    QByteArray saida;
};
void Cortar(const QString& arquivo, const QString& outra, const std::map<QString, QByteArray>& antes,
            const std::function<void(const Corte&)>& depois) {
    const QString dir = QFileInfo(arquivo).absolutePath();
    for (const char* fase :
         {"antes", "temporario", "trocado", "escrito", "lista-antes", "lista", "entre-nomes"})
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(n) + " " + fase);
            ASSERT_LE(n, 20) << "the save never ended";
            // The list is written at every step: its first moments are enough.
            if (std::string_view(fase).starts_with("lista") && n > 3)
                break;
            QDir(dir).removeRecursively();
            for (const auto& [f, bytes] : antes)
                EscreverArquivo(dir + u'/' + f, bytes);
            if (!outra.isEmpty()) {
                QDir(outra).removeRecursively();
                QDir().mkpath(outra);
            }
            const QByteArray saida =
                SalvarAteSerMorto(arquivo, QString::number(n) + u' ' + QLatin1String(fase), outra);
            if (saida.contains("\nfim\n"))
                break; // beyond the save's last write
            if (saida.contains("\nnada a cortar\n"))
                continue; // a new file: no temporary, nothing lay there to exchange
            depois({fase, n, saida});
            if (::testing::Test::HasFatalFailure())
                return;
        }
}

// Each row of the killed-save tables runs on the machine's disk, on tmpfs and on a FUSE file system
// (no unnamed file, no one-step renames: a new file takes its name by a link and then lets the
// temporary's go, a replace gives the old file a second name first).
class GrupoCortado : public Grupo, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        lugar = std::make_unique<teste::PastaNoSistema>(GetParam());
        if (!lugar->Motivo().empty())
            GTEST_SKIP() << lugar->Motivo();
        raiz = QFile::decodeName(QByteArray::fromStdString(lugar->Pasta().string()));
    }
    void TearDown() override {
        arquivo::detalhe::antesDeTrocar = nullptr;
        lugar.reset();
    }
    std::unique_ptr<teste::PastaNoSistema> lugar;
    QString raiz;
};

INSTANTIATE_TEST_SUITE_P(SistemasDeArquivos, GrupoCortado, ::testing::ValuesIn(teste::kSistemas),
                         teste::NomeDoSistema<::testing::TestParamInfo<const char*>>);

// A save killed anywhere (once a file's write is listed, once the writer made its temporary, right
// after its exchange, once the file is in place and not yet stamped; as its list is about to take
// its name, right after the list's exchange; between a link and the unlink that ends a move), then
// the group opened again: what that save wrote, its temporaries and the files its exchanges moved
// out too, is taken back, and the box says each file as what it is (written, a temporary, an
// earlier version, a renamed file's old name). Files the user made after the kill beside them
// (copies, an edited copy, an empty file of a temporary's shape, a second name of a file the save
// left) are touched by nothing and named in no box; nothing is left named by nothing.
TEST_P(GrupoCortado, ASaveKilledAnywhereIsTakenBackExactly) {
    const QString dir = raiz + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    EscreverArquivo(dir + "/notas.txt", "minhas notas\n");
    EscreverArquivo(dir + "/Solto.dvdgr", "de ninguém");
    const std::map<QString, QByteArray> antes = Retrato(dir);
    const QString inicio = QString::fromUtf8("Um salvamento anterior deste grupo não terminou.");
    const QString gravou = QString::fromUtf8("Os arquivos abaixo, que ele gravou e que o grupo não nomeia");
    const QString temporarios = QString::fromUtf8("Os arquivos temporários abaixo");
    const QString renomeou =
        QString::fromUtf8("Os arquivos abaixo, nomes antigos de arquivos que ele renomeou");
    const QString anteriores = QString::fromUtf8("Os arquivos abaixo, versões anteriores de arquivos");
    Cortar(arquivo, {}, antes, [&](const Corte&) {
        const std::map<QString, QByteArray> cortado = Retrato(dir);
        const std::map<QString, QByteArray> doUsuario = ArquivosDoUsuario(dir, cortado);

        dialogos.caixas.clear();
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->GetProjetosNaoAbertos().empty());
        const std::map<QString, QByteArray> depois = Retrato(dir);
        EXPECT_FALSE(depois.contains("Amostra.dvgrupo.pendentes")) << "the list outlived its open";
        const auto nomeado = [&](const QString& f) {
            return f == u"Amostra.dvgrupo" || g->DeOutroProjeto(dir + u'/' + f, nullptr);
        };
        for (const auto& [f, bytes] : doUsuario) {
            EXPECT_EQ(depois.contains(f) ? depois.at(f) : QByteArray("(removed)"), bytes) << f.toStdString();
        }
        for (const auto& [f, bytes] : depois) {
            EXPECT_TRUE(antes.contains(f) || nomeado(f) || doUsuario.contains(f))
                << "left named by nothing: " << f.toStdString();
            if (antes.contains(f) && !nomeado(f)) {
                EXPECT_EQ(bytes, antes.at(f)) << f.toStdString();
            }
        }
        // What the open removed is said, each under what it is, and nothing else (the list is
        // the program's own).
        QStringList removidos;
        for (const auto& [f, bytes] : cortado)
            if (!depois.contains(f) && f != u"Amostra.dvgrupo.pendentes")
                removidos << f;
        ASSERT_LE(dialogos.caixas.size(), 1u);
        const QString caixa = dialogos.caixas.empty() ? QString() : dialogos.caixas[0].texto;
        EXPECT_EQ(removidos.isEmpty(), caixa.isEmpty()) << caixa.toStdString();
        if (!caixa.isEmpty()) {
            EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Informacao);
            EXPECT_TRUE(caixa.startsWith(inicio)) << caixa.toStdString();
        }
        for (const auto& [f, bytes] : doUsuario)
            EXPECT_FALSE(caixa.contains(dir + u'/' + f + u'\r') || caixa.endsWith(dir + u'/' + f))
                << f.toStdString();
        const auto secao = [&](const QString& f) {
            const qsizetype i = caixa.indexOf(u'\n' + dir + u'/' + f + u'\r');
            const qsizetype j = caixa.indexOf(u'\n' + dir + u'/' + f);
            const qsizetype em = i >= 0 ? i : (caixa.endsWith(dir + u'/' + f) ? j : -1);
            if (em < 0)
                return QString();
            for (const QString& s : {renomeou, temporarios, anteriores, gravou})
                if (caixa.lastIndexOf(s, em) >= 0 &&
                    caixa.lastIndexOf(s, em) ==
                        std::max({caixa.lastIndexOf(renomeou, em), caixa.lastIndexOf(temporarios, em),
                                  caixa.lastIndexOf(anteriores, em), caixa.lastIndexOf(gravou, em)}))
                    return s;
            return QString();
        };
        for (const QString& f : removidos) {
            const bool temporario =
                !f.endsWith(QLatin1String(".dvdgr")) && !f.endsWith(QLatin1String(".dvequip")) &&
                !f.endsWith(QLatin1String(".pendentes")) && !f.endsWith(QLatin1String(".dvgrupo"));
            // A temporary holds the save's bytes; a file moved out, what lay at its name before
            // (the same bytes when the save wrote them again: either then).
            const QString base = f.left(f.lastIndexOf(u'.'));
            const bool igual = cortado.contains(base) && cortado.at(base) == cortado.at(f);
            const bool antigo = temporario && (antes.contains(base) ? cortado.at(f) == antes.at(base)
                                                                    : base.endsWith(u".pendentes"));
            const bool novo = temporario && (!antes.contains(base) || igual || !antigo);
            const QString secaoDele = secao(f);
            if (antigo && novo) {
                EXPECT_TRUE(secaoDele == temporarios || secaoDele == anteriores) << f.toStdString();
                continue;
            }
            const QString esperada = antigo              ? anteriores
                                     : temporario        ? temporarios
                                     : antes.contains(f) ? renomeou
                                                         : gravou;
            EXPECT_EQ(secaoDele.toStdString(), esperada.toStdString()) << f.toStdString() << "\n"
                                                                       << caixa.toStdString();
        }
        EXPECT_EQ(static_cast<int>(caixa.count(dir + u'/')), static_cast<int>(removidos.size()))
            << caixa.toStdString();
    });
}

// A save-as into another folder killed anywhere leaves its list there and no group file: the next
// save-as into that folder finds the list by its own first line, takes back what the cut one wrote
// and asks nothing about it (only a group file it had put there whole is another group's to give
// up), and saves the whole group. The folder the group came from is untouched, and the user's
// files made after the kill stay byte for byte; nothing is left named by nothing.
TEST_P(GrupoCortado, ASaveAsKilledAnywhereIsTakenBackByTheNextSaveAsThere) {
    const QString dir = raiz + "/amostra";
    const QString outra = raiz + "/outra";
    const QString arquivo = SalvarAmostra(dir);
    const std::map<QString, QByteArray> antes = Retrato(dir);
    Cortar(arquivo, outra, antes, [&](const Corte&) {
        EXPECT_EQ(Retrato(dir), antes) << "the folder the group came from changed";
        const std::map<QString, QByteArray> cortado = Retrato(outra);
        const std::map<QString, QByteArray> doUsuario = ArquivosDoUsuario(outra, cortado);
        const bool grupoNaOutra = cortado.contains("Amostra.dvgrupo");

        dialogos.caixas.clear();
        auto g = Abrir(arquivo);
        ASSERT_TRUE(g);
        ASSERT_NO_FATAL_FAILURE(MudarAmostra(*g));
        const auto anterior = dialogos.pasta;
        dialogos.pasta = [&](const QString&) { return outra; };
        // A question is answered "Sim": only a group file put there whole may ask one.
        dialogos.enquantoMostra = [&](TipoDialogo tipo) {
            if (tipo == TipoDialogo::Confirmacao)
                dialogos.respostas.push_front(mrSim);
        };
        dialogos.caixas.clear();
        EXPECT_TRUE(g->Salvar(true));
        dialogos.pasta = anterior;
        dialogos.enquantoMostra = nullptr;
        const auto perguntas =
            std::count_if(dialogos.caixas.begin(), dialogos.caixas.end(),
                          [](const auto& c) { return c.tipo == TipoDialogo::Confirmacao; });
        EXPECT_EQ(perguntas, grupoNaOutra ? 1 : 0) << "asked about what the cut save-as wrote";
        const std::map<QString, QByteArray> depois = Retrato(outra);
        EXPECT_FALSE(depois.contains("Amostra.dvgrupo.pendentes")) << "a list outlived the save";
        for (const auto& [f, bytes] : doUsuario) {
            EXPECT_EQ(depois.contains(f) ? depois.at(f) : QByteArray("(removed)"), bytes) << f.toStdString();
        }
        for (const auto& [f, bytes] : depois)
            EXPECT_TRUE(f == u"Amostra.dvgrupo" || g->DeOutroProjeto(outra + u'/' + f, nullptr) ||
                        doUsuario.contains(f))
                << "left named by nothing: " << f.toStdString();
        for (const DialogosRoteiro::Caixa& c : dialogos.caixas)
            for (const auto& [f, bytes] : doUsuario)
                EXPECT_FALSE(c.texto.contains(outra + u'/' + f + u'\r') || c.texto.endsWith(outra + u'/' + f))
                    << c.texto.toStdString();
        EXPECT_EQ(Retrato(dir), antes);
    });
}

// Another program puts its file at a project file's name the moment the save replaces it (the
// project as an editor saved it): that file stays byte for byte where it came, the save stops, and
// the next open leaves nothing named by nothing, every other file as it was.
TEST_P(GrupoCortado, AFileArrivingAtTheTargetOfAReplaceIsKept) {
    const QString dir = raiz + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    EscreverArquivo(dir + "/notas.txt", "minhas notas\n");
    const std::map<QString, QByteArray> antes = Retrato(dir);
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    ASSERT_NO_FATAL_FAILURE(MudarAmostra(*g));
    static QString chegou;
    static QByteArray editado;
    chegou = dir + "/Sala.dvequip";
    editado = antes.at("Sala.dvequip") + "<!-- de outro programa -->\n";
    arquivo::detalhe::antesDeTrocar = [](const std::filesystem::path& d) {
        if (QFile::decodeName(QByteArray::fromStdString(d.string())) != chegou)
            return;
        arquivo::detalhe::antesDeTrocar = nullptr;
        TrocarPorOutro(chegou, editado);
    };
    EXPECT_FALSE(g->Salvar(false));
    EXPECT_EQ(arquivo::detalhe::antesDeTrocar, nullptr) << "nothing arrived";
    EXPECT_EQ(LerArquivo(chegou), editado);
    g.reset();
    g = Abrir(arquivo);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->GetProjetosNaoAbertos().empty());
    EXPECT_EQ(LerArquivo(chegou), editado);
    const std::map<QString, QByteArray> depois = Retrato(dir);
    for (const auto& [f, bytes] : depois) {
        EXPECT_TRUE(antes.contains(f)) << "left named by nothing: " << f.toStdString();
        if (antes.contains(f) && f != u"Sala.dvequip") {
            EXPECT_EQ(bytes, antes.at(f)) << f.toStdString();
        }
    }
    EXPECT_EQ(depois.size(), antes.size());
}

// A file arrives at a project file's name before the save's step that puts it in place, so that
// the save gives it back, and a second one right after that step: the second stays at the name,
// the first keeps its bytes at a name of the writer's, and one box says where it is. The save
// stops, and the next open leaves that file where it was said to be.
TEST_P(GrupoCortado, WhatCannotGoBackWhereItCameIsSaidWhereItIs) {
    const QString dir = raiz + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    ASSERT_NO_FATAL_FAILURE(MudarAmostra(*g));
    static QString alvo;
    static QByteArray primeiro, segundo;
    alvo = dir + "/Sala.dvequip";
    primeiro = LerArquivo(alvo) + "<!-- do primeiro programa -->\n";
    segundo = LerArquivo(alvo) + "<!-- do segundo programa -->\n";
    static const auto chegar = [](const std::filesystem::path& d, const QByteArray& bytes) {
        if (QFile::decodeName(QByteArray::fromStdString(d.string())) != alvo)
            return false;
        TrocarPorOutro(alvo, bytes);
        return true;
    };
    arquivo::detalhe::antesDeTrocar = [](const std::filesystem::path& d) {
        if (chegar(d, primeiro))
            arquivo::detalhe::antesDeTrocar = nullptr;
    };
    arquivo::detalhe::aposTrocar = [](const std::filesystem::path& d) {
        if (chegar(d, segundo))
            arquivo::detalhe::aposTrocar = nullptr;
    };
    dialogos.caixas.clear();
    EXPECT_FALSE(g->Salvar(false));
    EXPECT_EQ(arquivo::detalhe::aposTrocar, nullptr) << "the second never came";
    arquivo::detalhe::aposTrocar = nullptr;
    EXPECT_EQ(LerArquivo(alvo), segundo);
    QString onde;
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        if (LerArquivo(dir + '/' + f) == primeiro)
            onde = dir + '/' + f;
    ASSERT_FALSE(onde.isEmpty()) << "the first is gone";
    const auto dita = std::find_if(dialogos.caixas.begin(), dialogos.caixas.end(), [&](const auto& c) {
        return c.texto == TextoF(textos::kMantidoComOutroNome, {alvo, onde});
    });
    EXPECT_NE(dita, dialogos.caixas.end())
        << (dialogos.caixas.empty() ? std::string() : dialogos.caixas[0].texto.toStdString());
    g.reset();
    g = Abrir(arquivo);
    ASSERT_TRUE(g);
    EXPECT_EQ(LerArquivo(onde), primeiro);
    EXPECT_EQ(LerArquivo(alvo), segundo);
}

// A save killed with the project file or the group file moved out under a name of its writer's
// (without the exchange, before the written file takes the name; with it, right after the step that
// put it there), and the user's own at that name since: a copy, a link to a copy kept elsewhere, a
// folder. The next open leaves the moved-out file where it is, byte for byte, and says it as the
// last saved version of that name, never as one the save rewrote; what the user put there stays.
TEST_P(GrupoCortado, WhatASaveMovedOutStaysWhileItsNameHoldsAnotherFile) {
    const QString dir = raiz + "/amostra";
    const QString longe = raiz + "/copias";
    const QString arquivo = SalvarAmostra(dir);
    const std::map<QString, QByteArray> antes = Retrato(dir);
    for (const char* fase : {"fora", "trocado"})
        for (const char* alvo : {"Sala.dvequip", "Amostra.dvgrupo"})
            for (const NoLugar o : {NoLugar::Copia, NoLugar::Ligacao, NoLugar::Pasta}) {
                SCOPED_TRACE(std::string(alvo) + " killed at " + fase + ", then " + NomeDe(o) + " there");
                QDir(dir).removeRecursively();
                for (const auto& [f, bytes] : antes)
                    EscreverArquivo(dir + u'/' + f, bytes);
                const QString nome = dir + u'/' + QLatin1String(alvo);
                struct stat antigo {};
                ASSERT_EQ(::stat(QFile::encodeName(nome).constData(), &antigo), 0);
                // The exchange puts the written file in place in one step: nothing is ever moved out
                // with nothing in its place.
                if (SalvarAteSerMorto(arquivo, QLatin1String(alvo) + u' ' + QLatin1String(fase))
                        .contains("\nfim\n")) {
                    ASSERT_TRUE(std::string_view(fase) == "fora" && GetParam() != std::string_view("fuse"));
                    break;
                }
                // The file that lay at the name, now under a name of the writer's.
                QString tirado;
                for (const auto& [f, bytes] : Retrato(dir)) {
                    struct stat st {};
                    if (f != QLatin1String(alvo) &&
                        ::stat(QFile::encodeName(dir + u'/' + f).constData(), &st) == 0 &&
                        st.st_ino == antigo.st_ino)
                        tirado = dir + u'/' + f;
                }
                ASSERT_FALSE(tirado.isEmpty()) << "nothing moved out";
                const QByteArray doUsuario = antes.at(QLatin1String(alvo)) + "<!-- do usuario -->\n";
                ASSERT_NO_FATAL_FAILURE(PorNoLugar(nome, o, doUsuario, longe));

                dialogos.caixas.clear();
                auto g = Abrir(arquivo);
                // Only a folder at the group file's name keeps the group from opening.
                EXPECT_EQ(g == nullptr, o == NoLugar::Pasta && std::string_view(alvo) == "Amostra.dvgrupo");
                EXPECT_EQ(LerArquivo(tirado), antes.at(QLatin1String(alvo))) << "the last saved version went";
                EXPECT_TRUE(NoLugarComoPosto(nome, o, doUsuario, longe));
                QString caixas;
                for (const auto& c : dialogos.caixas)
                    caixas += c.texto + u'\n';
                const QString linha = tirado + QString::fromUtf8(" (última versão salva de '") + nome + "')";
                EXPECT_TRUE(
                    caixas.contains(QString::fromUtf8("ficaram onde estão, pois no nome de cada um há "
                                                      "agora outro arquivo, que ele não gravou")) &&
                    caixas.contains(linha))
                    << caixas.toStdString();
                EXPECT_FALSE(caixas.contains(QString::fromUtf8("regravou"))) << caixas.toStdString();
                g.reset();
                QDir(dir + u'/' + QLatin1String(alvo)).removeRecursively();
            }
}

// A save killed with the group file moved out and nothing in its place (a file system without the
// exchange), then a folder at the project file's name: the group file goes back and the project
// cannot be read. The box says what went back all the same, after the project's own.
TEST_P(GrupoCortado, WhatAnOpenPutBackIsSaidAlsoWhenAProjectCannotBeRead) {
    const QString dir = raiz + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QByteArray antes = LerArquivo(arquivo);
    if (SalvarAteSerMorto(arquivo, QStringLiteral("Amostra.dvgrupo fora")).contains("\nfim\n")) {
        ASSERT_NE(GetParam(), std::string_view("fuse"));
        GTEST_SKIP() << "the exchange puts the written file in place in one step";
    }
    ASSERT_FALSE(QFileInfo::exists(arquivo));
    // Moved out, not missing: there is something to open.
    EXPECT_EQ(GrupoProjetos::NadaParaAbrir(arquivo), QString());
    ASSERT_TRUE(QFile::remove(dir + "/Sala.dvequip"));
    ASSERT_TRUE(QDir().mkdir(dir + "/Sala.dvequip"));
    dialogos.caixas.clear();
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetProjetosNaoAbertos().size(), 1u);
    EXPECT_EQ(LerArquivo(arquivo), antes);
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(QString::fromUtf8("é uma pasta")));
    EXPECT_EQ(
        dialogos.caixas[1].texto,
        QString::fromUtf8("Um salvamento anterior deste grupo não terminou.\r\nOs arquivos abaixo, que ele "
                          "tinha tirado do lugar para regravá-los, voltaram ao seu nome como "
                          "estavam:\r\n") +
            arquivo);
}

// An import whose copy into the group's folder fails half-way (a full disk at the n-th copy)
// leaves nothing it copied there, and the same import then goes through. A copy rewritten by the
// user before the import was undone stays, told.
TEST_F(Grupo, AnImportThatFailsTakesBackWhatItCopied) {
    const QString dir = pasta + "/amostra";
    const QString arquivo = SalvarAmostra(dir);
    const QString fora = pasta + "/fora";
    {
        GrupoProjetos outro(QStringLiteral("O"), true);
        outro.SetEquipamentos(equips.get());
        NovoExe(outro, "Outro2", {"D9", "D10"}, fora);
    }
    const auto antes = Retrato(dir);
    const QStringList copias = {dir + "/Outro2.dvequip", dir + "/D9.dvdgr", dir + "/D10.dvdgr"};
    const QStringList origens = {fora + "/Outro2.dvequip", fora + "/D9.dvdgr", fora + "/D10.dvdgr"};
    auto g = Abrir(arquivo);
    ASSERT_TRUE(g);
    for (int falha = 1; falha <= 3; ++falha) {
        for (const bool reescrita : {false, true}) {
            if (reescrita && falha == 1)
                continue;
            SCOPED_TRACE("copy " + std::to_string(falha) + " fails" +
                         (reescrita ? ", the one before rewritten" : ""));
            int n = 0;
            GrupoProjetos::DefinirCopiaImportacao([&](const QString&) {
                if (++n < falha)
                    return true;
                if (reescrita)
                    EscreverArquivo(copias[falha - 2], "do usuario");
                return false;
            });
            dialogos.caixas.clear();
            EXPECT_EQ(g->ImportarProjeto(fora + "/Outro2.dvequip"), nullptr);
            GrupoProjetos::DefinirCopiaImportacao(nullptr);
            EXPECT_EQ(g->GetProjetoPorNome("Outro2"), nullptr);
            std::vector<DialogosRoteiro::Caixa> esperadas{
                {TipoDialogo::Erro, TextoF(textos::kErroCopiarArquivo, {origens[falha - 1]})}};
            auto esperado = antes;
            if (reescrita) {
                esperadas.push_back(
                    {TipoDialogo::Informacao, TextoF(textos::kArquivosMantidos, {copias[falha - 2]})});
                esperado[QFileInfo(copias[falha - 2]).fileName()] = "do usuario";
            }
            EXPECT_EQ(dialogos.caixas, esperadas);
            EXPECT_EQ(Retrato(dir), esperado);
            if (reescrita)
                QFile::remove(copias[falha - 2]);
        }
    }
    // The disk freed: the same import goes through.
    dialogos.caixas.clear();
    EXPECT_NE(g->ImportarProjeto(fora + "/Outro2.dvequip"), nullptr);
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
    for (const QString& c : copias)
        EXPECT_TRUE(QFileInfo(c).isFile()) << c.toStdString();
}

} // namespace
