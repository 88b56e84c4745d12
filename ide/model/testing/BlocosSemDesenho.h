#pragma once

#include "BlocoLib.h"
#include "Diagrama.h"

// Block instances as a diagram's load makes and wires them: for tests of what reads them and of
// the instance itself.
struct BlocosSemDesenho {
    static BlocoProjetoExe* Criar(Diagrama& d, const QString& arquivo, int id) { return d.NovoBloco(arquivo, id); }
    // The definitions of the library block, as the diagram wires a new instance.
    static void Ligar(BlocoProjetoExe& b, const BlocoLib& lib) {
        b.SetVars(&lib.vars);
        b.SetParams(&lib.params);
        b.SetConfigs(&lib.configs);
        b.SetAcumuladores(&lib.acumuladores);
        b.SetModulos(&lib.modulos);
        b.SetBlocoLib(&lib);
    }
    static void SetBlocoLib(BlocoProjetoExe& b, const BlocoLib* lib) { b.SetBlocoLib(lib); }
    static void SetGrupo(BlocoProjetoExe& b, dgr::Grupo* g) { b.SetGrupo(g); }
    static void SetId(BlocoProjetoExe& b, int id) { b.SetId(id); }
    static void SetVersao(BlocoProjetoExe& b, const QString& v) { b.SetVersao(v); }
};
