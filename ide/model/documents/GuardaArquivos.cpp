/*
 * Removes and writes files while leaving alone what the program cannot show to be its own. Remover
 * and Gravar put a path that stays into mantidos_, once however often it is refused, and Informar
 * empties that list into one box. Confirmar works apart from the list: it asks before the writing
 * starts.
 */
#include "GuardaArquivos.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ServicoDialogos.h"
#include "Textos.h"

QString GuardaArquivos::UmPorLinha(const QStringList& caminhos) {
    QStringList r;
    for (const QString& c : caminhos)
        r << QDir::toNativeSeparators(c);
    return r.join(QStringLiteral("\r\n"));
}

bool GuardaArquivos::Existe(const QString& caminho) {
    const QFileInfo info(caminho);
    // exists() follows a link to its target, so a dangling link gives false there and needs the
    // second test.
    return info.exists() || info.isSymLink();
}

bool GuardaArquivos::Comum(const QString& caminho) {
    const QFileInfo info(caminho);
    return info.isFile() && !info.isSymLink();
}

bool GuardaArquivos::Mesmo(const QString& caminho, const EstampaArquivo& estampa) {
    if (!estampa.existe || !Comum(caminho))
        return false;
    const EstampaArquivo atual = EstampaArquivo::De(caminho);
    // `existe` is tested again because the file can vanish between Comum and the new stamp.
    return atual.existe && atual.dispositivo == estampa.dispositivo && atual.inode == estampa.inode &&
           atual.tamanho == estampa.tamanho && atual.alteradoNs == estampa.alteradoNs;
}

bool GuardaArquivos::Remover(const QString& caminho, const EstampaArquivo& estampa) {
    if (!Existe(caminho))
        return true;
    // A matching file that the system refuses to delete falls through and is noted as kept too.
    if (Mesmo(caminho, estampa) && QFile::remove(caminho))
        return true;
    if (!mantidos_.contains(caminho))
        mantidos_ << caminho;
    return false;
}

bool GuardaArquivos::Gravar(const QString& caminho, const QByteArray& bytes,
                            const arquivo::PodeSubstituir& pode, QString* erro, EstampaArquivo* escrito) {
    struct stat colocado {};
    const arquivo::Gravacao g = GravarArquivo(caminho, bytes, pode, std::nullopt, &colocado);
    if (g == arquivo::Gravacao::Gravado && escrito)
        *escrito = EstampaArquivo::Escrito(caminho, colocado);
    if (g != arquivo::Gravacao::Gravado && erro)
        *erro = MotivoNaoGravado(caminho, g);
    // Other failures leave no note; they reach the caller through `erro` and the result.
    if ((g == arquivo::Gravacao::NaoComum || g == arquivo::Gravacao::Alheio) && !mantidos_.contains(caminho))
        mantidos_ << caminho;
    return g == arquivo::Gravacao::Gravado;
}

void GuardaArquivos::Informar() {
    if (mantidos_.isEmpty())
        return;
    const QString texto = TextoF(textos::kArquivosMantidos, {UmPorLinha(mantidos_)});
    // Emptied before the box opens, so a call made while it is shown does not tell the same files
    // again.
    mantidos_.clear();
    MostrarDialogo(TipoDialogo::Informacao, texto);
}

bool GuardaArquivos::Confirmar(const QStringList& alheios, const QString& recusa) {
    if (alheios.isEmpty())
        return true;
    QStringList comuns;
    for (const QString& c : alheios) {
        // One path that is no regular file refuses the whole set, before the question is asked.
        if (!Comum(c)) {
            const QString texto = TextoNaoComum(c, true);
            MostrarDialogo(TipoDialogo::Erro,
                           recusa.isEmpty() ? texto : recusa + QStringLiteral("\r\n") + texto);
            return false;
        }
        comuns << c;
    }
    return MostrarDialogo(TipoDialogo::Confirmacao,
                          TextoF(textos::kSubstituirArquivosAlheios, {UmPorLinha(comuns)})) == mrSim;
}
