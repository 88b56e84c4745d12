#pragma once

// The force/AUTO dialog every package shows for a running block: the live data, the forced flag
// found on opening, the buttons "Cancelar", "AUTO" and "FORÇAR" and the one forcing order of
// Forcamento.h. A package's dialog adds its value controls and says what FORÇAR writes.

#include <cstdint>
#include <vector>

#include <QDialog>
#include <QString>

#include "Forcamento.h"

class QBoxLayout;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kit {

class CampoFloat;
class CampoReal;

class DialogoForcar : public QDialog {
public:
    // `erroForcar` and `erroAuto` are the messages of a failed write of each button.
    DialogoForcar(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, int offsetForcado,
                  const QString& titulo, const QString& erroForcar, const QString& erroAuto);

    int OffsetForcado() const { return offsetForcado_; }

    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAuto = nullptr;
    QPushButton* btnForce = nullptr;

    void btnForceClick();
    void btnAutoClick();

protected:
    // Puts the value controls above the buttons; called once by each dialog's constructor.
    void Montar(QWidget* valores);
    // The value writes of FORÇAR, after the forced flag, in order.
    virtual std::vector<Escrita> EscritasValores() = 0;

    // Value controls filled from the live data; a failed read leaves 0 or false.
    CampoFloat* CampoFloatEm(QWidget* pai, int offset, const char* nome);
    QSpinBox* CampoInteiroEm(QWidget* pai, int offset, int bytes, const char* nome);
    // "FALSE" and "TRUE" (named as given) in `pai`, put into `linha` ("TRUE" first with
    // `verdadeiroPrimeiro`); checked as the byte at `offset` reads, or the opposite with `oposto`.
    // Answers "TRUE".
    QRadioButton* RadiosEm(QWidget* pai, QBoxLayout* linha, int offset, bool oposto, const char* nomeFalso,
                           const char* nomeVerdadeiro, bool verdadeiroPrimeiro = false);

    // Writes of a value control.
    static Escrita EscritaBool(int offset, const QRadioButton* verdadeiro);
    static Escrita EscritaFloat(int offset, CampoFloat* campo);
    static Escrita EscritaInteiro(int offset, int bytes, QSpinBox* campo);

    LeituraEscritaModuloDebugGenerica* debug_;

private:
    int offsetForcado_;
    bool forcadoAntes_;
    QString erroForcar_;
    QString erroAuto_;
};

} // namespace kit
