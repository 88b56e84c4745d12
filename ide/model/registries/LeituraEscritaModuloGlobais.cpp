/*
 * Serves a module package's calls for global values, folders and library handles by passing them
 * on to the project and the module registry. A write is compared with the stored value, checked
 * for refusal and stored; only then is the project marked modified.
 */
#include "LeituraEscritaModuloGlobais.h"

#include "GlobaisModulosProjeto.h"

#include "Caminhos.h"
#include "ListaGlobalBPLs.h"
#include "ThreadInterface.h"

#include <QFileInfo>

bool LeituraEscritaModuloGlobais::GetGlobal(const QString& modulo, const QString& nome, QString& valor) {
    return projeto_->GetValorGlobalModulo(modulo, nome, valor);
}

void LeituraEscritaModuloGlobais::SetGlobal(const QString& modulo, const QString& nome,
                                            const QString& valor) {
    // A module window may write back every setting it shows; only a real change asks for a save.
    QString atual;
    if (projeto_->GetValorGlobalModulo(modulo, nome, atual) && atual == valor)
        return;
    // Only writes with EscritaPacote::Usuario can be refused. Testing after the comparison means
    // rewriting an unchanged value never raises a refusal.
    if (escrita_ == EscritaPacote::Usuario && aviso_.Recusar(projeto_->RecusaEdicao()))
        return;
    projeto_->SetValorGlobalModulo(modulo, nome, valor);
    // Module packages also set globals from the build thread.
    GlobaisModulosProjeto* projeto = projeto_;
    // Captures the project pointer rather than `this`, so the lambda does not depend on this
    // short-lived object.
    ChamarNaInterface([projeto] { projeto->MarcarModificado(); });
}

QString LeituraEscritaModuloGlobais::GetDiretorioExe() {
    return PastaPrograma() + u'/';
}

QString LeituraEscritaModuloGlobais::GetDiretorioProjeto() {
    const QString arquivo = projeto_->GetArquivoProjeto();
    return arquivo.isEmpty() ? QString() : QFileInfo(arquivo).absolutePath() + u'/';
}

QLibrary* LeituraEscritaModuloGlobais::GetHandleModulo(const QString& modulo) {
    const ListaGlobalBPLs* l = modulos_ != nullptr ? modulos_ : ListaGlobalBPLs::GetInstancia();
    const ModuloInfo* m = l->GetModulo(modulo);
    return m != nullptr ? m->pacote : nullptr;
}
