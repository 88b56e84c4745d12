#include "BotoesDialogo.h"

#include <QDialogButtonBox>
#include <QProxyStyle>

namespace widgets {

namespace {

// Answers the box's layout question with a fixed convention; everything else as the program's style.
class LayoutFixo : public QProxyStyle {
public:
    explicit LayoutFixo(QDialogButtonBox::ButtonLayout layout) : layout_(layout) {}

    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        if (dica == SH_DialogButtonLayout)
            return layout_;
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};

} // namespace

QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QWidget* dono) {
    auto* caixa = new QDialogButtonBox(dono);
    // The style only lays out the box: its buttons keep the program's style.
    auto* estilo = new LayoutFixo(ordem == OrdemBotoes::CancelarPrimeiro ? QDialogButtonBox::GnomeLayout
                                                                         : QDialogButtonBox::WinLayout);
    estilo->setParent(caixa);
    caixa->setStyle(estilo);
    return caixa;
}

} // namespace widgets
