#pragma once

class QWidget;

namespace kit {

// A page field enabled or not; with `pintar`, an enabled field in the window colour and a disabled
// one in the button colour, as every module page shows them.
void AtivarCampo(QWidget* campo, bool ativo, bool pintar = true);

} // namespace kit
