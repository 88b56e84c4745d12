#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "GrupoProjetosBase.h"

class Codigo;
class Diagrama;
class ListaGlobalEquips;
class ListaMensagens;
class Projeto;

namespace pugi {
class xml_document;
}

// The open project group: equipment and block projects in group order, one active project, one
// message list for all their builds, and the ".dvgrupo" file that names the project files.
// The main window's group is principal and owns its projects; a download's group only lists them.
class GrupoProjetos : public GrupoProjetosBase {
public:
    // Makes an equipment project; the program installs it (the equipment project lives apart).
    using CriadorProjeto = std::function<std::unique_ptr<Projeto>(
        GrupoProjetos* grupo, const QString& nome, const QString& descricao, const QString& versao)>;
    static void DefinirCriadorProjetoExe(CriadorProjeto criador);

    // A project file opened as XML, with the path it came from.
    struct DocumentoProjeto {
        std::unique_ptr<pugi::xml_document> xml;
        QString arquivo;
    };

    GrupoProjetos(const QString& nome, bool principal);
    ~GrupoProjetos() override;
    GrupoProjetos(const GrupoProjetos&) = delete;
    GrupoProjetos& operator=(const GrupoProjetos&) = delete;

    // Opens a ".dvgrupo", or a single project file as a new unsaved group "Novo Projeto". Null,
    // after "Arquivo inválido.", when the file does not parse.
    static std::unique_ptr<GrupoProjetos> Abrir(const QString& arquivo);

    ListaMensagens* GetMensagens() const override { return mensagens_.get(); }
    QString GetPasta() const override { return pasta_; }

    int GetNumProjetos() const { return static_cast<int>(projetos_.size()); }
    Projeto* GetProjeto(int i) const { return projetos_[static_cast<std::size_t>(i)]; }
    Projeto* GetProjetoPorNome(const QString& nome) const;
    // Takes the project when the group is principal.
    void AddProjeto(Projeto* projeto);
    void RemoverProjeto(Projeto* projeto);
    void TrocarProjetos(int i, int j);
    Projeto* GetProjetoAtivo() const { return ativo_; }
    bool SetProjetoAtivo(Projeto* projeto);
    bool RenomearProjeto(Projeto* projeto, const QString& nome);
    bool Renomear(const QString& nome);

    const QString& GetNome() const { return nome_; }
    void SetNome(const QString& nome) { nome_ = nome; }
    const QString& GetArquivo() const { return arquivo_; }
    void SetArquivo(const QString& arquivo);
    bool GetModificado() const { return modificado_; }
    void SetModificado(bool modificado);
    bool GetPrincipal() const { return principal_; }
    // Where equipment projects find their equipment; null: the process's registry.
    void SetEquipamentos(ListaGlobalEquips* equipamentos) { equipamentos_ = equipamentos; }
    ListaGlobalEquips* GetEquipamentos() const { return equipamentos_; }

    // Null, after telling why, when the file is missing or does not parse.
    DocumentoProjeto CarregarXMLProjeto(const QString& arquivo);
    // Creates, loads, checks and appends one project; the one appended, or null.
    Projeto* CarregarProjeto(DocumentoProjeto documento, bool ativar);
    // Asks for the file, then ImportarProjeto (arquivo).
    void ImportarProjeto();
    // Adds an existing project file and copies its files into the group's folder; the project
    // added, or null.
    Projeto* ImportarProjeto(const QString& arquivo);

    // False when the folder dialog was cancelled or anything could not be written.
    bool Salvar(bool salvarComo);
    bool VerificarSalvo(Projeto* projeto);

    Diagrama* NovoDiagrama(Projeto* projeto);
    Codigo* NovoCodigo(Projeto* projeto);
    Diagrama* ImportarDiagrama(Projeto* projeto, const QString& arquivo);
    Codigo* ImportarCodigo(Projeto* projeto, const QString& arquivo);
    void RemoverDiagrama(Projeto* projeto, Diagrama* diagrama);
    void RemoverCodigo(Projeto* projeto, Codigo* codigo);

private:
    bool RecusarDiagramaNovo(Projeto* projeto) const;

    std::vector<Projeto*> projetos_;
    QString nome_;
    QString arquivo_;
    QString pasta_;
    std::unique_ptr<pugi::xml_document> xml_;
    Projeto* ativo_ = nullptr;
    std::unique_ptr<ListaMensagens> mensagens_;
    bool modificado_ = false;
    bool principal_;
    ListaGlobalEquips* equipamentos_ = nullptr;
};
