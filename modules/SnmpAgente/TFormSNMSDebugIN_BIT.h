#pragma once

// The force dialog of a in_bit object, one of the kinds in TFormSNMSDebug.h.
#include "TFormSNMSDebug.h"
