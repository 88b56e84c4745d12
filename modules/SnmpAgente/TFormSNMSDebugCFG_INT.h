#pragma once

// The force dialog of a cfg_int object, one of the kinds in TFormSNMSDebug.h.
#include "TFormSNMSDebug.h"
