// The tags module package: the contract's exports over the module's rules and windows. Nothing
// leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloTAGS.h"
#include "TFrameTAGSMainEditor.h"
#include "TFrameTAGSPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(tags::kId), QString::fromUtf8(tags::kDescricao),
                               tags::kFlags};
    });
}

const char* _GetModuleVersion() {
    return tags::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            tags::EscreverValoresPadrao(*bloco, globais);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        return new tags::TFrameTAGSPropertyEditor(bloco, dono);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        if (blocos == nullptr)
            return nullptr;
        return new tags::TFrameTAGSMainEditor(*blocos, dono);
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    if (blocos == nullptr || codigo == nullptr || erros == nullptr)
        return false;
    try {
        return tags::Compilar(*blocos, *codigo, *erros);
    } catch (const std::exception& e) {
        kit::ProtegidoSemRetorno(
            [&] { kit::ErroBloco(erros, "TAGS: " + QString::fromUtf8(e.what()), nullptr); });
    } catch (...) {
        kit::ProtegidoSemRetorno(
            [&] { kit::ErroBloco(erros, QStringLiteral("TAGS: erro inesperado"), nullptr); });
    }
    return false;
}

} // extern "C"
