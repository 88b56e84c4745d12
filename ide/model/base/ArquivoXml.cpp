/*
 * Reads whole files into memory under a size limit, parses them as XML and puts bytes back on
 * disk, wording failures for the user. Reading runs from LerBytes through LerTextoXml, which
 * leaves UTF-8 text, to AnalisarXml; raw documents stop after the first step. Saving turns the
 * tree into bytes and, like copying, ends in GravarArquivo. The one thing that passes between
 * calls outside their arguments is errno: it carries a failed write's cause to MotivoNaoGravado,
 * so that message must be built right after the write.
 */
#include "ArquivoXml.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include <QDir>
#include <QFile>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "MotivoSistema.h"
#include "Textos.h"
#include "Windows1252.h"

namespace {

// Reads the file's bytes once; false with `erro` (when given) naming the file and the cause.
bool LerBytes(const QString& caminho, std::string& lidos, QString* erro, qint64 maximo, struct stat* lido) {
    // A negative limit becomes 0 before the cast: -1 as an unsigned value would be a huge number
    // and lift the limit.
    const auto r =
        arquivo::LerArquivoComum(std::filesystem::path(caminho.toStdString()),
                                 static_cast<std::uintmax_t>(std::max<qint64>(maximo, 0)), lidos, lido);
    if (r == arquivo::Leitura::Lido)
        return true;
    if (erro) {
        switch (r) {
        case arquivo::Leitura::NaoEncontrado:
            *erro = TextoF(textos::kArquivoNaoEncontradoAspas, {caminho});
            break;
        case arquivo::Leitura::NaoComum:
            *erro = TextoNaoComum(caminho);
            break;
        case arquivo::Leitura::ArquivoGrande:
        case arquivo::Leitura::ExpansaoGrande:
            *erro = TextoF(textos::kArquivoExcedeTamanho, {caminho, QString::number(maximo)});
            break;
        default:
            *erro = TextoF(textos::kErroLerArquivo, {caminho});
            break;
        }
    }
    return false;
}

// The file's text in UTF-8, decoded in place: a document of many megabytes is already UTF-8 and
// is not copied again.
bool LerTextoXml(const QString& caminho, std::string& texto, QString* erro, struct stat* lido = nullptr) {
    if (!LerBytes(caminho, texto, erro, kTamanhoMaximoDocumento, lido))
        return false;
    // Bytes are compared as unsigned because plain char may be signed, where 0xEF would be -17 and
    // match no mark.
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
    const bool bom =
        (texto.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) ||
        (texto.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF)));
    // A UTF-8 mark is itself valid UTF-8, so the validity test alone would leave a marked file
    // undecoded; the mark is tested first for that reason.
    if (bom || !win1252::Utf8Valido(texto))
        texto = win1252::DecodificarArquivo(texto);
    return true;
}

// What the parser found wrong, in the program's words.
QString MotivoAnalise(pugi::xml_parse_status status) {
    switch (status) {
    // MotivoXmlInvalido answers these two itself before it asks here; they fall to the general
    // wording below, as does a status without a case.
    case pugi::status_ok:
    case pugi::status_no_document_element:
        break;
    case pugi::status_file_not_found:
        return QString::fromUtf8("arquivo não encontrado");
    case pugi::status_io_error:
        return QString::fromUtf8("erro de leitura");
    case pugi::status_out_of_memory:
        return QString::fromUtf8("memória insuficiente");
    case pugi::status_internal_error:
        return QString::fromUtf8("erro interno do leitor de XML");
    case pugi::status_unrecognized_tag:
        return QString::fromUtf8("marca de tipo desconhecido");
    case pugi::status_bad_pi:
        return QString::fromUtf8("declaração do documento ou instrução de processamento inválida");
    case pugi::status_bad_comment:
        return QString::fromUtf8("comentário inválido");
    case pugi::status_bad_cdata:
        return QString::fromUtf8("seção CDATA inválida");
    case pugi::status_bad_doctype:
        return QString::fromUtf8("declaração de tipo de documento inválida");
    case pugi::status_bad_pcdata:
        return QString::fromUtf8("texto inválido");
    case pugi::status_bad_start_element:
        return QString::fromUtf8("marca de abertura de elemento inválida");
    case pugi::status_bad_attribute:
        return QString::fromUtf8("atributo de elemento inválido");
    case pugi::status_bad_end_element:
        return QString::fromUtf8("marca de fechamento de elemento inválida");
    case pugi::status_end_element_mismatch:
        return QString::fromUtf8("a marca de fechamento não corresponde à de abertura");
    case pugi::status_append_invalid_root:
        return QString::fromUtf8("a raiz não é um elemento nem um documento");
    }
    return QString::fromUtf8("erro de sintaxe");
}

// The text is UTF-8 by now, so the encoding is fixed and the one named in the XML declaration is
// not consulted. parse_declaration keeps the declaration as a node, which the default options
// drop. load_buffer parses a copy of its own: texto stays intact for counting lines and need not
// outlive doc.
pugi::xml_parse_result AnalisarXml(std::string& texto, pugi::xml_document& doc) {
    return doc.load_buffer(texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration,
                           pugi::encoding_utf8);
}

} // namespace

bool LerArquivoDocumento(const QString& caminho, QByteArray& bytes, QString* erro, qint64 maximo,
                         struct stat* lido) {
    std::string lidos;
    if (!LerBytes(caminho, lidos, erro, maximo, lido)) {
        bytes.clear();
        return false;
    }
    bytes = QByteArray(lidos.data(), static_cast<qsizetype>(lidos.size()));
    return true;
}

// A failed read fills erro and leaves doc as it was. A failed parse leaves erro untouched, and doc
// may then hold part of the tree; MotivoXmlInvalido gives the reason for that case.
bool CarregarXml(const QString& caminho, pugi::xml_document& doc, QString* erro, struct stat* lido) {
    std::string texto;
    return LerTextoXml(caminho, texto, erro, lido) && AnalisarXml(texto, doc) && doc.document_element();
}

// Reads and parses the file again, so the answer is about the file as it is now, not as an earlier
// CarregarXml found it.
QString MotivoXmlInvalido(const QString& caminho) {
    std::string texto;
    QString erro;
    if (!LerTextoXml(caminho, texto, &erro))
        return erro;
    pugi::xml_document doc;
    const pugi::xml_parse_result r = AnalisarXml(texto, doc);
    if (r && doc.document_element())
        return {};
    if (r || r.status == pugi::status_no_document_element)
        return QString::fromUtf8("O arquivo não contém um documento XML.");
    // The offset is held to the text's size so that the iterator cannot pass the end.
    const auto fim =
        texto.begin() + std::min<std::ptrdiff_t>(r.offset, static_cast<std::ptrdiff_t>(texto.size()));
    const auto linha = 1 + std::count(texto.begin(), fim, '\n');
    return QString::fromUtf8("O XML está malformado na linha %1 (%2).")
        .arg(linha)
        .arg(MotivoAnalise(r.status));
}

QString MotivoArquivoNaoComum(const QString& caminho) {
    struct stat st {};
    // stat opens nothing, so a FIFO cannot block here, and it follows links, so a link to a
    // regular file counts as one. Permission to read is not tested.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) {
        // ENOTDIR means that a component before the last is no folder, as in "a.txt/b.xml" where
        // a.txt is a file: nothing can lie there.
        if (errno == ENOENT || errno == ENOTDIR)
            return TextoF(textos::kArquivoNaoEncontradoAspas, {caminho});
        if (errno == ELOOP)
            return TextoNaoComum(caminho);
        return TextoF(textos::kErroLerArquivo, {caminho});
    }
    return S_ISREG(st.st_mode) ? QString() : TextoNaoComum(caminho);
}

QString TextoNaoComum(const QString& caminho, bool mantido) {
    // The path takes two forms: nome is what the sentence shows, onde is in the file system's
    // encoding.
    const std::string nome = QDir::toNativeSeparators(caminho).toStdString();
    const std::filesystem::path onde(QFile::encodeName(caminho).toStdString());
    return QString::fromStdString(
        (mantido ? arquivo::MotivoNaoComumMantido(nome, onde) : arquivo::MotivoNaoComum(nome, onde)) + '.');
}

QByteArray TextoXml(const pugi::xml_document& doc) {
    // pugixml hands its output over in pieces, so each call appends to what came before.
    struct Escritor : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* dados, std::size_t n) override {
            bytes.append(static_cast<const char*>(dados), static_cast<qsizetype>(n));
        }
    } escritor;
    doc.save(escritor, "  ", pugi::format_default, pugi::encoding_utf8);
    return escritor.bytes;
}

arquivo::Gravacao GravarArquivo(const QString& caminho, const QByteArray& bytes,
                                const arquivo::PodeSubstituir& pode,
                                const std::optional<arquivo::ModoHerdado>& herdado, struct stat* colocado) {
    // Cleared first so that a failure which sets no errno is not explained by one left from an
    // earlier call.
    errno = 0;
    return arquivo::GravarArquivoComum(
        std::filesystem::path(QFile::encodeName(caminho).toStdString()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), pode, herdado, nullptr,
        colocado);
}

QString MotivoDoSistema(int sistema) {
    return QString::fromStdString(sistema::Motivo(sistema));
}

// The default for sistema is read where the call is made; a caller that does other work after the
// write must save errno and pass it.
QString MotivoNaoGravado(const QString& caminho, arquivo::Gravacao gravacao, int sistema) {
    switch (gravacao) {
    case arquivo::Gravacao::Gravado:
        return {};
    case arquivo::Gravacao::NaoComum:
        return TextoF(textos::kFalhaGravarArquivo, {caminho, TextoNaoComum(caminho, true)});
    case arquivo::Gravacao::Alheio:
        return TextoF(textos::kFalhaGravarArquivo, {caminho, Texto(textos::kAlteradoPorOutroPrograma)});
    case arquivo::Gravacao::Erro:
        break;
    }
    return TextoF(textos::kFalhaGravarArquivo, {caminho, MotivoDoSistema(sistema)});
}

bool GravarArquivoDocumento(const QString& caminho, const QByteArray& bytes, QString* erro,
                            const arquivo::PodeSubstituir& pode,
                            const std::optional<arquivo::ModoHerdado>& herdado, struct stat* colocado) {
    // Nothing may come between this write and the message below, which takes its reason from
    // errno.
    const arquivo::Gravacao g = GravarArquivo(caminho, bytes, pode, herdado, colocado);
    if (g != arquivo::Gravacao::Gravado && erro)
        *erro = MotivoNaoGravado(caminho, g);
    return g == arquivo::Gravacao::Gravado;
}

std::optional<arquivo::ModoHerdado> ModoDaCopia(const QString& origem) {
    struct stat st {};
    if (origem.isEmpty() || ::stat(QFile::encodeName(origem).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The mask 0777 drops the set-id and sticky bits. With a umask of 022, a source of 0664 gives
    // 0644, and one of 0600 stays 0600.
    return arquivo::ModoHerdado{static_cast<mode_t>(st.st_mode & 0777 & ~arquivo::UmaskAtual()), ::geteuid(),
                                ::getegid(), true};
}

bool CopiarArquivoDocumento(const QString& origem, const QString& destino, QString* erro,
                            const arquivo::PodeSubstituir& pode,
                            const std::optional<arquivo::ModoHerdado>& herdado, struct stat* colocado) {
    QByteArray bytes;
    // The destination is not touched unless the whole source was read, and the size limit of
    // documents holds for copies too. The source's mode is looked up only after that read, and
    // only when herdado is unset.
    return LerArquivoDocumento(origem, bytes, erro) &&
           GravarArquivoDocumento(destino, bytes, erro, pode, herdado ? herdado : ModoDaCopia(origem),
                                  colocado);
}

// The whole text is built in memory before the write begins. No pode is passed, so any regular
// file at caminho is replaced.
bool SalvarXml(const pugi::xml_document& doc, const QString& caminho, QString* erro) {
    return GravarArquivoDocumento(caminho, TextoXml(doc), erro);
}
