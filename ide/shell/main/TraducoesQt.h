#pragma once

class QCoreApplication;

// Qt's own texts (standard buttons, file and print dialogs) in the program's language, Portuguese
// of Brazil, from the translations installed with Qt. False when none was found: the texts stay
// in English.
bool InstalarTraducoesQt(QCoreApplication* app);
