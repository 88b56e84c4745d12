#include "ArquivosSeguros.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "ModoArquivo.h"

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
    // The copy has the source's mode; a replaced file keeps its own.
    if (!arquivo::ModoDoDestino(temp, para))
        erro = std::error_code(errno, std::generic_category());
    if (!erro)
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
