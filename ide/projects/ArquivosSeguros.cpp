/*
 * Existing files compare by canonical path and missing ones by cleaned absolute path, because Qt's
 * canonical path is empty for them.
 */
#include "ArquivosSeguros.h"

#include <QDir>
#include <QFileInfo>

bool MesmoArquivo(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}
