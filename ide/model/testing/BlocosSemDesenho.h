#pragma once

#include "Diagrama.h"

// Block instances with no drawing, as a diagram's load makes them: for tests of what reads them.
struct BlocosSemDesenho {
    static BlocoProjetoExe* Criar(Diagrama& d, const QString& arquivo, int id) { return d.NovoBloco(arquivo, id); }
};
