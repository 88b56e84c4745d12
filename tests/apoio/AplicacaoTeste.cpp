#include "AplicacaoTeste.h"

#include <QApplication>
#include <QByteArray>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "Exporta.h"

// The leak sanitizer's check, where the program has one (not under the thread sanitizer).
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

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

// At exit Qt stops the threads of its pool (images are scaled on them) and lets them end unjoined;
// the leak check the sanitizer makes at exit then walks threads that are still going away, and
// crashes on one now and then. It is made at the end of the tests instead, while they wait for work:
// in tests they never expire.
class VazamentosNoFim : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (__lsan_do_leak_check != nullptr)
            __lsan_do_leak_check();
    }
};

} // namespace

QApplication& AplicacaoTeste() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        anterior = qInstallMessageHandler(TratarMensagem);
        static int argc = 1;
        static char nome[] = "dravik_tests";
        static char* argv[] = {nome, nullptr};
        auto* aplicacao = new QApplication(argc, argv);
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
        ::testing::UnitTest::GetInstance()->listeners().Append(new VazamentosNoFim);
        return aplicacao;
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
