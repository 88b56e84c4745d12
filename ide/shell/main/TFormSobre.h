#pragma once

#include <QDialog>

class QLabel;
class QTreeWidget;

// The About box: product and version, and every runtime package of the installation with the
// version text it reports, each loaded only for the moment of asking.
class TFormSobre : public QDialog {
public:
    explicit TFormSobre(QWidget* dono = nullptr);

    // "package.release" lines joined as comma text (a line with blanks or commas quoted).
    static QString TextoRelease(const QStringList& linhas);

    QLabel* labelNomeProduto = nullptr;
    QLabel* labelVersao = nullptr;
    QTreeWidget* vt = nullptr;
    QLabel* labelVendor = nullptr;
    QLabel* labelLink = nullptr;
    QLabel* Label3 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AddPacote(const QString& arquivo, const QString& nome, const char* exportacao);
    void AddPasta(const QString& pasta, const char* exportacao);
};
