#include "SaidasCompilacao.h"

#include <mutex>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "ArquivoXml.h"
#include "GuardaArquivos.h"
#include "PastaDadosUsuario.h"

namespace {

constexpr char kCabecalho[] = "saidas 1";
// A record names a build's few outputs; anything larger is no record of ours.
constexpr qint64 kTamanhoMaximo = 4 * 1024 * 1024;

// One build thread and the interface thread may update the same record.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}

QString Absoluto(const QString& caminho) {
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

// The folder as the system resolves it: two spellings of one folder share one record.
QString Chave(const QString& pasta) {
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    return canonica.isEmpty() ? Absoluto(pasta) : canonica;
}

} // namespace

SaidasCompilacao::SaidasCompilacao(const QString& pasta) : pasta_(Absoluto(pasta)) {}

QString SaidasCompilacao::ArquivoRegistro(const QString& pasta) {
    const QString dados = PastaDadosUsuario();
    if (dados.isEmpty() || pasta.isEmpty())
        return {};
    return dados + QStringLiteral("/saidas/") +
           QString::fromLatin1(
               QCryptographicHash::hash(Chave(pasta).toUtf8(), QCryptographicHash::Sha1).toHex());
}

SaidasCompilacao::Registro SaidasCompilacao::Ler() const {
    Registro r;
    QByteArray bytes;
    const QString arquivo = ArquivoRegistro(pasta_);
    if (arquivo.isEmpty() || !LerArquivoDocumento(arquivo, bytes, nullptr, kTamanhoMaximo))
        return r;
    QStringList linhas = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    // The first line names the folder: a record of another folder claims nothing here.
    if (linhas.isEmpty() || linhas.takeFirst() != QLatin1String(kCabecalho) + u'\t' + Chave(pasta_))
        return r;
    const QDir pasta(pasta_);
    for (const QString& l : linhas) {
        QStringList campos = l.split(u'\t');
        const QString relativo = campos.takeFirst();
        const EstampaArquivo e = EstampaArquivo::DosCampos(campos);
        if (e.existe && !relativo.isEmpty() && QDir::isRelativePath(relativo))
            r[QDir::cleanPath(pasta.absoluteFilePath(relativo))] = e;
    }
    return r;
}

void SaidasCompilacao::Gravar(const Registro& registro) const {
    const QString arquivo = ArquivoRegistro(pasta_);
    if (arquivo.isEmpty() || (registro.empty() && !GuardaArquivos::Existe(arquivo)))
        return;
    QByteArray texto = QByteArray(kCabecalho) + '\t' + Chave(pasta_).toUtf8() + '\n';
    const QDir pasta(pasta_);
    for (const auto& [caminho, e] : registro)
        texto += (pasta.relativeFilePath(caminho) + u'\t' + e.Campos()).toUtf8() + '\n';
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // Lost, the record only makes the next clean ask about those files again.
    GravarArquivoDocumento(arquivo, texto);
}

QStringList SaidasCompilacao::Alheias(const QStringList& caminhos) const {
    const Registro r = Ler();
    QStringList alheias;
    for (const QString& c : caminhos) {
        const auto it = r.find(Absoluto(c));
        if (GuardaArquivos::Existe(c) && (it == r.end() || !GuardaArquivos::Mesmo(c, it->second)) &&
            !alheias.contains(c))
            alheias << c;
    }
    return alheias;
}

void SaidasCompilacao::Aceitar(const QStringList& caminhos) {
    const std::lock_guard<std::mutex> trava(Trava());
    Registro r = Ler();
    for (const QString& c : caminhos)
        if (GuardaArquivos::Comum(c))
            r[Absoluto(c)] = EstampaArquivo::De(c);
    Gravar(r);
}

bool SaidasCompilacao::Remover(const QStringList& caminhos, GuardaArquivos& guarda) const {
    const Registro r = Ler();
    bool ok = true;
    for (const QString& c : caminhos) {
        const auto it = r.find(Absoluto(c));
        const EstampaArquivo estampa = it == r.end() ? EstampaArquivo{} : it->second;
        ok = (guarda.Remover(c, estampa) || !GuardaArquivos::Mesmo(c, estampa)) && ok;
    }
    return ok;
}

void SaidasCompilacao::Anotar(const QStringList& caminhos, const QStringList& mantidos) {
    const std::lock_guard<std::mutex> trava(Trava());
    Registro r = Ler();
    std::erase_if(r, [](const auto& e) { return !GuardaArquivos::Mesmo(e.first, e.second); });
    for (const QString& c : caminhos)
        if (!mantidos.contains(c) && GuardaArquivos::Comum(c))
            r[Absoluto(c)] = EstampaArquivo::De(c);
    Gravar(r);
}
