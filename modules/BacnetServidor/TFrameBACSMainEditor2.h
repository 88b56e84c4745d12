#pragma once

// The module's main editor: every BACnet object of the project, one row per block, sortable by any
// column, with the list's print and spreadsheet export.

#include <QString>
#include <QStringList>

#include "EditorLista.h"

namespace bacs {

class TFrameBACSMainEditor2 : public kit::EditorLista {
public:
    TFrameBACSMainEditor2(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono);

    // A main editor writes nothing of its own.
    bool Aplicar() override { return true; }

    static QString GetTextoTipo(const QString& objeto);
    static QString GetTextoSubtipo(const QString& objeto, const QString& subtipo);
    // The texts of one row, in column order; "Erro" for a value the block lacks.
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco);

protected:
    // A diagram renamed while the editor is open: its rows show the new name at the next show or
    // repaint.
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // The row's object in its property dialog; "Salvar" applies it.
    bool EditarBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool DiagramaRenomeado() const;

    bool releituraPendente_ = false;
};

} // namespace bacs
