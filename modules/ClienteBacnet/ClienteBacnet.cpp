// The BACnet client module package: the contract's exports over the module's rules, table and
// pages. Nothing leaves an export as an exception.

#include "ContratoModulo.h"
#include "CopiaTabela.h"
#include "ExportaProtegido.h"
#include "ModuloBACC.h"
#include "TFrameBACCMainEditor.h"
#include "TFrameBACCPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(bacc::kId), QString::fromLatin1(bacc::kDescricao),
                               bacc::kFlags};
    });
}

const char* _GetModuleVersion() {
    return bacc::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            bacc::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new bacc::TFrameBACCPropertyEditor(dono, bloco) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        return blocos != nullptr ? new bacc::TFrameBACCMainEditor(dono, blocos, aoModificar) : nullptr;
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        const bool ok = bacc::Compilar(*blocos, *codigo, *erros);
        // A copy for whoever wants to read it; never into the process's working folder.
        if (ok)
            kit::SalvarCopiaTabela(globais, QStringLiteral("bacc.txt"), *codigo);
        return ok;
    });
}

} // extern "C"
