#pragma once

// The small prompt of the main editor's bulk commands: one value of a kind (any text, a 64-bit or
// 32-bit integer, a real number), refused with a message and kept open until it converts.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mdbs {

class TFormMDBSParam : public QDialog {
public:
    enum Tipo { tTexto = 0, tInteiro64 = 1, tInteiro32 = 2, tReal = 3 };

    TFormMDBSParam(QWidget* dono, const QString& padrao, int tipo, const QString& rotulo);

    // "OK": accepts the text when it converts to the kind asked.
    void BitBtn2Click();

    int tipo;
    QString valor;

    QLabel* Label1;
    QLineEdit* editValue;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace mdbs
