#pragma once

#include <QDialog>
#include <QString>

class ListaModulos;
class ModuloProjeto;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// One module reference of a block: the module's four-character id and its named parameters.
// The rows keep the texts as typed; an empty value is only shown as "-".
class TFormModulo : public QDialog {
public:
    // `modulo` null: a new reference. `lista`: the block's references, for the name check.
    TFormModulo(QWidget* dono, const ModuloProjeto* modulo, const ListaModulos* lista);

    QString GetNome() const;
    int GetNumParams() const;
    QString GetNomeParam(int linha) const;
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
