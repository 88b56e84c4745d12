/*
 * Locates the program's folder and finds files below it whatever their letter case, translating
 * between stored keys, package names and real paths. A folder set by DefinirPastaPrograma wins
 * over the executable's own; it is the only shared state, and a mutex guards it. ResolverPacote
 * first has NomeArquivoPacote vet the name and only then searches the folder.
 */
#include "Caminhos.h"

#include <filesystem>
#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CaminhoSemCaixa.h"

namespace {

std::mutex mutexPasta;
QString pastaDefinida;

// applicationDirPath needs an application object; before one exists, the link to the running
// executable gives the folder.
QString PastaExecutavel() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

QString PastaPrograma() {
    {
        // The lock covers only the test and the copy handed back; the executable's folder is
        // worked out without it.
        std::lock_guard<std::mutex> trava(mutexPasta);
        if (!pastaDefinida.isEmpty()) return pastaDefinida;
    }
    return PastaExecutavel();
}

void DefinirPastaPrograma(const QString& pasta) {
    std::lock_guard<std::mutex> trava(mutexPasta);
    pastaDefinida = pasta;
    // "/opt/x//" becomes "/opt/x", while the root "/" keeps its only character.
    while (pastaDefinida.size() > 1 && pastaDefinida.endsWith(u'/'))
        pastaDefinida.chop(1);
}

QString ProcurarSemCaixa(const QString& base, const QString& relativo) {
    const auto achado = caminho::ProcurarSemCaixa(
        std::filesystem::path(QFile::encodeName(base).toStdString()), relativo.toStdString());
    if (!achado) return QString();
    return QFile::decodeName(QByteArray::fromStdString(achado->string()));
}

QString ChaveParaCaminho(const QString& chave) {
    QString r = chave;
    return r.replace(u'\\', u'/');
}

QString CaminhoParaChave(const QString& caminho) {
    QString r = caminho;
    return r.replace(u'/', u'\\');
}

QString SufixoPacote() {
    return QStringLiteral(".so");
}

QString NomeArquivoPacote(const QString& nome) {
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome.contains(u':') ||
        nome == u"." || nome == u".." || nome.contains(QChar(0)))
        return QString();
    QString base = nome;
    // One suffix at most is removed: "Vesna.BPL" gives "Vesna.so", but "Vesna.so.bpl" gives
    // "Vesna.so.so".
    if (base.endsWith(QLatin1String(".bpl"), Qt::CaseInsensitive) ||
        base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    else if (base.endsWith(SufixoPacote(), Qt::CaseInsensitive))
        base.chop(SufixoPacote().size());
    // Tested again because removing the suffix can leave a refused name: ".so" leaves nothing and
    // "...so" leaves "..".
    if (base.isEmpty() || base == u"." || base == u"..") return QString();
    return base + SufixoPacote();
}

QString ResolverPacote(const QString& pasta, const QString& nome) {
    const QString arquivo = NomeArquivoPacote(nome);
    if (arquivo.isEmpty()) return QString();
    const QString achado = ProcurarSemCaixa(pasta, arquivo);
    // Whatever bears the name (a link to nowhere, a folder, a FIFO) is an installed package that is
    // damaged, not a missing one: its loader says what it is.
    return achado;
}
