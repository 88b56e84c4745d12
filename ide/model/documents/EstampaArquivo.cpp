/*
 * Stamps files by path, device, inode, size and modification time, so that a save can tell whether
 * the file it would replace is the one the document read. The reads fill the caller's stamp from
 * the stat of the descriptor they used. The caller keeps it until SalvarSobreLido, which compares
 * it with the disk, asks the user when they differ, lets the writer replace only the file it
 * judged, and stamps the result for the next save.
 */
#include "EstampaArquivo.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "ServicoDialogos.h"
#include "Textos.h"

EstampaArquivo EstampaArquivo::De(const QString& caminho) {
    struct stat st {};
    // Whatever makes stat fail, the stamp keeps its path with `existe` false, and SoEste of it
    // then accepts no file at all.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) {
        EstampaArquivo e;
        e.caminho = Absoluto(caminho);
        return e;
    }
    return DaStat(Absoluto(caminho), st);
}

QString EstampaArquivo::Absoluto(const QString& caminho) {
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

EstampaArquivo EstampaArquivo::Em(const QString& outro) const {
    EstampaArquivo e = *this;
    e.caminho = Absoluto(outro);
    return e;
}

EstampaArquivo EstampaArquivo::Escrito(const QString& caminho, const struct stat& st) {
    return DaStat(Absoluto(caminho), st);
}

EstampaArquivo EstampaArquivo::DaStat(const QString& caminho, const struct stat& st) {
    EstampaArquivo e;
    e.caminho = caminho;
    e.existe = true;
    e.dispositivo = static_cast<std::uint64_t>(st.st_dev);
    e.inode = static_cast<std::uint64_t>(st.st_ino);
    e.tamanho = static_cast<std::int64_t>(st.st_size);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005. The cast widens
    // before the multiplication. Descreve repeats this formula, so the two must change together.
    e.alteradoNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}

QString EstampaArquivo::Campos() const {
    // DosCampos reads the fields back by position, so this order is part of the stored form.
    return QStringList{QString::number(dispositivo), QString::number(inode), QString::number(tamanho),
                       QString::number(alteradoNs)}
        .join(u'\t');
}

EstampaArquivo EstampaArquivo::DosCampos(const QStringList& campos) {
    EstampaArquivo e;
    if (campos.size() != 4)
        return e;
    bool ok[4] = {};
    e.dispositivo = campos[0].toULongLong(&ok[0]);
    e.inode = campos[1].toULongLong(&ok[1]);
    e.tamanho = campos[2].toLongLong(&ok[2]);
    e.alteradoNs = campos[3].toLongLong(&ok[3]);
    // One field that is no number leaves `existe` false, whatever the others hold. The path stays
    // empty, which PodeSobrescrever takes as nothing read, so the caller has to set it.
    e.existe = ok[0] && ok[1] && ok[2] && ok[3];
    return e;
}

bool EstampaArquivo::Descreve(const struct stat& st) const {
    // `existe` comes first so that the stamp of a missing file matches nothing; the path is not
    // compared.
    return existe && static_cast<std::uint64_t>(st.st_dev) == dispositivo &&
           static_cast<std::uint64_t>(st.st_ino) == inode &&
           static_cast<std::int64_t>(st.st_size) == tamanho &&
           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == alteradoNs;
}

arquivo::PodeSubstituir EstampaArquivo::SoEste() const {
    // Captures a copy, so the rule holds even if the stamp changes or goes before the writer calls
    // it.
    return [estampa = *this](const struct stat& st) { return estampa.Descreve(st); };
}

namespace {

std::function<void(const QString&)>& GanchoLeitura() {
    static std::function<void(const QString&)> g;
    return g;
}

// The read `ler` of `caminho`, stamped from the descriptor that read it, once its bytes were
// read: whatever another program puts at the name afterwards differs from it, and the next save
// asks.
template <class F> bool LerEstampado(const QString& caminho, EstampaArquivo& lida, F ler) {
    struct stat st {};
    const bool lido = ler(&st);
    if (GanchoLeitura())
        GanchoLeitura()(caminho);
    // A failed read clears the stamp, so one from an earlier read cannot pass for this one.
    lida = lido ? EstampaArquivo::Escrito(caminho, st) : EstampaArquivo{};
    return lido;
}

} // namespace

void DefinirDepoisDeLer(std::function<void(const QString& caminho)> gancho) {
    GanchoLeitura() = std::move(gancho);
}

bool LerDocumentoEstampado(const QString& caminho, QByteArray& bytes, EstampaArquivo& lida, QString* erro) {
    return LerEstampado(caminho, lida, [&](struct stat* st) {
        return LerArquivoDocumento(caminho, bytes, erro, kTamanhoMaximoDocumento, st);
    });
}

bool CarregarXmlEstampado(const QString& caminho, pugi::xml_document& doc, EstampaArquivo& lida,
                          QString* erro) {
    return LerEstampado(caminho, lida, [&](struct stat* st) { return CarregarXml(caminho, doc, erro, st); });
}

bool PodeSobrescrever(const QString& caminho, const EstampaArquivo& lida, EstampaArquivo* julgada) {
    const EstampaArquivo atual = EstampaArquivo::De(caminho);
    // Filled before any return, as SalvarSobreLido needs it on the paths that ask nothing too.
    if (julgada)
        *julgada = atual;
    if (lida.caminho.isEmpty())
        return true;
    // Another file than the one read, the file gone or no file any more (the write then says
    // why it failed): nobody's change is lost.
    if (atual.caminho != lida.caminho || !atual.existe || atual == lida || !QFileInfo(caminho).isFile())
        return true;
    return MostrarDialogo(TipoDialogo::Confirmacao, TextoF(textos::kArquivoAlteradoNoDisco, {caminho})) ==
           mrSim;
}

std::optional<arquivo::ModoHerdado> ModoDoAnterior(const QString& anterior, const QString& caminho) {
    if (anterior.isEmpty())
        return std::nullopt;
    // Compares folders only: /a/x to /a/y keeps the mode of /a/x, while /a/x to /b/x takes what
    // ModoDaCopia gives.
    if (QFileInfo(anterior).absolutePath() != QFileInfo(caminho).absolutePath())
        return ModoDaCopia(anterior);
    return arquivo::ModoDe(QFile::encodeName(anterior).toStdString());
}

bool SalvarSobreLido(const QString& caminho, const QByteArray& bytes, const QString& anterior,
                     EstampaArquivo& lida, QString& erro,
                     const std::optional<arquivo::ModoHerdado>& modoNovo) {
    erro.clear();
    EstampaArquivo julgada;
    if (!PodeSobrescrever(caminho, lida, &julgada)) {
        erro = TextoF(textos::kFalhaGravarArquivo, {caminho, Texto(textos::kAlteradoPorOutroPrograma)});
        return false;
    }
    const std::optional<arquivo::ModoHerdado> anteriorModo = ModoDoAnterior(anterior, caminho);
    struct stat escrito {};
    // `julgada` was taken before the question opened, so a file changed while the user was
    // answering no longer matches and is not replaced. `modoNovo` counts only when `anterior`
    // yields no mode.
    if (!GravarArquivoDocumento(caminho, bytes, &erro, julgada.SoEste(),
                                anteriorModo ? anteriorModo : modoNovo, &escrito))
        return false;
    // Reached only after a successful write: a failed one leaves `lida` as it was, and the next
    // save judges against the same file.
    lida = EstampaArquivo::Escrito(caminho, escrito);
    return true;
}
