#include "ArquivosSeguros.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool GravarArquivo(const QString& caminho, const QByteArray& dados) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(dados) != dados.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool CopiarSubstituindo(const QString& origem, const QString& destino) {
    namespace fs = std::filesystem;
    const fs::path de = origem.toStdString();
    const fs::path para = destino.toStdString();
    fs::path temp = para;
    temp += ".copia";
    std::error_code erro;
    if (!fs::is_regular_file(de, erro) || fs::is_directory(para, erro))
        return false;
    if (!fs::copy_file(de, temp, fs::copy_options::overwrite_existing, erro)) {
        fs::remove(temp, erro);
        return false;
    }
    fs::rename(temp, para, erro);
    if (erro) {
        std::error_code ignorado;
        fs::remove(temp, ignorado);
        return false;
    }
    return true;
}

bool MesmoArquivo(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}
