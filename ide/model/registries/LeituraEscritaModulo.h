#pragma once

#include "LeituraEscritaModuloGenerica.h"

class BlocoLib;
class Equipamento;

// A placed block and its project's equipment handed to a module package. Owns neither.
class LeituraEscritaModulo : public LeituraEscritaModuloGenerica {
public:
    LeituraEscritaModulo(BlocoProjetoExe* bloco, Equipamento* equipamento)
        : bloco_(bloco), equipamento_(equipamento) {}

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

    BlocoProjetoExe* bloco_;
    Equipamento* equipamento_;
};
