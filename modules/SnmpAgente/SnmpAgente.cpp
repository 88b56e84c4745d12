// The SNMP agent module package: the contract's exports over the module's rules, pages, main
// editor and force dialogs. Nothing leaves an export as an exception.

#include <memory>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloSNMS.h"
#include "TFormSNMSDebug.h"
#include "TFramePropertyEditorSNMS_EQUIP.h"
#include "TFrameSNMSMainEditor.h"
#include "TFrameSNMSPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(snms::kId), QString::fromUtf8(snms::kDescricao),
                               snms::kFlags};
    });
}

const char* _GetModuleVersion() {
    return snms::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            snms::EscreverValoresPadrao(*bloco, globais);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        if (snms::TipoDoBloco(*bloco) == QLatin1String("equip"))
            return new snms::TFramePropertyEditorSNMS_EQUIP(bloco, dono);
        return new snms::TFrameSNMSPropertyEditor(bloco, dono);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(
        nullptr, [&]() -> QWidget* { return new snms::TFrameSNMSMainEditor(blocos, dono, aoModificar); });
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco,
                      QWidget* principal) {
    kit::ProtegidoSemRetorno([&] {
        if (debug == nullptr || bloco == nullptr)
            return;
        const snms::TipoObjeto* tipo = snms::TipoPorTexto(snms::TipoDoBloco(*bloco));
        if (tipo == nullptr || tipo->offsetForcado < 0)
            return;
        snms::TFormSNMSDebug dialogo(*tipo, debug, principal);
        dialogo.exec();
    });
}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco) {
    return kit::Protegido(false, [&] {
        return debug != nullptr && bloco != nullptr &&
               snms::BlocoForcado(snms::TipoPorTexto(snms::TipoDoBloco(*bloco)), *debug);
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return snms::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
