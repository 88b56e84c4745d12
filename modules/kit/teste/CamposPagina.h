#pragma once

// The fields a module page offers, driven as a user drives them: each given another valid value,
// and each read back, to tell whether a page keeps what was typed into it.

#include <map>
#include <vector>

#include <QString>

class QWidget;

namespace kit {

// Fields by a name that stays the same from one opening of a page to the next: the object names
// from the page down ("tabModbus/editRegister"), a nameless widget by its class and position.
using ValoresCampos = std::map<QString, QString>;

// The fields `pagina` offers now: enabled and not hidden, a field on a tab counting as shown while
// its tab is. Check boxes, radio buttons, checkable groups, lists, spin, time, text and line fields.
std::vector<QWidget*> CamposOferecidos(QWidget* pagina);

QString NomeCampo(QWidget* pagina, QWidget* campo);
// What the field shows: "1"/"0" for a check, a list's text, a field's text.
QString ValorCampo(QWidget* campo);
ValoresCampos Valores(QWidget* pagina, const std::vector<QWidget*>& campos);

// Gives every field `pagina` offers another valid value, as a user would: checks and lists first
// (they show or enable other fields), then the rest, until no new field is offered. `pular` names
// fields left as they are. Answers the names of the fields changed.
std::vector<QWidget*> MudarTudo(QWidget* pagina, const std::map<QString, QString>& fixos = {});

} // namespace kit
