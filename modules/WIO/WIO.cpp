// The web I/O module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloWIO.h"
#include "TFrameWIO_PropertyEditorAI.h"
#include "TFrameWIO_PropertyEditorAO.h"
#include "TFrameWIO_PropertyEditorBI.h"
#include "TFrameWIO_PropertyEditorBO.h"

namespace wio {
namespace {

TFrameModuloGenerico* CriarPagina(LeituraEscritaModuloGenerica* bloco, QWidget* dono) {
    const TipoPonto* tipo = TipoDoBloco(*bloco);
    if (tipo == nullptr)
        return nullptr;
    switch (FamiliaDe(*tipo)) {
    case Familia::BI:
        return new TFrameWIO_PropertyEditorBI(bloco, dono);
    case Familia::AIF:
    case Familia::AII:
        return new TFrameWIO_PropertyEditorAI(bloco, dono);
    case Familia::BO:
        return new TFrameWIO_PropertyEditorBO(bloco, dono);
    case Familia::AOF:
    case Familia::AOI:
        return new TFrameWIO_PropertyEditorAO(bloco, dono);
    }
    return nullptr;
}

} // namespace
} // namespace wio

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(wio::kId), QString::fromUtf8(wio::kDescricao),
                               wio::kFlags};
    });
}

const char* _GetModuleVersion() {
    return wio::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            wio::EscreverValoresPadrao(*bloco, globais);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? wio::CriarPagina(bloco, dono) : nullptr;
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
        return wio::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
