#include "DialogosProjeto.h"

#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormOpcoesProjetoExe.h"

void InstalarDialogosProjeto() {
    ProjetoExe::DefinirEditorOpcoes(EditarOpcoesProjetoExe);
    ProjetoBloco::DefinirEditorOpcoes(EditarOpcoesProjetoBloco);
}
