#include "ArquivosSeguros.h"

#include <QDir>
#include <QFileInfo>

bool CopiarSubstituindo(const QString& origem, const QString& destino, const arquivo::PodeSubstituir& pode) {
    return CopiarArquivoDocumento(origem, destino, nullptr, pode);
}

bool MesmoArquivo(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}
