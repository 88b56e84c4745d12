// The Modbus slave module package: the contract's exports over the module's rules, table and
// dialogs. Nothing leaves an export as an exception.

#include <cstdint>

#include "ContratoModulo.h"
#include "CopiaTabela.h"
#include "ExportaProtegido.h"
#include "ModuloMDBS.h"
#include "TFormMDBSDebug.h"
#include "TFrameMDBSMainEditor.h"
#include "TFrameMDBSPropertyEditor.h"

namespace {

// The next register address handed to a new block, for the whole run of the program.
std::uint16_t proximoEndereco = 0;

} // namespace

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(mdbs::kId), QString::fromLatin1(mdbs::kDescricao),
                               mdbs::kFlags};
    });
}

const char* _GetModuleVersion() {
    return mdbs::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            mdbs::EscreverValoresPadrao(*bloco, proximoEndereco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new mdbs::TFrameMDBSPropertyEditor(dono, bloco) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        return blocos != nullptr ? new mdbs::TFrameMDBSMainEditor(blocos, aoModificar, dono) : nullptr;
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        const bool ok = mdbs::Compilar(*blocos, *codigo, *erros);
        kit::SalvarCopiaTabela(globais, QStringLiteral("__mdbs_table.src"), *codigo);
        return ok;
    });
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco,
                      QWidget* principal) {
    kit::ProtegidoSemRetorno([&] {
        if (debug == nullptr || bloco == nullptr)
            return;
        if (const mdbs::DialogoDebug* d = mdbs::DialogoDoBloco(*bloco)) {
            mdbs::TFormMDBSDebug dialogo(principal, debug, *d);
            dialogo.exec();
        }
    });
}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco) {
    return kit::Protegido(
        false, [&] { return debug != nullptr && bloco != nullptr && mdbs::BlocoForcado(*debug, *bloco); });
}

} // extern "C"
