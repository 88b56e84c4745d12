#pragma once

#include <functional>

// Runs the program's body (start-up and message loop) and answers its result. An exception that
// escapes it is shown as an error box reading "Erro\r\n" and its message (an exception that is no
// std::exception has an empty message); the answer is then 0.
int ExecutarPrograma(const std::function<int()>& corpo);
