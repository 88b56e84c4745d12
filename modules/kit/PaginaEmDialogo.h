#pragma once

// A module's property page shown alone in a modal dialog with one "OK" under it: how the list
// editors edit the row a user double-clicks.

#include <functional>
#include <optional>

#include <QSize>

class QDialog;
class QWidget;
class TFrameModuloGenerico;

namespace kit {

// `desenho` (may be empty) grown to what the dialog's content asks for, every layout measured afresh.
QSize TamanhoQueCabe(QDialog& dialogo, QSize desenho);

struct PaginaEmDialogo {
    // Makes the page with the dialog as its parent.
    std::function<TFrameModuloGenerico*(QDialog*)> criarPagina;
    // OK applies the page and the dialog stays open while the page refuses; otherwise OK closes
    // the dialog and the page is applied afterwards.
    bool aplicarAoConfirmar = false;
    // Empty: the layout's own size. Zero: the page's own height. Either grows to what the page
    // needs.
    QSize tamanho;
    int alturaPagina = 0;
    // Told of the dialog before it runs (tests answer it there).
    std::function<void(QDialog&)> aoAbrir;

    // Nothing when cancelled; otherwise what the page's Aplicar answered.
    std::optional<bool> Executar(QWidget* dono) const;
};

} // namespace kit
