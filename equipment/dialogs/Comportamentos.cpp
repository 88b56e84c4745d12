/*
 * Holds the rules of two special parts of the dialogs. The auxiliary port enables its address,
 * speed, parity and stop-bit controls from a table indexed by protocol code. The display password
 * is guarded in three places: a key filter for typing, a validator for other input, and a final
 * check before saving.
 */
#include "Comportamentos.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace equip::dialogo {

namespace {

struct RegraPorta {
    bool endereco;
    int minimo; // -1: limits unchanged
    int maximo;
    bool velocidade;
    bool paridade;
    bool stopBits;
};

// By protocol code: 0 disabled, 1 Modbus slave, 2 Modbus master, 3 BACnet MS/TP, 4 Climate.
constexpr RegraPorta kRegras[] = {
    {false, -1, -1, false, false, false}, {true, 1, 255, true, true, true},
    {false, -1, -1, true, true, true},    {true, 0, 127, true, false, false},
    {true, 0, 127, false, false, false},
};

// Works on the key press, before the edit sees it; returning true drops the key. Ctrl combinations
// pass, so a paste still reaches the edit, where the validator decides.
class FiltroSenha : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Editing and navigation keys carry no printable text and pass.
            if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier) &&
                (t.size() != 1 || t.at(0) < QLatin1Char('1') || t.at(0) > QLatin1Char('4')))
                return true;
        }
        return QObject::eventFilter(alvo, e);
    }
};

} // namespace

// Finds the port's controls by object name and skips those the dialog lacks, so the dialog must be
// built before the first call.
void AplicarPortaAuxiliar(QWidget* dialogo, const QComboBox* protocolo) {
    const QVariant codigo = protocolo->currentData();
    if (!codigo.isValid())
        return; // a protocol the list does not know: leave the port as it is
    const int p = codigo.toInt();
    if (p < 0 || p >= static_cast<int>(std::size(kRegras)))
        return;
    const RegraPorta& r = kRegras[p];
    if (auto* e = dialogo->findChild<QSpinBox*>(QStringLiteral("editAuxAddress"))) {
        e->setEnabled(r.endereco);
        // Narrowing the range also cuts the current value: going from protocol 3 to 1 turns
        // address 0 into 1. Disabled and master leave the limits alone.
        if (r.minimo >= 0)
            e->setRange(r.minimo, r.maximo);
    }
    if (auto* c = dialogo->findChild<QWidget*>(QStringLiteral("comboAuxBaud")))
        c->setEnabled(r.velocidade);
    if (auto* c = dialogo->findChild<QWidget*>(QStringLiteral("comboAuxParity")))
        c->setEnabled(r.paridade);
    if (auto* c = dialogo->findChild<QWidget*>(QStringLiteral("comboAuxStops")))
        c->setEnabled(r.stopBits);
}

void PrepararSenhaDisplay(QLineEdit* edit) {
    edit->setMaxLength(4);
    // The edit owns both the validator and the filter, so they are deleted with it.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
    edit->installEventFilter(new FiltroSenha(edit));
}

// The empty text is refused here although the validator accepts it. "0420" passes and "12345" does
// not. Comparing with '0' and '9' keeps out digits of other scripts.
bool SenhaDisplayValida(const QString& texto) {
    if (texto.isEmpty() || texto.size() > 4)
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace equip::dialogo
