/*
 * Tracks the files that renames leave behind. Renomeado arms a flag, the next Gravado in the same
 * folder turns the previous file into a list entry with its stamp, and Remover later deletes what
 * nobody names and empties the list. Paths are compared in absolute, cleaned form.
 */
#include "ArquivosDeixados.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "GuardaArquivos.h"

namespace {

// Works on the text of the path, so the file need not exist; symbolic links are not resolved.
QString Limpo(const QString& c) {
    return QDir::cleanPath(QFileInfo(c).absoluteFilePath());
}

// The entries of the folder of `caminho` whose names are its name in any letters.
QStringList MesmoNome(const QString& caminho) {
    const QFileInfo info(caminho);
    const QDir pasta = info.dir();
    // Hidden and system entries count too, since they also occupy a name. A missing folder gives
    // an empty list.
    QStringList r;
    for (const QString& e :
         pasta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (e.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            r << pasta.filePath(e);
    return r;
}

} // namespace

bool ArquivosDeixados::MesmoArquivo(const QString& a, const QString& b) {
    // An empty path means no file, so it matches nothing, not even another empty one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (Limpo(a) == Limpo(b))
        return true;
    const EstampaArquivo x = EstampaArquivo::De(a);
    const EstampaArquivo y = EstampaArquivo::De(b);
    return x.existe && y.existe && x.dispositivo == y.dispositivo && x.inode == y.inode;
}

bool ArquivosDeixados::Ocupado(const QString& caminho, const QString& atual) {
    const QStringList nomes = MesmoNome(caminho);
    return std::any_of(nomes.begin(), nomes.end(), [&](const QString& c) { return !MesmoArquivo(c, atual); });
}

bool ArquivosDeixados::Livre(const QString& novo, const QString& atual) const {
    for (const QString& c : MesmoNome(novo)) {
        const bool deixado = std::any_of(deixados_.begin(), deixados_.end(),
                                         [&](const Deixado& d) { return Limpo(d.caminho) == Limpo(c); });
        if (!deixado && !MesmoArquivo(c, atual))
            return false;
    }
    return true;
}

bool ArquivosDeixados::Gravado(const QString& anterior, const EstampaArquivo& comoEra,
                               const QString& caminho) {
    // A file written again is current and must not be removed later. After A to B and back to A,
    // the save drops A from the list and adds B.
    std::erase_if(deixados_, [&](const Deixado& d) { return Limpo(d.caminho) == Limpo(caminho); });
    // The flag stays set on these returns, so a later save in the old folder can still record the
    // file.
    if (!renomeado_ || anterior.isEmpty() ||
        Limpo(QFileInfo(anterior).path()) != Limpo(QFileInfo(caminho).path()))
        return false;
    // Written where it was (a document saved alone): the rename still waits for the group's save.
    if (Limpo(anterior) == Limpo(caminho))
        return false;
    renomeado_ = false;
    deixados_.push_back({anterior, comoEra});
    return true;
}

QStringList ArquivosDeixados::Lista() const {
    QStringList r;
    for (const Deixado& d : deixados_)
        r << d.caminho;
    return r;
}

// An empty `pasta` removes nothing, yet the list is still cleared.
void ArquivosDeixados::Remover(const QString& pasta, const std::function<bool(const QString&)>& nomeado,
                               GuardaArquivos& guarda) {
    for (const Deixado& d : deixados_)
        if (!pasta.isEmpty() && Limpo(QFileInfo(d.caminho).path()) == Limpo(pasta) && !nomeado(d.caminho))
            guarda.Remover(d.caminho, d.estampa); // what cannot be removed stays, named by nobody
    deixados_.clear();
}
