/*
 * Declares the Qt side of the dialog service: a call shows a modal dialog and returns the user's
 * answer, and the class itself keeps no state between calls.
 */
#pragma once

#include "ServicoDialogos.h"

// The program's message boxes and its file, folder, colour and font dialogs.
class DialogosWidgets : public ServicoDialogos {
public:
    int Mostrar(TipoDialogo tipo, const QString& texto) override;
    int Perguntar(const QString& texto, RespostaSegura segura) override;
    // An empty string means the user cancelled, here and in the other file and folder methods.
    QString AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                         const QString& filtro) override;
    QString SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                          const QString& filtro) override;
    QString AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                const QString& filtro) override;
    QString EscolherPasta(QWidget* dono, const QString& titulo) override;
    // nullopt means cancelled, so the caller keeps the colour it had.
    std::optional<int> EscolherCor(QWidget* dono, int inicial) override;
    std::optional<QFont> EscolherFonte(QWidget* dono, const QFont& inicial) override;
};
