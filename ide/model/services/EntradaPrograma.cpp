/*
 * Puts every exception that escapes the program's body into an error box through MostrarDialogo;
 * the std::exception handler comes first to keep its message.
 */
#include "EntradaPrograma.h"

#include <exception>

#include <QString>

#include "ServicoDialogos.h"

int ExecutarPrograma(const std::function<int()>& corpo) {
    try {
        return corpo();
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, QStringLiteral("Erro\r\n") + QString::fromUtf8(e.what()));
    } catch (...) {
        MostrarDialogo(TipoDialogo::Erro, QStringLiteral("Erro\r\n"));
    }
    return 0;
}
