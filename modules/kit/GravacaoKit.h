#pragma once

// The packages' files go through the program's one writer (ArquivoComum.h): an exclusive temporary
// renamed over the target only when nothing lies there or a regular file does; a link, a folder,
// a FIFO or a device there is kept.

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "MotivoSistema.h"

namespace kit {

// True when written; otherwise whatever lay there stays and `erro` (when given) says why. `pode`:
// which regular file found there may be replaced (unset: any).
inline bool GravarArquivo(const QString& caminho, const QByteArray& bytes, QString* erro = nullptr,
                          const arquivo::PodeSubstituir& pode = {}) {
    errno = 0;
    const arquivo::Gravacao g = arquivo::GravarArquivoComum(
        std::filesystem::path(QFile::encodeName(caminho).toStdString()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), pode);
    const int sistema = errno;
    if (g == arquivo::Gravacao::Gravado)
        return true;
    if (erro)
        *erro = g == arquivo::Gravacao::Erro ? QStringLiteral("Não foi possível salvar o arquivo '%1': %2")
                                                   .arg(QDir::toNativeSeparators(caminho),
                                                        QString::fromStdString(sistema::Motivo(sistema)))
                : g == arquivo::Gravacao::Alheio
                    ? QStringLiteral("O arquivo '%1' mudou desde que foi lido: fica como está.")
                          .arg(QDir::toNativeSeparators(caminho))
                    : QString::fromStdString(
                          arquivo::MotivoNaoComumMantido(QFile::encodeName(caminho).toStdString()) + '.');
    return false;
}

} // namespace kit
