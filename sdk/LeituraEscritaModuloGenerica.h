#pragma once

#include <QString>

class EquipLista;
class BlocoProjetoExe;
class ComponenteProjeto;

// A placed block as a module package sees it. The program builds one for each package call and
// deletes it afterwards; a package never keeps it. Operations keep their order: packages built
// apart call them by position.
class LeituraEscritaModuloGenerica {
public:
    virtual bool GetDefaultParamModulo(const QString& modulo, const QString& nome, QString& valor) = 0;
    virtual bool GetValorParamModulo(const QString& modulo, const QString& nome, QString& valor) = 0;
    virtual void SetValorParamModulo(const QString& modulo, const QString& nome, const QString& valor) = 0;
    virtual bool GetValorParam(const QString& nome, QString& valor) = 0;
    virtual void SetValorParam(const QString& nome, const QString& valor) = 0;
    virtual bool GetValorConfig(const QString& nome, QString& valor) = 0;
    virtual void SetValorConfig(const QString& nome, const QString& valor) = 0;
    virtual bool GetNomeVar(const QString& nome, QString& nomeVM) = 0;
    virtual bool GetListaEquipamento(const QString& nome, EquipLista*& lista) = 0;
    virtual bool GetTamanhoArray(const QString& nome, int& tamanho) = 0;
    virtual void SetTamanhoArray(const QString& nome, int tamanho) = 0;

    // The placed block behind this object, opaque to packages: they attach it to their error lines
    // of _Compile so the program can mark that block.
    virtual BlocoProjetoExe* GetBloco() = 0;
    // The diagram that holds the block (handed back to the main editor's change notification).
    virtual ComponenteProjeto* GetDiagrama() = 0;
    // That diagram's name, as the main editors show it.
    virtual QString GetNomeDiagrama() = 0;

    // The program owns these objects (the block lists delete them); packages never delete one.
    virtual ~LeituraEscritaModuloGenerica() = default;

protected:
    LeituraEscritaModuloGenerica() = default;
    LeituraEscritaModuloGenerica(const LeituraEscritaModuloGenerica&) = default;
    LeituraEscritaModuloGenerica& operator=(const LeituraEscritaModuloGenerica&) = default;
};
