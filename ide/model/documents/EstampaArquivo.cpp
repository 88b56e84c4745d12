#include "EstampaArquivo.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ServicoDialogos.h"
#include "Textos.h"

EstampaArquivo EstampaArquivo::De(const QString& caminho) {
    EstampaArquivo e;
    e.caminho = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return e;
    e.existe = true;
    e.dispositivo = static_cast<std::uint64_t>(st.st_dev);
    e.inode = static_cast<std::uint64_t>(st.st_ino);
    e.tamanho = static_cast<std::int64_t>(st.st_size);
    e.alteradoNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

QString EstampaArquivo::Campos() const {
    return QStringList{QString::number(dispositivo), QString::number(inode), QString::number(tamanho),
                       QString::number(alteradoNs)}
        .join(u'\t');
}

EstampaArquivo EstampaArquivo::DosCampos(const QStringList& campos) {
    EstampaArquivo e;
    if (campos.size() != 4)
        return e;
    bool ok[4] = {};
    e.dispositivo = campos[0].toULongLong(&ok[0]);
    e.inode = campos[1].toULongLong(&ok[1]);
    e.tamanho = campos[2].toLongLong(&ok[2]);
    e.alteradoNs = campos[3].toLongLong(&ok[3]);
    e.existe = ok[0] && ok[1] && ok[2] && ok[3];
    return e;
}

bool PodeSobrescrever(const QString& caminho, const EstampaArquivo& lida) {
    if (lida.caminho.isEmpty())
        return true;
    const EstampaArquivo atual = EstampaArquivo::De(caminho);
    // Another file than the one read, the file gone or no file any more (the write then says
    // why it failed): nobody's change is lost.
    if (atual.caminho != lida.caminho || !atual.existe || atual == lida || !QFileInfo(caminho).isFile())
        return true;
    return MostrarDialogo(TipoDialogo::Confirmacao, TextoF(textos::kArquivoAlteradoNoDisco, {caminho})) ==
           mrSim;
}
