#pragma once

class QApplication;

namespace teste {

// The process's widget application for tests (offscreen unless a platform is set), made on first
// use and never destroyed: Qt's own statics go first at exit. From then on a Qt warning about
// threads (an object, timer or pixmap used from a thread that does not own it) fails the running
// test.
QApplication& AplicacaoTeste();

// Base of fixtures whose members are widgets: the application exists before them.
struct ComAplicacao {
    ComAplicacao() { AplicacaoTeste(); }
};

} // namespace teste
