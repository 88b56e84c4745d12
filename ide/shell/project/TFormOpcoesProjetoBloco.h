#pragma once

#include <QByteArray>
#include <QDialog>

class Licenca;
class ProjetoBloco;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// A block project's name, versions, description, category and icon. Works on copies; the project
// is changed only by AplicarOpcoes, after OK.
class TFormOpcoesProjetoBloco : public QDialog {
public:
    TFormOpcoesProjetoBloco(QWidget* dono, const ProjetoBloco& bloco);

    // The icon's PNG bytes; empty: none.
    const QByteArray& GetIcone() const { return icone_; }
    void AplicarOpcoes(ProjetoBloco& bloco, const Licenca& licenca) const;

    void btOKClick();
    void imgClick();

    QLineEdit* edNome = nullptr;
    QLineEdit* edVLogica = nullptr;
    QSpinBox* seVGrafica = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    QLineEdit* edCategoria = nullptr;
    QLabel* icone = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MostrarIcone();
    const ProjetoBloco* bloco_;
    QByteArray icone_;
};

// The project's options operation: the dialog, modal, and its values applied on OK. A graphic
// version that is no integer (a hand-edited file) is reported and nothing opens.
bool EditarOpcoesProjetoBloco(ProjetoBloco& bloco);
