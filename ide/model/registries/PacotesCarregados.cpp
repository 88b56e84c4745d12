#include "PacotesCarregados.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "Caminhos.h"
#include "OrdemNatural.h"

namespace {

std::mutex mutexPacotes;

// Keyed by the file's canonical path: one entry for a package however its path is spelt. Never
// destroyed: a package's code may run until the very end of the program.
std::map<QString, std::unique_ptr<QLibrary>>& Pacotes() {
    static auto* pacotes = new std::map<QString, std::unique_ptr<QLibrary>>;
    return *pacotes;
}

} // namespace

QLibrary* CarregarPacote(const QString& arquivo, QString* erro) {
    const QFileInfo info(arquivo);
    const QString chave =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    std::lock_guard<std::mutex> trava(mutexPacotes);
    auto& pacotes = Pacotes();
    if (auto i = pacotes.find(chave); i != pacotes.end())
        return i->second.get();
    auto lib = std::make_unique<QLibrary>(arquivo);
    if (!lib->load()) {
        if (erro)
            *erro = lib->errorString();
        return nullptr;
    }
    return pacotes.emplace(chave, std::move(lib)).first->second.get();
}

QFileInfoList ArquivosDePacote(const QString& pasta) {
    QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort);
    arquivos.erase(std::remove_if(arquivos.begin(), arquivos.end(),
                                  [](const QFileInfo& f) {
                                      return !f.fileName().endsWith(SufixoPacote(), Qt::CaseInsensitive);
                                  }),
                   arquivos.end());
    std::sort(arquivos.begin(), arquivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return MenorNatural(a.fileName(), b.fileName());
    });
    return arquivos;
}
