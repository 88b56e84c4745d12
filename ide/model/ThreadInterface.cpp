#include "ThreadInterface.h"

#include <QCoreApplication>
#include <QThread>

void ChamarNaInterface(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

void EsperarThread(QThread* thread) {
    QCoreApplication* app = QCoreApplication::instance();
    const bool naInterface = app != nullptr && QThread::currentThread() == app->thread();
    while (!thread->wait(naInterface ? 5 : 100)) {
        if (naInterface)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
