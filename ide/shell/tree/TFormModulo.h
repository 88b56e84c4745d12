#pragma once

#include <QDialog>
#include <QString>

class ListaModulos;
class ModuloProjeto;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// One module reference of a block: the module's four-character id and its named parameters.
// A value never typed shows "-", and "-" is what the row gives back: the reference stores it.
class TFormModulo : public QDialog {
public:
    // `modulo` null: a new reference. `lista`: the block's references, for the name check.
    TFormModulo(QWidget* dono, const ModuloProjeto* modulo, const ListaModulos* lista);

    QString GetNome() const;
    int GetNumParams() const;
    QString GetNomeParam(int linha) const;
    // The value as the row shows it: "-" for an empty cell.
    QString GetValorParam(int linha) const;

    void btOKClick();
    void AdicionarParametro();
    void EditarParametro();
    void RemoverParametro();
    // An in-place edit of a row's name: empty is ignored, a name any row carries is refused.
    void RenomearParametro(int linha, const QString& nome);

    QLineEdit* edNome = nullptr;
    QTreeWidget* lvParams = nullptr;
    QPushButton* btAdicionar = nullptr;
    QPushButton* btEditar = nullptr;
    QPushButton* btRemover = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const ModuloProjeto* modulo_;
    const ListaModulos* lista_;
};
