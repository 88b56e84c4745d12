#pragma once

#include "KyInterfaceConfigDialog.h"

class QComboBox;
class QSpinBox;

namespace bacnetudp {

inline constexpr int kTamanhoBlocoConfig = 136;

class TFormBacnetUdpConfig : public KyInterfaceConfigDialog {
public:
    explicit TFormBacnetUdpConfig(QWidget* dono);
    bool LoadConfig(const void* bloco, int tamanho) override;
    bool SaveConfig(void* bloco, int* tamanho) override;
    // The export's flow (see FormularioInterface.h).
    void Carregar(const std::uint8_t* bloco) { LoadConfig(bloco, kTamanhoBlocoConfig); }
    void Salvar(std::uint8_t* bloco) {
        int tamanho = kTamanhoBlocoConfig;
        SaveConfig(bloco, &tamanho);
    }

private:
    QSpinBox* timeout_;
    QSpinBox* porta_;
    QSpinBox* retries_;
    QComboBox* interface_;
};

} // namespace bacnetudp
