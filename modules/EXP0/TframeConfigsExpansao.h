#pragma once

// A unit's channel configuration frame: one list of signal types per channel, in group boxes
// side by side. Its configuration string (one digit per channel) goes to the slot's "config"
// global when the frame is made and on every change. A stored string of the right length with a
// character that is no item of its channel is kept as it was: that channel shows no type, keeps
// its character until the user chooses one, and the frame names it in Recusa.

#include <vector>

#include <QFrame>
#include <QString>
#include <QStringList>

class LeituraEscritaModuloGlobaisGenerica;
class QComboBox;

namespace exp0 {

struct GrupoCanais {
    const char* titulo;   // group box caption
    const char* rotulo;   // channel caption prefix ("IN" gives "IN1:")
    const char* nome;     // list name prefix ("comboIN" gives comboIN1)
    int primeiro, ultimo; // channel numbers
    QStringList itens;
    int deslocamento = 0; // added to the item position to give the digit
};

class TframeConfigsExpansao : public QFrame {
public:
    QString Configuracao() const;
    // Empty when every channel has a type; else the message naming the slot and the first
    // channel whose stored character is no type of its list.
    QString Recusa() const;

protected:
    TframeConfigsExpansao(QWidget* dono, int slot, LeituraEscritaModuloGlobaisGenerica* globais,
                          const std::vector<GrupoCanais>& grupos);
    QComboBox* Lista(const QString& nome) const;
    // Reads the slot's string (a string of another length, or none, selects the first item
    // everywhere) and writes it back, unless it holds a character that is no item.
    void Carregar();

private:
    void Gravar();

    int slot_;
    LeituraEscritaModuloGlobaisGenerica* globais_;
    struct Canal {
        QComboBox* lista;
        int deslocamento;
        QString nome;     // "IN3"
        QChar armazenado; // the stored character, while it is no item
    };
    std::vector<Canal> canais_;
};

} // namespace exp0
