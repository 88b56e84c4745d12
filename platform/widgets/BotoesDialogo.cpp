#include "BotoesDialogo.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace widgets {

int LayoutBotoesFixo::styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                                QStyleHintReturn* retorno) const {
    if (dica == SH_DialogButtonLayout)
        return layout_;
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
}

QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QWidget* dono) {
    auto* caixa = new QDialogButtonBox(dono);
    // The style only lays out the box: its buttons keep the program's style.
    QDialogButtonBox::ButtonLayout layout = QDialogButtonBox::WinLayout;
    if (ordem == OrdemBotoes::CancelarPrimeiro)
        layout = QDialogButtonBox::GnomeLayout;
    else if (ordem == OrdemBotoes::AplicarAntesDeCancelar)
        layout = QDialogButtonBox::KdeLayout;
    auto* estilo = new LayoutBotoesFixo(layout);
    estilo->setParent(caixa);
    caixa->setStyle(estilo);
    return caixa;
}

AceitarCancelar BotoesAceitarCancelar(OrdemBotoes ordem, const QString& aceitar, QWidget* dono) {
    AceitarCancelar b{BotoesDialogo(ordem, dono), nullptr, nullptr};
    b.aceitar = b.caixa->addButton(aceitar, QDialogButtonBox::AcceptRole);
    b.aceitar->setDefault(true);
    b.cancelar = b.caixa->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    return b;
}

} // namespace widgets
