#pragma once

// The module's main editor: every BACnet object of the project, one row per block, sortable by any
// column, with the list's print and spreadsheet export.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "TFrameModuloGenerico.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace bacs {

class TFrameBACSMainEditor2 : public TFrameModuloGenerico {
public:
    TFrameBACSMainEditor2(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono);

    // A main editor writes nothing of its own.
    bool Aplicar() override { return true; }

    void AtualizarLista();
    // The rows' texts in the list's current order, columns as shown.
    QList<QStringList> LinhasOrdenadas() const;

    static QString GetTextoTipo(const QString& objeto);
    static QString GetTextoSubtipo(const QString& objeto, const QString& subtipo);

    // Numbers before texts, numbers by value, texts by character codes: a strict order for any mix.
    static bool Menor(const QString& a, const QString& b);

private:
    void Colorir();
    // The row's object in its property dialog; "Salvar" applies it and every row is read again.
    void EditarLinha(QTreeWidgetItem* item);
    void Imprimir();
    void Exportar();

    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
    QPushButton* btnImprimir_;
    QPushButton* btnExportar_;
};

} // namespace bacs
