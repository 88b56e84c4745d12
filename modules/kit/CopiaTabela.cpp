#include "CopiaTabela.h"

#include <QDir>
#include <QSaveFile>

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
        QSaveFile f(pasta.filePath(QStringLiteral("OBJ/") + nomeArquivo));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (const QString& l : linhas)
            f.write(l.toUtf8() + '\n');
        return f.commit();
    } catch (...) {
        return false;
    }
}

} // namespace kit
