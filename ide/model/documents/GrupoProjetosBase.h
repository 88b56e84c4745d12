#pragma once

#include <QByteArray>
#include <QString>

#include "EstadoGrupo.h"
#include "EstampaArquivo.h"

class ComponenteProjeto;
class Diagrama;
class ListaMensagens;
class Projeto;
enum class TipoNome;

// What a project needs of the project group that holds it.
class GrupoProjetosBase {
public:
    virtual ~GrupoProjetosBase() = default;
    // The group's message list; may be null.
    virtual ListaMensagens* GetMensagens() const = 0;
    // The folder of the group file, without trailing separator; empty when the group was never saved.
    virtual QString GetPasta() const = 0;
    // The group's projects, for the names they hold (the naming rule); none by default.
    virtual int GetNumProjetos() const { return 0; }
    virtual Projeto* GetProjeto(int) const { return nullptr; }

    // The owner of the group's state (idle, building, debugging); every command asks it. A group
    // that stands for another answers the other's.
    virtual EstadoGrupo& GetEstado() const { return estado_; }
    // A build thread reads the group's projects and documents until it ends.
    bool GetCompilando() const { return GetEstado().Compilando(); }

    // The one gate of every change to the group's content: why `ato` on `projeto` (null: the
    // group's list) may not happen now; empty when it may.
    QString Recusa(Ato ato, const Projeto* projeto) const { return GetEstado().Recusa(ato, projeto); }
    // The same for an act that gives a name (new, rename, import): the state, then the naming
    // rule for a `tipo` named `nome` in `projeto`, `excluido` the document renamed. A project
    // name is the group's: `projeto` is then the project renamed (null for a new one).
    QString RecusaNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                       const ComponenteProjeto* excluido) const;
    // Asks the gate and shows its reason in one box; true when refused.
    bool Recusar(Ato ato, const Projeto* projeto) const;
    bool RecusarNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                     const ComponenteProjeto* excluido) const;

    // The gate's licence for a change, or its reason shown in one box (the answer is then false).
    Pedido Licenciar(Ato ato, const Projeto* projeto) const;
    Pedido LicenciarNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                         const ComponenteProjeto* excluido) const;

    // The one rename of a diagram of `projeto`: the gate with the naming rule, then the diagram
    // and its file, a refusal in one box. True when the diagram has that name.
    bool RenomearDiagrama(Projeto* projeto, Diagrama* diagrama, const QString& nome);

    // Every project and document file a project writes goes through here: the group is told
    // before `gravar` writes `bytes` at `caminho` and after it, so that a save cut anywhere knows
    // what it wrote. `gravar` (bool (EstampaArquivo&)) gives the stamp of the file it put in place,
    // as the writer told it, and sets `erro` when it fails. Nothing is written that the group could
    // not record: `erro` then says why. The write's result.
    template <class F>
    bool GravarArquivoDoGrupo(const QString& caminho, const QByteArray& bytes, QString& erro, F gravar) {
        if (!AntesDeGravar(caminho, bytes, erro))
            return false;
        EstampaArquivo escrito;
        const bool gravado = gravar(escrito);
        AposGravar(caminho, gravado ? &escrito : nullptr, erro);
        return gravado;
    }

protected:
    // A write of `caminho` with `bytes` is about to start: false, with `erro`, when it must not.
    virtual bool AntesDeGravar(const QString& caminho, const QByteArray& bytes, QString& erro) {
        (void)caminho;
        (void)bytes;
        (void)erro;
        return true;
    }
    // It ended: `escrito` stamps the file in place (null: none was put there); `erro` is the
    // write's reason, which the group may replace with its own when it stopped the write.
    virtual void AposGravar(const QString& caminho, const EstampaArquivo* escrito, QString& erro) {
        (void)caminho;
        (void)escrito;
        (void)erro;
    }

private:
    mutable EstadoGrupo estado_;
};
