#pragma once

class QApplication;

namespace teste {

// The process's widget application for tests (offscreen unless a platform is set), made on first
// use and never destroyed: Qt's own statics go first at exit.
QApplication& AplicacaoTeste();

// Base of fixtures whose members are widgets: the application exists before them.
struct ComAplicacao {
    ComAplicacao() { AplicacaoTeste(); }
};

} // namespace teste
