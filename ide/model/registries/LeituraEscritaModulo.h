#pragma once

#include "LeituraEscritaModuloGenerica.h"

#include <memory>

#include <QString>

class BlocoLib;
class Equipamento;

// Who writes through a package: a window the user edits in, each write then asking the gate
// (an edit of the project), or a step of the program that holds the gate's answer already (the
// build, the session, a block being placed).
enum class EscritaPacote { Usuario, Programa };

// Shows the gate's refusal of a package's write. A package's window writes its values one by
// one: one box for all the writes of one user action (one pass of the event loop).
class AvisoEscritaPacote {
public:
    // True when `razao` refuses.
    bool Recusar(const QString& razao);

private:
    std::shared_ptr<bool> mostrado_ = std::make_shared<bool>(false);
};

// A placed block and its project's equipment handed to a module package. Owns neither.
class LeituraEscritaModulo : public LeituraEscritaModuloGenerica {
public:
    LeituraEscritaModulo(BlocoProjetoExe* bloco, Equipamento* equipamento, EscritaPacote escrita)
        : bloco_(bloco), equipamento_(equipamento), escrita_(escrita) {}

    bool GetDefaultParamModulo(const QString& modulo, const QString& nome, QString& valor) override;
    bool GetValorParamModulo(const QString& modulo, const QString& nome, QString& valor) override;
    void SetValorParamModulo(const QString& modulo, const QString& nome, const QString& valor) override;
    bool GetValorParam(const QString& nome, QString& valor) override;
    void SetValorParam(const QString& nome, const QString& valor) override;
    bool GetValorConfig(const QString& nome, QString& valor) override;
    void SetValorConfig(const QString& nome, const QString& valor) override;
    bool GetNomeVar(const QString& nome, QString& nomeVM) override;
    bool GetListaEquipamento(const QString& nome, EquipLista*& lista) override;
    bool GetTamanhoArray(const QString& nome, int& tamanho) override;
    void SetTamanhoArray(const QString& nome, int tamanho) override;

    BlocoProjetoExe* GetBloco() override { return bloco_; }
    ComponenteProjeto* GetDiagrama() override;
    QString GetNomeDiagrama() override;

private:
    // The library block of the instance, found in its project's library; null when missing.
    const BlocoLib* Definicao() const;
    // Runs `escrever` for a user's write with the gate's licence for an edit of the block's
    // project, or not at all after its refusal's box; for the program's own write with none (null),
    // the block's private side.
    template <class Escrita> void Escrever(Escrita escrever);

    BlocoProjetoExe* bloco_;
    Equipamento* equipamento_;
    EscritaPacote escrita_;
    AvisoEscritaPacote aviso_;
};
