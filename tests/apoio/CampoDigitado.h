#pragma once

// Typing into a field as a user does: all of it selected and deleted, the text typed key by key;
// then the field left (its focus taken away), or Enter pressed in it. The caller links Qt6::Test.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace teste {

// The line a field types into: a line edit itself, or a spin box's.
inline QLineEdit* LinhaDoCampo(QWidget* campo) {
    auto* linha = qobject_cast<QLineEdit*>(campo);
    return linha != nullptr ? linha : campo->findChild<QLineEdit*>();
}

inline void Digitar(QWidget* campo, const QString& texto) {
    QLineEdit* linha = LinhaDoCampo(campo);
    linha->selectAll();
    QTest::keyClick(linha, Qt::Key_Delete);
    QTest::keyClicks(linha, texto);
}

inline void Sair(QWidget* campo) {
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &saida);
}

inline void DigitarESair(QWidget* campo, const QString& texto) {
    Digitar(campo, texto);
    Sair(campo);
}

} // namespace teste
