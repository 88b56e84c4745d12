#pragma once

// Block parameters a page writes. The program keeps a block's parameters as its library block
// defines them and drops a write to one the block lacks (a library block older than the package):
// a page asks first, and refuses its OK with a message rather than lose what the user typed.

#include <QString>
#include <QStringList>

class LeituraEscritaModuloGenerica;
class QWidget;

namespace kit {

// Those of `nomes` the placed block has no parameter of.
QStringList ParametrosAusentes(LeituraEscritaModuloGenerica& bloco, const QStringList& nomes);

// "O bloco não tem o parâmetro 'X' ..." for `ausentes`; empty when none is.
QString MensagemParametrosAusentes(const QStringList& ausentes);

// True when the block has every one of `nomes`; else shows the message on `pagina` under `titulo`
// and answers false.
bool ConferirParametros(QWidget* pagina, const QString& titulo, LeituraEscritaModuloGenerica& bloco,
                        const QStringList& nomes);

} // namespace kit
