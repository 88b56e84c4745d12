// The dialogs' button row keeps the order each dialog has always shown, on any desktop: the box
// alone would sort its buttons by the desktop's convention.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include "AplicacaoTeste.h"
#include "BotoesDialogo.h"

namespace {

using widgets::OrdemBotoes;

// One button to add: the role is what the row is ordered by, the text is UTF-8 and names the
// button in the expected list.
struct Botao {
    const char* texto;
    QDialogButtonBox::ButtonRole papel;
};

// The texts of the box's buttons from left to right, as its dialog shows them.
QStringList DaEsquerda(QDialog& dialogo, QDialogButtonBox* caixa) {
    // Gives the dialog its layout and shows it, so call it once for each dialog, and before any
    // check that reads a button's position.
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(caixa);
    dialogo.resize(600, 80);
    dialogo.show();
    // The layout places the buttons while events are handled; without this the x positions sorted
    // below might not be the final ones.
    QApplication::processEvents();
    std::vector<QPushButton*> botoes;
    // The box lists its buttons in an order that need not be the one on screen, hence the sort by
    // x. A button the box makes from a text and a role is a QPushButton, so the cast holds.
    for (QAbstractButton* b : caixa->buttons())
        botoes.push_back(static_cast<QPushButton*>(b));
    std::sort(botoes.begin(), botoes.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList textos;
    for (QPushButton* b : botoes)
        textos << b->text();
    return textos;
}

} // namespace

TEST(BotoesDialogo, EachOrderHoldsWhateverTheDesktopsConvention) {
    // Buttons are added in another order than expected in most rows, so a row that merely kept the
    // order of adding would fail: Cancelar, OK, ?, Aplicar must come out as ?, OK, Aplicar,
    // Cancelar. CancelarPrimeiro and CancelarAEsquerda expect the same list; only the edge check
    // at the end of the loop tells them apart.
    const struct {
        OrdemBotoes ordem;
        std::vector<Botao> adicionados; // in the order the dialog adds them
        QStringList esperado;
    } casos[] = {
        {OrdemBotoes::CancelarPrimeiro,
         {{"OK", QDialogButtonBox::AcceptRole}, {"Cancelar", QDialogButtonBox::RejectRole}},
         {"Cancelar", "OK"}},
        {OrdemBotoes::CancelarAEsquerda,
         {{"OK", QDialogButtonBox::AcceptRole}, {"Cancelar", QDialogButtonBox::RejectRole}},
         {"Cancelar", "OK"}},
        {OrdemBotoes::AceitarPrimeiro,
         {{"Cancelar", QDialogButtonBox::RejectRole}, {"OK", QDialogButtonBox::AcceptRole}},
         {"OK", "Cancelar"}},
        {OrdemBotoes::AceitarPrimeiro,
         {{"Aplicar", QDialogButtonBox::ApplyRole},
          {"Cancelar", QDialogButtonBox::RejectRole},
          {"OK", QDialogButtonBox::AcceptRole}},
         {"OK", "Cancelar", "Aplicar"}},
        {OrdemBotoes::AplicarAntesDeCancelar,
         {{"Cancelar", QDialogButtonBox::RejectRole},
          {"OK", QDialogButtonBox::AcceptRole},
          {"?", QDialogButtonBox::HelpRole},
          {"Aplicar", QDialogButtonBox::ApplyRole}},
         {"?", "OK", "Aplicar", "Cancelar"}},
    };
    teste::AplicacaoTeste();
    // Kept as a name, not as a pointer: the application owns its style and deletes it when another
    // is set. The last line of the test makes a new style from this name, so later tests do not
    // run with the last desktop's layout.
    const QString estiloDoPrograma = QApplication::style()->name();
    for (QDialogButtonBox::ButtonLayout desktop :
         {QDialogButtonBox::WinLayout, QDialogButtonBox::MacLayout, QDialogButtonBox::KdeLayout,
          QDialogButtonBox::GnomeLayout}) {
        // A desktop whose convention is another than the order asked for.
        QApplication::setStyle(new widgets::LayoutBotoesFixo(desktop));
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message()
                         << "desktop " << desktop << ", " << c.esperado.join(' ').toStdString());
            // A new dialog for each case: the box is its child and goes with it, so no button of
            // one case is seen by the next.
            QDialog dialogo;
            auto* caixa = widgets::BotoesDialogo(c.ordem, &dialogo);
            for (const Botao& b : c.adicionados)
                caixa->addButton(QString::fromUtf8(b.texto), b.papel);
            // This shows the dialog too, so it has to stay ahead of the position check below.
            EXPECT_EQ(DaEsquerda(dialogo, caixa), c.esperado);
            const QList<QAbstractButton*> botoes = caixa->buttons();
            // The result is used without a check for the end, which holds because each row of the
            // table adds a button with RejectRole. A new row needs one as well.
            const auto cancelar = std::find_if(botoes.begin(), botoes.end(), [caixa](QAbstractButton* b) {
                return caixa->buttonRole(b) == QDialogButtonBox::RejectRole;
            });
            // At the left edge only where the order says so.
            EXPECT_EQ((*cancelar)->x() < caixa->width() / 2, c.ordem == OrdemBotoes::CancelarAEsquerda);
        }
    }
    QApplication::setStyle(QStyleFactory::create(estiloDoPrograma));
}

TEST(BotoesDialogo, TheUsualRowMakesItsAcceptingButtonTheDefault) {
    teste::AplicacaoTeste();
    for (OrdemBotoes ordem : {OrdemBotoes::CancelarPrimeiro, OrdemBotoes::AceitarPrimeiro}) {
        QDialog dialogo;
        const auto b = widgets::BotoesAceitarCancelar(ordem, &dialogo, QStringLiteral("Salvar"));
        EXPECT_EQ(b.aceitar->text(), "Salvar");
        // Checked before the dialog is shown, since a button box that has no default picks its
        // first accepting button when shown. At this point the default can only come from the
        // function that built the row.
        EXPECT_TRUE(b.aceitar->isDefault());
        EXPECT_EQ(b.cancelar->text(), "Cancelar");
        EXPECT_EQ(b.caixa->buttonRole(b.cancelar), QDialogButtonBox::RejectRole);
        // The same two buttons swap places with the order, while the default asserted above stays
        // with the accepting one.
        const QStringList esperado = ordem == OrdemBotoes::CancelarPrimeiro
                                         ? QStringList{"Cancelar", "Salvar"}
                                         : QStringList{"Salvar", "Cancelar"};
        EXPECT_EQ(DaEsquerda(dialogo, b.caixa), esperado);
    }
}

// A dialog whose other buttons come before the row (in the focus chain, after the field): Enter in
// the field presses the row's default, however the row was filled.
TEST(BotoesDialogo, EnterInAFieldPressesTheRowsDefaultNotTheNextButton) {
    teste::AplicacaoTeste();
    const struct {
        const char* caso;
        // Both ways of filling a row share this signature, so the steps below are the same for
        // each. Only the default button comes back, not the box.
        std::function<QPushButton*(QDialog&)> linha; // builds the row, answers its default
    } casos[] = {
        {"the usual row",
         [](QDialog& d) { return widgets::BotoesAceitarCancelar(OrdemBotoes::AceitarPrimeiro, &d).aceitar; }},
        {"a row filled by the dialog",
         [](QDialog& d) {
             auto* caixa = widgets::BotoesDialogo(OrdemBotoes::CancelarAEsquerda, &d);
             caixa->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
             QPushButton* ok = caixa->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
             // Here the dialog itself names the default, as BotoesDialogo is called before there
             // is any button to choose.
             ok->setDefault(true);
             return ok;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDialog dialogo;
        auto* layout = new QVBoxLayout(&dialogo);
        auto* campo = new QLineEdit(&dialogo);
        // A push button in a dialog is an automatic default in Qt, so this one competes for Enter
        // with the row's button.
        auto* outro = new QPushButton(QStringLiteral("Endereço..."), &dialogo);
        layout->addWidget(campo);
        layout->addWidget(outro);
        QPushButton* padrao = c.linha(dialogo);
        // The box is reached as the parent of the button it holds.
        layout->addWidget(padrao->parentWidget());
        int outros = 0, padroes = 0;
        QObject::connect(outro, &QPushButton::clicked, [&] { ++outros; });
        QObject::connect(padrao, &QPushButton::clicked, [&] { ++padroes; });
        dialogo.show();
        // The window is made active, the field focused and the events handled before the key is
        // sent, because the focus has a say in which button a dialog treats as default.
        QApplication::setActiveWindow(&dialogo);
        campo->setFocus();
        QApplication::processEvents();
        QTest::keyClick(campo, Qt::Key_Return);
        // Exactly one click: a key handled twice would fail here as surely as one that went to the
        // other button.
        EXPECT_EQ(padroes, 1);
        EXPECT_EQ(outros, 0);
    }
}
