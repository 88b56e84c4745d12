/*
 * Registers the functions that open the editors for project options, modules and configuration
 * variables with the project classes and the project tree. It has to run before one of these
 * editors is asked for; main calls it before the window exists, so the module opener reads
 * MainForm at each call.
 */
#include "DialogosProjeto.h"

#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "TFormModuloMain.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormOpcoesProjetoExe.h"
#include "TFormVarsConfig.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

void InstalarDialogosProjeto() {
    ProjetoExe::DefinirEditorOpcoes([](ProjetoExe& projeto) {
        // Copied before the dialog runs, since an accepted edit may replace it.
        const QString equipamento = projeto.GetArquivoEquipamento();
        if (!EditarOpcoesProjetoExe(projeto))
            return false;
        // Another model has other modules: their editors, made for the old one, go.
        if (projeto.GetArquivoEquipamento() != equipamento)
            TFormModuloMain::FecharDoProjeto(&projeto);
        return true;
    });
    ProjetoBloco::DefinirEditorOpcoes(EditarOpcoesProjetoBloco);
    ProjetoExe::DefinirAbridorEditorModulo([](ProjetoExe& projeto, const QString& modulo) {
        TFormModuloMain::Abrir(&projeto, modulo, MainForm ? MainForm->MDI : nullptr);
    });
    TFrameProjetos::DefinirEditorVariaveis(
        [](QWidget* dono, ProjetoBloco* bloco) -> QWidget* { return TFormVarsConfig::Abrir(dono, bloco); });
}
