#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace bacs {

class KyBacnetDestination;

// The notification class block's page: instance, name, description, the priorities and
// acknowledgements of the three transitions, and the destinations, edited one at a time.
class TFrameBACSNotificationClassPropertyEditor
    : public kit::PaginaCarregada<TFrameBACSNotificationClassPropertyEditor> {
public:
    ~TFrameBACSNotificationClassPropertyEditor() override;

    bool Aplicar() override;

    // Appends a row for a destination the frame then owns; `texto` is its stored text when it did
    // not read, so that it is shown and never written back as something else.
    void AdicionarItemDestino(KyBacnetDestination* destino, const QString& textoIlegivel = {});
    void AtualizarItensDestino();

private:
    friend class kit::PaginaCarregada<TFrameBACSNotificationClassPropertyEditor>;

    struct Linha {
        std::unique_ptr<KyBacnetDestination> destino;
        QString textoIlegivel; // empty once the destination reads
    };

    TFrameBACSNotificationClassPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when the stored destination count is no whole number from 0 to 255.
    bool Carregar();
    void btnAddDestinationClick();
    void btnRemoveDestinationClick();
    void btnEditDestinationClick();
    void AtualizarBotoes();
    int LinhaSelecionada() const;
    QString MensagemIlegivel(int linha) const;

    LeituraEscritaModuloGenerica* bloco_;
    std::vector<Linha> linhas_;
    QLineEdit* editInstance_;
    QLineEdit* editName_;
    QLineEdit* editDescription_;
    QLineEdit* editPriority_[3];
    QCheckBox* checkACK_[3];
    QTreeWidget* listDestination_;
    QPushButton* btnAddDestination_;
    QPushButton* btnRemoveDestination_;
    QPushButton* btnEditDestination_;
};

} // namespace bacs
