#pragma once

#include <QString>

class ListaMensagens;

// What a project needs of the project group that holds it.
class GrupoProjetosBase {
public:
    virtual ~GrupoProjetosBase() = default;
    // The group's message list; may be null.
    virtual ListaMensagens* GetMensagens() const = 0;
    // The folder of the group file, without trailing separator; empty when the group was never saved.
    virtual QString GetPasta() const = 0;
};
