#include "AplicacaoTeste.h"

#include <QApplication>

#include "Exporta.h"

namespace teste {

QApplication& AplicacaoTeste() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "dravik_tests";
        static char* argv[] = {nome, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace teste

// Font libraries keep caches for the life of the process; they are not ours to free.
// Visible: the sanitizer runtime finds the hook through the dynamic symbol table.
DRAVIK_EXPORTA const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\n";
}
