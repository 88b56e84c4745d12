#pragma once

// The one visibility rule of every package and runtime library: everything is hidden by the
// build, and only what is marked here leaves the shared object.
#define DRAVIK_VISIVEL __attribute__((visibility("default")))

// A C-linkage export of a package, found by the program by its name.
#define DRAVIK_EXPORTA extern "C" DRAVIK_VISIVEL
