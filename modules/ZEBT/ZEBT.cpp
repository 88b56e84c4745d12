// The touch room display module package: the contract's exports over the module's rules and
// page. Nothing leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloZEBT.h"
#include "TFrameZEBT__PropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(zebt::kId), QString::fromLatin1(zebt::kDescricao),
                               zebt::kFlags};
    });
}

const char* _GetModuleVersion() {
    return zebt::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            zebt::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        return new zebt::TFrameZEBT__PropertyEditor(bloco, dono);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return zebt::Compilar(*blocos, *codigo, *erros, globais);
    });
}

} // extern "C"
