#include "GrupoProjetos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <pugixml.hpp>

#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "ArquivosDeixados.h"
#include "ArquivosSeguros.h"
#include "BlocoProjetoExe.h"
#include "Caminhos.h"
#include "Codigo.h"
#include "DebugExe.h"
#include "Diagrama.h"
#include "GuardaArquivos.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "Projeto.h"
#include "ProjetoBloco.h"
#include "ProjetoSessao.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "Textos.h"

namespace {

GrupoProjetos::CriadorProjeto& CriadorExe() {
    static GrupoProjetos::CriadorProjeto c;
    return c;
}

QString Extensao(const Projeto& p) {
    return p.GetTipo() == Projeto::kProjetoBloco ? QStringLiteral(".dvbloco") : QStringLiteral(".dvequip");
}

std::unique_ptr<pugi::xml_document> NovoXml() {
    auto doc = std::make_unique<pugi::xml_document>();
    auto decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    return doc;
}

QString Atributo(const pugi::xml_node& n, const char* nome) {
    return QString::fromUtf8(n.attribute(nome).value());
}

// Beside the group file while a save is under way: the files of its folder the save may leave
// named by nothing (new files written before the group file names them, old files a rename leaves
// until the group file names the new ones), each with its stamp once the save wrote or left it. A
// save that ends removes it; one that did not end (the program killed, the save stopped) leaves
// it, and the next open removes those the group it reads does not name, each only while it is
// still the file stamped.
QString ArquivoPendentes(const QString& grupo) {
    return grupo + QStringLiteral(".pendentes");
}

// The files a save writes in the group's folder.
constexpr const char* kExtensoesSalvas[] = {".dvequip", ".dvbloco", ".dvdgr", ".dvasm"};

// A list is a few names; anything larger is no list of ours.
constexpr qint64 kTamanhoMaximoPendentes = 1024 * 1024;

// A write under way: a line of its own, before the entry of its file.
constexpr char16_t kMarcaGravando = u'~';

QStringList LinhasPendente(const GrupoProjetos::Pendente& p) {
    QStringList r;
    if (p.gravando)
        r << QStringList{QString(QChar(kMarcaGravando)),
                         p.nome,
                         p.gravando->novo ? QStringLiteral("1") : QStringLiteral("0"),
                         QString::number(p.gravando->desdeNs),
                         QString::number(p.gravando->tamanho),
                         QString::fromLatin1(p.gravando->hash.toHex())}
                 .join(u'\t');
    for (const GrupoProjetos::Temporario& t :
         p.gravando ? p.gravando->temporarios : std::vector<GrupoProjetos::Temporario>{})
        if (!t.estampa.existe) // named before the file was made
            r << QStringList{QString(QChar(kMarcaGravando)) + u'n', p.nome, t.nome}.join(u'\t');
        else
            r << QStringList{QString(QChar(kMarcaGravando)) + (t.saiu ? u's' : u't'), p.nome, t.nome,
                             t.saiu ? t.estampa.Campos()
                                    : QString::number(t.estampa.dispositivo) + u'\t' +
                                          QString::number(t.estampa.inode)}
                     .join(u'\t');
    if (p.soTemporario)
        return r;
    if (!p.estampa.existe)
        r << p.nome;
    else if (p.sucessor.isEmpty())
        r << p.nome + u'\t' + p.estampa.Campos();
    else
        r << p.nome + u'\t' + p.estampa.Campos() + u'\t' + p.sucessor;
    return r;
}

// A write under way, from its line; false when the line is none.
bool GravandoDaLinha(const QString& linha, GrupoProjetos::Pendente& p) {
    const QStringList c = linha.split(u'\t');
    if (c.size() != 6 || c[0] != QChar(kMarcaGravando) || (c[2] != u"0" && c[2] != u"1"))
        return false;
    bool ok1 = false;
    bool ok2 = false;
    GrupoProjetos::EmGravacao g{c[2] == u"1", c[3].toLongLong(&ok1), c[4].toLongLong(&ok2),
                                QByteArray::fromHex(c[5].toLatin1())};
    if (!ok1 || !ok2 || g.tamanho < 0 || g.hash.size() != 32 || c[1].isEmpty())
        return false;
    p = {c[1], {}, {}, g, true};
    return true;
}

// A temporary of a write under way, from its line: the entry it belongs to, then it; false when
// the line is none.
bool TemporarioDaLinha(const QString& linha, QString& de, GrupoProjetos::Temporario& t) {
    QStringList c = linha.split(u'\t');
    const bool saiu = c.value(0) == QString(QChar(kMarcaGravando)) + u's';
    const bool antes = c.value(0) == QString(QChar(kMarcaGravando)) + u'n';
    if ((!saiu && !antes && c.value(0) != QString(QChar(kMarcaGravando)) + u't') || c.size() != (saiu    ? 7
                                                                                                 : antes ? 3
                                                                                                         : 5))
        return false;
    de = c[1];
    t = {c[2], saiu, {}};
    // A name in the group's folder, nothing else.
    if (de.isEmpty() || t.nome.isEmpty() || t.nome.contains(u'/') || t.nome == u"." || t.nome == u".." ||
        t.nome.contains(QChar(0)))
        return false;
    if (antes)
        return true;
    if (saiu) {
        t.estampa = EstampaArquivo::DosCampos(c.mid(3));
        return t.estampa.existe;
    }
    bool ok1 = false;
    bool ok2 = false;
    t.estampa.dispositivo = c[3].toULongLong(&ok1);
    t.estampa.inode = c[4].toULongLong(&ok2);
    t.estampa.existe = ok1 && ok2;
    return t.estampa.existe;
}

// False when the line is no entry a save writes: a name, or a name, its stamp and what took its
// place.
bool PendenteDaLinha(const QString& linha, GrupoProjetos::Pendente& p) {
    QStringList c = linha.split(u'\t');
    p = {c.takeFirst(), {}, {}};
    if (p.nome.isEmpty())
        return false;
    if (c.size() == 5)
        p.sucessor = c.takeLast();
    if (c.isEmpty())
        return true;
    p.estampa = EstampaArquivo::DosCampos(c);
    return p.estampa.existe;
}

// Whether the regular file lstat found (`st`) is still the file `estampa` stamps.
bool ComoEstampado(const struct stat& st, const EstampaArquivo& estampa) {
    return estampa.existe && static_cast<std::uint64_t>(st.st_dev) == estampa.dispositivo &&
           static_cast<std::uint64_t>(st.st_ino) == estampa.inode &&
           static_cast<std::int64_t>(st.st_size) == estampa.tamanho &&
           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec ==
               estampa.alteradoNs;
}

// What another program put at a name the writer used while it wrote `caminho`: kept there, said.
void DizerMantidos(const QString& caminho, const QStringList& nomes) {
    if (!nomes.isEmpty())
        MostrarDialogo(TipoDialogo::Informacao,
                       TextoF(textos::kMantidoComOutroNome,
                              {QDir::toNativeSeparators(caminho), GuardaArquivos::UmPorLinha(nomes)}));
}

// Writes a file of the group's own through an exclusive temporary, replacing only the regular
// file `substituivel` stamps: anything else that lies there stays. A new file takes `herdado`
// (else what the umask leaves). `avisos` hears of the writer's names (else the observer of the
// write); what it could not put back is said here then. Empty when written, `colocado` then the
// stamp of the file put in place as the writer told it; else why not (errno the writer's).
QString GravarDoGrupo(const QString& caminho, const QByteArray& bytes, const EstampaArquivo& substituivel,
                      const std::optional<arquivo::ModoHerdado>& herdado = std::nullopt,
                      const arquivo::Avisos* avisos = nullptr, struct stat* colocado = nullptr) {
    QStringList mantidos;
    arquivo::Avisos comMantidos;
    if (avisos) {
        comMantidos = *avisos;
        comMantidos.mantido = [&mantidos](const std::string& nome) {
            mantidos << QFile::decodeName(QByteArray::fromStdString(nome));
        };
    }
    const arquivo::Gravacao g = arquivo::GravarArquivoComum(
        QFile::encodeName(caminho).toStdString(), std::string_view(bytes.constData(), bytes.size()),
        [&substituivel](const struct stat& st) { return ComoEstampado(st, substituivel); }, herdado,
        avisos ? &comMantidos : nullptr, colocado);
    const int erro = errno;
    DizerMantidos(caminho, mantidos);
    QString motivo;
    switch (g) {
    case arquivo::Gravacao::Gravado:
        break;
    case arquivo::Gravacao::NaoComum:
        motivo = TextoNaoComum(caminho, true);
        break;
    case arquivo::Gravacao::Alheio:
        motivo = TextoF(textos::kArquivosMantidos, {QDir::toNativeSeparators(caminho)});
        break;
    case arquivo::Gravacao::Erro:
        motivo =
            TextoF(textos::kFalhaGravarArquivo, {QDir::toNativeSeparators(caminho), MotivoDoSistema(erro)});
        break;
    }
    errno = erro;
    return motivo;
}

// A save stopped: why, in one box.
void DizerNaoSalvo(const QString& motivo) {
    MostrarDialogo(TipoDialogo::Erro,
                   Texto(textos::kNaoFoiPossivelSalvarProjeto) + QStringLiteral("\r\n") + motivo);
}

// The names of its folder (lower case) the group file `grupo` names: its project files, and the
// files those name, into `r`. Each read as every file of the folder is.
void NomeadosPeloGrupo(const QString& grupo, QSet<QString>& r) {
    const QDir pasta = QFileInfo(grupo).dir();
    const auto daPasta = [&](const QString& de, const QString& path) {
        const QString c = QDir::cleanPath(QDir(de).absoluteFilePath(ChaveParaCaminho(path)));
        if (QFileInfo(c).dir() == pasta)
            r.insert(QFileInfo(c).fileName().toLower());
        return c;
    };
    pugi::xml_document doc;
    if (!CarregarXml(grupo, doc))
        return;
    for (pugi::xml_node n : doc.document_element().children()) {
        const QString projeto = daPasta(pasta.path(), Atributo(n, "path"));
        pugi::xml_document xml;
        if (Atributo(n, "path").isEmpty() || !CarregarXml(projeto, xml))
            continue;
        for (const pugi::xpath_node& x : xml.select_nodes("//*[@path]"))
            daPasta(QFileInfo(projeto).path(), Atributo(x.node(), "path"));
    }
}

// The names of the group's folder the files of the other groups there name.
QSet<QString> NomeadosPorOutrosGrupos(const QString& grupo) {
    const QFileInfo info(grupo);
    QSet<QString> r;
    for (const QString& nome :
         info.dir().entryList({QStringLiteral("*.dvgrupo")}, QDir::Files | QDir::Hidden))
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            NomeadosPeloGrupo(info.dir().filePath(nome), r);
    return r;
}

// What a pending list may name: a project or document file of the group's folder (what a save
// writes; never a group file, a lock or a list), and none another group of the folder names.
bool Pendivel(const QString& nome, const QSet<QString>& deOutros) {
    const bool doGrupo =
        std::any_of(std::begin(kExtensoesSalvas), std::end(kExtensoesSalvas),
                    [&](const char* ext) { return nome.endsWith(QLatin1String(ext), Qt::CaseInsensitive); });
    return doGrupo && FormaDeArquivoValida(nome) && !deOutros.contains(nome.toLower());
}

// Whether a save of the group file `grupo` writes `nome` (in place or new): the group file, or a
// project or document file. Its writer's temporaries lie beside what it writes, and only there.
bool GravadoPeloSalvamento(const QString& nome, const QString& grupo) {
    return nome == QFileInfo(grupo).fileName() ||
           (FormaDeArquivoValida(nome) &&
            std::any_of(std::begin(kExtensoesSalvas), std::end(kExtensoesSalvas), [&](const char* ext) {
                return nome.endsWith(QLatin1String(ext), Qt::CaseInsensitive);
            }));
}

// Whether `nome` is a name the writer gives its files beside `de` (both file names).
bool NomeDoEscritor(const QString& nome, const QString& de) {
    return arquivo::NomeDoEscritor(QFile::encodeName(nome).toStdString(),
                                   std::filesystem::path(QFile::encodeName(de).toStdString()));
}

// The list's first line: its mark, when its save began, the list's own device and inode (so that a
// list found under another name tells whether it is that very file), and the name beside it its
// next version will be written under (so that a write of it cut before its bytes leaves an empty
// file at a name the list knows). Only the program writes it.
QString CabecalhoPendentes(qint64 desdeNs, const struct stat& st, const QString& proxima) {
    return QString::fromLatin1(GrupoProjetos::kCabecalhoPendentes) + u'\t' + QString::number(desdeNs) +
           u'\t' + QString::number(static_cast<quint64>(st.st_dev)) + u'\t' +
           QString::number(static_cast<quint64>(st.st_ino)) + u'\t' + proxima;
}

// A list as read: when its save began, the file it says it is (none in an older list), and the name
// its next version takes.
struct ListaLida {
    qint64 desdeNs = 0;
    std::optional<std::pair<quint64, quint64>> propria;
    QString proxima;
};

// The entries of the list beside `grupo`, and when its save began; false when what lies there is
// no list a save wrote: a link, no regular file, too large, without the list's first line (a
// user's notes, an empty file), or text that is not its lines, each ended.
bool LerLista(const QString& lista, std::vector<GrupoProjetos::Pendente>& lidos, ListaLida* lida = nullptr) {
    lidos.clear();
    QByteArray bytes;
    if (!GuardaArquivos::Comum(lista) ||
        !LerArquivoDocumento(lista, bytes, nullptr, kTamanhoMaximoPendentes) || !bytes.endsWith('\n'))
        return false;
    QStringList linhas = QString::fromUtf8(bytes).split(u'\n');
    linhas.removeLast(); // after the last line's end
    const QStringList cabecalho = linhas.isEmpty() ? QStringList() : linhas.takeFirst().split(u'\t');
    bool ok = false;
    bool ok1 = false;
    bool ok2 = false;
    const qint64 desde = cabecalho.size() == 2 || cabecalho.size() >= 4 ? cabecalho[1].toLongLong(&ok) : 0;
    const std::pair<quint64, quint64> propria{cabecalho.value(2).toULongLong(&ok1),
                                              cabecalho.value(3).toULongLong(&ok2)};
    if (!ok || cabecalho.size() > 5 || cabecalho[0] != QLatin1String(GrupoProjetos::kCabecalhoPendentes) ||
        (cabecalho.size() >= 4 && !(ok1 && ok2)))
        return false;
    if (lida)
        *lida = {desde, cabecalho.size() >= 4 ? std::optional(propria) : std::nullopt, cabecalho.value(4)};
    for (const QString& l : linhas) {
        GrupoProjetos::Pendente p;
        QString de;
        GrupoProjetos::Temporario t;
        if (TemporarioDaLinha(l, de, t)) {
            // After the line of its write.
            const auto it = std::find_if(lidos.begin(), lidos.end(), [&](const GrupoProjetos::Pendente& x) {
                return x.nome == de && x.gravando;
            });
            if (it != lidos.end())
                it->gravando->temporarios.push_back(t);
            continue;
        }
        const bool gravando = l.startsWith(QChar(kMarcaGravando)) && GravandoDaLinha(l, p);
        if (!gravando && !PendenteDaLinha(l, p)) {
            lidos.clear();
            return false;
        }
        const auto it = std::find_if(lidos.begin(), lidos.end(),
                                     [&](const GrupoProjetos::Pendente& x) { return x.nome == p.nome; });
        if (it == lidos.end())
            lidos.push_back(std::move(p));
        else if (gravando)
            it->gravando = p.gravando;
        else if (it->soTemporario) {
            // The write under way came first: the entry of its file follows.
            p.gravando = it->gravando;
            *it = std::move(p);
        }
    }
    return true;
}

// The entries of the list beside `grupo`, as LerLista.
bool LerPendentes(const QString& grupo, std::vector<GrupoProjetos::Pendente>& lidos,
                  ListaLida* lida = nullptr) {
    return LerLista(ArquivoPendentes(grupo), lidos, lida);
}

bool ListaLegivel(const QString& grupo) {
    std::vector<GrupoProjetos::Pendente> lidos;
    return LerPendentes(grupo, lidos);
}

// Whether anything lies at the list's name beside `grupo`, or at a name the list's writer gives it
// beside: where a save that did not end may have left its list.
bool HaListas(const QString& grupo) {
    const QFileInfo lista(ArquivoPendentes(grupo));
    if (GuardaArquivos::Existe(lista.filePath()))
        return true;
    const QStringList nomes = lista.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(nomes.begin(), nomes.end(),
                       [&](const QString& f) { return NomeDoEscritor(f, lista.fileName()); });
}

// What an open or a save's start took back of a save that did not end, said once: each file as
// what it is.
const char kRetomados[] = "Um salvamento anterior deste grupo não terminou.";
const char kRetomadosGravados[] = "Os arquivos abaixo, que ele gravou e que o grupo não nomeia, foram "
                                  "removidos:\r\n%s";
const char kRetomadosTemporarios[] = "Os arquivos temporários abaixo, que ele deixou incompletos, foram "
                                     "removidos:\r\n%s";
const char kRetomadosAnteriores[] = "Os arquivos abaixo, versões anteriores de arquivos que ele regravou, "
                                    "foram removidos:\r\n%s";
const char kRetomadosDevolvidos[] = "Os arquivos abaixo, que ele tinha tirado do lugar para regravá-los, "
                                    "voltaram ao seu nome como estavam:\r\n%s";
const char kRetomadosDeixados[] = "Os arquivos abaixo, nomes antigos de arquivos que ele renomeou, foram "
                                  "removidos (o grupo nomeia os novos):\r\n%s";
const char kRetomadosForaOcupado[] =
    "Os arquivos abaixo, que ele tinha tirado do lugar para regravá-los, ficaram onde estão, pois no nome "
    "de cada um há agora outro arquivo, que ele não gravou. Cada um é a última versão salva do arquivo "
    "indicado:\r\n%s";
const char kRetomadosForaSemVolta[] =
    "Os arquivos abaixo, que ele tinha tirado do lugar para regravá-los, não puderam voltar ao seu nome e "
    "ficaram onde estão. Cada um é a última versão salva do arquivo indicado:\r\n%s";
const char kRetomadosNaoProvados[] =
    "Os arquivos abaixo estão nos nomes de arquivos que ele ia gravar, mas nada "
    "prova que são os que ele gravou; o grupo não os nomeia e eles foram "
    "mantidos como estão:\r\n%s";

qint64 AgoraNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

bool Lstat(const QString& caminho, struct stat& st) {
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0;
}

// Whether `caminho` is the regular file whose device and inode `estampa` records. It may have
// other names (a second name the writer made, a user's hard link): only this one is ever taken back,
// and the file stays under the others.
bool DeInode(const QString& caminho, const EstampaArquivo& estampa, struct stat& st) {
    return Lstat(caminho, st) && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_dev) == estampa.dispositivo &&
           static_cast<std::uint64_t>(st.st_ino) == estampa.inode;
}

// Whether the regular file at `caminho` (`st`) holds what the write under way `g` put there: all
// its bytes, or none yet (a temporary made and not yet written).
bool BytesDaGravacao(const QString& caminho, const struct stat& st, const GrupoProjetos::EmGravacao& g,
                     bool vazio) {
    QByteArray bytes;
    if (st.st_size == 0)
        return vazio || g.tamanho == 0;
    return st.st_size == g.tamanho && LerArquivoDocumento(caminho, bytes, nullptr, g.tamanho) &&
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == g.hash;
}

// Whether `caminho` holds the very file the write under way `g` put there: a file its writer told
// of (device and inode), with all the bytes the save wrote. `st` gets what lies there.
bool EscritoPelaGravacao(const QString& caminho, const GrupoProjetos::EmGravacao& g, struct stat& st) {
    return std::any_of(g.temporarios.begin(), g.temporarios.end(), [&](const GrupoProjetos::Temporario& t) {
        return !t.saiu && t.estampa.existe && DeInode(caminho, t.estampa, st) &&
               BytesDaGravacao(caminho, st, g, false);
    });
}

// A line of the box for a file a save moved out that stays under its writer's name: where it lies,
// and the file whose last saved version it is.
QString LinhaTirado(const QString& de, const QString& nome) {
    return de + QStringLiteral(" (última versão salva de '") + nome + QStringLiteral("')");
}

// The writer's rename that never replaces, for the group's own files.
bool RenomearSemSubstituir(const QString& de, const QString& para) {
    return arquivo::RenomearSemSubstituir(QFile::encodeName(de).constData(),
                                          QFile::encodeName(para).constData());
}

GrupoProjetos::PassoEscrita& GanchoEscrita() {
    static GrupoProjetos::PassoEscrita p;
    return p;
}

GrupoProjetos::AntesDeRenomearGrupo& GanchoRenomear() {
    static GrupoProjetos::AntesDeRenomearGrupo g;
    return g;
}

GrupoProjetos::CopiaImportacao& GanchoCopia() {
    static GrupoProjetos::CopiaImportacao g;
    return g;
}

GrupoProjetos::PassoGravacao& GanchoPasso() {
    static GrupoProjetos::PassoGravacao p;
    return p;
}

void PassoSalvo() {
    if (GanchoPasso())
        GanchoPasso()();
}

} // namespace

void GrupoProjetos::DefinirPassoGravacao(PassoGravacao passo) {
    GanchoPasso() = std::move(passo);
}

void GrupoProjetos::DefinirPassoEscrita(PassoEscrita passo) {
    GanchoEscrita() = std::move(passo);
}

void GrupoProjetos::DefinirAntesDeRenomear(AntesDeRenomearGrupo gancho) {
    GanchoRenomear() = std::move(gancho);
}

void GrupoProjetos::DefinirCopiaImportacao(CopiaImportacao gancho) {
    GanchoCopia() = std::move(gancho);
}

bool GrupoProjetos::Nomeado(const QString& arquivo) const {
    return MesmoArquivo(arquivo, arquivo_) || DeOutroProjeto(arquivo, nullptr);
}

std::optional<EstampaArquivo>
GrupoProjetos::GravarPendentes(const QString& arquivo, std::vector<Pendente>& pendentes,
                               const QSet<QString>& deOutros, const EstampaArquivo& substituivel,
                               qint64 desdeNs, QString& proxima, QString& motivo) const {
    const QString pasta = QFileInfo(arquivo).absolutePath();
    const QString lista = ArquivoPendentes(arquivo);
    const auto incluir = [&](const QString& nome, const EstampaArquivo& estampa, const QString& sucessor) {
        if (!Pendivel(nome, deOutros))
            return;
        const auto it = std::find_if(pendentes.begin(), pendentes.end(),
                                     [&](const Pendente& p) { return p.nome == nome; });
        if (it == pendentes.end()) {
            pendentes.push_back({nome, estampa, sucessor});
        } else if (it->soTemporario) {
            it->soTemporario = false;
            it->estampa = estampa;
            it->sucessor = sucessor;
        } else if (!it->estampa.existe) {
            it->estampa = estampa;
        }
    };
    // A project or a document whose file is `nome`.
    const auto anotar = [&](const auto& dono, const QString& nome) {
        // The new file, when nothing lies there yet (stamped once written); the current one, as
        // this program read it or last wrote it, when the name moves it: changed by another
        // program since, it is no file of the save's to take back.
        const QString novo = pasta + u'/' + nome;
        const QString& atual = dono.GetArquivo();
        if (!GuardaArquivos::Existe(novo))
            incluir(nome, {}, {});
        if (!atual.isEmpty() && QDir(QFileInfo(atual).absolutePath()) == QDir(pasta) &&
            QFileInfo(atual).fileName() != nome && QFileInfo(atual).isFile())
            incluir(QFileInfo(atual).fileName(), dono.EstampaDoArquivo(), nome);
    };
    for (const Projeto* p : projetos_) {
        anotar(*p, p->GetNome() + Extensao(*p));
        if (p->GetTipo() != Projeto::kProjetoExe)
            continue;
        for (int i = 0; i < p->GetNumDiagramas(); ++i)
            anotar(*p->GetDiagrama(i), p->GetDiagrama(i)->GetNome() + QStringLiteral(".dvdgr"));
        for (int i = 0; i < p->GetNumCodigos(); ++i)
            anotar(*p->GetCodigo(i), p->GetCodigo(i)->GetNome() + QStringLiteral(".dvasm"));
    }
    QStringList linhas;
    for (const Pendente& p : pendentes)
        linhas << LinhasPendente(p);
    // The list names its own inode: one found under another name (cut while it was written) is
    // told from a user's copy. Where the writer names its temporary, this version takes the name
    // the last one announced, and announces the next one's.
    const std::string destino = QFile::encodeName(lista).toStdString();
    const QString seguinte =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(arquivo::NomeTemporario(destino)))).fileName();
    arquivo::Avisos avisos;
    bool pedida = false;
    avisos.nomear = [&]() -> std::optional<std::string> {
        if (std::exchange(pedida, true) || proxima.isEmpty())
            return std::string(); // taken: the writer's own choice
        return QFile::encodeName(QFileInfo(lista).absolutePath() + u'/' + proxima).toStdString();
    };
    avisos.conteudo = [&](const struct stat& st) {
        return (QStringList{CabecalhoPendentes(desdeNs, st, seguinte)} + linhas)
                   .join(u'\n')
                   .toUtf8()
                   .toStdString() +
               '\n';
    };
    struct stat escrita {};
    motivo = GravarDoGrupo(lista, {}, substituivel, std::nullopt, &avisos, &escrita);
    if (!motivo.isEmpty())
        return std::nullopt;
    proxima = seguinte;
    return EstampaArquivo::Escrito(lista, escrita);
}

bool GrupoProjetos::GravarLista(Gravacao& g) const {
    if (g.falhou) {
        errno = g.sistema;
        return false;
    }
    const std::optional<EstampaArquivo> escrita =
        GravarPendentes(g.arquivo, g.pendentes, g.deOutros, g.lista, g.desdeNs, g.proximaLista, g.motivo);
    if (escrita) {
        g.lista = *escrita;
        return true;
    }
    // Nothing more is written that it could not record: the save stops, said once.
    g.falhou = true;
    g.sistema = errno != 0 ? errno : ECANCELED;
    return false;
}

namespace {

// The entry of the list for the file `nome` while it is being written; null when none is.
GrupoProjetos::Pendente* SendoGravado(std::vector<GrupoProjetos::Pendente>& lista, const QString& nome) {
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const GrupoProjetos::Pendente& p) {
        return p.gravando && p.nome == nome;
    });
    return it == lista.end() ? nullptr : &*it;
}

// The file name in a path the writer told.
QString NomeDoArquivo(const std::string& caminho) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(caminho))).fileName();
}

} // namespace

bool GrupoProjetos::AntesDeGravar(const QString& caminho, const QByteArray& bytes, QString& erro) {
    observacao_.reset();
    mantidos_.clear();
    // A save whose list could not be written writes nothing more: what it would write, no open
    // could tell from another program's.
    const auto recusar = [this, &erro] {
        erro = gravacao_->motivo;
        return false;
    };
    if (gravacao_ && gravacao_->falhou)
        return recusar();
    const QString nome = QFileInfo(caminho).fileName();
    // What the writer could not put back where it came stays under its name: said once the write
    // ended, and never the save's to take back.
    arquivo::Avisos avisos;
    avisos.mantido = [this, nome](const std::string& mantido) {
        mantidos_ << QFile::decodeName(QByteArray::fromStdString(mantido));
        if (!gravacao_)
            return;
        if (Pendente* p = SendoGravado(gravacao_->pendentes, nome))
            std::erase_if(p->gravando->temporarios,
                          [&](const Temporario& t) { return t.nome == NomeDoArquivo(mantido); });
        GravarLista(*gravacao_);
    };
    const bool listado = gravacao_ && QDir(QFileInfo(caminho).absolutePath()) ==
                                          QDir(QFileInfo(gravacao_->arquivo).absolutePath());
    if (listado) {
        const bool novo = !GuardaArquivos::Existe(caminho);
        // A little before now: the file system's clock may run behind the program's.
        const EmGravacao g{novo, AgoraNs() - 2000000000LL, bytes.size(),
                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
        auto& pendentes = gravacao_->pendentes;
        const auto it = std::find_if(pendentes.begin(), pendentes.end(),
                                     [&](const Pendente& p) { return p.nome == nome; });
        if (it != pendentes.end())
            it->gravando = g;
        else
            pendentes.push_back({nome, {}, {}, g, !(novo && Pendivel(nome, gravacao_->deOutros))});
        if (!GravarLista(*gravacao_))
            return recusar();
        // Each name the writer gives its file, and each file it moves out, is listed before the write
        // goes on: wherever it is cut, the next open knows them by their inode. One the list cannot
        // take stops the write there.
        const auto anotar = [this, nome](const std::string& temporario, const struct stat& st, bool saiu) {
            if (!gravacao_)
                return true;
            Pendente* p = SendoGravado(gravacao_->pendentes, nome);
            if (!p)
                return true;
            const QString t = NomeDoArquivo(temporario);
            EstampaArquivo e = EstampaArquivo::DaStat(t, st);
            if (!saiu)
                e.tamanho = e.alteradoNs = -1;
            p->gravando->temporarios.push_back({t, saiu, e});
            gravacao_->parouEscrita = !GravarLista(*gravacao_);
            return !gravacao_->parouEscrita;
        };
        avisos.temporario = [anotar](const std::string& t, const struct stat& st) {
            return anotar(t, st, false);
        };
        avisos.saindo = [anotar](const std::string& t, const struct stat& st) { return anotar(t, st, true); };
        // A named temporary's name is listed before the file is made: cut before its bytes, it is
        // an empty file at a name the list knows.
        avisos.nomear = [this, nome, caminho]() -> std::optional<std::string> {
            if (!gravacao_)
                return std::string();
            const std::string t = arquivo::NomeTemporario(QFile::encodeName(caminho).toStdString());
            Pendente* p = SendoGravado(gravacao_->pendentes, nome);
            if (!p)
                return std::string();
            // Asked again only when the name told before was taken: that one is no file of the save's.
            std::erase_if(p->gravando->temporarios, [](const Temporario& x) { return !x.estampa.existe; });
            p->gravando->temporarios.push_back({NomeDoArquivo(t), false, {}});
            gravacao_->parouEscrita = !GravarLista(*gravacao_);
            if (gravacao_->parouEscrita)
                return std::nullopt;
            return t;
        };
    }
    observacao_.emplace(QFile::encodeName(caminho).toStdString(), std::move(avisos));
    if (listado && GanchoEscrita())
        GanchoEscrita()(caminho, false);
    return true;
}

void GrupoProjetos::AposGravar(const QString& caminho, const EstampaArquivo* escrito, QString& erro) {
    observacao_.reset();
    DizerMantidos(caminho, std::exchange(mantidos_, {}));
    if (!gravacao_)
        return;
    // Stopped because its list could not take what the writer told: that is the write's reason,
    // said with it. A write that failed of itself says its own, and the save stops with it.
    if (std::exchange(gravacao_->parouEscrita, false) && !escrito)
        erro = gravacao_->motivo;
    const QString nome = QFileInfo(caminho).fileName();
    auto& pendentes = gravacao_->pendentes;
    Pendente* p = SendoGravado(pendentes, nome);
    if (p) {
        if (GanchoEscrita())
            GanchoEscrita()(caminho, escrito != nullptr);
        // Stamped as the writer put it there: the next open takes it back only while it is that
        // file, whatever came at its name since.
        p->gravando.reset();
        if (p->soTemporario)
            pendentes.erase(pendentes.begin() + (p - pendentes.data()));
        else if (escrito)
            p->estampa = *escrito;
        GravarLista(*gravacao_);
    }
}

namespace {

// A list of a save found beside a group file: where it lies, what it records, and as it was read.
struct ListaAchada {
    QString caminho;
    std::vector<GrupoProjetos::Pendente> pendentes;
    ListaLida lida;
    EstampaArquivo estampa;
};

// The lists of saves of the group file `grupo` that did not end: the one at the list's name, and
// each a cut write of it left at a name its writer gave it beside (known by its own first line,
// which names its own device and inode, and only then). `alheia`: what lies at the list's name is
// no list (kept). `soPropria`: a list at the list's name too only when it names itself.
std::vector<ListaAchada> ListasDe(const QString& grupo, bool soPropria, bool& alheia) {
    const QString lista = ArquivoPendentes(grupo);
    std::vector<ListaAchada> r;
    alheia = false;
    if (GuardaArquivos::Existe(lista)) {
        ListaAchada a{lista, {}, {}, EstampaArquivo::De(lista)};
        struct stat st {};
        if (!LerLista(lista, a.pendentes, &a.lida))
            alheia = true;
        else if (!soPropria ||
                 (a.lida.propria &&
                  DeInode(lista, EstampaArquivo{{}, true, a.lida.propria->first, a.lida.propria->second},
                          st)))
            r.push_back(std::move(a));
    }
    const QString pasta = QFileInfo(grupo).absolutePath();
    for (const QString& f : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!NomeDoEscritor(f, QFileInfo(lista).fileName()))
            continue;
        ListaAchada a{pasta + u'/' + f, {}, {}, {}};
        struct stat st {};
        if (!LerLista(a.caminho, a.pendentes, &a.lida) || !a.lida.propria ||
            !DeInode(a.caminho, EstampaArquivo{{}, true, a.lida.propria->first, a.lida.propria->second}, st))
            continue;
        a.estampa = EstampaArquivo::DaStat(a.caminho, st);
        r.push_back(std::move(a));
    }
    return r;
}

// The files of the group file `grupo`'s folder that a save which did not end had moved out to put its
// own in their place, with nothing put there yet (a file system with no exchange, cut between its two
// steps), each still the very file recorded. Where nothing lies at its name and `devolver` (the program
// holds the group), it goes back there: the group then reads the files as they were before that save.
// Whatever else lies at its name (a user's copy, a link, a folder), it stays where it is.
GrupoProjetos::Tirados TiradosDoLugar(const QString& grupo, bool devolver) {
    bool alheia = false;
    const QString pasta = QFileInfo(grupo).absolutePath();
    GrupoProjetos::Tirados r;
    for (const ListaAchada& l : ListasDe(grupo, false, alheia))
        for (const GrupoProjetos::Pendente& p : l.pendentes) {
            if (!p.gravando || !FormaDeArquivoValida(p.nome) || !GravadoPeloSalvamento(p.nome, grupo))
                continue;
            const QString caminho = pasta + u'/' + p.nome;
            for (const GrupoProjetos::Temporario& t : p.gravando->temporarios) {
                const QString de = pasta + u'/' + t.nome;
                struct stat st {
                }, alvo{};
                if (!t.saiu || !t.estampa.existe || !FormaDeArquivoValida(t.nome) ||
                    !NomeDoEscritor(t.nome, p.nome) || !DeInode(de, t.estampa, st) ||
                    !GuardaArquivos::Mesmo(de, t.estampa) || r.devolvidos.contains(caminho))
                    continue;
                if (Lstat(caminho, alvo) || errno != ENOENT) {
                    if (!EscritoPelaGravacao(caminho, *p.gravando, alvo))
                        r.ocupados << LinhaTirado(de, caminho);
                } else if (devolver && RenomearSemSubstituir(de, caminho)) {
                    r.devolvidos << caminho;
                } else {
                    r.semVolta << LinhaTirado(de, caminho);
                }
            }
        }
    return r;
}

// The box of what an open took back of a save that did not end: its heading, then each section with
// its files; nothing when every section is empty.
void DizerRetomados(const std::vector<std::pair<const char*, QStringList>>& secoes) {
    QStringList texto{QString::fromUtf8(kRetomados)};
    for (const auto& [modelo, arquivos] : secoes)
        if (!arquivos.isEmpty())
            texto << Formatar(QString::fromUtf8(modelo), {GuardaArquivos::UmPorLinha(arquivos)});
    if (texto.size() > 1)
        MostrarDialogo(TipoDialogo::Informacao, texto.join(QStringLiteral("\r\n")));
}

// What the open found moved out, said alone: where the rest of what that save left is not taken back.
void DizerTirados(const GrupoProjetos::Tirados& t) {
    DizerRetomados({{kRetomadosDevolvidos, t.devolvidos},
                    {kRetomadosForaOcupado, t.ocupados},
                    {kRetomadosForaSemVolta, t.semVolta}});
}

// Takes back through `guarda` what the lists of saves of the group file `grupo` that did not end
// record: a file such a save wrote, or one it left once the group names what took its place, each
// only while it is the file recorded (and none `deOutros` names, none `nomeado` by the group there);
// and the names its writer gave its files, each only while it is that very file (its inode) with
// what the save put there, or as recorded when moved out. Says which, each as what it is, then
// removes the lists. Whatever a list records that a save may not take back (a lock, a group file,
// another group's file, a note, a name no writer gave beside a file the save writes) stays, said;
// so does a file at a name it was to write that nothing proves it wrote, when the group names none.
// A file it moved out goes only while its name holds the very file it wrote there; whatever else lies
// there, it stays where it is, said as the last saved version of that name.
// `devolvidosAntes`: what TiradosDoLugar put back already, said with the rest.
void RetomarListas(const QString& grupo, GuardaArquivos& guarda, const QSet<QString>& deOutros,
                   const std::function<bool(const QString&)>& nomeado, bool soPropria, bool dizerAlheia,
                   const QStringList& devolvidosAntes = {}) {
    bool alheia = false;
    std::vector<ListaAchada> listas = ListasDe(grupo, soPropria, alheia);
    const QString lista = ArquivoPendentes(grupo);
    // A FIFO, a device, a link, a file no list is that large or one that is not a list (a user's
    // notes, an empty file, no list's first line): no list of ours, kept as it is and said so.
    if (alheia && dizerAlheia)
        MostrarDialogo(TipoDialogo::Informacao, Formatar(QString::fromUtf8(GrupoProjetos::kListaAlheia),
                                                         {QDir::toNativeSeparators(lista)}));
    if (listas.empty())
        return;
    const QString pasta = QFileInfo(grupo).absolutePath();
    QStringList gravados;
    QStringList temporarios;
    QStringList anteriores;
    QStringList devolvidos = devolvidosAntes;
    QStringList deixados;
    QStringList naoProvados;
    QStringList foraOcupados;
    QStringList foraSemVolta;
    const auto remover = [&](const QString& caminho, const EstampaArquivo& estampa, QStringList& em) {
        const bool existia = GuardaArquivos::Existe(caminho);
        const bool removido = guarda.Remover(caminho, estampa);
        if (removido && existia)
            em << caminho;
        return removido;
    };
    // What a list may not name stays, said (once).
    const auto manter = [&](const QString& caminho) { (void)guarda.Remover(caminho, EstampaArquivo{}); };
    const ListaAchada* propria = listas.front().caminho == lista ? &listas.front() : nullptr;
    std::vector<bool> todas(listas.size(), true);
    for (std::size_t i = 0; i < listas.size(); ++i) {
        for (GrupoProjetos::Pendente& p : listas[i].pendentes) {
            const QString caminho = pasta + u'/' + p.nome;
            if (!FormaDeArquivoValida(p.nome))
                continue;
            // A write that was cut: the files the writer told of, each only while it is that very
            // file (its inode) with what the save put there (or, moved out, as recorded); and the
            // file it put whole in place before the list could stamp it.
            if (p.gravando) {
                for (const GrupoProjetos::Temporario& t : p.gravando->temporarios) {
                    const QString de = pasta + u'/' + t.nome;
                    struct stat st {};
                    // Named before it was made: only an empty file there (cut before its bytes).
                    const bool doRegistro = t.estampa.existe
                                                ? DeInode(de, t.estampa, st) &&
                                                      (t.saiu ? GuardaArquivos::Mesmo(de, t.estampa)
                                                              : BytesDaGravacao(de, st, *p.gravando, true))
                                                : Lstat(de, st) && S_ISREG(st.st_mode) && st.st_size == 0;
                    if (t.nome == p.nome || !FormaDeArquivoValida(t.nome) || !doRegistro)
                        continue;
                    struct stat alvo {};
                    if (!GravadoPeloSalvamento(p.nome, grupo) || !NomeDoEscritor(t.nome, p.nome) ||
                        nomeado(de) || deOutros.contains(t.nome.toLower())) {
                        manter(de);
                    } else if (t.saiu && !Lstat(caminho, alvo) && errno == ENOENT) {
                        // Moved out and nothing put in its place (a writer with no exchange, cut
                        // between its two steps): the version the save started from goes back,
                        // only where nothing lies; else it stays at the writer's name, said.
                        if (RenomearSemSubstituir(de, caminho))
                            devolvidos << caminho;
                        else
                            foraSemVolta << LinhaTirado(de, caminho);
                    } else if (t.saiu && !EscritoPelaGravacao(caminho, *p.gravando, alvo)) {
                        // Its name holds what the save did not write (a user's copy, a link, a
                        // folder): this may be the only copy of what was last saved.
                        foraOcupados << LinhaTirado(de, caminho);
                    } else {
                        remover(de, EstampaArquivo::DaStat(de, st), t.saiu ? anteriores : temporarios);
                    }
                }
                struct stat st {};
                const bool escrito = EscritoPelaGravacao(caminho, *p.gravando, st);
                if (!p.soTemporario && !p.estampa.existe && p.gravando->novo && escrito) {
                    if (!Pendivel(p.nome, deOutros)) {
                        manter(caminho);
                        continue;
                    }
                    if (!nomeado(caminho))
                        p.estampa = EstampaArquivo::DaStat(caminho, st);
                }
            }
            if (p.soTemporario)
                continue;
            // Named ahead, and nothing proves the save wrote what lies there now: not the save's to
            // take back, and named by nothing, said.
            if (!p.estampa.existe) {
                if (GuardaArquivos::Existe(caminho) && Pendivel(p.nome, deOutros) && !nomeado(caminho) &&
                    !naoProvados.contains(caminho))
                    naoProvados << caminho;
                continue;
            }
            // What the list may not name (a lock, a group file, another group's file) stays, said;
            // it holds no list back.
            if (!Pendivel(p.nome, deOutros)) {
                if (GuardaArquivos::Mesmo(caminho, p.estampa))
                    manter(caminho);
                continue;
            }
            if (nomeado(caminho))
                continue;
            // A file the save left goes only once the group names the one that took its place: the
            // save that did not end wrote nothing else into it.
            if (!p.sucessor.isEmpty() &&
                (!FormaDeArquivoValida(p.sucessor) || !nomeado(pasta + u'/' + p.sucessor)))
                continue;
            const bool removido = remover(caminho, p.estampa, p.sucessor.isEmpty() ? gravados : deixados);
            todas[i] = todas[i] && (removido || !GuardaArquivos::Mesmo(caminho, p.estampa));
        }
    }
    // The name each list announced for its next version: an empty file there is that write, cut
    // before its bytes.
    for (const ListaAchada& l : listas) {
        const QString de = pasta + u'/' + l.lida.proxima;
        struct stat st {};
        if (NomeDoEscritor(l.lida.proxima, QFileInfo(lista).fileName()) && Lstat(de, st) &&
            S_ISREG(st.st_mode) && st.st_size == 0)
            remover(de, EstampaArquivo::DaStat(de, st), temporarios);
    }
    // A list at a name of its writer's is a cut write of a list: of the list at the list's name,
    // an earlier version it replaced or a later one never put in place; with none there, the first.
    for (std::size_t i = 0; i < listas.size(); ++i)
        if (&listas[i] != propria && todas[i])
            remover(listas[i].caminho, listas[i].estampa,
                    propria && listas[i].lida.desdeNs == propria->lida.desdeNs &&
                            listas[i].estampa.alteradoNs < propria->estampa.alteradoNs
                        ? anteriores
                        : temporarios);
    DizerRetomados({{kRetomadosGravados, gravados},
                    {kRetomadosTemporarios, temporarios},
                    {kRetomadosAnteriores, anteriores},
                    {kRetomadosDevolvidos, devolvidos},
                    {kRetomadosForaOcupado, foraOcupados},
                    {kRetomadosForaSemVolta, foraSemVolta},
                    {kRetomadosDeixados, deixados},
                    {kRetomadosNaoProvados, naoProvados}});
    // Kept files were told once; the list goes (still as read), unless one of its own files could not.
    if (propria && todas.front())
        guarda.Remover(propria->caminho, propria->estampa);
}

} // namespace

void GrupoProjetos::RemoverPendentes(GuardaArquivos& guarda, const QSet<QString>& deOutros,
                                     bool dizerAlheia) {
    // Only the program that holds the group may tidy its folder, and only once every project it
    // names was read: a project not read may name any of those files. What the open put back, and
    // where what could not go back lies, is said all the same.
    if (arquivo_.isEmpty() || !principal_ || !trava_.Segura(arquivo_) || !naoAbertos_.empty()) {
        DizerTirados(std::exchange(tirados_, {}));
        return;
    }
    // What the files on disk name stays too, read only where a list asks: a project file the user
    // kept (another program's, answered "Não") still names what the group in memory renamed.
    std::optional<QSet<QString>> noDisco;
    const auto nomeado = [this, &noDisco](const QString& c) {
        if (Nomeado(c))
            return true;
        if (!noDisco)
            NomeadosPeloGrupo(arquivo_, noDisco.emplace());
        return noDisco->contains(QFileInfo(c).fileName().toLower());
    };
    RetomarListas(arquivo_, guarda, deOutros, nomeado, false, dizerAlheia,
                  std::exchange(tirados_, {}).devolvidos);
}

void GrupoProjetos::DefinirCriadorProjetoExe(CriadorProjeto criador) {
    CriadorExe() = std::move(criador);
}

GrupoProjetos::GrupoProjetos(const QString& nome, bool principal)
    : nome_(nome), xml_(NovoXml()), mensagens_(std::make_unique<ListaMensagens>()), principal_(principal),
      compilacao_(std::make_unique<CompilacaoGrupo>(*this)),
      sessao_(std::make_unique<SessaoDebug>(*this, *compilacao_)) {}

void GrupoProjetos::Encerrar() {
    compilacao_->Encerrar(false);
    sessao_->Encerrar();
}

GrupoProjetos::~GrupoProjetos() {
    // A build thread works on the projects and calls back here; the reader calls back too.
    compilacao_->Encerrar(true);
    sessao_->Encerrar();
    if (principal_)
        for (Projeto* p : projetos_)
            delete p;
}

void GrupoProjetos::DefinirCriadorDebug(CriadorDebug criador) {
    SessaoDebug::DefinirCriadorDebug(std::move(criador));
}

ProjetoSessao GrupoProjetos::SessaoDe(const ProjetoExe& projeto) {
    return SessaoDebug::SessaoDe(projeto);
}

Projeto* GrupoProjetos::GetProximoProjeto(Projeto* projeto) const {
    for (std::size_t i = 0; i + 1 < projetos_.size(); ++i)
        if (projetos_[i] == projeto)
            return projetos_[i + 1];
    return nullptr;
}

QString GrupoProjetos::NadaParaAbrir(const QString& arquivo) {
    const QString absoluto = QFileInfo(arquivo).absoluteFilePath();
    struct stat st {};
    if (Lstat(absoluto, st) || errno != ENOENT || HaListas(absoluto))
        return {};
    return TextoF(textos::kArquivoNaoEncontradoAspas, {arquivo});
}

std::unique_ptr<GrupoProjetos> GrupoProjetos::Abrir(const QString& arquivo) {
    auto grupo = std::make_unique<GrupoProjetos>(QStringLiteral("Novo Projeto"), true);
    // A save of it that did not end may have left a file moved out with nothing in its place: put
    // back before anything is read (or said missing), by the program that holds the group.
    bool travaPedida = false;
    if (const QString absoluto = QFileInfo(arquivo).absoluteFilePath(); HaListas(absoluto)) {
        travaPedida = true;
        if (!grupo->Travar(absoluto))
            return nullptr;
        grupo->tirados_ = TiradosDoLugar(absoluto, grupo->trava_.Segura(absoluto));
    }
    pugi::xml_document doc;
    EstampaArquivo lida;
    QString erro;
    if (!CarregarXmlEstampado(arquivo, doc, lida, &erro)) {
        // Where the last saved group file lies, when a save moved it out, before why this one
        // cannot be read.
        DizerTirados(std::exchange(grupo->tirados_, {}));
        // Missing, no regular file or unreadable: that reason names the file. Else it does not parse.
        MostrarDialogo(TipoDialogo::Erro, !erro.isEmpty()
                                              ? erro
                                              : Texto(textos::kArquivoInvalido) + QStringLiteral("\r\n") +
                                                    QDir::toNativeSeparators(arquivo) +
                                                    QStringLiteral("\r\n") + MotivoXmlInvalido(arquivo));
        return nullptr;
    }
    const pugi::xml_node raiz = doc.document_element();
    if (std::string_view(raiz.name()) == "grupo") {
        grupo->SetNome(QFileInfo(arquivo).completeBaseName());
        grupo->SetArquivo(QFileInfo(arquivo).absoluteFilePath(), lida);
        // A second program on the same group would overwrite the first one's saves.
        if (!travaPedida && !grupo->Travar(grupo->GetArquivo()))
            return nullptr;
        const QString ativo = Atributo(raiz, "ativo");
        grupo->ativoLido_ = ativo;
        QSet<QString> lidos;
        for (pugi::xml_node filho : raiz.children()) {
            if (filho.type() != pugi::node_element)
                continue;
            // An element with no path names no project file: nothing to open or to write back.
            if (Atributo(filho, "path").isEmpty()) {
                grupo->SetModificado(true);
                continue;
            }
            // Relative paths are the group folder's; a path stored absolute is read as stored.
            const QString path = ChaveParaCaminho(Atributo(filho, "path"));
            const QString caminho = QDir::isAbsolutePath(path) ? path : grupo->GetPasta() + u'/' + path;
            // Two projects over one file would overwrite each other's edits. A path that does not
            // resolve is its own key: cleaned, it might name another file.
            const QFileInfo info(caminho);
            const QString chave = info.canonicalFilePath().isEmpty() ? caminho : info.canonicalFilePath();
            if (lidos.contains(chave)) {
                MostrarDialogo(TipoDialogo::Erro,
                               TextoF(textos::kProjetoRepetidoGrupo, {caminho, grupo->GetArquivo()}));
                grupo->SetModificado(true);
                continue;
            }
            lidos.insert(chave);
            // A project that cannot be opened stays in the group, as a damaged diagram stays in its
            // project: no save drops it.
            ProjetoNaoAberto naoAberto{QDir::cleanPath(info.absoluteFilePath()),
                                       grupo->GetNumProjetos(),
                                       {},
                                       Atributo(filho, "path"),
                                       grupo->GetPasta()};
            EscutaDialogos escuta;
            DocumentoProjeto d = grupo->CarregarXMLProjeto(caminho);
            const bool ativar = d.xml && QFileInfo(d.arquivo).completeBaseName() == ativo;
            if (!d.xml || !grupo->CarregarProjeto(std::move(d), ativar)) {
                QStringList erros;
                for (const EscutaDialogos::Caixa& c : escuta.caixas)
                    if (c.tipo == TipoDialogo::Erro)
                        erros << c.texto;
                naoAberto.motivo = erros.join(u'\n');
                grupo->naoAbertos_.push_back(naoAberto);
            }
        }
        // A save that did not end left files the group file does not name. The other groups of the
        // folder are read only where it left its list.
        if (HaListas(grupo->GetArquivo())) {
            GuardaArquivos guarda;
            grupo->RemoverPendentes(guarda, NomeadosPorOutrosGrupos(grupo->GetArquivo()), true);
            guarda.Informar();
        }
        // A group file whose name the rule refuses opens (the user's data), but that name is never
        // written: the group takes the nearest one the rule takes, and no file, so that its first
        // save asks where. Said once.
        const QString lido = grupo->GetNome();
        if (const QString recusa = RecusaFormaNome(TipoNome::Projeto, lido, nullptr); !recusa.isEmpty()) {
            grupo->SetNome(NomeAceitoProximo(lido, QStringLiteral("Novo Projeto")));
            grupo->SetArquivo(QString());
            grupo->SetModificado(true);
            MostrarDialogo(TipoDialogo::Erro,
                           recusa + QStringLiteral("\r\n") +
                               Formatar(QString::fromUtf8("O arquivo '%s' não pode ser mantido: o grupo será "
                                                          "salvo como '%s' na pasta que for escolhida."),
                                        {QDir::toNativeSeparators(arquivo),
                                         grupo->GetNome() + QStringLiteral(".dvgrupo")}));
        }
    } else {
        grupo->SetModificado(true);
        DocumentoProjeto d = grupo->CarregarXMLProjeto(arquivo);
        if (d.xml)
            grupo->CarregarProjeto(std::move(d), true);
    }
    return grupo;
}

Projeto* GrupoProjetos::GetProjetoPorNome(const QString& nome) const {
    for (Projeto* p : projetos_)
        if (p->GetNome() == nome)
            return p;
    return nullptr;
}

void GrupoProjetos::AddProjeto(Projeto* projeto) {
    projetos_.push_back(projeto);
}

void GrupoProjetos::AddProjeto(const Licenca& licenca, Projeto* projeto) {
    // The group takes the project whatever the licence: a wrong one must not leak it.
    std::unique_ptr<Projeto> novo(projeto);
    licenca.ExigirLista(GetEstado());
    AddProjeto(novo.release());
}

Projeto* GrupoProjetos::CarregarProjeto(const Licenca& licenca, DocumentoProjeto documento, bool ativar) {
    licenca.ExigirLista(GetEstado());
    return CarregarProjeto(std::move(documento), ativar);
}

void GrupoProjetos::RemoverProjeto(Projeto* projeto) {
    if (Recusar(Ato::RemoverProjeto, projeto))
        return;
    const auto it = std::find(projetos_.begin(), projetos_.end(), projeto);
    if (it == projetos_.end())
        return;
    projetos_.erase(it);
    if (ativo_ == projeto)
        ativo_ = projetos_.empty() ? nullptr : projetos_.front();
    delete projeto;
    modificado_ = true;
}

bool GrupoProjetos::MoverProjeto(int de, int para) {
    if (de == para)
        return true;
    if (Recusar(Ato::Ordenar, nullptr))
        return false;
    // Neighbour swaps carry one project to its place; the others keep their order.
    for (int i = de; i < para; ++i)
        TrocarProjetos(i, i + 1);
    for (int i = de; i > para; --i)
        TrocarProjetos(i, i - 1);
    SetModificado(true);
    return true;
}

void GrupoProjetos::TrocarProjetos(int i, int j) {
    std::swap(projetos_[static_cast<std::size_t>(i)], projetos_[static_cast<std::size_t>(j)]);
}

bool GrupoProjetos::SetProjetoAtivo(Projeto* projeto) {
    if (projeto == ativo_)
        return false;
    if (Recusar(Ato::Ativar, nullptr))
        return false;
    ativo_ = projeto;
    return true;
}

bool GrupoProjetos::RenomearProjeto(Projeto* projeto, const QString& nome) {
    if (nome == projeto->GetNome())
        return true;
    const Pedido pedido = LicenciarNome(Ato::Renomear, TipoNome::Projeto, projeto, nome, nullptr);
    if (!pedido)
        return false;
    // The name follows its file: a file that could not be renamed keeps the old name.
    if (!projeto->GetArquivo().isEmpty() && !projeto->RenomearArquivo(*pedido, nome)) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kProjetoNaoRenomeado, {nome}));
        return false;
    }
    projeto->SetNome(*pedido, nome);
    SetModificado(true);
    return true;
}

bool GrupoProjetos::Renomear(const QString& nome) {
    if (nome == nome_)
        return true;
    // The group's file is a file of its folder: the rule of project names holds for it.
    if (Recusar(Ato::Renomear, nullptr))
        return false;
    if (const QString forma = RecusaFormaNome(TipoNome::Projeto, nome, nullptr); !forma.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, forma);
        return false;
    }
    if (!arquivo_.isEmpty()) {
        const QString novo = pasta_ + u'/' + nome + QStringLiteral(".dvgrupo");
        const QString naoRenomeado = QString::fromUtf8("O projeto não pôde ser renomeado.");
        if (ArquivosDeixados::Ocupado(novo, arquivo_)) {
            MostrarDialogo(TipoDialogo::Erro,
                           naoRenomeado + QStringLiteral("\r\n") +
                               TextoF(textos::kArquivoJaExisteNaPasta, {QDir::toNativeSeparators(novo)}));
            return false;
        }
        // The new name's lock first: a group another program holds under that name is its own,
        // and the file stays as it is. Where no lock can be made, the group goes on without one,
        // as at an open, said once it is renamed.
        TravaGrupo trava;
        QString semTrava;
        if (principal_ && trava.Travar(novo, &semTrava) == TravaGrupo::Resultado::EmUso) {
            MostrarDialogo(TipoDialogo::Erro, naoRenomeado + QStringLiteral("\r\n") + semTrava);
            return false;
        }
        if (GanchoRenomear())
            GanchoRenomear()(novo);
        // Whatever came at the new name since the look stays: the rename never replaces, nor
        // copies through, what lies there.
        if (!RenomearSemSubstituir(arquivo_, novo)) {
            const int erro = errno;
            MostrarDialogo(TipoDialogo::Erro, naoRenomeado + QStringLiteral("\r\n") +
                                                  (erro == EEXIST ? TextoF(textos::kArquivoJaExisteNaPasta,
                                                                           {QDir::toNativeSeparators(novo)})
                                                                  : MotivoDoSistema(erro)));
            return false;
        }
        // What a save that did not end left stays listed beside the group file; what else lies
        // at the list's name is not the group's to move.
        if (ListaLegivel(arquivo_))
            (void)RenomearSemSubstituir(ArquivoPendentes(arquivo_), ArquivoPendentes(novo));
        // The file moved with its name: the record goes with it, and whatever else lies there now
        // (another program's, swapped in before the rename) is told apart at the next save.
        SetArquivo(novo, EstampaDoArquivo().Em(novo));
        if (trava.GetTravado())
            trava_ = std::move(trava);
        else if (principal_)
            MostrarDialogo(TipoDialogo::Erro, semTrava);
    }
    nome_ = nome;
    SetModificado(true);
    return true;
}

void GrupoProjetos::SetArquivo(const QString& arquivo, const EstampaArquivo& registro) {
    arquivo_ = arquivo;
    pasta_ = arquivo.isEmpty() ? QString() : QFileInfo(arquivo).absolutePath();
    estampa_ = registro;
}

EstampaArquivo GrupoProjetos::EstampaDoArquivo() const {
    return !arquivo_.isEmpty() && estampa_.caminho == EstampaArquivo::Absoluto(arquivo_) ? estampa_
                                                                                         : EstampaArquivo{};
}

void GrupoProjetos::SetModificado(bool modificado) {
    if (modificado == modificado_)
        return;
    modificado_ = modificado;
    Janelas().AtualizarProjetos();
}

GrupoProjetos::DocumentoProjeto GrupoProjetos::CarregarXMLProjeto(const QString& arquivo) {
    DocumentoProjeto d;
    if (const QString motivo = MotivoArquivoNaoComum(arquivo); !motivo.isEmpty()) {
        // A folder, a FIFO or a link that loops is there, but is no project file.
        MostrarDialogo(TipoDialogo::Erro, GuardaArquivos::Existe(arquivo)
                                              ? motivo
                                              : TextoF(textos::kArquivoNaoPodeSerEncontrado, {arquivo}));
        SetModificado(true);
        return d;
    }
    auto xml = std::make_unique<pugi::xml_document>();
    if (!CarregarXmlEstampado(arquivo, *xml, d.lida)) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kArquivoInvalidoProjeto) + QStringLiteral("\r\n") +
                                              QDir::toNativeSeparators(arquivo) + QStringLiteral("\r\n") +
                                              MotivoXmlInvalido(arquivo));
        return d;
    }
    d.xml = std::move(xml);
    d.arquivo = QFileInfo(arquivo).absoluteFilePath();
    return d;
}

Projeto* GrupoProjetos::CarregarProjeto(DocumentoProjeto documento, bool ativar) {
    if (!documento.xml)
        return nullptr;
    const QString nome = QFileInfo(documento.arquivo).completeBaseName();
    // A name that is no single file name is never written over: the project is not loaded.
    if (const QString forma = RecusaFormaNome(TipoNome::Projeto, nome, nullptr); !forma.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro,
                       forma + QStringLiteral("\r\n") + QDir::toNativeSeparators(documento.arquivo));
        SetModificado(true);
        return nullptr;
    }
    // Two projects of one name would save into one file of the group's folder: the later one is
    // not loaded, and its file is left as it is.
    for (const Projeto* outro : projetos_)
        if (outro->GetNome().compare(nome, Qt::CaseInsensitive) == 0) {
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kProjetoNomeRepetidoGrupo,
                                                     {QDir::toNativeSeparators(documento.arquivo),
                                                      QDir::toNativeSeparators(outro->GetArquivo())}));
            SetModificado(true);
            return nullptr;
        }
    const pugi::xml_node raiz = documento.xml->document_element();
    const QString tipo = Atributo(raiz, "tipo");
    const QString descricao = Atributo(raiz, "descricao");
    const QString versao = Atributo(raiz, "versao");
    std::unique_ptr<Projeto> p;
    if (raiz.attribute("descricao") && raiz.attribute("versao")) {
        if (tipo == QLatin1String("bloco"))
            p = std::make_unique<ProjetoBloco>(this, nome, descricao, versao);
        else if (tipo == QLatin1String("exe") && CriadorExe())
            p = CriadorExe()(this, nome, descricao, versao);
    }
    if (!p) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kTipoProjetoDesconhecido, {documento.arquivo}));
        SetModificado(true);
        return nullptr;
    }
    // The group's own read of the file: the project is in no list yet, and no build reads it.
    p->DefinirArquivo(documento.arquivo);
    p->MarcarLido(documento.lida);
    if (!p->Carregar(*documento.xml)) {
        SetModificado(true);
        return nullptr;
    }
    if (p->GetTipo() == Projeto::kProjetoExe) {
        ListaGlobalEquips* equips = equipamentos_ ? equipamentos_ : ListaGlobalEquips::GetInstancia();
        const QString equip = p->GetArquivoEquipamento();
        if (!equips || !equips->GetEquipamentoPorArquivo(equip)) {
            MostrarDialogo(TipoDialogo::Erro,
                           TextoF(textos::kEquipamentoIndisponivel, {p->GetNome(), equip}) +
                               QStringLiteral("\r\n") + QDir::toNativeSeparators(documento.arquivo));
            SetModificado(true);
            return nullptr;
        }
    }
    Projeto* adicionado = p.release();
    AddProjeto(adicionado);
    if (ativar)
        SetProjetoAtivo(adicionado);
    Janelas().AtualizarProjetos();
    return adicionado;
}

void GrupoProjetos::ImportarProjeto() {
    const QString arquivo = Dialogos().AbrirArquivo(nullptr, Texto(textos::kTituloImportarProjeto), pasta_,
                                                    Texto(textos::kFiltroImportarProjeto));
    if (!arquivo.isEmpty())
        ImportarProjeto(arquivo);
}

bool GrupoProjetos::DeOutroProjeto(const QString& arquivo, const Projeto* projeto) const {
    const auto de = [&arquivo](const QString& outro) {
        return !outro.isEmpty() && MesmoArquivo(outro, arquivo);
    };
    for (const Projeto* p : projetos_) {
        if (p == projeto)
            continue;
        if (de(p->GetArquivo()))
            return true;
        for (int i = 0; i < p->GetNumDiagramas(); ++i)
            if (de(p->GetDiagrama(i)->GetArquivo()))
                return true;
        for (int i = 0; i < p->GetNumCodigos(); ++i)
            if (de(p->GetCodigo(i)->GetArquivo()))
                return true;
    }
    return false;
}

Projeto* GrupoProjetos::ImportarProjeto(const QString& arquivo) {
    if (RecusarNome(Ato::ImportarProjeto, TipoNome::Projeto, nullptr, QFileInfo(arquivo).completeBaseName(),
                    nullptr))
        return nullptr;
    Projeto* p = CarregarProjeto(CarregarXMLProjeto(arquivo), true);
    if (!p)
        return nullptr;
    // The files the import put in the group's folder, stamped as it wrote them.
    std::vector<std::pair<QString, EstampaArquivo>> copias;
    // Refused once loaded: it leaves the group, the tree and the folder as they were. A copy that
    // is no longer the one it wrote (rewritten since) stays, said.
    const auto desfazer = [this, p, &copias] {
        RemoverProjeto(p);
        GuardaArquivos guarda;
        for (auto it = copias.rbegin(); it != copias.rend(); ++it)
            guarda.Remover(it->first, it->second);
        guarda.Informar();
        Janelas().AtualizarProjetos();
    };
    const auto copiar = [&copias](const QString& origem, const QString& destino) {
        if (GanchoCopia() && !GanchoCopia()(destino))
            return false;
        struct stat escrita {};
        if (!CopiarArquivoDocumento(origem, destino, nullptr, arquivo::NadaSubstitui, std::nullopt, &escrita))
            return false;
        copias.emplace_back(destino, EstampaArquivo::Escrito(destino, escrita));
        return true;
    };
    // A document whose name the group already holds was refused (and said so) as it loaded: such
    // a project does not come in.
    for (int i = 0; p->GetTipo() == Projeto::kProjetoExe && i < p->GetNumDiagramas() + p->GetNumCodigos();
         ++i) {
        const bool diagrama = i < p->GetNumDiagramas();
        const ComponenteProjeto* c = diagrama ? static_cast<const ComponenteProjeto*>(p->GetDiagrama(i))
                                              : p->GetCodigo(i - p->GetNumDiagramas());
        if (!RecusaNomeDocumento(diagrama ? TipoNome::Diagrama : TipoNome::Codigo, p, c->GetNome(), c, true)
                 .isEmpty()) {
            desfazer();
            return nullptr;
        }
    }
    // A group never saved has no folder yet: the files stay where they are until it is saved.
    const Pedido pedido = p->Pedir(Ato::ImportarProjeto);
    if (!pasta_.isEmpty() && !pedido) {
        MostrarDialogo(TipoDialogo::Erro, pedido.Razao());
        desfazer();
        return nullptr;
    }
    if (!pasta_.isEmpty()) {
        // Another project's diagram file in the group folder is never overwritten: refused
        // before anything is copied.
        for (int i = 0; p->GetTipo() == Projeto::kProjetoExe && i < p->GetNumDiagramas(); ++i) {
            const Diagrama* d = p->GetDiagrama(i);
            if (d->GetArquivo().isEmpty())
                continue;
            const QString alvo = pasta_ + u'/' + QFileInfo(d->GetArquivo()).fileName();
            if (GuardaArquivos::Existe(alvo) && !MesmoArquivo(alvo, d->GetArquivo())) {
                MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kArquivoJaExisteNaPasta, {alvo}));
                desfazer();
                return nullptr;
            }
        }
        const QString alvo = pasta_ + u'/' + QFileInfo(p->GetArquivo()).fileName();
        if (!MesmoArquivo(alvo, p->GetArquivo())) {
            // Never over a file that lies there: another project's (a renamed project keeps its
            // file until the save), or one the group does not know.
            if (GuardaArquivos::Existe(alvo)) {
                MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kArquivoJaExisteNaPasta, {alvo}));
                desfazer();
                return nullptr;
            }
            if (!copiar(p->GetArquivo(), alvo)) {
                MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kErroCopiarArquivo, {p->GetArquivo()}));
                desfazer();
                return nullptr;
            }
            p->SetArquivo(*pedido, alvo, copias.back().second);
        }
        for (int i = 0; p->GetTipo() == Projeto::kProjetoExe && i < p->GetNumDiagramas(); ++i) {
            Diagrama* d = p->GetDiagrama(i);
            if (d->GetArquivo().isEmpty())
                continue;
            const QString destino = pasta_ + u'/' + QFileInfo(d->GetArquivo()).fileName();
            if (MesmoArquivo(destino, d->GetArquivo()))
                continue;
            if (!copiar(d->GetArquivo(), destino)) {
                MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kErroCopiarArquivo, {d->GetArquivo()}));
                desfazer();
                return nullptr;
            }
            d->SetArquivo(*pedido, destino, copias.back().second);
        }
    }
    SetModificado(true);
    Janelas().AtualizarProjetos();
    return p;
}

bool GrupoProjetos::ArquivoDoSalvamento(bool salvarComo, QString& arquivo, TravaGrupo& trava) {
    arquivo = arquivo_;
    // Another folder: the build reads the project folder the save rewrites.
    if ((salvarComo || arquivo_.isEmpty()) && Recusar(Ato::SalvarComo, nullptr))
        return false;
    QString motivo;
    if (salvarComo || arquivo_.isEmpty()) {
        const QString escolhida = Dialogos().EscolherPasta(nullptr, Texto(textos::kSelecionarDiretorio));
        if (escolhida.isEmpty())
            return false;
        arquivo = QDir::cleanPath(escolhida) + u'/' + nome_ + QStringLiteral(".dvgrupo");
        if (!principal_ || trava.Travar(arquivo, &motivo) == TravaGrupo::Resultado::Travado)
            return true;
    } else if (!principal_ || trava_.Segura(arquivo_) ||
               trava_.Travar(arquivo_, &motivo) == TravaGrupo::Resultado::Travado) {
        // Opened where no lock could be made: a second program may have the group open too, and
        // one would overwrite the other's saves. Saved in place only once the lock is had.
        return true;
    }
    MostrarDialogo(TipoDialogo::Erro, motivo);
    return false;
}

void GrupoProjetos::RetomarNaPasta(const QString& arquivo, GuardaArquivos& guarda) const {
    // Only what a save of this group there left: its lists, known by their own first line.
    if (!principal_ || !naoAbertos_.empty() || !HaListas(arquivo))
        return;
    QSet<QString> nomeados;
    if (GuardaArquivos::Comum(arquivo))
        NomeadosPeloGrupo(arquivo, nomeados);
    RetomarListas(
        arquivo, guarda, NomeadosPorOutrosGrupos(arquivo),
        [&](const QString& c) {
            return MesmoArquivo(c, arquivo) || nomeados.contains(QFileInfo(c).fileName().toLower());
        },
        true, false);
}

bool GrupoProjetos::JulgarAlvos(const QString& arquivo, bool noLugar, EstampaArquivo& grupo,
                                EstampaArquivo& lista) const {
    // What lies at the group file's name now is the group's or is given up below: only that is
    // replaced, stamped before the question, so a file rewritten while it stands is not replaced
    // unseen. The group's own file changed by another program since this one read or wrote it is
    // asked about as a document's is.
    grupo = EstampaArquivo::De(arquivo);
    const EstampaArquivo registro = noLugar ? EstampaDoArquivo().Em(arquivo) : EstampaArquivo{};
    const bool grupoProprio = noLugar && (!registro.existe || GuardaArquivos::Mesmo(arquivo, registro));
    const bool grupoAlterado = noLugar && !grupoProprio && registro.existe && GuardaArquivos::Comum(arquivo);
    if (grupoAlterado && !PodeSobrescrever(arquivo, registro, &grupo))
        return false;
    // The list beside the group file is the group's own only where the group is, and only while it
    // is one a save of this group wrote (what else lies there was told kept).
    const QString arquivoLista = ArquivoPendentes(arquivo);
    const bool listaPropria = noLugar && ListaLegivel(arquivo);
    QStringList alvos{arquivo, arquivoLista};
    for (const Projeto* p : projetos_)
        alvos << p->ArquivosEm(QFileInfo(arquivo).absolutePath());
    const auto proprio = [&](const QString& c) {
        if (c == arquivo)
            return grupoProprio || grupoAlterado;
        if (c == arquivoLista)
            return listaPropria;
        return Nomeado(c);
    };
    // What lies at the list's name now is replaced (the group's, or given up below), then the list
    // as this save last wrote it.
    lista = EstampaArquivo::De(arquivoLista);
    // Files of those names that lie there and are none of the group's are replaced only after the
    // user's answer, asked once before anything is written.
    return GuardaArquivos::ConfirmarSubstituir(alvos, proprio, Texto(textos::kNaoFoiPossivelSalvarProjeto));
}

bool GrupoProjetos::SalvarProjetos(const QString& pasta, Gravacao& g, QStringList& caminhos, bool& dito) {
    dito = false;
    for (Projeto* p : projetos_) {
        // The first project that cannot be written (it said why) ends the save: neither the
        // projects after it nor the group file are written, and the build must not start.
        if (!p->Salvar(pasta)) {
            dito = true;
            return false;
        }
        if (g.falhou)
            return false;
        const QString escrito =
            p->GetArquivo().isEmpty() ? pasta + u'/' + p->GetNome() + Extensao(*p) : p->GetArquivo();
        caminhos << CaminhoParaChave(QDir(pasta).relativeFilePath(escrito));
        // The files it wrote, stamped: the next open may remove them only while they are those.
        if (!GravarLista(g))
            return false;
        PassoSalvo();
    }
    return true;
}

std::unique_ptr<pugi::xml_document> GrupoProjetos::XmlDoGrupo(const QString& pasta,
                                                              const QStringList& caminhos) const {
    auto xml = NovoXml();
    pugi::xml_node raiz = xml->append_child("grupo");
    // With no project active, one that could not be opened stays the active one it was.
    QString ativo = ativo_ ? ativo_->GetNome() : QString();
    if (!ativo_ && std::any_of(naoAbertos_.begin(), naoAbertos_.end(), [&](const ProjetoNaoAberto& n) {
            return QFileInfo(n.arquivo).completeBaseName() == ativoLido_;
        }))
        ativo = ativoLido_;
    raiz.append_attribute("ativo") = ativo.toUtf8().constData();
    const auto listar = [&](const QString& path) {
        raiz.append_child("projeto").append_attribute("path") = path.toUtf8().constData();
    };
    // The projects that could not be opened stay where they were among the others.
    const auto naoAbertosEm = [&](qsizetype posicao, bool fim) {
        for (const ProjetoNaoAberto& n : naoAbertos_) {
            if (n.posicao != posicao && (!fim || n.posicao < posicao))
                continue;
            // As written: a path that does not resolve is not cleaned into one that might.
            if (QDir::isAbsolutePath(ChaveParaCaminho(n.entrada)) || QDir(n.pasta) == QDir(pasta)) {
                listar(n.entrada);
                continue;
            }
            // Only its leading climbs are taken, from the folder it was written in (which is
            // there): the path from the new folder goes straight to where they lead, so it grows
            // at no save-as and needs no folder it passed through.
            QString resto = ChaveParaCaminho(n.entrada);
            QString base = n.pasta;
            while (resto.startsWith(QLatin1String("../"))) {
                base = QDir::cleanPath(base + QStringLiteral("/.."));
                resto.remove(0, 3);
            }
            const QString ate = QDir::cleanPath(QDir(pasta).relativeFilePath(base));
            listar(CaminhoParaChave(ate.isEmpty() || ate == QLatin1String(".") ? resto : ate + u'/' + resto));
        }
    };
    for (qsizetype i = 0; i < caminhos.size(); ++i) {
        naoAbertosEm(i, false);
        listar(caminhos[i]);
    }
    naoAbertosEm(caminhos.size(), true);
    return xml;
}

bool GrupoProjetos::GravarArquivoGrupo(const QString& arquivo, const QByteArray& texto,
                                       const EstampaArquivo& aceito, bool noLugar, EstampaArquivo& escrito,
                                       QString& erro) {
    // Into another folder, a new group file takes the mode of the one it follows, as every copy
    // does, over an older copy too.
    const std::optional<arquivo::ModoHerdado> modo =
        noLugar || arquivo_.isEmpty() ? std::nullopt : ModoDaCopia(arquivo_);
    return GravarArquivoDoGrupo(arquivo, texto, erro, [&](EstampaArquivo& e) {
        struct stat st {};
        erro = GravarDoGrupo(arquivo, texto, aceito, modo, nullptr, &st);
        if (!erro.isEmpty())
            return false;
        escrito = e = EstampaArquivo::Escrito(arquivo, st);
        // The group's own from now on, as written, wherever the save stops after.
        if (noLugar)
            SetArquivo(arquivo_, escrito.Em(arquivo_));
        return true;
    });
}

bool GrupoProjetos::Salvar(bool salvarComo) {
    // The group takes its new file, and its lock, only once the save succeeded: a save that fails
    // leaves a second program kept off the group it has open.
    QString arquivo;
    TravaGrupo trava;
    if (!ArquivoDoSalvamento(salvarComo, arquivo, trava))
        return false;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    const bool noLugar = !arquivo_.isEmpty() && MesmoArquivo(arquivo, arquivo_);
    // What was kept is told once, when the save ends or stops.
    GuardaArquivos guarda;
    // Another folder may hold what a save there did not live to end left (a save-as cut before its
    // group file): settled before anything is asked or written, as an open of a group there would.
    if (!noLugar)
        RetomarNaPasta(arquivo, guarda);
    Gravacao g;
    g.arquivo = arquivo;
    g.desdeNs = AgoraNs() - 2000000000LL;
    EstampaArquivo grupoAceito;
    if (!JulgarAlvos(arquivo, noLugar, grupoAceito, g.lista))
        return false;
    // The files the other groups of the folder name, read once: the save writes none of theirs.
    g.deOutros = NomeadosPorOutrosGrupos(arquivo);
    // What an earlier save that did not end left is settled first: the list then names this save's
    // files alone.
    if (noLugar)
        RemoverPendentes(guarda, g.deOutros, false);
    // Before the first file is written: wherever the save stops, the next open finds what it left.
    // Each file the projects write is listed as its write begins and stamped as it ends.
    gravacao_ = &g;
    const auto fim = qScopeGuard([this] { gravacao_ = nullptr; });
    if (!GravarLista(g)) {
        DizerNaoSalvo(g.motivo);
        guarda.Informar();
        return false;
    }
    // A save stops in one box: the one a write that failed showed (`dito`: the list's reason, when
    // its list stopped it), else its list's. Where no group file lies (a save-as that failed), no
    // open will ever read the list: it goes while it is the one this save wrote.
    const auto parar = [this, &arquivo, &guarda, &g](bool dito) {
        gravacao_ = nullptr;
        if (g.falhou && !dito)
            DizerNaoSalvo(g.motivo);
        if (g.lista.existe && !QFileInfo::exists(arquivo))
            guarda.Remover(ArquivoPendentes(arquivo), g.lista);
        guarda.Informar();
        return false;
    };
    PassoSalvo();
    QStringList caminhos;
    bool dito = false;
    if (!SalvarProjetos(pasta, g, caminhos, dito))
        return parar(dito);
    auto xml = XmlDoGrupo(pasta, caminhos);
    EstampaArquivo escrito;
    QString erro;
    if (!GravarArquivoGrupo(arquivo, TextoXml(*xml), grupoAceito, noLugar, escrito, erro)) {
        DizerNaoSalvo(erro);
        return parar(true);
    }
    if (g.falhou)
        return parar(false);
    SetArquivo(arquivo, escrito);
    if (trava.GetTravado())
        trava_ = std::move(trava);
    xml_ = std::move(xml);
    PassoSalvo();
    // Only now does the group's file name the files every rename wrote: the old ones may go, but
    // what a file on disk still names (a project file another program wrote there) stays.
    QSet<QString> noDisco;
    NomeadosPeloGrupo(arquivo, noDisco);
    const auto nomeadoNoDisco = [&noDisco](const QString& c) {
        return noDisco.contains(QFileInfo(c).fileName().toLower());
    };
    for (Projeto* p : projetos_)
        p->RemoverArquivosDeixados(pasta_, guarda, nomeadoNoDisco);
    // Everything this save listed is named now or was settled above: its list goes, whatever
    // the group could read (a list that outlived its save would take back files at an open).
    gravacao_ = nullptr;
    if (g.lista.existe)
        guarda.Remover(ArquivoPendentes(arquivo), g.lista);
    guarda.Informar();
    PassoSalvo();
    SetModificado(false);
    return true;
}

bool GrupoProjetos::Travar(const QString& arquivo) {
    if (!principal_)
        return true;
    QString motivo;
    switch (trava_.Travar(arquivo, &motivo)) {
    case TravaGrupo::Resultado::Travado:
        return true;
    case TravaGrupo::Resultado::EmUso:
        MostrarDialogo(TipoDialogo::Erro, motivo);
        return false;
    case TravaGrupo::Resultado::Impossivel:
        // Opened all the same (read-only media hold the user's data), but said: with no lock, no
        // save goes there.
        MostrarDialogo(TipoDialogo::Erro, motivo);
        return true;
    }
    return true;
}

bool GrupoProjetos::VerificarSalvo(Projeto* projeto) {
    Projeto* p = projeto ? projeto : ativo_ ? ativo_ : projetos_.empty() ? nullptr : projetos_.front();
    if (!p)
        return false;
    if (!p->GetArquivo().isEmpty())
        return true;
    if (MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kSalvarAntesDaAcao)) != mrSim)
        return false;
    return Salvar(false);
}

QString GrupoProjetos::NomeLivre(TipoNome tipo, const Projeto* projeto, const QString& base) const {
    // n documents leave at least one of the numbers 1 .. n + 1 free (the project may be one not
    // yet in the group).
    const auto documentos = [tipo](const Projeto* p) {
        return tipo == TipoNome::Codigo ? p->GetNumCodigos() : p->GetNumDiagramas();
    };
    int limite = 1 + documentos(projeto);
    for (const Projeto* p : projetos_)
        if (p != projeto)
            limite += documentos(p);
    // A file of that name in the group's folder (one a removed document left, one a rename still
    // keeps) is taken too: the save would write over it.
    const QString ext = tipo == TipoNome::Codigo ? QStringLiteral(".dvasm") : QStringLiteral(".dvdgr");
    const bool pasta = !pasta_.isEmpty() && projeto->GetTipo() == Projeto::kProjetoExe;
    if (pasta)
        limite += static_cast<int>(QDir(pasta_).count());
    for (int n = 1; n <= limite; ++n) {
        const QString nome = base + QString::number(n);
        if (RecusaNomeDocumento(tipo, projeto, nome, nullptr).isEmpty() &&
            !(pasta && ArquivosDeixados::Ocupado(pasta_ + u'/' + nome + ext, QString())))
            return nome;
    }
    return {};
}

namespace {

// What differs between the two kinds of document a project of the group takes.
template <class D> struct TipoDocumento;
template <> struct TipoDocumento<Diagrama> {
    static constexpr TipoNome kNome = TipoNome::Diagrama;
    static constexpr Ato kAto = Ato::NovoDiagrama;
    static constexpr textos::Id kSoEmEquipamento = textos::kSoDiagramasEmEquipamento;
    static constexpr textos::Id kNovo = textos::kNovoDiagrama;
    static constexpr textos::Id kJaExiste = textos::kDiagramaJaExiste;
    static constexpr textos::Id kMesmoNome = textos::kDiagramaMesmoNome;
    static int Num(const Projeto& p) { return p.GetNumDiagramas(); }
    static const Diagrama* Get(const Projeto& p, int i) { return p.GetDiagrama(i); }
    static bool Add(Projeto& p, const Licenca& l, std::unique_ptr<Diagrama> d) {
        return p.AddDiagrama(l, std::move(d), false);
    }
};
template <> struct TipoDocumento<Codigo> {
    static constexpr TipoNome kNome = TipoNome::Codigo;
    static constexpr Ato kAto = Ato::NovoCodigo;
    static constexpr textos::Id kSoEmEquipamento = textos::kSoCodigosEmEquipamento;
    static constexpr textos::Id kNovo = textos::kNovoCodigo;
    static constexpr textos::Id kJaExiste = textos::kCodigoJaExiste;
    static constexpr textos::Id kMesmoNome = textos::kCodigoMesmoNome;
    static int Num(const Projeto& p) { return p.GetNumCodigos(); }
    static const Codigo* Get(const Projeto& p, int i) { return p.GetCodigo(i); }
    static bool Add(Projeto& p, const Licenca& l, std::unique_ptr<Codigo> c) {
        return p.AddCodigo(l, std::move(c));
    }
};

} // namespace

template <class D> D* GrupoProjetos::NovoDocumento(Projeto* projeto) {
    using T = TipoDocumento<D>;
    if (projeto->GetTipo() != Projeto::kProjetoExe) {
        MostrarDialogo(TipoDialogo::Erro, Texto(T::kSoEmEquipamento));
        return nullptr;
    }
    const Pedido pedido = Licenciar(T::kAto, projeto);
    if (!pedido)
        return nullptr;
    auto d = std::make_unique<D>(projeto, NomeLivre(T::kNome, projeto, Texto(T::kNovo)), QString());
    D* novo = d.get();
    if (!T::Add(*projeto, *pedido, std::move(d)))
        return nullptr;
    novo->SetModificado(true);
    projeto->SetModificado(true);
    Janelas().AtualizarProjetos();
    return novo;
}

template <class D> D* GrupoProjetos::ImportarDocumento(Projeto* projeto, const QString& arquivo) {
    using T = TipoDocumento<D>;
    const Pedido pedido = Licenciar(T::kAto, projeto);
    if (!pedido)
        return nullptr;
    const QString nome = QFileInfo(arquivo).completeBaseName();
    for (const Projeto* p : projetos_)
        for (int i = 0; p->GetTipo() == Projeto::kProjetoExe && i < T::Num(*p); ++i)
            if (T::Get(*p, i)->GetArquivo() == arquivo) {
                MostrarDialogo(TipoDialogo::Erro, Texto(T::kJaExiste));
                return nullptr;
            }
    if (const QString forma = RecusaFormaNome(T::kNome, nome, projeto); !forma.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, forma);
        return nullptr;
    }
    if (!RecusaNomeDocumento(T::kNome, projeto, nome, nullptr).isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(T::kMesmoNome));
        return nullptr;
    }
    auto d = std::make_unique<D>(projeto, nome, arquivo);
    D* novo = d.get();
    if (!T::Add(*projeto, *pedido, std::move(d)))
        return nullptr;
    projeto->SetModificado(true);
    Janelas().AtualizarProjetos();
    return novo;
}

Diagrama* GrupoProjetos::NovoDiagrama(Projeto* projeto) {
    return NovoDocumento<Diagrama>(projeto);
}

Codigo* GrupoProjetos::NovoCodigo(Projeto* projeto) {
    return NovoDocumento<Codigo>(projeto);
}

Diagrama* GrupoProjetos::ImportarDiagrama(Projeto* projeto, const QString& arquivo) {
    return ImportarDocumento<Diagrama>(projeto, arquivo);
}

Codigo* GrupoProjetos::ImportarCodigo(Projeto* projeto, const QString& arquivo) {
    return ImportarDocumento<Codigo>(projeto, arquivo);
}

Diagrama* GrupoProjetos::DuplicarDiagrama(Projeto* projeto, Diagrama* diagrama) {
    const Pedido pedido = Licenciar(Ato::NovoDiagrama, projeto);
    if (!pedido)
        return nullptr;
    if (!diagrama || diagrama->GetArquivo().isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kSalvarAntesDeCopiar));
        return nullptr;
    }
    if (!QFileInfo(diagrama->GetArquivo()).isFile()) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kErroCopiarArquivo, {diagrama->GetArquivo()}));
        return nullptr;
    }
    // A name the rule and the build take, free in the group; the copy is a new document, written
    // with the group's next save and nowhere before.
    const QString base = diagrama->GetNome() + QStringLiteral(" Copia ");
    const QString nome = NomeLivre(TipoNome::Diagrama, projeto, base);
    if (nome.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro,
                       RecusaNomeDocumento(TipoNome::Diagrama, projeto, base + u'1', nullptr));
        return nullptr;
    }
    auto d = std::make_unique<Diagrama>(projeto, nome, diagrama->GetArquivo());
    Diagrama* novo = d.get();
    if (!projeto->AddDiagrama(*pedido, std::move(d), true))
        return nullptr;
    if (!novo->GetCarregado() && !novo->Carregar()) {
        projeto->RemoverDiagrama(*pedido, novo); // the load said why
        return nullptr;
    }
    novo->SetModoDaCopia(ModoDaCopia(diagrama->GetArquivo()));
    novo->SetArquivo(*pedido, QString());
    novo->SetModificado(true);
    projeto->AtualizarLabels(*pedido, nullptr, nullptr);
    projeto->SetModificado(true);
    Janelas().AtualizarProjetos();
    return novo;
}

void GrupoProjetos::RemoverDiagrama(Projeto* projeto, Diagrama* diagrama) {
    const Pedido pedido = Licenciar(Ato::Remover, projeto);
    if (!pedido)
        return;
    projeto->RemoverDiagrama(*pedido, diagrama);
    projeto->SetModificado(true);
}

void GrupoProjetos::RemoverCodigo(Projeto* projeto, Codigo* codigo) {
    const Pedido pedido = Licenciar(Ato::Remover, projeto);
    if (!pedido)
        return;
    projeto->RemoverCodigo(*pedido, codigo);
    projeto->SetModificado(true);
}
