#pragma once

#include <cstdint>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class VarBloco;

// Adds or edits one definition of a block project (input, internal variable, parameter,
// configuration or accumulator) and checks what was typed before it closes with OK.
class TFormAddEditVariavel : public QDialog {
public:
    // `var` null: a new definition of that category (TipoVarBloco).
    TFormAddEditVariavel(QWidget* dono, const VarBloco* var, std::uint8_t categoria);

    // The message that keeps the dialog open; empty when what was typed is acceptable.
    QString Verificar() const;
    void accept() override;

    QString Nome() const;
    // tvInvalido while no type is chosen.
    std::uint8_t Tipo() const;
    // The default as stored: the value text, "0"/"1" for Bool and Bit; empty when not ticked.
    QString ValorPadrao() const;
    QString Minimo() const;
    QString Maximo() const;
    int TamanhoArray() const;
    QString DebugAs() const;
    void SelecionarDebugAs(const QString& nome);

    QLineEdit* edNome = nullptr;
    QComboBox* cbTipo = nullptr;
    QLabel* lbMin = nullptr;
    QLineEdit* edMin = nullptr;
    QLabel* lbMax = nullptr;
    QLineEdit* edMax = nullptr;
    QCheckBox* cbValorPadrao = nullptr;
    QLineEdit* edValor = nullptr;
    QComboBox* cbBool = nullptr;
    QLabel* lbTamArray = nullptr;
    QSpinBox* seTamArray = nullptr;
    QComboBox* cbDebugAs = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MudouTipo();
    void ValorPadraoClick();
    void HabilitarValor();
    bool ListaCurta() const;
    bool EhReal() const;
    QString TextoGuardado(const QLineEdit* campo) const;
    void MostrarBalao();

    std::uint8_t categoria_;
};
