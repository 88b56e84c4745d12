#include "AplicacaoTeste.h"

#include <QApplication>

QApplication& AplicacaoTeste() {
    static int argc = 1;
    static char nome[] = "dravik_tests";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own statics go first at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Font libraries keep caches for the life of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\n";
}
