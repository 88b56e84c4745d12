#include "BotoesDialogo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace widgets {

namespace {

// No desktop convention puts the rejecting button before the row's stretch: the box lays out its
// buttons again whenever one is added or the style changes, so they are moved after each layout.
class CaixaCancelarAEsquerda : public QDialogButtonBox {
public:
    using QDialogButtonBox::QDialogButtonBox;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Polish)
            CancelarAEsquerda();
        return QDialogButtonBox::event(e);
    }

private:
    void CancelarAEsquerda() {
        auto* linha = qobject_cast<QBoxLayout*>(layout());
        if (linha == nullptr)
            return;
        int posicao = 0;
        for (QAbstractButton* b : buttons()) {
            if (buttonRole(b) != RejectRole)
                continue;
            if (linha->indexOf(b) != posicao) {
                linha->removeWidget(b);
                linha->insertWidget(posicao, b);
            }
            ++posicao;
        }
    }
};

class FiltroEscape : public QObject {
public:
    FiltroEscape(QDialog* dialogo, QAbstractButton* botao) : QObject(dialogo), botao_(botao) {
        dialogo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(e);
            if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier && botao_->isEnabled()) {
                botao_->click();
                return true;
            }
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    QAbstractButton* botao_;
};

} // namespace

int LayoutBotoesFixo::styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                                QStyleHintReturn* retorno) const {
    if (dica == SH_DialogButtonLayout)
        return layout_;
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
}

QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QDialog* dialogo) {
    Q_ASSERT(dialogo != nullptr);
    QDialogButtonBox* caixa = ordem == OrdemBotoes::CancelarAEsquerda ? new CaixaCancelarAEsquerda(dialogo)
                                                                      : new QDialogButtonBox(dialogo);
    // The style only lays out the box: its buttons keep the program's style.
    QDialogButtonBox::ButtonLayout layout = QDialogButtonBox::WinLayout;
    if (ordem == OrdemBotoes::CancelarPrimeiro || ordem == OrdemBotoes::CancelarAEsquerda)
        layout = QDialogButtonBox::GnomeLayout;
    else if (ordem == OrdemBotoes::AplicarAntesDeCancelar)
        layout = QDialogButtonBox::KdeLayout;
    auto* estilo = new LayoutBotoesFixo(layout);
    estilo->setParent(caixa);
    caixa->setStyle(estilo);
    return caixa;
}

AceitarCancelar BotoesAceitarCancelar(OrdemBotoes ordem, QDialog* dialogo, const QString& aceitar) {
    AceitarCancelar b{BotoesDialogo(ordem, dialogo), nullptr, nullptr};
    b.aceitar = b.caixa->addButton(aceitar, QDialogButtonBox::AcceptRole);
    b.aceitar->setDefault(true);
    b.cancelar = b.caixa->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    return b;
}

void EscapePressiona(QDialog* dialogo, QAbstractButton* cancelar) {
    new FiltroEscape(dialogo, cancelar);
}

} // namespace widgets
