#include "AplicacaoTeste.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include "Exporta.h"

namespace teste {

namespace {

QtMessageHandler anterior = nullptr;

// What Qt says when an object, a timer or a pixmap is used from a thread that does not own it.
bool AvisoDeThread(const QString& texto) {
    static const char* const sinais[] = {"different thread", "another thread", "outside the GUI thread",
                                         "not the object's thread"};
    for (const char* s : sinais)
        if (texto.contains(QLatin1String(s)))
            return true;
    return false;
}

void TratarMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo != QtDebugMsg && tipo != QtInfoMsg && AvisoDeThread(texto))
        ADD_FAILURE() << "Qt: " << texto.toStdString();
    if (anterior)
        anterior(tipo, contexto, texto);
}

} // namespace

QApplication& AplicacaoTeste() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        anterior = qInstallMessageHandler(TratarMensagem);
        static int argc = 1;
        static char nome[] = "dravik_tests";
        static char* argv[] = {nome, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace teste

// Font libraries keep caches for the life of the process, and on an X server the desktop bus
// library its connection: they are not ours to free.
// Visible: the sanitizer runtime finds the hook through the dynamic symbol table.
DRAVIK_EXPORTA const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:libdbus-1\n";
}
