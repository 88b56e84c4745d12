#pragma once

// Message boxes of the packages' dialogs. They go through the program's dialog service when it
// has one: a child of the application object named "MostrarDialogo" with the invokable
// `int mostrarMensagem(int icone, QString titulo, QString texto, QString detalhe)` answering the
// button pressed. Without it, a plain message box is shown; without a graphical application,
// nothing. Tests answer through that object.

#include <string>

class QWidget;

namespace equip::dialogo {

enum class Icone : int { Informacao = 1, Aviso = 2, Erro = 3 };

inline constexpr const char* kNomeServico = "MostrarDialogo";

// Answers the standard button pressed (1024 for "OK").
int MostrarMensagem(QWidget* dono, Icone icone, const std::string& titulo, const std::string& texto,
                    const std::string& detalhe = {});

} // namespace equip::dialogo
