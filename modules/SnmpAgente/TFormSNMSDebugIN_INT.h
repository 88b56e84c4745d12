#pragma once

// The force dialog of a in_int object, one of the kinds in TFormSNMSDebug.h.
#include "TFormSNMSDebug.h"
