#pragma once

#include <array>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGlobaisGenerica;
class QComboBox;
class QTabWidget;

namespace exp0 {
class TframeConfigsExpansao;
}

namespace exp0 {

// The module window: the unit model in each of the eight slots, and a tab with the channel
// configuration of every used slot. Everything goes to the project's globals at once.
class TFrameEXP0_MainEditor : public TFrameModuloGenerico {
public:
    // Null, after telling the user, when the model list cannot be read or a slot's model is no
    // number.
    static TFrameEXP0_MainEditor* Criar(QWidget* dono, LeituraEscritaModuloGlobaisGenerica* globais);
    bool Aplicar() override;

private:
    TFrameEXP0_MainEditor(QWidget* dono, LeituraEscritaModuloGlobaisGenerica* globais);
    void comboExp0Change(int slot);
    // The slots' models into the globals, as the window does on every choice.
    void GravarModelos();

    LeituraEscritaModuloGlobaisGenerica* globais_;
    QTabWidget* Pages_;
    QWidget* tabModelos_;
    std::array<QComboBox*, 8> combos_{};
    std::array<QWidget*, 8> abas_{};
    std::array<int, 8> modeloDaAba_{};
    std::array<TframeConfigsExpansao*, 8> frames_{};
};

} // namespace exp0
