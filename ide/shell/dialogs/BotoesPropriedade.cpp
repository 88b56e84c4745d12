#include "BotoesPropriedade.h"

#include "ServicoDialogos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

BotoesPropriedade CriarBotoesPropriedade(QDialog* dialogo, QBoxLayout* destino,
                                         std::function<bool()> aplicar) {
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    BotoesPropriedade b{new QPushButton(QStringLiteral("OK")), new QPushButton(QStringLiteral("Cancelar")),
                        new QPushButton(QStringLiteral("Aplicar"))};
    linha->addWidget(b.ok);
    linha->addWidget(b.cancelar);
    linha->addWidget(b.aplicar);
    destino->addLayout(linha);
    QObject::connect(b.ok, &QPushButton::clicked, dialogo, [dialogo, aplicar] {
        if (aplicar())
            dialogo->done(mrOk);
    });
    QObject::connect(b.cancelar, &QPushButton::clicked, dialogo, [dialogo] { dialogo->done(mrCancelar); });
    QObject::connect(b.aplicar, &QPushButton::clicked, dialogo, [aplicar] { aplicar(); });
    return b;
}
