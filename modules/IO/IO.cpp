// The local I/O module package: the contract's exports over the module's rules, page and force
// dialogs. Nothing leaves an export as an exception.

#include <memory>

#include <QCoreApplication>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloIO.h"
#include "ServicoMensagens.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFormIODebugPULSE.h"
#include "TFrameIO__PropertyEditor.h"

namespace {

// The force dialog of the block's kind, or null for outputs.
std::unique_ptr<QDialog> DialogoForcar(const QString& tipo, LeituraEscritaModuloDebugGenerica* debug,
                                       QWidget* principal) {
    if (tipo == QLatin1String("ai"))
        return std::make_unique<io::TFormIODebugAI>(principal, debug);
    if (tipo == QLatin1String("bi"))
        return std::make_unique<io::TFormIODebugBI>(principal, debug);
    if (tipo == QLatin1String("pulse"))
        return std::make_unique<io::TFormIODebugPULSE>(principal, debug);
    return nullptr;
}

} // namespace

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(io::kId), QString::fromUtf8(io::kDescricao), io::kFlags};
    });
}

const char* _GetModuleVersion() {
    return io::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco == nullptr)
            return;
        // The program cannot hear of a failure here: the user is told, as on any failed placing.
        const QString erro = io::EscreverValoresPadrao(*bloco);
        if (!erro.isEmpty())
            kit::MostrarMensagem(nullptr, kit::Icone::Erro, QCoreApplication::applicationName(), erro);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        return new io::TFrameIO__PropertyEditor(bloco, dono);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco,
                      QWidget* principal) {
    kit::ProtegidoSemRetorno([&] {
        if (debug == nullptr || bloco == nullptr)
            return;
        if (auto dialogo = DialogoForcar(io::LerTipo(*bloco), debug, principal))
            dialogo->exec();
    });
}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica* bloco) {
    return kit::Protegido(
        false, [&] { return debug != nullptr && bloco != nullptr && io::BlocoForcado(*debug, *bloco); });
}

bool _Compile(ListaBlocosModulo*, QStringList*, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        kit::ErroBloco(erros, QString::fromLatin1(io::kErroCompilar), nullptr);
        return false;
    });
}

} // extern "C"
