/*
 * Describes thirty channels in digit order: eighteen IN, eight AI whose digits start at 4, and
 * four AO.
 */
#include "TframePelinConfigs.h"

#include <QComboBox>

namespace exp0 {

namespace {
const QStringList kSaidas = {"0-20mA", "4-20mA", "0-10V", "2-10V", "0-5V", "1-5V"};
}

TframePelinConfigs::TframePelinConfigs(QWidget* dono, int slot, LeituraEscritaModuloGlobaisGenerica* globais)
    : TframeConfigsExpansao(
          dono, slot, globais,
          {{"  Tipo IN  ", "IN", "comboIN", 1, 18, {"Digital", "NTC 10k AN", "NTC 10k CP", "NTC 10k AT"}},
           {"  Tipo AI  ", "AI", "comboAI", 1, 8, {"0-20mA", "4-20mA", "0-10V", "2-10V"}, 4},
           {"  Tipo AO  ", "AO", "comboAO", 1, 4, kSaidas}}) {
    setObjectName(QStringLiteral("TframePelinConfigs"));
    // This fifth item makes '8' valid for AI5 alone, so it must exist before Carregar decodes the
    // string.
    Lista(QStringLiteral("comboAI5"))->addItem(QString());
    Carregar();
}

} // namespace exp0
