#include "PaginaEmDialogo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "BotoesDialogo.h"
#include "TFrameModuloGenerico.h"

namespace kit {

QSize TamanhoQueCabe(QDialog& dialogo, QSize desenho) {
    // Until the dialog is shown its layouts keep what they first measured of each widget, though a
    // page filled its lists since: every widget is measured again.
    for (QWidget* w : dialogo.findChildren<QWidget*>())
        w->updateGeometry();
    return desenho.expandedTo(dialogo.sizeHint());
}

std::optional<bool> PaginaEmDialogo::Executar(QWidget* dono) const {
    QDialog dialogo(dono);
    TFrameModuloGenerico* pagina = criarPagina(&dialogo);
    QDialogButtonBox* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::AceitarPrimeiro, &dialogo);
    botoes->setCenterButtons(true);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setFixedWidth(76);
    auto* coluna = new QVBoxLayout(&dialogo);
    coluna->addWidget(pagina);
    coluna->addWidget(botoes);
    bool aplicada = false;
    QObject::connect(ok, &QPushButton::clicked, &dialogo, [&] {
        if (!aplicarAoConfirmar)
            dialogo.accept();
        else if (pagina->Aplicar()) {
            aplicada = true;
            dialogo.accept();
        }
    });
    // The design sizes are a floor: fonts and styles other than the design's make pages larger, and
    // a page squeezed below its size leaves fields that can be neither read nor typed into.
    const QSize cabe = TamanhoQueCabe(dialogo, tamanho);
    if (alturaPagina > 0)
        pagina->setFixedHeight(std::max(alturaPagina, pagina->sizeHint().height()));
    dialogo.resize(cabe);
    if (aoAbrir)
        aoAbrir(dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return aplicarAoConfirmar ? aplicada : pagina->Aplicar();
}

} // namespace kit
