// The BACnet server's object page inside the block property dialog, on the library's binary
// value blocks as installed: a list that takes typing stores one of its items or nothing, and the
// initial value's caption stands beside its list.

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "AmostraTeste.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "Opcoes.h"
#include "PonteDialogosPacotes.h"
#include "TFormPropBlocoLib.h"
#include "TFrameModuloGenerico.h"

namespace {

class PaginaBacnet : public ::testing::Test {
protected:
    PaginaBacnet() {
        InstalarPonteDialogosPacotes();
        opcoes = std::make_unique<Opcoes>(programa.pasta);
        bib = std::make_unique<Biblioteca>(opcoes->GetPastaBiblioteca());
        bib->Carregar();
        modulos = std::make_unique<ListaGlobalBPLs>(programa.pasta + QStringLiteral("/Modulos"));
        modulos->Carregar();
        equips = std::make_unique<ListaGlobalEquips>(programa.pasta + QStringLiteral("/Equipamentos"));
        equips->Carregar();
        ProjetoExe::Registrar();
        exe = std::make_unique<ProjetoExe>(&grupo, QStringLiteral("P"), QString(), QStringLiteral("1.0"),
                                           opcoes.get());
        exe->SetBiblioteca(bib.get());
        exe->SetEquipamentos(equips.get());
        exe->SetModulos(modulos.get());
        auto d = std::make_unique<Diagrama>(exe.get(), QStringLiteral("D"), QString());
        diagrama = d.get();
        exe->AddDiagrama(*exe->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        dialogos.caixas.clear();
    }

    // Placed as the user places it: the package writes its defaults.
    BlocoProjetoExe* Colocar(const char* nome) {
        BlocoLib* def = bib->GetBlocoPorArquivo(QStringLiteral("BACnet\\%1.bin").arg(QLatin1String(nome)));
        EXPECT_NE(def, nullptr) << nome;
        return def ? diagrama->InserirBloco(*diagrama->GetProjeto()->Licenciar(Ato::Editar), 0, 0, *def, false)
                   : nullptr;
    }

    static QString Param(const BlocoProjetoExe* b, const char* nome) {
        QString v;
        b->GetParamDefault(QLatin1String(nome), v);
        return v;
    }

    amostra::ProgramaAmostra programa;
    DialogosRoteiro dialogos;
    std::unique_ptr<Opcoes> opcoes;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<ListaGlobalBPLs> modulos;
    std::unique_ptr<ListaGlobalEquips> equips;
    GrupoProjetos grupo{QStringLiteral("G"), true};
    std::unique_ptr<ProjetoExe> exe;
    Diagrama* diagrama = nullptr;
};

// Typed into a list and Enter, then OK where Enter left the dialog open: a text that is no item
// is refused with one message and nothing is stored; an item's text in any letters stores it.
TEST_F(PaginaBacnet, TypedListTextsStoreOnlyTheirItems) {
    struct Caso {
        const char* lista;
        const char* texto;
        const char* mensagem; // null: accepted
        const char* param;
        const char* guardado;
    };
    const Caso casos[] = {
        {"comboBVAlarmValue", "Qualquer", "'Qualquer' não é um item da lista 'Valor para alarme'!",
         "ALARM_VALUE", "1"},
        {"comboFaultCode", "falha-xyz", "'falha-xyz' não é um item da lista 'Código falha'!", "FAULT_CODE",
         "1"},
        {"comboFaultCode", "", "Escolha um item da lista 'Código falha'!", "FAULT_CODE", "1"},
        {"comboBVAlarmValue", "inativo", nullptr, "ALARM_VALUE", "0"},
        {"comboFaultCode", "tripped", nullptr, "FAULT_CODE", "15"},
        {"comboFaultCode", "Over-Range", nullptr, "FAULT_CODE", "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " <- " + c.texto);
        BlocoProjetoExe* b = Colocar("ValorBinarioSaida");
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(Param(b, "ALARM_VALUE"), "1");
        ASSERT_EQ(Param(b, "FAULT_CODE"), "1");
        dialogos.caixas.clear();
        {
            TFormPropBlocoLib f(nullptr, b, exe.get());
            ASSERT_EQ(f.framesModulos.size(), 1u);
            TFrameModuloGenerico* pagina = f.framesModulos[0];
            f.show();
            // The alarm's value is typed into once the alarm is on.
            pagina->findChild<QCheckBox*>(QStringLiteral("checkBVAlarmEnable"))->click();
            auto* lista = pagina->findChild<QComboBox*>(QLatin1String(c.lista));
            ASSERT_NE(lista, nullptr);
            ASSERT_TRUE(lista->isEnabled());
            lista->lineEdit()->clear();
            QTest::keyClicks(lista->lineEdit(), QString::fromUtf8(c.texto));
            QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
            if (f.result() != int(mrOk) && dialogos.caixas.empty())
                f.btOK->click();
            EXPECT_EQ(lista->count(), lista->objectName() == QLatin1String("comboFaultCode") ? 15 : 2)
                << "a typed text became an item";
            if (c.mensagem == nullptr) {
                EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();
                EXPECT_EQ(f.result(), int(mrOk));
            } else {
                ASSERT_EQ(dialogos.caixas.size(), 1u);
                EXPECT_EQ(dialogos.caixas[0].texto, QString::fromUtf8(c.mensagem));
                EXPECT_NE(f.result(), int(mrOk));
            }
        }
        EXPECT_EQ(Param(b, c.param), QLatin1String(c.guardado));
        if (c.mensagem != nullptr) {
            EXPECT_EQ(Param(b, "ALARM_ENABLE"), "0") << "a refused OK stored the other fields";
        }
    }
}

// A block stored with codes outside the lists (an older page kept typed texts as items): it opens
// with no fault code chosen and the alarm value on its first item, and a plain OK is refused until
// a fault code is chosen.
TEST_F(PaginaBacnet, CodesStoredOutsideTheListsOpenUnchosenAndOkWantsAFaultCode) {
    BlocoProjetoExe* b = Colocar("ValorBinarioSaida");
    ASSERT_NE(b, nullptr);
    b->SetParamDefault(*b->GetProjeto()->Licenciar(Ato::Editar), QStringLiteral("FAULT_CODE"),
                       QStringLiteral("16"));
    b->SetParamDefault(*b->GetProjeto()->Licenciar(Ato::Editar), QStringLiteral("ALARM_VALUE"),
                       QStringLiteral("2"));
    TFormPropBlocoLib f(nullptr, b, exe.get());
    ASSERT_EQ(f.framesModulos.size(), 1u);
    TFrameModuloGenerico* pagina = f.framesModulos[0];
    auto* falha = pagina->findChild<QComboBox*>(QStringLiteral("comboFaultCode"));
    EXPECT_EQ(falha->currentIndex(), -1);
    EXPECT_EQ(pagina->findChild<QComboBox*>(QStringLiteral("comboBVAlarmValue"))->currentText(), "Inativo");
    f.btOK->click();
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, QStringLiteral("Escolha um item da lista 'Código falha'!"));
    EXPECT_EQ(Param(b, "FAULT_CODE"), "16");
    falha->setCurrentIndex(2);
    f.btOK->click();
    EXPECT_EQ(f.result(), int(mrOk));
    EXPECT_EQ(Param(b, "FAULT_CODE"), "3");
    EXPECT_EQ(Param(b, "ALARM_VALUE"), "0");
}

// The binary value's initial state: the caption "Valor inicial:" on the row of its False/True list.
TEST_F(PaginaBacnet, InitialValueCaptionStandsBesideItsList) {
    BlocoProjetoExe* b = Colocar("ValorBinario");
    ASSERT_NE(b, nullptr);
    TFormPropBlocoLib f(nullptr, b, exe.get());
    ASSERT_EQ(f.framesModulos.size(), 1u);
    f.show();
    TFrameModuloGenerico* pagina = f.framesModulos[0];
    auto* rotulo = pagina->findChild<QLabel*>(QStringLiteral("textValorInicial"));
    auto* lista = pagina->findChild<QComboBox*>(QStringLiteral("comboValorInicial"));
    ASSERT_TRUE(rotulo && lista);
    ASSERT_TRUE(rotulo->isVisible() && lista->isVisible());
    EXPECT_EQ(rotulo->text(), "Valor inicial:");
    const int meio = rotulo->mapTo(pagina, rotulo->rect().center()).y();
    const QRect caixa(lista->mapTo(pagina, QPoint(0, 0)), lista->size());
    EXPECT_TRUE(meio >= caixa.top() && meio <= caixa.bottom())
        << "caption at " << meio << ", list from " << caixa.top() << " to " << caixa.bottom();
    EXPECT_EQ(lista->itemText(0), "False");
    EXPECT_EQ(lista->itemText(1), "True");
}

} // namespace
