/*
 * Walks the library folder into a tree of categories and blocks and answers lookups on it.
 * Carregar makes a fresh root and CarregarPasta fills it, going down one category per folder;
 * CarregarBloco parses a single file and needs no instance. Until Carregar has run there is no
 * tree and the lookups give null. The mutex guards the shared instance pointer, not the tree.
 */
#include "Biblioteca.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArquivoBlocoLib.h"
#include "ArquivoXml.h"
#include "Caminhos.h"
#include "FuncoesFormas.h"
#include "Numeros.h"
#include "Opcoes.h"
#include "OrdemNatural.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

Biblioteca* instancia = nullptr;
std::mutex mutexInstancia;

// A block file larger than this is no block file.
constexpr qint64 kTamanhoMaximo = 256LL * 1024 * 1024;

} // namespace

Biblioteca* Biblioteca::GetInstancia() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    if (!instancia)
        instancia = new Biblioteca(Opcoes::GetInstancia()->GetPastaBiblioteca());
    return instancia;
}

void Biblioteca::Destruir() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    delete instancia;
    instancia = nullptr;
}

Biblioteca::Biblioteca(const QString& pastaBiblioteca) : pasta_(pastaBiblioteca) {
    // The library exists before any drawing is loaded; from here on the text form of every drawing
    // can recreate the shapes.
    RegistrarFormas();
}

// Takes no lock: Destruir holds mutexInstancia while deleting, and a std::mutex must not be locked
// again by the same thread.
Biblioteca::~Biblioteca() {
    // Deleted directly (not through Destruir): nobody may reach it afterwards.
    if (instancia == this)
        instancia = nullptr;
}

void Biblioteca::Carregar() {
    // Destroys the previous root, so a pointer from GetRaiz does not survive a reload.
    raiz_ = std::make_unique<ListaBlocosLib>();
    raiz_->nome = Texto(textos::kBiblioteca);
    CarregarPasta(pasta_, QString(), raiz_.get());
}

void Biblioteca::CarregarPasta(const QString& pasta, const QString& relativo, ListaBlocosLib* categoria) {
    // No symbolic links: a link back up the tree would never end.
    QDir dir(pasta);
    QFileInfoList entradas =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    std::sort(entradas.begin(), entradas.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return MenorNatural(a.fileName(), b.fileName());
    });
    for (const QFileInfo& e : entradas) {
        // Folder "Motores" holding "PID.bin" gives the key "Motores\PID.bin".
        const QString chave = relativo.isEmpty() ? e.fileName() : relativo + u'\\' + e.fileName();
        if (e.isDir()) {
            // AddNovo(0) must give a category, since the cast below is unchecked.
            LibObj* sub = categoria->AddNovo(0);
            sub->nome = e.fileName();
            CarregarPasta(e.filePath(), chave, static_cast<ListaBlocosLib*>(sub));
            continue;
        }
        if (!e.isFile() || !e.fileName().endsWith(QLatin1String(".bin")))
            continue;
        // Only the last suffix goes: "PID.v2.bin" needs "PID.v2.kyobj" in the same folder.
        const QString base = e.completeBaseName();
        const QString objeto = ProcurarSemCaixa(pasta, base + QStringLiteral(".kyobj"));
        if (objeto.isEmpty() || !QFileInfo(objeto).isFile() || QFileInfo(objeto).isHidden()) {
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kBlocoSemCodigo, {base}));
            continue;
        }
        if (BlocoLib* b = CarregarBloco(e.filePath(), chave))
            categoria->AddBloco(b);
        else
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kBlocoInvalido, {base}));
    }
}

BlocoLib* Biblioteca::CarregarBloco(const QString& caminho, const QString& relativo, QString* erro) {
    QFile f(caminho);
    // Cleared so that a leftover value is not reported as the cause; when the open fails without
    // setting it, Qt's own text is used.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int sistema = errno;
        if (erro)
            *erro = sistema != 0 ? MotivoDoSistema(sistema) : f.errorString();
        return nullptr;
    }
    // Checked before readAll, which would bring the whole file into memory.
    if (f.size() > kTamanhoMaximo) {
        if (erro)
            *erro = QStringLiteral("arquivo grande demais");
        return nullptr;
    }
    const QByteArray dados = f.readAll();
    auto* b = new BlocoLib;
    // Ler leaves these two alone, as they come from the file's place and not from its bytes.
    b->arquivo = CaminhoParaChave(relativo);
    b->nome = QFileInfo(caminho).completeBaseName();
    if (!ArquivoBlocoLib::Ler(reinterpret_cast<const std::uint8_t*>(dados.constData()),
                              static_cast<std::size_t>(dados.size()), *b, erro)) {
        delete b;
        return nullptr;
    }
    // From here the caller is responsible for the block.
    return b;
}

LibObj* Biblioteca::GetObjPorIndices(const std::vector<int>& indices) const {
    return raiz_ ? raiz_->GetLibObj(indices) : nullptr;
}

BlocoLib* Biblioteca::GetBlocoPorNome(const QString& nome) const {
    return raiz_ ? raiz_->GetBlocoPorNome(nome) : nullptr;
}

BlocoLib* Biblioteca::GetBlocoPorArquivo(const QString& arquivo) const {
    return raiz_ ? raiz_->GetBlocoPorArquivo(CaminhoParaChave(arquivo).toLower()) : nullptr;
}

QString Biblioteca::AjustarValorFloat(const QString& texto) {
    // Without the leading :: this would call itself without end.
    return ::AjustarValorFloat(texto);
}
