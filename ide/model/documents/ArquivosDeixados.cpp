#include "ArquivosDeixados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EstampaArquivo.h"

namespace {

QString Limpo(const QString& c) {
    return QDir::cleanPath(QFileInfo(c).absoluteFilePath());
}

} // namespace

bool ArquivosDeixados::MesmoArquivo(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (Limpo(a) == Limpo(b))
        return true;
    const EstampaArquivo x = EstampaArquivo::De(a);
    const EstampaArquivo y = EstampaArquivo::De(b);
    return x.existe && y.existe && x.dispositivo == y.dispositivo && x.inode == y.inode;
}

bool ArquivosDeixados::Livre(const QString& novo, const QString& atual) const {
    if (!QFileInfo::exists(novo) && !QFileInfo(novo).isSymLink())
        return true;
    if (MesmoArquivo(novo, atual))
        return true;
    for (const QString& d : deixados_)
        if (Limpo(d) == Limpo(novo))
            return true;
    return false;
}

bool ArquivosDeixados::Gravado(const QString& anterior, const QString& caminho) {
    deixados_.removeIf([&](const QString& d) { return Limpo(d) == Limpo(caminho); });
    if (!renomeado_ || anterior.isEmpty() ||
        Limpo(QFileInfo(anterior).path()) != Limpo(QFileInfo(caminho).path()))
        return false;
    renomeado_ = false;
    if (Limpo(anterior) == Limpo(caminho))
        return false;
    deixados_ << anterior;
    return true;
}

void ArquivosDeixados::Remover(const QString& pasta, const std::function<bool(const QString&)>& nomeado) {
    for (const QString& d : deixados_)
        if (!pasta.isEmpty() && Limpo(QFileInfo(d).path()) == Limpo(pasta) && !nomeado(d))
            QFile::remove(d); // what cannot be removed stays, named by nobody
    deixados_.clear();
}
