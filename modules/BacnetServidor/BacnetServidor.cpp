// The BACnet server module package: the contract's exports over the module's rules, pages and
// force dialogs. Nothing leaves an export as an exception.

#include <QDialog>

#include "ContratoModulo.h"
#include "CopiaTabela.h"
#include "DialogoDebugBACS.h"
#include "EditorPropriedadesBACS.h"
#include "ExportaProtegido.h"
#include "ModuloBACS.h"
#include "TFrameBACSMainEditor2.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(bacs::kId), QString::fromLatin1(bacs::kDescricao),
                               bacs::kFlags};
    });
}

const char* _GetModuleVersion() {
    return bacs::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            bacs::EscreverValoresPadrao(*bloco, bacs::Contadores());
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? bacs::CriarEditorPropriedades(bloco, dono) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        if (blocos == nullptr)
            return nullptr;
        return new bacs::TFrameBACSMainEditor2(blocos, aoModificar, dono);
    });
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco,
                      QWidget* principal) {
    kit::ProtegidoSemRetorno([&] {
        if (debug == nullptr || bloco == nullptr)
            return;
        if (auto dialogo = bacs::CriarDialogoDebug(bacs::LerObjeto(*bloco), bacs::LerSubtipo(*bloco),
                                                   bacs::LerVersao(*bloco), debug, principal))
            dialogo->exec();
    });
}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco) {
    return kit::Protegido(
        false, [&] { return debug != nullptr && bloco != nullptr && bacs::BlocoForcado(*debug, *bloco); });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        const bool ok = bacs::Compilar(*blocos, *codigo, *erros);
        // A copy for whoever wants to read it, written also when the build fails.
        kit::SalvarCopiaTabela(globais, QStringLiteral("bacs.src"), *codigo);
        return ok;
    });
}

} // extern "C"
