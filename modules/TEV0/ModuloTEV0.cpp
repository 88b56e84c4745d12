/*
 * Turns the program's one TEV block into the source of a table holding the address of its SETP
 * variable, or reports an error on the block at fault.
 */
#include "ModuloTEV0.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"

namespace tev0 {

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    // Refused before anything is emitted, so `codigo` gains no lines. With three blocks the error
    // is still on the second.
    if (blocos.Count() >= 2) {
        kit::ErroBloco(&erros, QStringLiteral("Somente um bloco TEV pode ser utilizado por programa."),
                       blocos[1]);
        return false;
    }
    kit::EmissorTabela tabela(codigo);
    if (blocos.Count() == 0) {
        // Not called without a block; an empty table keeps the controller's module idle.
        tabela.ExportLabel(QStringLiteral("__module_tev0_table"));
        tabela.Label(QStringLiteral("__module_tev0_table"));
        tabela.Dd(0);
        return true;
    }
    LeituraEscritaModuloGenerica* bloco = blocos[0];
    QString nomeVM;
    if (!bloco->GetNomeVar(QStringLiteral("SETP"), nomeVM)) {
        kit::ErroBloco(&erros, QStringLiteral("TEV: variável 'SETP' não existe no bloco"), bloco);
        return false;
    }
    // The table refers to the variable by the symbol GetNomeVar gave, not by "SETP", and imports
    // it as a float.
    tabela.ImportVar(nomeVM, QStringLiteral("float"));
    tabela.ExportLabel(QStringLiteral("__module_tev0_table"));
    tabela.Label(QStringLiteral("__module_tev0_table"));
    tabela.Endereco(nomeVM);
    return true;
}

} // namespace tev0
