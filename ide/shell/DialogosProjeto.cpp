/*
 * Hands the project classes and the project tree the functions that open their editing windows, so
 * that those windows are reached through registered callbacks.
 */
#include "DialogosProjeto.h"

#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormOpcoesProjetoExe.h"
#include "TFormVarsConfig.h"
#include "TFrameProjetos.h"

void InstalarDialogosProjeto() {
    ProjetoExe::DefinirEditorOpcoes(EditarOpcoesProjetoExe);
    ProjetoBloco::DefinirEditorOpcoes(EditarOpcoesProjetoBloco);
    TFrameProjetos::DefinirEditorVariaveis(
        [](QWidget* dono, ProjetoBloco* bloco) -> QWidget* { return TFormVarsConfig::Abrir(dono, bloco); });
}
