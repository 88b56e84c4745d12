/*
 * Builds the button row for a property dialog and wires it to one callback: OK runs `aplicar` and
 * ends the dialog with mrOk if it returns true, Aplicar runs it and ignores the answer.
 */
#include "BotoesPropriedade.h"

#include "ServicoDialogos.h"

#include "BotoesDialogo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

BotoesPropriedade CriarBotoesPropriedade(QDialog* dialogo, QBoxLayout* destino,
                                         std::function<bool()> aplicar) {
    const auto linha = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, dialogo);
    BotoesPropriedade b{linha.aceitar, linha.cancelar,
                        linha.caixa->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole)};
    destino->addWidget(linha.caixa);
    // The OK and Aplicar handlers hold copies of `aplicar`, so whatever it captures by reference
    // must outlive the dialog.
    QObject::connect(b.ok, &QPushButton::clicked, dialogo, [dialogo, aplicar] {
        if (aplicar())
            dialogo->done(mrOk);
    });
    QObject::connect(b.cancelar, &QPushButton::clicked, dialogo, [dialogo] { dialogo->done(mrCancelar); });
    widgets::EscapePressiona(dialogo, b.cancelar);
    QObject::connect(b.aplicar, &QPushButton::clicked, dialogo, [aplicar] { aplicar(); });
    return b;
}
