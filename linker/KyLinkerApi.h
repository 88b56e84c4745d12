#pragma once

// Symbols of the linker package that the program may use; everything else stays hidden.
#define KYLINKER_API __attribute__((visibility("default")))
