#pragma once

class QApplication;

// The process's QApplication for GUI tests (offscreen), made on first use and never destroyed.
QApplication& AplicacaoTeste();

// Base of fixtures whose members are widgets: the application exists before them.
struct ComAplicacao {
    ComAplicacao() { AplicacaoTeste(); }
};
