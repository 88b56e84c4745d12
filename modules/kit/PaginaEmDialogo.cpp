#include "PaginaEmDialogo.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "TFrameModuloGenerico.h"

namespace kit {

std::optional<bool> PaginaEmDialogo::Executar(QWidget* dono) const {
    QDialog dialogo(dono);
    if (tamanho.isValid())
        dialogo.resize(tamanho);
    TFrameModuloGenerico* pagina = criarPagina(&dialogo);
    if (alturaPagina > 0)
        pagina->setFixedHeight(alturaPagina);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setFixedWidth(76);
    auto* coluna = new QVBoxLayout(&dialogo);
    coluna->addWidget(pagina);
    coluna->addWidget(ok, 0, Qt::AlignHCenter);
    bool aplicada = false;
    QObject::connect(ok, &QPushButton::clicked, &dialogo, [&] {
        if (!aplicarAoConfirmar)
            dialogo.accept();
        else if (pagina->Aplicar()) {
            aplicada = true;
            dialogo.accept();
        }
    });
    if (aoAbrir)
        aoAbrir(dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return aplicarAoConfirmar ? aplicada : pagina->Aplicar();
}

} // namespace kit
