#pragma once

#include <QString>

#include <functional>

class QColor;
class QFont;
class QWidget;

// The message box and the colour and font dialogs the shape dialogs use, replaceable so tests answer
// them by script. The program points them at its own message service when it starts.
struct ServicosDialogo {
    // Kind 0 error, 1 warning, 2 information, 3 yes/no; answers 1 "OK", 6 "Sim", 7 "Não".
    static std::function<int(int tipo, const QString& texto)> mostrarDialogo;
    // Starts at the colour given; true and the chosen colour when confirmed.
    static std::function<bool(QColor& cor, QWidget* pai)> escolherCor;
    static std::function<bool(QFont& fonte, QWidget* pai)> escolherFonte;
};

// Modal results of the property dialogs.
inline constexpr int ResultadoOK = 1;
inline constexpr int ResultadoCancelar = 2;
