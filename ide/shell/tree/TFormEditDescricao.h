#pragma once

#include <array>
#include <cstdint>

#include <QWidget>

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

    ProjetoBloco* GetProjeto() const { return projeto_; }
    // The editor of the page shown.
    QTextEdit* EditorAtual() const;
    // Applies the three style buttons' states to the selection of the page shown.
    void AplicarEstilo();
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
    void SelecaoMudou();
    void Mesclar(const class QTextCharFormat& formato);

    ProjetoBloco* projeto_;
    // Bit 0 bold, bit 1 italic, bit 2 underline.
    std::uint8_t estilo_ = 0;
    // Set while the controls show the selection, so that showing is not applied back.
    bool atualizando_ = false;
};
