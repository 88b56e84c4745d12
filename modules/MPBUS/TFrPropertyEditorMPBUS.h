#pragma once

#include <vector>

#include <QStringList>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class LeituraEscritaModuloGlobaisGenerica;
class QCheckBox;
class QComboBox;
class QFormLayout;

namespace mpbus {

// The page of every MP-Bus block: the device address; the pages of the profiles with options or
// commands derive from it.
class TFrPropertyEditorMPBUS : public TFrameModuloGenerico {
public:
    TFrPropertyEditorMPBUS(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                           LeituraEscritaModuloGlobaisGenerica* globais);

    // Loads the block's values; false when they cannot be shown (a number that is no number).
    virtual bool Carregar();
    bool Aplicar() override;

protected:
    TFrPropertyEditorMPBUS(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                           LeituraEscritaModuloGlobaisGenerica* globais, int largura, int altura);

    struct Opcao {
        const char* caixa;
        const char* legenda;
        const char* parametro;
    };
    // The group box "  Variáveis  " with one check box per option, top to bottom.
    void AdicionarOpcoes(const std::vector<Opcao>& opcoes);
    virtual void AplicarMais() {}
    // The block parameters AplicarMais writes: a block without one refuses the OK.
    virtual QStringList ParametrosEscritos() const { return {}; }

    QString ValorModulo(const char* nome, const QString& ausente = {}) const;
    void EscreverModulo(const char* nome, const QString& valor);

    LeituraEscritaModuloGenerica* bloco_;
    QFormLayout* formulario_;
    QComboBox* comboAddress_;

private:
    [[maybe_unused]] LeituraEscritaModuloGlobaisGenerica* globais_;
    std::vector<std::pair<QCheckBox*, const char*>> opcoes_;
};

} // namespace mpbus
