// The linearization module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include <exception>

#include <QCoreApplication>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloLINT.h"
#include "ServicoMensagens.h"
#include "TFrameLINTPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(lint::kId), QString::fromUtf8(lint::kDescricao),
                               lint::kFlags};
    });
}

const char* _GetModuleVersion() {
    return lint::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco == nullptr)
            return;
        try {
            lint::EscreverValoresPadrao(*bloco, globais);
        } catch (const std::exception& e) {
            // The program hears of no failure here: the user is told, as on any failed placing.
            kit::MostrarMensagem(nullptr, kit::Icone::Erro, QCoreApplication::applicationName(),
                                 QString::fromUtf8(e.what()));
        }
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new lint::TFrameLINTPropertyEditor(bloco, dono) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        return blocos != nullptr && codigo != nullptr && erros != nullptr &&
               lint::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
