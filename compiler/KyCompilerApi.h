#pragma once

// What KyCompiler exports; everything else stays inside the library.
#define KYCOMPILER_API __attribute__((visibility("default")))
