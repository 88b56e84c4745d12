// The I/O expansion module package: the contract's exports over the module's rules, editors and
// the local I/O module's force dialogs. Nothing leaves an export as an exception.

#include <memory>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloEXP0.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFrameEXP0_MainEditor.h"
#include "TFrameEXP0_PropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(exp0::kId), QString::fromUtf8(exp0::kDescricao),
                               exp0::kFlags};
    });
}

const char* _GetModuleVersion() {
    return exp0::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            exp0::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        return exp0::TFrameEXP0_PropertyEditor::Criar(bloco, dono, globais);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget* dono, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::Protegido<QWidget*>(nullptr,
                                    [&] { return exp0::TFrameEXP0_MainEditor::Criar(dono, globais); });
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco,
                      QWidget* principal) {
    kit::ProtegidoSemRetorno([&] {
        if (debug == nullptr || bloco == nullptr)
            return;
        const QString tipo = exp0::LerTipo(*bloco);
        std::unique_ptr<QDialog> dialogo;
        if (tipo == QLatin1String("bi")) {
            dialogo = std::make_unique<io::TFormIODebugBI>(principal, debug);
            dialogo->setObjectName(QStringLiteral("TFormEXP0DebugBI"));
        } else if (tipo == QLatin1String("ai")) {
            dialogo = std::make_unique<io::TFormIODebugAI>(principal, debug);
            dialogo->setObjectName(QStringLiteral("TFormEXP0DebugAI"));
        }
        if (dialogo)
            dialogo->exec();
    });
}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco) {
    return kit::Protegido(
        false, [&] { return debug != nullptr && bloco != nullptr && exp0::BlocoForcado(*debug, *bloco); });
}

bool _Compile(ListaBlocosModulo*, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (codigo == nullptr || erros == nullptr)
            return false;
        return exp0::Compilar(globais, *codigo, *erros);
    });
}

} // extern "C"
