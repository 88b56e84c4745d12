// The equipment and block projects' options dialogs: what they show, their checks and messages,
// and what OK and Cancel leave in the project.
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <utility>

#include "Ajudantes.h"
#include "ApoioShell.h"
#include "Caminhos.h"
#include "CampoDigitado.h"
#include "DialogosProjeto.h"
#include "GrupoProjetos.h"
#include "GrupoProjetosJanela.h"
#include "ListaGlobalEquips.h"
#include "ModuloProjeto.h"
#include "Opcoes.h"
#include "ProgramaComEquipamento.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "TFormAjuda.h"
#include "TFormEditDescricao.h"
#include "TFormModulo.h"
#include "TFormModuloMain.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormOpcoesProjetoExe.h"
#include "Textos.h"

namespace {

QStringList Itens(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// The full text of the messages, since the recorded boxes are compared by their exact wording.
const QString kSemEquipamento =
    QString::fromUtf8("O projeto não tem um equipamento associado. É necessário escolher um da lista.");
const QString kSemVersao = QString::fromUtf8("Por favor, escolha uma versão de configuração do equipamento.");

// A program folder with two equipments ("Teste", whose package answers, and "Vazio", whose
// package exports nothing) and three interface packages.
class OpcoesExe : public ::testing::Test, protected ProgramaComEquipamento {
protected:
    // The project starts with equipment "a.equip" (shown as "Teste"), the default block of version
    // 2, and address 5 of "EndTeste" marked as defined. Many expected values below rest on these.
    // The changes after construction need a licence from the project's gate, as they do in the
    // program.
    OpcoesExe() : ProgramaComEquipamento({"EndTeste.so", "EndCancela.so", "EndSemFormato.so"}, true) {
        projeto = std::make_unique<ProjetoExe>(&grupo, "Caldeira", "Sala 2", "1.0");
        projeto->SetEquipamentos(registro.get());
        projeto->SetArquivoEquipamento(*projeto->Licenciar(Ato::Opcoes), "a.equip");
        projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 2, Padrao(2));
        projeto->SetInterface(*projeto->Licenciar(Ato::Opcoes), "EndTeste", 5, true);
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), projeto.get());
    }

    // Members are destroyed in reverse order: the project goes before its group, and the recorder
    // of message boxes outlives both.
    DialogosRoteiro dialogos;
    GrupoProjetos grupo{QStringLiteral("G"), false};
    std::unique_ptr<ProjetoExe> projeto;
};

TEST_F(OpcoesExe, OpensWithTheProjectsValues) {
    TFormOpcoesProjetoExe f(nullptr, projeto.get());
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opções do Equipamento"));
    EXPECT_EQ(f.edNome->text(), "Caldeira");
    EXPECT_EQ(f.edVersao->text(), "1.0");
    EXPECT_EQ(f.memoDesc->toPlainText(), "Sala 2");
    // The expected order is by name, not the order given to the fixture, so row 0 is "EndCancela"
    // and row 2 is "EndTeste". Later tests choose by these rows.
    EXPECT_EQ(Itens(f.cboxIFace), QStringList({"EndCancela", "EndSemFormato", "EndTeste"}));
    EXPECT_EQ(f.cboxIFace->currentText(), "EndTeste");
    // The text comes from the test package's formatter, applied to the stored address 5.
    EXPECT_EQ(f.pfEndereco->text(), "end 5");
    EXPECT_EQ(Itens(f.cboxEquips), QStringList({"Teste", "Vazio"}));
    EXPECT_EQ(f.cboxEquips->currentText(), "Teste");
    EXPECT_EQ(Itens(f.cboxVersaoConfig), QStringList({"1", "2", "3"}));
    EXPECT_EQ(f.cboxVersaoConfig->currentText(), "2");
    EXPECT_EQ(f.GetConfig(), Padrao(2));
    EXPECT_TRUE(f.btOK->isDefault());
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Opens the dialog on projects that lack something and compares all the boxes shown meanwhile. A
// missing equipment is reported by the dialog; an interface that is not loaded just leaves its row
// empty. The case without a folder has to come last, because it deletes the folder the fixture
// made.
TEST_F(OpcoesExe, OpeningTellsWhatIsMissing) {
    struct Caso {
        const char* nome;
        QString equipamento, interface;
        bool semPastaInterfaces;
        std::vector<DialogosRoteiro::Caixa> caixas;
    } casos[] = {
        {"no equipment", "", "", false, {{TipoDialogo::Aviso, kSemEquipamento}}},
        {"an equipment the registry lacks",
         "velho.equip",
         "",
         false,
         {{TipoDialogo::Erro, QString::fromUtf8("O equipamento 'velho.equip' associado ao projeto não foi "
                                                "encontrado. É necessário escolher um da lista.")}}},
        {"an interface that is not loaded", "a.equip", "Outra", false, {}},
        {"no folder of interfaces",
         "a.equip",
         "EndTeste",
         true,
         {{TipoDialogo::Erro, Texto(textos::kSemPastaInterfaces)}}},
    };
    for (const Caso& c : casos) {
        // Cleared before the settings are built, as their report of the missing folder is among
        // the boxes expected.
        dialogos.caixas.clear();
        // Declared before the project that points to it, so that the settings are destroyed after
        // that project.
        std::unique_ptr<Opcoes> semPasta;
        std::unique_ptr<ProjetoExe> outro;
        ProjetoExe* p = projeto.get();
        if (c.semPastaInterfaces) {
            // The settings report the missing folder when they load it; the dialog lists none.
            QDir(tmp.path() + "/Interfaces").removeRecursively();
            semPasta = std::make_unique<Opcoes>(tmp.path());
            outro = std::make_unique<ProjetoExe>(&grupo, "Outro", "", "1.0", semPasta.get());
            outro->SetEquipamentos(registro.get());
            p = outro.get();
        }
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), c.equipamento);
        // Only the interface name changes; address and flag are written back as they were.
        p->SetInterface(*p->Licenciar(Ato::Opcoes), c.interface, p->GetEndereco(), p->EnderecoDefinido());
        TFormOpcoesProjetoExe f(nullptr, p);
        EXPECT_EQ(dialogos.caixas, c.caixas) << c.nome;
        const bool temEquip = c.equipamento == "a.equip";
        EXPECT_EQ(f.cboxEquips->currentIndex(), temEquip ? 0 : -1) << c.nome;
        EXPECT_EQ(f.cboxVersaoConfig->count(), temEquip ? 3 : 0) << c.nome;
        EXPECT_EQ(f.cboxIFace->currentIndex(), -1) << c.nome;
        EXPECT_EQ(f.pfEndereco->text(), "") << c.nome;
    }
}

// Starts from a project without equipment, version or block, so whatever the dialog holds
// afterwards comes from the choice made here.
TEST_F(OpcoesExe, ChoosingAnEquipmentLoadsItsNewestDefaultsAndAFailureBlocksOk) {
    projeto->SetArquivoEquipamento(*projeto->Licenciar(Ato::Opcoes), QString());
    projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 0, {});
    TFormOpcoesProjetoExe f(nullptr, projeto.get());
    // setCurrentIndex does not send activated, the signal the dialog listens to, so the handler is
    // called by hand. The other tests do the same.
    f.cboxEquips->setCurrentIndex(0);
    f.cboxEquipsChange();
    EXPECT_EQ(Itens(f.cboxVersaoConfig), QStringList({"1", "2", "3"}));
    // The project's stored version is 0, so row 2 can only come from the newest of the three
    // versions.
    EXPECT_EQ(f.cboxVersaoConfig->currentText(), "3");
    EXPECT_EQ(f.GetVersaoConfig(), 3);
    EXPECT_EQ(f.GetConfig(), Padrao(3));

    dialogos.caixas.clear();
    // "Vazio" offers no versions, hence "versão 0" in the message and no row to select. OK then
    // passes the name and equipment checks and stops at the version.
    f.cboxEquips->setCurrentIndex(1);
    f.cboxEquipsChange();
    ASSERT_FALSE(dialogos.caixas.empty());
    EXPECT_EQ(dialogos.caixas.back().texto,
              QString::fromUtf8("Erro ao carregar configuração do equipamento: Vazio, versão 0"));
    EXPECT_EQ(f.cboxVersaoConfig->currentIndex(), -1);
    dialogos.caixas.clear();
    f.btOKClick();
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, kSemVersao}}));
    EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_F(OpcoesExe, SwitchingVersionsConvertsTheBlockAndAFailedConversionKeepsIt) {
    std::vector<std::uint8_t> v2 = Padrao(2);
    v2[0] = 0xAA; // a value of the user's, carried over by the conversion
    // The last byte is a check byte, the sum of the bytes before it modulo 256. Changing byte 0
    // therefore shifts it by the same difference: were byte 0 0x10 and the check byte 0x50, the
    // new one would be 0x50 - 0x10 + 0xAA = 0xEA. Without this the conversion would refuse the
    // block.
    v2.back() = static_cast<std::uint8_t>(v2.back() - Padrao(2)[0] + 0xAA);
    projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 2, v2);
    TFormOpcoesProjetoExe f(nullptr, projeto.get());
    f.cboxVersaoConfig->setCurrentIndex(2);
    f.cboxVersaoConfigChange();
    EXPECT_EQ(f.GetVersaoConfig(), 3);
    ASSERT_EQ(f.GetConfig().size(), 14u);
    EXPECT_EQ(f.GetConfig()[0], 0xAA);
    // Byte 12, the last one before the check byte of the 14-byte block, is expected to hold
    // version 3's default, while byte 0 keeps the user's value.
    EXPECT_EQ(f.GetConfig()[12], Padrao(3)[12]);
    // Goes down from the converted version 3, not from the project's version 2, and the user's
    // byte must survive this step too.
    f.cboxVersaoConfig->setCurrentIndex(0);
    f.cboxVersaoConfigChange();
    EXPECT_EQ(f.GetVersaoConfig(), 1);
    ASSERT_EQ(f.GetConfig().size(), 10u);
    EXPECT_EQ(f.GetConfig()[0], 0xAA);
    EXPECT_TRUE(dialogos.caixas.empty());

    // A block whose check byte is wrong cannot be converted.
    std::vector<std::uint8_t> errado = Padrao(2);
    // Flipping all the bits is certain to change the byte, whatever its value was.
    errado.back() ^= 0xFF;
    projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 2, errado);
    TFormOpcoesProjetoExe g(nullptr, projeto.get());
    g.cboxVersaoConfig->setCurrentIndex(0);
    g.cboxVersaoConfigChange();
    ASSERT_FALSE(dialogos.caixas.empty());
    EXPECT_EQ(dialogos.caixas.back().texto,
              QString::fromUtf8("Erro ao trocar configuração do equipamento: Teste, versão 1"));
    // The row is cleared but the working pair stays: still version 2, with the project's own
    // bytes.
    EXPECT_EQ(g.cboxVersaoConfig->currentIndex(), -1);
    EXPECT_EQ(g.GetVersaoConfig(), 2);
    EXPECT_EQ(g.GetConfig(), projeto->GetConfig());
}

// Clicks the address button with four interfaces: one whose dialog returns 15, one whose dialog is
// cancelled, one that returns 15 but cannot format it, and none at all. The third keeps the new
// address yet leaves the flag and the text alone, and reports the missing function.
TEST_F(OpcoesExe, TheAddressIsEditedThroughTheInterface) {
    struct Caso {
        const char* interface;
        unsigned endereco;
        bool definido;
        QString texto;
        QString erro;
    } casos[] = {
        {"EndTeste", 15, true, "end 15", ""},
        {"EndCancela", 5, false, "end 5", ""},
        {"EndSemFormato", 15, false, "",
         QString::fromUtf8("A interface 'EndSemFormato' não possui o método 'FormatAddress2'.")},
        {"", 5, false, "", ""},
    };
    // The flag is switched off first, so that "true" in the first case must come from the click.
    projeto->SetInterface(*projeto->Licenciar(Ato::Opcoes), projeto->GetNomeInterface(),
                          projeto->GetEndereco(), false);
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        // The interface is set in the project before the dialog is built, so address 5 counts as
        // that interface's own and is handed to its dialog. Nothing is applied, so the next case
        // starts from 5 again.
        projeto->SetInterface(*projeto->Licenciar(Ato::Opcoes), c.interface, projeto->GetEndereco(),
                              projeto->EnderecoDefinido());
        TFormOpcoesProjetoExe f(nullptr, projeto.get());
        f.pfEndereco->click();
        EXPECT_EQ(f.GetEndereco(), c.endereco) << c.interface;
        EXPECT_EQ(f.GetEnderecoDefinido(), c.definido) << c.interface;
        EXPECT_EQ(f.pfEndereco->text(), c.texto) << c.interface;
        EXPECT_EQ(dialogos.caixas.empty() ? QString() : dialogos.caixas.back().texto, c.erro) << c.interface;
    }
}

// Begins with all three checks failing and mends one before each new press of OK. One box per
// press, in the expected order, shows that a check stops the ones after it.
TEST_F(OpcoesExe, OkChecksInOrderThenAppliesAndCancelChangesNothing) {
    TFormOpcoesProjetoExe f(nullptr, projeto.get());
    f.edNome->setText("  ");
    f.cboxEquips->setCurrentIndex(-1);
    f.cboxVersaoConfig->setCurrentIndex(-1);
    f.btOKClick();
    f.edNome->setText("Chiller");
    f.btOKClick();
    f.cboxEquips->setCurrentIndex(0);
    f.btOKClick();
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, Texto(textos::kDigiteNome)},
                                                   {TipoDialogo::Erro, Texto(textos::kEscolhaEquipamento)},
                                                   {TipoDialogo::Erro, kSemVersao}}));
    EXPECT_NE(f.result(), QDialog::Accepted);
    f.cboxVersaoConfig->setCurrentIndex(2);
    // The dialog still holds the project's version 2 block, so this converts it to version 3,
    // whose size of 14 is checked in the project below.
    f.cboxVersaoConfigChange();
    // Another interface empties the address text; the address and its flag stay.
    f.cboxIFace->setCurrentIndex(0);
    f.cboxIFaceChange();
    EXPECT_EQ(f.pfEndereco->text(), "");
    f.edVersao->setText("2.0");
    f.memoDesc->setPlainText("Sala 3");
    f.btOKClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // This dialog was not run through the options operation, so its values have to be applied by
    // hand.
    f.AplicarOpcoes(*projeto, *projeto->Licenciar(Ato::Opcoes));
    EXPECT_EQ(projeto->GetNome(), "Chiller");
    EXPECT_EQ(projeto->GetVersao(), "2.0");
    EXPECT_EQ(projeto->GetDescricao(), "Sala 3");
    // The interface changed without its address dialog being used, so the project gets the new
    // name with the old address 5 and the old flag.
    EXPECT_EQ(projeto->GetNomeInterface(), "EndCancela");
    EXPECT_EQ(projeto->GetEndereco(), 5u);
    EXPECT_TRUE(projeto->EnderecoDefinido());
    EXPECT_EQ(projeto->GetArquivoEquipamento(), "a.equip");
    EXPECT_EQ(projeto->GetVersaoConfig(), 3u);
    EXPECT_EQ(projeto->GetTamanhoConfig(), 14u);
    EXPECT_EQ(projeto->GetConfig().size(), 14u);

    // Through the project's options operation: Cancel leaves it as it was.
    InstalarDialogosProjeto();
    // Has to be set up before EditarOpcoes, which does not return until the modal dialog is
    // closed.
    QuandoModal([](QWidget* m) {
        auto* d = static_cast<TFormOpcoesProjetoExe*>(m);
        d->edNome->setText("Outro");
        d->btCancelar->click();
    });
    // Cleared so that a modified flag found after Cancel could only come from the dialog.
    projeto->SetModificado(false);
    EXPECT_FALSE(projeto->EditarOpcoes());
    EXPECT_EQ(projeto->GetNome(), "Chiller");
    EXPECT_FALSE(projeto->GetModificado());
    QuandoModal([](QWidget* m) {
        auto* d = static_cast<TFormOpcoesProjetoExe*>(m);
        d->edNome->setText("Outro");
        d->btOK->click();
    });
    EXPECT_TRUE(projeto->EditarOpcoes());
    EXPECT_EQ(projeto->GetNome(), "Outro");
}

// Projeto ▸ Opções, through the project's options operation: a name that is no file name or that
// another project of the group holds is refused with a word and the dialog stays open; the name
// taken is trimmed.
TEST_F(OpcoesExe, TheNameFollowsTheGroupsNamingRule) {
    // The second project holds the name that the cases below collide with.
    auto* torre = new ProjetoExe(&grupo, "Torre", "", "");
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), torre);
    InstalarDialogosProjeto();
    const QString agua = QString::fromUtf8("Bomba/Água");
    struct Caso {
        QString nome;
        QString mensagem;
    };
    // "torre" and " Torre " are both refused, so the comparison ignores case and outer spaces. The
    // message quotes the name as the other project has it, not as it was typed.
    const Caso casos[] = {
        {agua, TextoF(textos::kNomeCaracteresInvalidos, {agua})},
        {"..", TextoF(textos::kNomeTerminacaoInvalida, {".."})},
        {"torre", TextoF(textos::kProjetoMesmoNome, {"Torre"})},
        {" Torre ", TextoF(textos::kProjetoMesmoNome, {"Torre"})},
        {"  ", Texto(textos::kDigiteNome)},
    };
    std::vector<bool> abertos;
    QuandoModal([&](QWidget* m) {
        auto* d = static_cast<TFormOpcoesProjetoExe*>(m);
        for (const Caso& c : casos) {
            d->edNome->setText(c.nome);
            d->btOK->click();
            // Noted right after OK, while the modal loop still runs; after the loop the dialog
            // would be closed in any case.
            abertos.push_back(d->isVisible());
        }
        // A valid name has to end the series, or the dialog would stay open and EditarOpcoes would
        // not return.
        d->edNome->setText(" Forno ");
        d->btOK->click();
    });
    EXPECT_TRUE(projeto->EditarOpcoes());
    std::vector<DialogosRoteiro::Caixa> esperadas;
    for (const Caso& c : casos)
        esperadas.push_back({TipoDialogo::Erro, c.mensagem});
    EXPECT_EQ(dialogos.caixas, esperadas);
    // One "true" per case: the dialog stayed open after all five refusals.
    EXPECT_EQ(abertos, std::vector<bool>(std::size(casos), true));
    EXPECT_EQ(projeto->GetNome(), "Forno");
    EXPECT_EQ(torre->GetNome(), "Torre");
    grupo.RemoverProjeto(torre); // deletes it
}

// Another equipment closes the module editors of the project; the same equipment keeps them.
TEST_F(OpcoesExe, AnotherEquipmentClosesTheProjectsModuleEditors) {
    InstalarDialogosProjeto();
    // A further equipment with a file of its own; the project refers to its equipment by file
    // name.
    EscreverArquivo(tmp.path() + "/Equipamentos/c.equip",
                    R"(<equipamento nome="Outro" id="3" bpl="EquipTeste" dmem="1" pmem="1"
            rstack="1" dstack="1" configs="1" acumuls="1"/>)");
    registro = std::make_unique<ListaGlobalEquips>(tmp.path() + "/Equipamentos");
    registro->Carregar();
    // Replacing the list destroyed the one the project pointed to, so the project gets the new one
    // before it is used again.
    projeto->SetEquipamentos(registro.get());
    struct Caso {
        const char* equipamento;
        bool fecha;
    } casos[] = {{"Teste", false}, {"Outro", true}};
    for (const Caso& c : casos) {
        // The case before may have changed equipment, version and block, so they are put back for
        // each case.
        projeto->SetArquivoEquipamento(*projeto->Licenciar(Ato::Opcoes), "a.equip");
        projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 2, Padrao(2));
        // A guarded pointer, which turns null if the window is deleted while the options are
        // applied.
        QPointer<TFormModuloMain> j = new TFormModuloMain(nullptr, projeto.get(), "bacs");
        j->show();
        QuandoModal([&c](QWidget* m) {
            auto* d = static_cast<TFormOpcoesProjetoExe*>(m);
            d->cboxEquips->setCurrentIndex(d->cboxEquips->findText(QString::fromLatin1(c.equipamento)));
            d->cboxEquipsChange();
            d->btOK->click();
            // If OK was refused, Cancel ends the dialog; the test then fails on the result instead
            // of waiting without end.
            if (d->isVisible())
                d->btCancelar->click();
        });
        EXPECT_TRUE(projeto->EditarOpcoes());
        // Windows closed through deleteLater exist until this event is handled, so it is sent
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(j.isNull() || !j->isVisible(), c.fecha) << c.equipamento;
        EXPECT_EQ(TFormModuloMain::Procurar(projeto.get(), "bacs") == nullptr, c.fecha) << c.equipamento;
        // Removes the editor that stayed open for the same equipment; deleting a null pointer does
        // nothing.
        delete j.data();
    }
}

// "Configuração" of an equipment project: the model's package edits a copy of the block.
TEST_F(OpcoesExe, TheConfigurationIsEditedByTheEquipmentsPackage) {
    GrupoProjetosJanela janela(std::make_unique<GrupoProjetos>(QStringLiteral("G"), false));
    ASSERT_TRUE(janela.EditarConfiguracao(projeto.get()));
    std::vector<std::uint8_t> esperado = Padrao(2);
    // The test package sets byte 0 to 0xEE and renews the check byte, so the expected block is
    // built the same way.
    esperado[0] = 0xEE;
    std::uint8_t soma = 0;
    // Sums all bytes but the last. Writing i + 1 < size avoids the wrap-around that size - 1 would
    // give on an empty vector.
    for (std::size_t i = 0; i + 1 < esperado.size(); ++i)
        soma = static_cast<std::uint8_t>(soma + esperado[i]);
    esperado.back() = soma;
    EXPECT_EQ(projeto->GetConfig(), esperado);
    EXPECT_EQ(projeto->GetVersaoConfig(), 2u);
    // A block the package refuses (wrong size for its version) is left as it was.
    projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 2, {1, 2, 3});
    EXPECT_FALSE(janela.EditarConfiguracao(projeto.get()));
    EXPECT_EQ(projeto->GetConfig(), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Encodes a plain square as PNG in memory. The tests compare icons byte by byte, which works
// because the same size and colour encode to the same bytes.
QByteArray Png(int lado, QColor cor) {
    QImage img(lado, lado, QImage::Format_ARGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

class OpcoesBloco : public ::testing::Test {
protected:
    OpcoesBloco() {
        outro = new ProjetoBloco(&grupo, "Outro", "", "");
        // The version text holds two parts split by "¿": logic version "1.0" and graphic version
        // 4, which the dialog shows in separate fields.
        bloco = new ProjetoBloco(&grupo, "PID", "Controle", QString::fromUtf8("1.0¿4"));
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), outro);
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), bloco);
        bloco->SetCategoria(*bloco->Licenciar(Ato::Opcoes), "Controle");
        bloco->SetIcone(*bloco->Licenciar(Ato::Opcoes), Png(16, Qt::red));
        // The setters above may have marked the project as modified; clearing that lets a test see
        // what the dialog itself does.
        bloco->SetModificado(false);
    }
    ProgramaVazio programa;
    QTemporaryDir tmp;
    DialogosRoteiro dialogos;
    GrupoProjetos grupo{QStringLiteral("G"), true};
    ProjetoBloco* outro;
    ProjetoBloco* bloco;
};

TEST_F(OpcoesBloco, OkAppliesEveryFieldAndRefusesANameThatIsTaken) {
    TFormOpcoesProjetoBloco f(nullptr, *bloco);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opções do Bloco"));
    EXPECT_EQ(f.edNome->text(), "PID");
    EXPECT_EQ(f.edVLogica->text(), "1.0");
    EXPECT_EQ(f.seVGrafica->value(), 4);
    EXPECT_EQ(f.seVGrafica->maximum(), 2147483647);
    EXPECT_EQ(f.memoDesc->toPlainText(), "Controle");
    EXPECT_EQ(f.edCategoria->text(), "Controle");
    EXPECT_FALSE(f.icone->pixmap().isNull());
    // The label takes the size of the 16 x 16 image, so a click anywhere on the picture reaches
    // it.
    EXPECT_EQ(f.icone->size(), QSize(16, 16));

    f.edNome->setText("   ");
    f.btOKClick();
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, Texto(textos::kDigiteNome)}}));
    EXPECT_NE(f.result(), QDialog::Accepted);

    // Another project's name is refused with a word, and the dialog stays open.
    dialogos.caixas.clear();
    // Differs from "Outro" in case and by a trailing space, and still counts as taken. The other
    // fields are filled in before this refusal and must keep their values until the later,
    // accepted OK.
    f.edNome->setText("outro ");
    f.edVLogica->setText("2.1");
    f.seVGrafica->setValue(7);
    f.memoDesc->setPlainText("Novo");
    f.edCategoria->setText("");
    f.btOKClick();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Erro, TextoF(textos::kProjetoMesmoNome, {"Outro"})}}));
    // The outer spaces are trimmed and the inner one stays, giving "PID 2".
    f.edNome->setText(" PID 2 ");
    f.btOKClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    f.AplicarOpcoes(*bloco, *bloco->Licenciar(Ato::Opcoes));
    EXPECT_EQ(bloco->GetNome(), "PID 2");
    // The two version fields are joined again with the separator: "2.1" and 7 become "2.1¿7".
    EXPECT_EQ(bloco->GetVersao(), QString::fromUtf8("2.1¿7"));
    EXPECT_EQ(bloco->versaoLogica, "2.1");
    EXPECT_EQ(bloco->versaoGrafica, "7");
    EXPECT_EQ(bloco->GetDescricao(), "Novo");
    EXPECT_EQ(bloco->categoria, "");
    // The icon was not touched in the dialog, so its original bytes must come back unchanged.
    EXPECT_EQ(bloco->icone, Png(16, Qt::red));
}

// The graphic version takes any number typed, cropped to its limits once left; OK stores that.
TEST_F(OpcoesBloco, AGraphicVersionTypedBeyondItsLimitsIsCropped) {
    // The first number is above the largest int and drops to 2147483647, the second is below the
    // minimum and rises to 0, and 12 passes as typed.
    for (const auto& [digitado, valor] :
         {std::pair{"99999999999", "2147483647"}, std::pair{"-3", "0"}, std::pair{"12", "12"}}) {
        SCOPED_TRACE(digitado);
        TFormOpcoesProjetoBloco f(nullptr, *bloco);
        teste::DigitarESair(f.seVGrafica, QString::fromLatin1(digitado));
        EXPECT_EQ(QString::number(f.seVGrafica->value()), QString::fromLatin1(valor));
        f.btOKClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        f.AplicarOpcoes(*bloco, *bloco->Licenciar(Ato::Opcoes));
        EXPECT_EQ(bloco->versaoGrafica, QString::fromLatin1(valor));
    }
}

TEST_F(OpcoesBloco, TheIconMustBeAPngImage) {
    const QString png = tmp.path() + "/verde.png";
    const QString falso = tmp.path() + "/falso.png";
    const QString bmp = tmp.path() + "/azul.png";
    EscreverArquivo(png, Png(16, Qt::green));
    EscreverArquivo(falso, "nada de imagem");
    QImage azul(16, 16, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    azul.save(bmp, "BMP");
    struct Caso {
        QString escolhido;
        QByteArray icone;
        bool erro;
    } casos[] = {
        {"", Png(16, Qt::red), false},
        {png, Png(16, Qt::green), false},
        {falso, Png(16, Qt::red), true},
        {bmp, Png(16, Qt::red), true},
        {tmp.path() + "/nenhum.png", Png(16, Qt::red), true},
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        QString titulo, filtro;
        // Stands in for the file dialog: it notes the title and filter it was given and returns
        // the path of the case.
        dialogos.abrir = [&](const QString& t, const QString& f) {
            titulo = t;
            filtro = f;
            return c.escolhido;
        };
        TFormOpcoesProjetoBloco f(nullptr, *bloco);
        // Shown first, because the click is sent to the label as a real mouse event and not by
        // calling imgClick.
        f.show();
        QTest::mouseClick(f.icone, Qt::LeftButton);
        EXPECT_EQ(titulo, QString::fromUtf8("Escolher ícone"));
        EXPECT_EQ(filtro, "PNG (*.png)");
        EXPECT_EQ(f.GetIcone(), c.icone) << c.escolhido.toStdString();
        EXPECT_EQ(dialogos.caixas.size(), c.erro ? 1u : 0u) << c.escolhido.toStdString();
        if (c.erro && !dialogos.caixas.empty()) {
            EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kArquivoImagemInvalido));
        }
    }
}

TEST_F(OpcoesBloco, CancelAndABrokenGraphicVersionLeaveTheProjectAlone) {
    InstalarDialogosProjeto();
    // Changes two fields before Cancel, so a dialog that wrote straight into the project would be
    // noticed.
    QuandoModal([](QWidget* m) {
        auto* d = static_cast<TFormOpcoesProjetoBloco*>(m);
        d->edVLogica->setText("9");
        d->edCategoria->setText("Outra");
        d->btCancelar->click();
    });
    EXPECT_FALSE(bloco->EditarOpcoes());
    EXPECT_EQ(bloco->GetVersao(), QString::fromUtf8("1.0¿4"));
    EXPECT_EQ(bloco->categoria, "Controle");
    EXPECT_FALSE(bloco->GetModificado());

    // A graphic version that is no number, as a file written elsewhere may carry it.
    ProjetoBloco quebrado(&grupo, "Q", "", QString::fromUtf8("1.0¿x"));
    // No handler for a modal window is set up for this call. It must return by itself, with one
    // error box and no dialog opened.
    EXPECT_FALSE(quebrado.EditarOpcoes());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Pictures of this family's windows, rendered offscreen into the build folder ("capturas").
TEST_F(OpcoesExe, CapturasDosDialogos) {
    const QString pasta = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(pasta);
    auto salvar = [&](QWidget& w, const char* nome) {
        // The window is shown and its events handled before the grab, so that layout and painting
        // are done.
        w.show();
        QApplication::processEvents();
        const QString arquivo = pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(w.grab().save(arquivo)) << arquivo.toStdString();
    };
    TFormOpcoesProjetoExe exe(nullptr, projeto.get());
    salvar(exe, "opcoes_equipamento");

    // This block project belongs to no group; its own gate still gives the licences for the
    // setters.
    ProjetoBloco bloco(nullptr, "PID", QString::fromUtf8("Controle proporcional, integral e derivativo"),
                       QString::fromUtf8("2.1¿7"));
    bloco.SetCategoria(*bloco.Licenciar(Ato::Opcoes), "Controle");
    bloco.SetIcone(*bloco.Licenciar(Ato::Opcoes), Png(16, QColor(0x20, 0x80, 0xC0)));
    TFormOpcoesProjetoBloco opcoesBloco(nullptr, bloco);
    salvar(opcoesBloco, "opcoes_bloco");

    // A short RTF help text with colour, bold, italics, underline, a tab, a line break, dashes and
    // an escaped accented letter, so the pictures show how these are drawn.
    const QByteArray ajuda =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl ;\\red0\\green64\\blue160;}"
        "\\f0\\fs28\\b\\cf1 PID\\par\\fs20\\b0\\cf0 Controle {\\i proporcional}, {\\i integral} e "
        "{\\i derivativo}.\\par\\par{\\b Entradas:}\\par\\tab SP \\endash  valor desejado\\line\\tab PV "
        "\\endash  valor medido\\par{\\ul Sa\\'edda}: MV\\par}";
    TFormAjuda viewer(nullptr, ajuda);
    salvar(viewer, "ajuda");
    bloco.SetAjuda(*bloco.Licenciar(Ato::Editar), 0, ajuda);
    TFormEditDescricao editor(nullptr, &bloco);
    QTextCursor c = editor.editores[0]->textCursor();
    // "PID" and its paragraph end take positions 0 to 3, so 4 to 12 selects the eight letters of
    // "Controle" and the picture shows a selection.
    c.setPosition(4);
    c.setPosition(12, QTextCursor::KeepAnchor);
    editor.editores[0]->setTextCursor(c);
    salvar(editor, "editor_ajuda");

    ModuloProjeto m("mdbm");
    m.AddParam("version", "2");
    // One parameter has a value and this one is empty, so the picture shows both kinds.
    m.AddParam("porta", "");
    ListaModulos lista;
    TFormModulo modulo(nullptr, &m, &lista);
    salvar(modulo, "modulo");
}

} // namespace
