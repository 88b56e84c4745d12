#include "CopiaTabela.h"

#include <QDir>
#include <QFileInfo>

#include "GravacaoKit.h"
#include "LeituraEscritaModuloGlobaisGenerica.h"

namespace kit {

bool SalvarCopiaTabela(LeituraEscritaModuloGlobaisGenerica* globais, const QString& nomeArquivo,
                       const QStringList& linhas) noexcept {
    try {
        if (globais == nullptr || nomeArquivo.isEmpty() || nomeArquivo.contains(u'/') ||
            nomeArquivo.contains(u'\\') || nomeArquivo == QLatin1String("..") ||
            nomeArquivo == QLatin1String("."))
            return false;
        QString projeto = globais->GetDiretorioProjeto();
        projeto.replace(u'\\', u'/');
        if (projeto.isEmpty())
            return false;
        QDir pasta(projeto);
        if (!pasta.mkpath(QStringLiteral("OBJ")))
            return false;
        // The build's clean removed the copies it left: whatever lies there now is no copy of ours.
        const QString caminho = pasta.filePath(QStringLiteral("OBJ/") + nomeArquivo);
        if (const QFileInfo info(caminho); info.exists() || info.isSymLink())
            return false;
        QByteArray bytes;
        for (const QString& l : linhas)
            bytes += l.toUtf8() + '\n';
        return GravarArquivo(caminho, bytes);
    } catch (...) {
        return false;
    }
}

} // namespace kit
