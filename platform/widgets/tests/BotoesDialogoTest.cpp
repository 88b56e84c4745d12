// The dialogs' button row keeps the order each dialog has always shown, on any desktop: the box
// alone would sort its buttons by the desktop's convention.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "AplicacaoTeste.h"
#include "BotoesDialogo.h"

namespace {

using widgets::OrdemBotoes;

struct Botao {
    const char* texto;
    QDialogButtonBox::ButtonRole papel;
};

// The texts of the box's buttons from left to right, as the dialog shows them.
QStringList DaEsquerda(QDialogButtonBox* caixa) {
    QDialog dialogo;
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(caixa);
    dialogo.resize(600, 80);
    dialogo.show();
    QApplication::processEvents();
    std::vector<QPushButton*> botoes;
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
    const struct {
        OrdemBotoes ordem;
        std::vector<Botao> adicionados; // in the order the dialog adds them
        QStringList esperado;
    } casos[] = {
        {OrdemBotoes::CancelarPrimeiro,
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
    const QString estiloDoPrograma = QApplication::style()->name();
    for (QDialogButtonBox::ButtonLayout desktop :
         {QDialogButtonBox::WinLayout, QDialogButtonBox::MacLayout, QDialogButtonBox::KdeLayout,
          QDialogButtonBox::GnomeLayout}) {
        // A desktop whose convention is another than the order asked for.
        QApplication::setStyle(new widgets::LayoutBotoesFixo(desktop));
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << "desktop " << desktop << ", " << c.esperado.join(' ').toStdString());
            auto* caixa = widgets::BotoesDialogo(c.ordem);
            for (const Botao& b : c.adicionados)
                caixa->addButton(QString::fromUtf8(b.texto), b.papel);
            EXPECT_EQ(DaEsquerda(caixa), c.esperado);
        }
    }
    QApplication::setStyle(QStyleFactory::create(estiloDoPrograma));
}

TEST(BotoesDialogo, TheUsualRowMakesItsAcceptingButtonTheDefault) {
    teste::AplicacaoTeste();
    for (OrdemBotoes ordem : {OrdemBotoes::CancelarPrimeiro, OrdemBotoes::AceitarPrimeiro}) {
        const auto b = widgets::BotoesAceitarCancelar(ordem, QStringLiteral("Salvar"));
        EXPECT_EQ(b.aceitar->text(), "Salvar");
        EXPECT_TRUE(b.aceitar->isDefault());
        EXPECT_EQ(b.cancelar->text(), "Cancelar");
        EXPECT_EQ(b.caixa->buttonRole(b.cancelar), QDialogButtonBox::RejectRole);
        const QStringList esperado = ordem == OrdemBotoes::CancelarPrimeiro ? QStringList{"Cancelar", "Salvar"}
                                                                            : QStringList{"Salvar", "Cancelar"};
        EXPECT_EQ(DaEsquerda(b.caixa), esperado);
    }
}
