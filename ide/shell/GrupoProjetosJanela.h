#pragma once

#include <functional>
#include <memory>

#include "GrupoJanela.h"

class GrupoProjetos;

// The program's group: the model's project group as the main window and the project tree drive
// it, with the build commands that run its projects on build threads.
class GrupoProjetosJanela : public GrupoJanela {
public:
    // A new group "Novo Projeto", never saved.
    GrupoProjetosJanela();
    explicit GrupoProjetosJanela(std::unique_ptr<GrupoProjetos> grupo);
    ~GrupoProjetosJanela() override;

    // A ".dvgrupo" or a single project file; null, after telling why, when it does not parse.
    static std::unique_ptr<GrupoProjetosJanela> Abrir(const QString& arquivo);

    GrupoProjetos& Grupo() const { return *grupo_; }
    // Told true when a build step starts and false when its chain ends (the window's state).
    std::function<void(bool)> aoCompilar;

    ListaMensagens* GetMensagens() const override;
    QString GetPasta() const override;
    QString GetNome() const override;
    void SetNome(const QString& nome) override;
    QString GetArquivo() const override;
    bool GetModificado() const override;
    void SetModificado(bool modificado) override;
    int GetNumProjetos() const override;
    Projeto* GetProjeto(int i) const override;
    Projeto* GetProjetoAtivo() const override;
    bool SetProjetoAtivo(Projeto* projeto) override;
    void AddProjeto(Projeto* projeto) override;
    void RemoverProjeto(Projeto* projeto) override;
    void MoverProjeto(int de, int para) override;
    bool RenomearProjeto(Projeto* projeto, const QString& nome) override;
    bool Renomear(const QString& nome) override;
    bool Salvar(bool salvarComo) override;

    QString GetNomeEquipamento(Projeto* projeto) const override;
    QStringList GetModulosEquipamento(Projeto* projeto) const override;
    bool GetModoDebug(Projeto* projeto) const override;
    void SetModoDebug(Projeto* projeto, bool modo) override;
    Projeto* NovoProjetoExe(const QString& nome, int indiceEquipamento) override;
    Projeto* NovoProjetoBloco(const QString& nome) override;

    bool GetCompilando() const override { return compilando_; }
    void Compilar(Projeto* projeto, bool emCadeia) override;
    void Limpar(Projeto* projeto, bool emCadeia) override;
    void Instalar(Projeto* projeto, bool emCadeia) override;
    void Cancelar() override { cancelado_ = true; }
    void NovoDiagrama(Projeto* projeto) override;
    void ImportarProjeto() override;
    void ImportarDiagrama(Projeto* projeto, const QString& arquivo) override;
    void DuplicarDiagrama(Projeto* projeto, Diagrama* diagrama) override;
    void RemoverDiagrama(Projeto* projeto, Diagrama* diagrama) override;
    void RemoverCodigo(Projeto* projeto, Codigo* codigo) override;
    void MostrarLinhaCodigo(Projeto* projeto, int linha) override;

private:
    // One step of a build chain; false when it did not start (the chain then ends).
    bool Iniciar(Projeto* projeto, bool emCadeia, int modo);
    void AoTerminar(Projeto* alvo, int modo, bool ok);
    Projeto* Proximo(const Projeto* projeto) const;
    void SetCompilando(bool ativo);

    std::unique_ptr<GrupoProjetos> grupo_;
    bool compilando_ = false;
    bool emCadeia_ = false;
    bool cancelado_ = false;
};
