#pragma once

// Checks a model's dialog table against its record, so that a slip in a table shows in a test
// rather than in front of a user.

#include <string>
#include <vector>

#include "TabelaDialogo.h"
#include "TabelaModelo.h"

namespace equip::dlg {

// Answers the faults found: every control edits a setting of the record of a kind it can show,
// within the setting's elements; object names are unique; lists have items, spin edits limits.
std::vector<std::string> ValidarDialogo(const Modelo& m, const Dialogo& d);

} // namespace equip::dlg
