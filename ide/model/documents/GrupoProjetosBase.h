#pragma once

#include <QString>

class ListaMensagens;
class Projeto;

// What a project needs of the project group that holds it.
class GrupoProjetosBase {
public:
    virtual ~GrupoProjetosBase() = default;
    // The group's message list; may be null.
    virtual ListaMensagens* GetMensagens() const = 0;
    // The folder of the group file, without trailing separator; empty when the group was never saved.
    virtual QString GetPasta() const = 0;
    // A build thread reads the group's projects and documents until it ends.
    virtual bool GetCompilando() const { return false; }
    // True, after telling the user, while a build runs: nothing it reads may change or go.
    virtual bool RecusarDuranteCompilacao() const { return false; }
    // The group's projects, for the names they hold (the naming rule); none by default.
    virtual int GetNumProjetos() const { return 0; }
    virtual Projeto* GetProjeto(int) const { return nullptr; }
};
