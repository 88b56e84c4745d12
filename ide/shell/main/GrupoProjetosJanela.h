/*
 * Declares the wrapper that lets the window and the tree drive a real project group through
 * GrupoJanela. It comes either from the default constructor, with a fresh group, or from Abrir,
 * with one read from a file. From then on calls are forwarded to the shared group, which outlives
 * the wrapper for as long as another owner holds it.
 */
#pragma once

#include <memory>

#include "GrupoJanela.h"

// A forward declaration is enough for the members below; code that uses what Grupo() returns needs
// the full type.
class GrupoProjetos;

// The program's group: the model's project group as the main window and the project tree drive
// it; the commands are the group's own.
class GrupoProjetosJanela : public GrupoJanela {
public:
    // A new group "Novo Projeto", never saved.
    GrupoProjetosJanela();
    // Takes over an existing group, which must not be null.
    explicit GrupoProjetosJanela(std::unique_ptr<GrupoProjetos> grupo);
    // Tells the group to wind up before letting go of its share.
    ~GrupoProjetosJanela() override;

    // A ".dvgrupo" or a single project file; null, after telling why, when it does not parse.
    static std::unique_ptr<GrupoProjetosJanela> Abrir(const QString& arquivo);

    // Direct access to the model for what the interface does not offer. The reference must not be
    // kept beyond this object's life.
    GrupoProjetos& Grupo() const { return *grupo_; }

    ListaMensagens* GetMensagens() const override;
    QString GetPasta() const override;
    QString GetNome() const override;
    QString GetArquivo() const override;
    bool GetModificado() const override;
    void SetModificado(bool modificado) override;
    int GetNumProjetos() const override;
    Projeto* GetProjeto(int i) const override;
    QList<ProjetoNaoAberto> GetProjetosNaoAbertos() const override;
    Projeto* GetProjetoAtivo() const override;
    bool SetProjetoAtivo(Projeto* projeto) override;
    // Takes the project even when the group refuses it: it may then be deleted, so the pointer is
    // spent after the call.
    void AddProjeto(Projeto* projeto) override;
    void RemoverProjeto(Projeto* projeto) override;
    bool MoverProjeto(int de, int para) override;
    bool RenomearProjeto(Projeto* projeto, const QString& nome) override;
    bool Renomear(const QString& nome) override;
    bool Salvar(bool salvarComo) override;

    QString GetNomeEquipamento(Projeto* projeto) const override;
    QStringList GetModulosEquipamento(Projeto* projeto) const override;
    bool GetModoDebug(Projeto* projeto) const override;
    // The group owns the returned project; the caller only borrows it.
    Projeto* NovoProjetoExe(const QString& nome, int indiceEquipamento) override;
    Projeto* NovoProjetoBloco(const QString& nome) override;

    EstadoGrupo& GetEstado() const override;
    void Compilar(Projeto* projeto, bool emCadeia) override;
    void Limpar(Projeto* projeto, bool emCadeia) override;
    void Instalar(Projeto* projeto, bool emCadeia) override;
    void Download(Projeto* projeto, bool emCadeia) override;
    bool VerificarInterface(Projeto* projeto) override;
    void Cancelar() override;
    void Conectar(Projeto* projeto) override;
    void IniciarDebug(Projeto* projeto) override;
    void Rodar() override;
    void Pausar() override;
    void Passo() override;
    void Resetar() override;
    void Parar() override;
    void CriarLeituraDiagrama(Diagrama* diagrama) override;
    void NovoDiagrama(Projeto* projeto) override;
    void ImportarProjeto() override;
    void ImportarDiagrama(Projeto* projeto, const QString& arquivo) override;
    void DuplicarDiagrama(Projeto* projeto, Diagrama* diagrama) override;
    void RemoverDiagrama(Projeto* projeto, Diagrama* diagrama) override;
    void RemoverCodigo(Projeto* projeto, Codigo* codigo) override;
    void MostrarLinhaCodigo(Projeto* projeto, int linha) override;
    void AbrirEditorModulo(Projeto* projeto, const QString& modulo) override;
    bool EditarConfiguracao(Projeto* projeto) override;
    DebugExe* GetDebug() const override;

private:
    // Shared with the build threads it starts.
    std::shared_ptr<GrupoProjetos> grupo_;
};
