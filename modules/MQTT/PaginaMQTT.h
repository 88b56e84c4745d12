#pragma once

// What the three MQTT pages share: how they read the block's stored values.

#include <QString>
#include <QtGlobal>

class LeituraEscritaModuloGenerica;
class QWidget;

namespace mqtt {

// The instance's module value; a null text when absent.
QString ValorPagina(LeituraEscritaModuloGenerica& bloco, const char* nome);

// A stored decimal number: `padrao` when absent, false when it is no decimal number; within the
// limits it is taken as it is, beyond them it is cropped.
bool NumeroPagina(const QString& texto, qint64 minimo, qint64 maximo, qint64 padrao, qint64& valor);

// The index of a list of `itens` entries; an absent or out of range one gives `padrao`.
bool ItemPagina(const QString& texto, int itens, int padrao, int& indice);

// The page's check message, in the program's message box.
void AvisoPagina(QWidget* pagina, const QString& texto);

} // namespace mqtt
