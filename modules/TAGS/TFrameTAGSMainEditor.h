#pragma once

// The tags module window: the project's tags, and the payload repository's entries.

#include <QWidget>

#include "ContratoModulo.h"
#include "RepositorioPayload.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

namespace tags {

class TFrameTAGSMainEditor : public QWidget {
public:
    TFrameTAGSMainEditor(const ListaBlocosModulo& blocos, QWidget* dono,
                         payload::RepositorioPayload repositorio = payload::RepositorioPayload());

    void AtualizarPayloads();
    void Novo();
    void Alterar();
    void Remover();

private:
    void MostrarSelecionado();
    void Falha(const QString& motivo);

    payload::RepositorioPayload repositorio_;
    QTabWidget* paginas_;
    QTreeWidget* vtTags_;
    QListWidget* listaPayloads_;
    QLabel* motivoPayload_; // why the selected entry shows no text: it could not be read
    QPlainTextEdit* payloadData_;
};

} // namespace tags
