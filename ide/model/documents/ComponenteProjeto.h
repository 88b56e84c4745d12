#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include "ArquivosDeixados.h"
#include "EstadoGrupo.h"
#include "EstampaArquivo.h"
#include "JanelaDocumento.h"
#include "Removivel.h"
#include "ThreadInterface.h"

class Projeto;

// A project document shown in an editor window: a diagram or a code document. The project owns it;
// whatever else refers to it keeps a RefRemovivel.
class ComponenteProjeto : public Removivel {
public:
    ComponenteProjeto(Projeto* dono, const QString& nome, const QString& arquivo);
    // Deletes the editor window first.
    virtual ~ComponenteProjeto();
    ComponenteProjeto(const ComponenteProjeto&) = delete;
    ComponenteProjeto& operator=(const ComponenteProjeto&) = delete;

    virtual bool Salvar(const QString& pasta) = 0;
    // Sets the loaded flag on success.
    virtual bool Carregar() = 0;
    virtual void MostrarErro(int posicao) = 0;

    Projeto* GetProjeto() const { return projeto_; }
    const QString& GetNome() const { return nome_; }
    // A rename, which the build reads: with the gate's licence for its project.
    void SetNome(const Licenca& licenca, const QString& nome);
    const QString& GetArquivo() const { return arquivo_; }
    // The build reads the document from its file: moved with the gate's licence for its project.
    // `escrito`: the file there as this program wrote it (an import's copy).
    void SetArquivo(const Licenca& licenca, const QString& arquivo, const EstampaArquivo& escrito = {});
    // A copy of the document in `pasta`, as its project's Exportar writes one.
    bool Exportar(const QString& pasta);
    // The file the last write left the document in: while its project exports, the copy's.
    const QString& GetArquivoEscrito() const { return Exportando() && !copia_.isEmpty() ? copia_ : arquivo_; }
    // The window, on the user-interface thread only (debug builds stop elsewhere).
    JanelaDocumento* GetEditor() const {
        AfirmarNaInterface("GetEditor");
        return editor_.get();
    }
    // Takes the window (null closes it).
    void SetEditor(std::unique_ptr<JanelaDocumento> editor) { editor_ = std::move(editor); }
    // The shell closed the window itself: forget it without deleting it.
    JanelaDocumento* SoltarEditor() { return editor_.release(); }
    bool GetModificado() const { return modificado_; }
    void SetModificado(bool modificado);
    bool GetCarregado() const { return carregado_; }
    // Why the last load failed; empty after a load that succeeded. A document that could not be
    // read stays in its project, marked, and its file is left as it is.
    const QString& GetErroCarga() const { return erroCarga_; }
    const QDateTime& GetDataAlteracao() const { return dataAlteracao_; }
    // Why the last save failed, naming the file; empty after a save that succeeded.
    const QString& GetErroGravacao() const { return erroGravacao_; }

    // A new name (`novoNome` with the extension) for the document's file, checked only: false when
    // another file of that name lies beside it (in the group's folder for a document not yet
    // written). The file moves at the next save (ArquivosDeixados).
    bool RenomearArquivo(const Licenca& licenca, const QString& novoNome);
    ArquivosDeixados& GetArquivosDeixados() { return deixados_; }
    // The document's file as this program read it or last wrote it; one never read, as it lies
    // there now. A rename leaves that file behind, to go only while it is still that file.
    EstampaArquivo EstampaDoArquivo() const;
    // A duplicate, written first at a later save, keeps its source's mode (ModoDaCopia).
    void SetModoDaCopia(const std::optional<arquivo::ModoHerdado>& modo) { modoDaCopia_ = modo; }

protected:
    // A name that becomes a file name in a folder: one path component.
    static bool NomeDeArquivoValido(const QString& nome);
    static QString SemBarraFinal(QString pasta);

    void SetCarregado(bool c) { carregado_ = c; }
    void SetErroCarga(const QString& e) { erroCarga_ = e; }
    // Carries an unread document's file to another name: only a regular file of bounded size is
    // copied, beside its origin with its mode. True when `destino` then holds the file (`escrito`,
    // when given, stamps the copy written); else `erro` (when given) says why.
    static bool CopiarArquivo(const QString& origem, const QString& destino, QString* erro = nullptr,
                              EstampaArquivo* escrito = nullptr);
    // Saves a document never read (not opened, or unreadable) by carrying its file to `caminho` as
    // it is, never an empty text in its place. One whose file is gone, or that may not go there
    // (`livre` false), keeps its path, so the project still names it; one with no file is refused
    // with `recusa`. `emDia`: the carried file is the document as it stands (no longer modified).
    bool LevarNaoLido(const QString& caminho, bool livre, const QString& recusa, bool emDia);
    void SetDataAlteracao(const QDateTime& d);
    void SetErroGravacao(const QString& e) { erroGravacao_ = e; }
    // The document was written at `caminho`, its file from now on.
    void ArquivoGravado(const QString& caminho);
    // The file as this document's read found it (LerDocumentoEstampado, CarregarXmlEstampado): a
    // save over it after another program changed it asks.
    void MarcarLido(const EstampaArquivo& lida) { estampa_ = lida; }
    // Writes the document's bytes at `caminho` as SalvarSobreLido does; false, the old file whole
    // (or another program's since), with GetErroGravacao() naming the file and the cause.
    bool GravarDocumento(const QString& caminho, const QByteArray& bytes);
    // Through the group, when there is one: it is told what its save writes (GravarArquivoDoGrupo).
    bool GravarNoGrupo(const QString& caminho, const QByteArray& bytes, QString& erro,
                       const std::function<bool(EstampaArquivo& escrito)>& gravar);

private:
    // The project's export starts each copy afresh.
    friend class Projeto;
    bool Exportando() const;

    Projeto* projeto_;
    QString nome_;
    QString arquivo_;
    QString copia_; // written by the project's export
    std::unique_ptr<JanelaDocumento> editor_;
    bool modificado_ = false;
    bool carregado_ = false;
    QDateTime dataAlteracao_;
    QString erroCarga_;
    QString erroGravacao_;
    EstampaArquivo estampa_;
    EstampaArquivo antesDaGravacao_; // EstampaDoArquivo before the last write: what it left behind
    ArquivosDeixados deixados_;
    std::optional<arquivo::ModoHerdado> modoDaCopia_;
};
