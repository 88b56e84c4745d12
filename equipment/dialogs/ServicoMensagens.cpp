/*
 * Converts the UTF-8 title, text and detail to QString, passes them to the dialog bridge and
 * returns its answer unchanged as the button pressed.
 */
#include "ServicoMensagens.h"

#include "MensagemPacote.h"

namespace equip::dialogo {

int MostrarMensagem(QWidget* dono, Icone icone, const std::string& titulo, const std::string& texto,
                    const std::string& detalhe) {
    return ponte_dialogos::MostrarMensagemPacote(dono, icone, QString::fromStdString(titulo),
                                                 QString::fromStdString(texto),
                                                 QString::fromStdString(detalhe));
}

} // namespace equip::dialogo
