#pragma once

#include <QString>

class BlocoProjetoExe;
class Equipamento;
class GlobaisModulosProjeto;
class ListaGlobalBPLs;

// A block just placed on a diagram of an equipment project gets its modules' default values: for
// each module its library block names, in order, the loaded package of that id writes them through
// `_WriteDefaultValues`, with the project's globals when the module uses globals (and the project
// has them). A module not loaded, or without that export, is skipped without a message.
// `modulos` null: the process's module registry. Answers the first package's refusal of the block
// (the modules after it are not called), empty when none refused it.
QString EscreverValoresPadraoModulos(BlocoProjetoExe& bloco, Equipamento* equipamento,
                                     GlobaisModulosProjeto* globais,
                                     const ListaGlobalBPLs* modulos = nullptr);
