/*
 * Hands message boxes to the bridge shared by the packages and passes its answer back unchanged.
 */
#include "ServicoMensagens.h"

#include "MensagemPacote.h"

namespace kit {

int MostrarMensagem(QWidget* dono, Icone icone, const QString& titulo, const QString& texto,
                    const QString& detalhe) {
    return ponte_dialogos::MostrarMensagemPacote(dono, icone, titulo, texto, detalhe);
}

} // namespace kit
