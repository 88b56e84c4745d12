// The SNMP manager module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloSNMC.h"
#include "TFrameSNMCPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(snmc::kId), QString::fromUtf8(snmc::kDescricao),
                               snmc::kFlags};
    });
}

const char* _GetModuleVersion() {
    return snmc::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            snmc::EscreverValoresPadrao(*bloco, snmc::LerPadroes(snmc::ArquivoConfiguracao()));
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new snmc::TFrameSNMCPropertyEditor(bloco, dono) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return snmc::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
