// The SNMP agent's pages, force dialogs and main editor offscreen: what they open with, the
// order of the writes to the controller, and what reaches the block; a picture of each.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "ListaEditorTeste.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFormSNMSDebugCFG_BIT.h"
#include "TFormSNMSDebugCFG_FLOAT.h"
#include "TFormSNMSDebugCFG_INT.h"
#include "TFormSNMSDebugIN_BIT.h"
#include "TFormSNMSDebugIN_FLOAT.h"
#include "TFormSNMSDebugIN_INT.h"
#include "TFrameSNMSMainEditor.h"

using kit::BlocoFalso;
using kit::DebugFalso;

namespace {

// The module name under which the fake blocks keep their parameters; it also prefixes each
// recorded write, as in "snms.OID=4".
const QString kS = QStringLiteral("snms");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("SnmpAgente");
}

// Asks the package for the page, so the choice between the object page and the equipment page is
// tested along with the page itself.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return Pacote().Pagina(b);
}

// An object that passes every check as it stands, with the range 1 to 9, so a test changes just
// the one value it is about.
BlocoFalso Objeto(const QString& tipo, const QString& nome = "Temp", const QString& oid = "4") {
    BlocoFalso b;
    b.Padrao(kS, "type", tipo);
    b.ValorModulo(kS, "NAME", nome)
        .ValorModulo(kS, "DESCR", "Sala")
        .ValorModulo(kS, "OID", oid)
        .ValorModulo(kS, "MIN", "1")
        .ValorModulo(kS, "MAX", "9");
    return b;
}

class PaginasSNMS : public ::testing::Test, public teste::ComAplicacao {};

// Counts the notices of a change and ignores which component they name.
struct Notificacao : NotificacaoModulo {
    int vezes = 0;
    void Modificado(ComponenteProjeto*) override { ++vezes; }
};

} // namespace

TEST_F(PaginasSNMS, ObjectAndEquipmentPages) {
    BlocoFalso b = Objeto("out_int");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectName(), "TFrameSNMSPropertyEditor");
    // An out kind has no range, so its fields are disabled; the writes below still include MIN and
    // MAX, with the values they had.
    EXPECT_FALSE(p->findChild<QLineEdit*>("editMin")->isEnabled());
    EXPECT_TRUE(p->Aplicar());
    // The comparison covers the order as well as the values: one write per parameter, name first
    // and range last.
    EXPECT_EQ(b.escritas,
              QStringList({"snms.NAME=Temp", "snms.DESCR=Sala", "snms.OID=4", "snms.MIN=1", "snms.MAX=9"}));
    p->show();
    p->grab().save(DRAVIK_SAIDA "/snms_objeto.png");

    // Three blanks are trimmed to nothing, so the name is refused, and the empty list of writes
    // shows that the check came before any of them.
    BlocoFalso vazio = Objeto("in_int", "   ");
    auto q = Pagina(vazio);
    EXPECT_TRUE(q->findChild<QLineEdit*>("editMin")->isEnabled());
    auto& servico = teste::Mensagens();
    EXPECT_FALSE(q->Aplicar());
    EXPECT_EQ(servico.mensagens, QStringList{"Necessário configurar o nome do objeto!"});
    EXPECT_TRUE(vazio.escritas.isEmpty());

    BlocoFalso equip;
    equip.Padrao(kS, "type", "equip").ValorModulo(kS, "NAME", " Tarko").ValorModulo(kS, "OID", "5");
    auto e = Pagina(equip);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->objectName(), "TFramePropertyEditorSNMS_EQUIP");
    EXPECT_TRUE(e->Aplicar());
    // The stored identifier 5 comes back as 1000, while the leading blank of the name is kept.
    EXPECT_EQ(equip.escritas, QStringList({"snms.NAME= Tarko", "snms.OID=1000"}));
    e->show();
    e->grab().save(DRAVIK_SAIDA "/snms_equip.png");
}

TEST_F(PaginasSNMS, RangeTextsAreNumbersOfTheKindBeforeTheyAreStored) {
    struct Caso {
        const char* tipo;
        const char* campo;
        const char* texto;
        const char* mensagem; // empty: stored as typed
    };
    // Each refused text breaks one rule: letters, two separators, nothing at all, a fraction for
    // an integer kind, and 2147483648, one more than a signed 32-bit number can hold. Comma and
    // point are both accepted as the decimal mark.
    const Caso casos[] = {
        {"in_float", "editMin", "abc", "Min: 'abc' não é um número válido!"},
        {"cfg_float", "editMax", "1,5,7", "Máx: '1,5,7' não é um número válido!"},
        {"in_float", "editMax", "", "Máx: '' não é um número válido!"},
        {"in_int", "editMin", "1,5", "Min: '1,5' não é um número válido!"},
        {"cfg_int", "editMax", "2147483648", "Máx: '2147483648' não é um número válido!"},
        {"in_float", "editMin", "-1,25", ""},
        {"cfg_float", "editMax", "99.5", ""},
        {"in_int", "editMin", "-7", ""},
        {"out_float", "editMin", "qualquer", ""}, // no range: kept, never read
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.campo + " " + c.texto);
        BlocoFalso b = Objeto(c.tipo);
        // Only the field under test gets the text; the other keeps its valid 1 or 9, so the
        // message can name just one field. The text is stored before the page opens and so arrives
        // by setText, which the integer validator does not filter.
        b.ValorModulo(kS, c.campo == std::string("editMin") ? "MIN" : "MAX", c.texto);
        b.escritas.clear();
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        // An empty message stands for a page that must accept, any other for one that must refuse
        // with exactly that text.
        kit::ConfirmarOuRecusar(*p, b, c.mensagem);
    }
}

TEST_F(PaginasSNMS, AnIdentifierAboveTheFieldsLimitStaysAsStored) {
    // Placing hands out identifiers 1, 2, 3 ... with no end, so the 256th object gets 256.
    for (const char* oid : {"256", "300", "255", "0"}) {
        BlocoFalso b = Objeto("in_int", "Temp", oid);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->Aplicar());
        EXPECT_EQ(b.ValorModuloAtual(kS, "OID"), oid);
    }
    // Typed beyond it, it is cut to it as the field is left.
    BlocoFalso b = Objeto("in_int", "Temp", "300");
    auto p = Pagina(b);
    // The stored 300 has raised the maximum from 255 to 300, so a typed 400 ends at 300, not at
    // 255.
    kit::Digitar(p->findChild<QWidget*>("editOID"), "400");
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kS, "OID"), "300");
}

TEST_F(PaginasSNMS, ForcingWritesTheFlagFirstAndTheValueAfterIt) {
    struct Caso {
        QString tipo;
        std::function<QDialog*(DebugFalso*)> criar;
        QStringList escritas; // forcing the value shown
    };
    // Each kind has its own cells, so the addresses are spelled out per case: an in_int is flagged
    // in Bool 6 with its value in S32 1, a cfg_int in Bool 2 with its value in S32 3. The flag
    // comes first, then the value, then the forced mark.
    const std::vector<Caso> casos = {
        {"in_bit",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugIN_BIT(d, nullptr); },
         {"Bool 3=1", "Bool 1=1", "forcado=1"}},
        {"cfg_bit",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugCFG_BIT(d, nullptr); },
         {"Bool 2=1", "Bool 3=1", "forcado=1"}},
        {"in_int",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugIN_INT(d, nullptr); },
         {"Bool 6=1", "S32 1=16843009", "forcado=1"}},
        {"cfg_int",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugCFG_INT(d, nullptr); },
         {"Bool 2=1", "S32 3=16843009", "forcado=1"}},
        {"in_float",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugIN_FLOAT(d, nullptr); },
         {"Bool 6=1", "Float 1=2.5", "forcado=1"}},
        {"cfg_float",
         [](DebugFalso* d) { return new snms::TFormSNMSDebugCFG_FLOAT(d, nullptr); },
         {"Bool 2=1", "Float 3=2.5", "forcado=1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        DebugFalso d;
        // Every byte set to 1 makes each flag read as on, which is why the Auto button is enabled.
        // Four such bytes read as one integer give 16777216 + 65536 + 256 + 1 = 16843009, the
        // value expected for the integer kinds.
        for (std::size_t i = 0; i < d.memoria.size(); ++i)
            d.memoria[i] = 1;
        // Bytes of 1 make no handy float, so 2.5 is placed in the cell the dialog reads: Float 1
        // for the in kind, Float 3 for the cfg kind.
        if (c.tipo.endsWith("float")) {
            d.PorFloat(c.tipo.startsWith("in") ? 1 : 3, 2.5f);
        }
        // The dialogs are built without a parent, so the pointer is their owner.
        std::unique_ptr<QDialog> f(c.criar(&d));
        EXPECT_TRUE(f->findChild<QPushButton*>("btnAuto")->isEnabled());
        f->show();
        f->grab().save(QStringLiteral(DRAVIK_SAIDA "/snms_forcar_%1.png").arg(c.tipo));
        // The case hands back a plain QDialog, so it is cast to the base that has the button's
        // method. Calling it directly needs no event loop, and the result can be read at once.
        static_cast<snms::TFormSNMSDebug*>(f.get())->btnForceClick();
        EXPECT_EQ(d.escritas, c.escritas);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_TRUE(d.forcado);

        // The query reads the same flag the dialog wrote.
        BlocoFalso b;
        b.Padrao(kS, "type", c.tipo);
        EXPECT_TRUE(Pacote().Funcao<FnBlockIsForced>(contrato_modulo::kBlockIsForced)(&d, &b));
    }
}

TEST_F(PaginasSNMS, AFailedValueWritePutsTheFlagBackAndKeepsTheDialogOpen) {
    DebugFalso d;
    // Makes the write of index 1 fail, counting from 0: the flag is index 0 and goes through, the
    // value is next and does not.
    d.falhasEscrita = {1};
    snms::TFormSNMSDebugIN_INT f(&d, nullptr);
    // No flag is set in this memory, so there is nothing to release and Auto is disabled.
    EXPECT_FALSE(f.findChild<QPushButton*>("btnAuto")->isEnabled());
    auto& servico = teste::Mensagens();
    f.btnForceClick();
    EXPECT_EQ(servico.mensagens, QStringList{"Erro escrevendo no equipamento!"});
    // The failed value leaves no entry. What follows is the flag going back to 0 and the forced
    // mark cleared with it.
    EXPECT_EQ(d.escritas, QStringList({"Bool 6=1", "Bool 6=0", "forcado=0"}));
    EXPECT_NE(f.result(), QDialog::Accepted);

    DebugFalso auto_;
    // Bool 3 is the flag of an in_bit, so the dialog opens on a variable that is already forced.
    auto_.memoria[3] = 1;
    snms::TFormSNMSDebugIN_BIT g(&auto_, nullptr);
    g.btnAutoClick();
    // Releasing clears the flag and the mark but leaves the value alone.
    EXPECT_EQ(auto_.escritas, QStringList({"Bool 3=0", "forcado=0"}));
}

TEST_F(PaginasSNMS, ForcedQueryByKind) {
    DebugFalso d;
    // With every byte at 1 any flag that is looked up reads as on, so a false answer must come
    // from the kind of block.
    for (auto& byte : d.memoria)
        byte = 1;
    for (const auto& [tipo, forcado] : std::vector<std::pair<QString, bool>>{{"out_bit", false},
                                                                             {"equip", false},
                                                                             {"out_float", false},
                                                                             {"in_int", true},
                                                                             {"cfg_float", true}}) {
        BlocoFalso b;
        b.Padrao(kS, "type", tipo);
        EXPECT_EQ(Pacote().Funcao<FnBlockIsForced>(contrato_modulo::kBlockIsForced)(&d, &b), forcado)
            << tipo.toStdString();
    }
}

TEST_F(PaginasSNMS, MainEditorListsByOidEditsAndWritesTheMib) {
    ListaBlocosModulo blocos;
    auto* equip = new BlocoFalso;
    equip->Padrao(kS, "type", "equip").ValorModulo(kS, "NAME", "Tarko").ValorModulo(kS, "OID", "1000");
    blocos.Add(equip);
    // Added as 10, 9, 11: a sort by text would put 9 last, a sort by number puts it first.
    auto* dez = new BlocoFalso(Objeto("in_bit", "bitDez", "10"));
    auto* nove = new BlocoFalso(Objeto("out_int", "intNove", "9"));
    // Has no DESCR at all, unlike an empty one, so its description cell must show the error in
    // red.
    auto* semDescr = new BlocoFalso;
    semDescr->Padrao(kS, "type", "cfg_int").ValorModulo(kS, "NAME", "x").ValorModulo(kS, "OID", "11");
    semDescr->ValorModulo(kS, "MIN", "0").ValorModulo(kS, "MAX", "1");
    blocos.Add(dez);
    blocos.Add(nove);
    blocos.Add(semDescr);
    Notificacao aviso;
    snms::TFrameSNMSMainEditor editor(&blocos, nullptr, &aviso);
    auto* vt = editor.findChild<QTreeWidget*>("vt");
    // Four blocks but three rows, since the equipment block is left out.
    ASSERT_EQ(vt->topLevelItemCount(), 3);
    EXPECT_EQ(vt->topLevelItem(0)->text(0), "9");
    EXPECT_EQ(vt->topLevelItem(1)->text(0), "10");
    EXPECT_EQ(vt->topLevelItem(1)->text(1), "IN BIT");
    EXPECT_EQ(vt->topLevelItem(2)->text(3), "Erro");
    EXPECT_EQ(vt->topLevelItem(2)->foreground(3).color(), QColor(Qt::red));
    editor.show();
    editor.grab().save(DRAVIK_SAIDA "/snms_principal.png");

    // Cancelled: nothing changes.
    editor.aoAbrirDialogo = [](QDialog& d) { QTimer::singleShot(0, &d, &QDialog::reject); };
    editor.EditarLinha(vt->topLevelItem(0));
    EXPECT_TRUE(nove->escritas.isEmpty());
    EXPECT_EQ(aviso.vezes, 0);
    // OK with a new OID: applied, reloaded, notified.
    editor.aoAbrirDialogo = [](QDialog& d) {
        QTimer::singleShot(0, &d, [&d] {
            kit::ConferirPaginaCabe(d);
            // Moves the object from 9 to 12, so the reloaded order is 10, 11, 12 and its row goes
            // from the first place to the last.
            d.findChild<QSpinBox*>("editOID")->setValue(12);
            d.findChild<QPushButton*>("btnOK")->click();
        });
    };
    // The row is fetched from the tree at each use, because an accepted edit replaces every item.
    editor.EditarLinha(vt->topLevelItem(0));
    EXPECT_EQ(nove->ValorModuloAtual(kS, "OID"), "12");
    EXPECT_EQ(aviso.vezes, 1);
    EXPECT_EQ(vt->topLevelItem(2)->text(0), "12");

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("tarko.mib");
    // Takes the place of the save dialog, which would otherwise wait for a user.
    editor.escolherArquivo = [&] { return caminho; };
    editor.GerarMIB();
    QFile f(caminho);
    // Opened without the text flag, so the carriage returns stay visible to the checks below.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray mib = f.readAll();
    // The module's name in the MIB is the NAME of the equipment block, and lines end in CR LF. The
    // object without a description does not stop the file from being written.
    EXPECT_TRUE(mib.startsWith("Tarko DEFINITIONS ::= BEGIN\r\n"));
    EXPECT_TRUE(mib.contains("bitDez OBJECT-TYPE"));
    EXPECT_TRUE(mib.endsWith("END\r\n"));
}
