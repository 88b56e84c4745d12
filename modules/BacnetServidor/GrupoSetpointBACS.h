#pragma once

// One published entry of a room display block: the check box that publishes it, its object name,
// its instance and, for a setpoint, its unit, with the keys that hold them in section "bacs".

#include <QGroupBox>
#include <QString>

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace bacs {

class GrupoSetpointBACS : public QGroupBox {
public:
    struct Chaves {
        QString hab, name, instance, unit; // unit empty for an entry without one
    };

    // `sufixo` names the controls ("1" gives checkSP1, editName1 ...; "OPERMODE" gives
    // checkOPERMODE, editOPERMODE_Name ...). A setpoint paints its disabled fields grey.
    GrupoSetpointBACS(const QString& legenda, const QString& sufixo, Chaves chaves, bool setpoint,
                      QWidget* pai = nullptr);

    // False when a stored unit, or a mode's stored instance, is no whole number.
    bool Carregar(LeituraEscritaModuloGenerica& bloco);
    // Checks a ticked entry; the first failure shows its message.
    bool Validar(QWidget* dono, const QString& rotuloInstancia, const QString& mensagemNome) const;
    void Salvar(LeituraEscritaModuloGenerica& bloco) const;

    QCheckBox* check() const { return check_; }

private:
    void checkClick();

    Chaves chaves_;
    bool setpoint_;
    QCheckBox* check_;
    QLineEdit* editName_;
    QLineEdit* editInstance_;
    QComboBox* comboUnit_ = nullptr;
};

} // namespace bacs
