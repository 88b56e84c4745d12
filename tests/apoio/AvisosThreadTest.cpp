// Qt's warnings about threads fail the test that prints them; other warnings only print.
#include <thread>

#include <QObject>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "AplicacaoTeste.h"

namespace {

TEST(AvisosThread, ATimerStartedFromAnotherThreadFailsTheTest) {
    teste::AplicacaoTeste();
    QTimer relogio;
    // The handler runs in the thread that warned, so failures are gathered from all threads; the
    // join keeps that failure inside the checked statement.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { relogio.start(1000); }).join(),
                                           "Timers cannot be started from another thread");
}

TEST(AvisosThread, AChildOfAnObjectOfAnotherThreadFailsTheTest) {
    teste::AplicacaoTeste();
    QObject pai;
    // Qt refuses the parent from another thread, so `pai` never owns the child and it is deleted
    // here.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { delete new QObject(&pai); }).join(),
                                           "different thread");
}

TEST(AvisosThread, OtherWarningsOnlyPrint) {
    teste::AplicacaoTeste();
    // Holds none of the phrases AvisoDeThread looks for, so no failure is added.
    qWarning("an ordinary warning");
}

} // namespace
