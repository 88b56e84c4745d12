#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The kind, name and controller model of a new project.
class TFormNovoProjeto : public QDialog {
public:
    explicit TFormNovoProjeto(QWidget* dono = nullptr);

    // 1 equipment, 0 block.
    int GetTipo() const { return tipo_; }
    QString GetNome() const;
    int GetIndiceEquipamento() const;
    // Picks a kind as a click on its selector does.
    void Selecionar(int tipo);
    void Criar();

    QPushButton* pExe = nullptr;
    QPushButton* pBloco = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cboxEquips = nullptr;
    QPushButton* btCriar = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void Pintar();
    int tipo_ = 1;
};
