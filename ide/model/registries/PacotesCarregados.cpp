#include "PacotesCarregados.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <elf.h>
#include <link.h>

#include <QDir>
#include <QFile>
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

using Cabecalho = ElfW(Ehdr);
using Segmento = ElfW(Phdr);
using Secao = ElfW(Shdr);

constexpr unsigned char kClasse = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOrdem = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr unsigned kMaquina = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMaquina = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kMaquina = EM_386;
#elif defined(__arm__)
constexpr unsigned kMaquina = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMaquina = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMaquina = EM_PPC64;
#else
constexpr unsigned kMaquina = EM_NONE; // not compared
#endif

// `tamanho` bytes from `inicio` lie inside a file of `total` bytes; no sum that can wrap.
bool Dentro(std::uint64_t inicio, std::uint64_t tamanho, std::uint64_t total) {
    return inicio <= total && tamanho <= total - inicio;
}

} // namespace

QString DefeitoDoPacote(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(f.errorString());
    const auto total = static_cast<std::uint64_t>(f.size());
    Cabecalho c{};
    const qint64 lidos = f.read(reinterpret_cast<char*>(&c), sizeof c);
    if (total == 0)
        return QStringLiteral("o arquivo está vazio");
    if (lidos < SELFMAG || std::memcmp(c.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("não é um arquivo ELF");
    if (lidos != static_cast<qint64>(sizeof c))
        return QStringLiteral("o cabeçalho ELF está cortado (%1 bytes)").arg(total);
    if (c.e_ident[EI_CLASS] != kClasse || c.e_ident[EI_DATA] != kOrdem ||
        (kMaquina != EM_NONE && c.e_machine != kMaquina))
        return QStringLiteral("é de outra máquina");
    if (c.e_type != ET_DYN)
        return QStringLiteral("não é uma biblioteca compartilhada");
    if (c.e_phentsize != sizeof(Segmento) || c.e_phnum == 0 || c.e_phnum == PN_XNUM)
        return QStringLiteral("a tabela de segmentos é inválida");
    const std::uint64_t bytesSegmentos = std::uint64_t{c.e_phnum} * sizeof(Segmento);
    if (!Dentro(c.e_phoff, bytesSegmentos, total))
        return QStringLiteral("a tabela de segmentos passa do fim do arquivo");
    std::vector<Segmento> segmentos(c.e_phnum);
    if (!f.seek(static_cast<qint64>(c.e_phoff)) ||
        f.read(reinterpret_cast<char*>(segmentos.data()), static_cast<qint64>(bytesSegmentos)) !=
            static_cast<qint64>(bytesSegmentos))
        return QStringLiteral("a tabela de segmentos não pode ser lida");
    bool carrega = false;
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        const Segmento& s = segmentos[i];
        if (!Dentro(s.p_offset, s.p_filesz, total))
            return QStringLiteral("o segmento %1 passa do fim do arquivo (%2 bytes de %3)")
                .arg(i)
                .arg(static_cast<qulonglong>(s.p_offset) + s.p_filesz)
                .arg(total);
        if (s.p_type == PT_LOAD) {
            if (s.p_filesz > s.p_memsz)
                return QStringLiteral("o segmento %1 é inválido").arg(i);
            carrega = true;
        }
    }
    if (!carrega)
        return QStringLiteral("não há segmento a carregar");
    // What lies past the last segment is cut too when the table of sections no longer fits.
    if (c.e_shnum != 0 && (c.e_shentsize != sizeof(Secao) ||
                           !Dentro(c.e_shoff, std::uint64_t{c.e_shnum} * sizeof(Secao), total)))
        return QStringLiteral("a tabela de seções passa do fim do arquivo");
    return {};
}

QLibrary* CarregarPacote(const QString& arquivo, QString* erro) {
    const QFileInfo info(arquivo);
    const QString chave =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    std::lock_guard<std::mutex> trava(mutexPacotes);
    auto& pacotes = Pacotes();
    if (auto i = pacotes.find(chave); i != pacotes.end())
        return i->second.get();
    if (const QString defeito = DefeitoDoPacote(arquivo); !defeito.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(info.fileName(), defeito);
        return nullptr;
    }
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
