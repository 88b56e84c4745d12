// The MQTT module package: the contract's exports over the module's rules. Nothing leaves an
// export as an exception.

#include "ExportsPacote.h"
#include "ModuloMQTT.h"
#include "TFrameMQTT_PropertyEditorCLIENT.h"
#include "TFrameMQTT_PropertyEditorPUB.h"
#include "TFrameMQTT_PropertyEditorSUB.h"

constexpr kit::Pacote kPacote{
    .identidade = mqtt::kIdentidade,
    .valoresPadrao = kit::PadraoCom<mqtt::EscreverValoresPadrao>,
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        const QString tipo = mqtt::Tipo(*bloco);
        if (tipo == QLatin1String("client"))
            return mqtt::TFrameMQTT_PropertyEditorCLIENT::Criar(bloco, dono);
        if (tipo == QLatin1String("pub"))
            return mqtt::TFrameMQTT_PropertyEditorPUB::Criar(bloco, dono);
        if (tipo == QLatin1String("sub"))
            return mqtt::TFrameMQTT_PropertyEditorSUB::Criar(bloco, dono);
        return nullptr;
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto*) {
            // String labels go on numbering while the package stays loaded.
            static int contador = 0;
            return mqtt::Compilar(blocos, codigo, erros, contador);
        },
};

DRAVIK_EXPORTS_MODULO(kPacote)
