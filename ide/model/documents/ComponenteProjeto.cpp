/*
 * Keeps a document's identity inside its project (name, file, modified flag, editor window) and
 * the rules for putting it on disk. A write goes through GravarDocumento or, for a document never
 * read, LevarNaoLido; outside an export both first stamp the old file in antesDaGravacao_ and
 * reach the disk through GravarNoGrupo. ArquivoGravado then takes the new path and hands that
 * stamp to deixados_, so it must come after the write. While the project exports, these steps
 * leave the document's own path, date and modified flag as they were, and the copy's path goes to
 * copia_.
 */
#include "ComponenteProjeto.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "ArquivoXml.h"
#include "GrupoProjetosBase.h"
#include "Projeto.h"
#include "RegraNomes.h"
#include "Textos.h"

ComponenteProjeto::ComponenteProjeto(Projeto* dono, const QString& nome, const QString& arquivo)
    : projeto_(dono), nome_(nome), arquivo_(arquivo) {}

ComponenteProjeto::~ComponenteProjeto() {
    // Members declared after editor_ would otherwise be destroyed before it, while the window is
    // still there.
    editor_.reset();
}

bool ComponenteProjeto::Exportando() const {
    return projeto_ && projeto_->GetExportando();
}

void ComponenteProjeto::SetArquivo(const Licenca& licenca, const QString& arquivo,
                                   const EstampaArquivo& escrito) {
    licenca.Exigir(projeto_);
    arquivo_ = arquivo;
    estampa_ = escrito;
}

bool ComponenteProjeto::Exportar(const QString& pasta) {
    return projeto_ && projeto_->Exportar(pasta, this);
}

void ComponenteProjeto::SetDataAlteracao(const QDateTime& d) {
    if (!Exportando())
        dataAlteracao_ = d;
}

void ComponenteProjeto::SetModificado(bool modificado) {
    // An export writes copies, so the flag must survive it: a modified document is still unsaved
    // afterwards.
    if (modificado == modificado_ || Exportando())
        return;
    modificado_ = modificado;
    if (projeto_ && projeto_->GetTipo() == Projeto::kProjetoBloco)
        projeto_->DocumentoModificado(modificado);
    if (editor_)
        editor_->SetTitulo(modificado ? nome_ + u'*' : nome_);
    // Clearing the flag leaves the date alone, so a save can set it from the written file.
    if (modificado)
        dataAlteracao_ = QDateTime::currentDateTime();
}

void ComponenteProjeto::SetNome(const Licenca& licenca, const QString& nome) {
    licenca.Exigir(projeto_);
    nome_ = nome;
}

bool ComponenteProjeto::RenomearArquivo(const Licenca& licenca, const QString& novoNome) {
    licenca.Exigir(projeto_);
    // Without a file or a project the folder is empty, the check below is skipped and the name is
    // accepted.
    const QString pasta = !arquivo_.isEmpty() ? QFileInfo(arquivo_).path()
                          : projeto_          ? projeto_->GetPastaGrupo()
                                              : QString();
    if (!pasta.isEmpty() && !deixados_.Livre(pasta + u'/' + novoNome, arquivo_))
        return false;
    if (!arquivo_.isEmpty())
        deixados_.Renomeado();
    return true;
}

void ComponenteProjeto::ArquivoGravado(const QString& caminho) {
    if (Exportando()) {
        copia_ = caminho;
        return;
    }
    // Kept before arquivo_ is overwritten, since deixados_ needs both ends of the move.
    const QString anterior = arquivo_;
    arquivo_ = caminho;
    // The project file on disk still names the old file: it must be written anew.
    if (deixados_.Gravado(anterior, antesDaGravacao_, caminho) && projeto_)
        projeto_->SetModificado(true);
}

EstampaArquivo ComponenteProjeto::EstampaDoArquivo() const {
    if (arquivo_.isEmpty())
        return {};
    // The stamp counts only for the path it was taken at; once arquivo_ moves without one, it
    // describes some other file.
    if (estampa_.caminho == EstampaArquivo::Absoluto(arquivo_))
        return estampa_;
    // Never read: what the save carries is the file as it lies now.
    return GetCarregado() ? EstampaArquivo{} : EstampaArquivo::De(arquivo_);
}

bool ComponenteProjeto::GravarDocumento(const QString& caminho, const QByteArray& bytes) {
    erroGravacao_.clear();
    // A copy: the user answered for what lies there; the document's own stamp stays.
    if (Exportando())
        return GravarArquivoDocumento(caminho, bytes, &erroGravacao_, {},
                                      arquivo_.isEmpty() ? modoDaCopia_ : ModoDaCopia(arquivo_));
    // Taken before the write, which replaces what lies there; ArquivoGravado reads it afterwards.
    antesDaGravacao_ = EstampaDoArquivo();
    return GravarNoGrupo(caminho, bytes, erroGravacao_, [&](EstampaArquivo& escrito) {
        const bool gravado = SalvarSobreLido(caminho, bytes, arquivo_, estampa_, erroGravacao_, modoDaCopia_);
        escrito = estampa_;
        return gravado;
    });
}

bool ComponenteProjeto::GravarNoGrupo(const QString& caminho, const QByteArray& bytes, QString& erro,
                                      const std::function<bool(EstampaArquivo& escrito)>& gravar) {
    // Without a group the writer runs directly and its stamp is dropped.
    GrupoProjetosBase* grupo = projeto_ ? projeto_->GetGrupo() : nullptr;
    EstampaArquivo escrito;
    return grupo ? grupo->GravarArquivoDoGrupo(caminho, bytes, erro, gravar) : gravar(escrito);
}

bool ComponenteProjeto::NomeDeArquivoValido(const QString& nome) {
    return FormaDeArquivoValida(nome);
}

QString ComponenteProjeto::SemBarraFinal(QString pasta) {
    // A size above 1 keeps a lone root: "/pasta//" becomes "/pasta", while "/" stays.
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    return pasta;
}

bool ComponenteProjeto::CopiarArquivo(const QString& origem, const QString& destino, QString* erro,
                                      EstampaArquivo* escrito) {
    // Copying a file onto itself counts as success, and `escrito` is left as the caller had it.
    if (QFileInfo(origem) == QFileInfo(destino))
        return true;
    struct stat st {};
    if (!CopiarArquivoDocumento(origem, destino, erro, {}, ModoDoAnterior(origem, destino), &st))
        return false;
    if (escrito)
        *escrito = EstampaArquivo::Escrito(destino, st);
    return true;
}

bool ComponenteProjeto::LevarNaoLido(const QString& caminho, bool livre, const QString& recusa, bool emDia) {
    if (arquivo_.isEmpty()) {
        erroGravacao_ = recusa;
        return false;
    }
    // Gone, a dangling link or a loop: nothing to carry.
    if (!QFileInfo::exists(arquivo_) || !livre)
        return true;
    // Stamped before it is read to be carried: changed after, it is kept where it is.
    antesDaGravacao_ = EstampaDoArquivo();
    QString erro;
    // Read once more for the group's list of what its save writes.
    QByteArray bytes;
    // A file already in place is neither read nor copied, but still goes through ArquivoGravado.
    if (QFileInfo(arquivo_) != QFileInfo(caminho) &&
        !(LerArquivoDocumento(arquivo_, bytes, &erro) &&
          GravarNoGrupo(caminho, bytes, erro, [&](EstampaArquivo& escrito) {
              if (!CopiarArquivo(arquivo_, caminho, &erro, &escrito))
                  return false;
              // The copy as the writer put it there, the document's file from now on (an export's
              // copy is none of its own).
              if (!Exportando())
                  estampa_ = escrito;
              return true;
          }))) {
        erroGravacao_ = erro;
        return false;
    }
    ArquivoGravado(caminho);
    if (emDia)
        SetModificado(false);
    return true;
}
