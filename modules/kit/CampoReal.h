#pragma once

// The pages' real-number field: the one shared with the equipment dialogs.

#include "EditReal.h"

namespace kit {

class CampoReal : public widgets::EditReal {
public:
    using EditReal::EditReal;
};

} // namespace kit
