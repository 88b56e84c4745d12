#pragma once

// The force dialog of a cfg_bit object, one of the kinds in TFormSNMSDebug.h.
#include "TFormSNMSDebug.h"
