/*
 * Registers two function-local static services by address, so they stay valid until the program
 * exits, then installs the packages' bridge.
 */
#include "DialogosShell.h"

#include "DialogosWidgets.h"
#include "PonteDialogosPacotes.h"
#include "PropriedadesFormasWidgets.h"

void InstalarDialogosShell() {
    static DialogosWidgets dialogos;
    static PropriedadesFormasWidgets propriedades;
    DefinirServicoDialogos(&dialogos);
    DefinirServicoPropriedadesFormas(&propriedades);
    InstalarPonteDialogosPacotes();
}
