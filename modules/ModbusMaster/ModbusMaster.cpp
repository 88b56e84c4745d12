// The Modbus master module package: the contract's exports over the module's rules and table.
// Nothing leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloMDBM.h"
#include "TFrameMDBMMainEditor.h"
#include "TFrameMDBMPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(mdbm::kId), QString::fromLatin1(mdbm::kDescricao),
                               mdbm::kFlags};
    });
}

const char* _GetModuleVersion() {
    return mdbm::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            mdbm::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new mdbm::TFrameMDBMPropertyEditor(dono, bloco) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        return blocos != nullptr ? new mdbm::TFrameMDBMMainEditor(blocos, aoModificar, dono) : nullptr;
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return mdbm::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
