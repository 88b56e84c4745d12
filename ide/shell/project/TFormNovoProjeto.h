#pragma once

#include <QDialog>

class GrupoProjetosBase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The kind, name and controller model of a new project. `grupo`: the group it joins (its names are
// taken); null for a new group.
class TFormNovoProjeto : public QDialog {
public:
    explicit TFormNovoProjeto(QWidget* dono = nullptr, const GrupoProjetosBase* grupo = nullptr);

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
    const GrupoProjetosBase* grupo_;
    int tipo_ = 1;
};
