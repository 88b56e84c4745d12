#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

#include "Removivel.h"

class Licenca;
class ProjetoBloco;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;

// A block project's help texts in Portuguese, English and Spanish, as rich text. Every change is
// written into the project's help stream of that page at once, and marks the project modified.
class TFormEditDescricao : public QWidget {
public:
    TFormEditDescricao(QWidget* dono, ProjetoBloco* projeto);

    // Null once the project is gone.
    ProjetoBloco* GetProjeto() const { return projeto_.Get(); }
    // The editor of the page shown.
    QTextEdit* EditorAtual() const;
    // Applies the three style buttons' states to the selection of the page shown.
    void AplicarEstilo();
    // A bitmap file chosen by the user, inserted at the cursor of the page shown. The gate is asked
    // before the file is chosen and again once it is.
    void AdicionarImagem();

    QTabWidget* paginas = nullptr;
    std::array<QTextEdit*, 3> editores{};
    QToolButton* btNegrito = nullptr;
    QToolButton* btItalico = nullptr;
    QToolButton* btSublinhado = nullptr;
    QFontComboBox* cboxFonte = nullptr;
    QSpinBox* seTamanho = nullptr;
    QComboBox* cboxCor = nullptr;
    QPushButton* btImagem = nullptr;

private:
    void Alterado(int pagina);
    // The page's whole text into its stream, with the gate's licence.
    void Gravar(const Licenca& licenca, int pagina);
    void SelecaoMudou();
    void Mesclar(const class QTextCharFormat& formato);

    RefRemovivel<ProjetoBloco> projeto_;
    // Bit 0 bold, bit 1 italic, bit 2 underline.
    std::uint8_t estilo_ = 0;
    // Set while the controls show the selection, so that showing is not applied back.
    bool atualizando_ = false;
};
