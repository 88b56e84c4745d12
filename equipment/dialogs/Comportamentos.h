#pragma once

// The few behaviours of the dialogs that are not tables. Internal to the dialog layer.

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

namespace equip::dialogo {

// The auxiliary RS-485 port group follows its protocol: which of address, baud rate, parity and
// stop bits apply, and the limits of the address. `dialogo` holds the port's controls by name.
void AplicarPortaAuxiliar(QWidget* dialogo, const QComboBox* protocolo);

// The local display password edit: typed keys other than "1" to "4" are discarded; pasted text
// other than digits is refused.
void PrepararSenhaDisplay(QLineEdit* edit);

// The display password is a whole number of at most four digits.
bool SenhaDisplayValida(const QString& texto);

} // namespace equip::dialogo
