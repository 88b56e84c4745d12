#pragma once

// Pieces a module page is built with, so that every page shows them alike.

#include <QString>
#include <QtGlobal>

class LeituraEscritaModuloGenerica;
class QLabel;
class QSpinBox;
class QWidget;

namespace kit {

// A field's caption, aligned right beside its field.
QLabel* Rotulo(const char* texto);

// A centred integer field within [minimo, maximo] that crops what is typed beyond them.
QSpinBox* Spin(int minimo, int maximo, int valor = 0);

// The field, then its unit text, on one row.
QWidget* ComUnidade(QWidget* campo, const QString& unidade);

// A placed value of section `secao` as a decimal integer; false when absent or no integer.
bool ValorInteiro(LeituraEscritaModuloGenerica& bloco, const QString& secao, const char* nome, qint64& valor);

} // namespace kit
