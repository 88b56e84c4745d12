#include "BotoesDialogo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace widgets {

namespace {

class Caixa : public QDialogButtonBox {
public:
    Caixa(bool cancelarAEsquerda, QWidget* dono)
        : QDialogButtonBox(dono), cancelarAEsquerda_(cancelarAEsquerda) {}
    // The buttons go while the box is whole: a button that holds the focus as it goes reports it to
    // the box, which would otherwise take the report half destroyed.
    ~Caixa() override {
        const QList<QAbstractButton*> botoes = buttons();
        for (QAbstractButton* b : botoes)
            delete b;
    }

protected:
    bool event(QEvent* e) override {
        if (cancelarAEsquerda_ &&
            (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Polish))
            CancelarAEsquerda();
        return QDialogButtonBox::event(e);
    }

private:
    // No desktop convention puts the rejecting button before the row's stretch: the box lays out
    // its buttons again whenever one is added or the style changes, so they are moved after each
    // layout.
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

    bool cancelarAEsquerda_;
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
            if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier &&
                botao_->isEnabled()) {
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
    auto* caixa = new Caixa(ordem == OrdemBotoes::CancelarAEsquerda, dialogo);
    // The style only lays out the box: its buttons keep the program's style.
    QDialogButtonBox::ButtonLayout layout = QDialogButtonBox::WinLayout;
    if (ordem == OrdemBotoes::CancelarPrimeiro || ordem == OrdemBotoes::CancelarAEsquerda)
        layout = QDialogButtonBox::GnomeLayout;
    else if (ordem == OrdemBotoes::AplicarAntesDeCancelar)
        layout = QDialogButtonBox::KdeLayout;
    // Not a child of the box, which may use it until its last child is gone.
    auto* estilo = new LayoutBotoesFixo(layout);
    caixa->setStyle(estilo);
    QObject::connect(caixa, &QObject::destroyed, [estilo] { delete estilo; });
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
