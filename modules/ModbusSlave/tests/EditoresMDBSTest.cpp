// The register page, the value prompt and the main editor offscreen: what the page shows and
// checks by register type and what it writes, in order; the prompt's kinds; the list's rows,
// selection by type, bulk renumbering, offsets and limits, sorting, editing a row, the print and
// the export; pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "ExportaPlanilha.h"
#include "Filho.h"
#include "ListaEditorTeste.h"
#include "PaginaLocal.h"
#include "PlanilhaLida.h"
#include "ServicoDialogosTeste.h"
#include "TFormMDBSParam.h"
#include "TFrameMDBSMainEditor.h"
#include "TFrameMDBSPropertyEditor.h"

using kit::BlocoFalso;
using mdbs::TFormMDBSParam;
using mdbs::TFrameMDBSMainEditor;
using mdbs::TFrameMDBSPropertyEditor;

namespace {

// Feeds fake blocks to the register page, the value prompt and the main list, and checks what
// comes out in three places: the writes a block records in escritas, the texts in the widgets, and
// the messages gathered by teste::Mensagens(). Registro builds the usual block and the Editor
// fixture holds the block list, the notification counter and the canned prompt answer. Recorded
// writes and messages pile up, so they are cleared just before the action under test. Row numbers
// and indexes into Editor::b agree only while the list has not been sorted.
const QString kS = QStringLiteral("mdbs");

// A register block: library type, write and config (null: absent), placed values.
std::unique_ptr<BlocoFalso> Registro(const char* tipo, const char* escrita = "y", const char* config = "n",
                                     const char* endereco = "10", const char* diagrama = "D1") {
    auto b = std::make_unique<BlocoFalso>(QStringLiteral("REG"), 1, QString::fromUtf8(diagrama));
    // A null leaves the library value out altogether, which is a different case from an unknown
    // text: the list shows Erro for the first and Error for the second.
    if (tipo != nullptr)
        b->Padrao(kS, "type", tipo);
    if (escrita != nullptr)
        b->Padrao(kS, "write", escrita);
    if (config != nullptr)
        b->Padrao(kS, "config", config);
    b->ValorModulo(kS, "address", endereco)
        .ValorModulo(kS, "description", "Desc")
        .ValorModulo(kS, "name", "Nome")
        .ValorModulo(kS, "min_val", "0")
        .ValorModulo(kS, "max_val", "100");
    // The two initial values differ on purpose: a plain register takes INIT_VALUE and a
    // configuration one takes VAL, so a 5 or a 6 in the writes tells which one was read.
    b->Param("INIT_VALUE", "5").Config("VAL", "6");
    return b;
}

using kit::Filho;

// Counts the change notifications and ignores which component they name; the tests compare the
// count with the number of rows changed.
struct Notificacao : NotificacaoModulo {
    int vezes = 0;
    void Modificado(ComponenteProjeto*) override { ++vezes; }
};

} // namespace

TEST(MDBSPagina, ChecksByTypeAndWritesInOrder) {
    teste::ComAplicacao app;
    auto& mensagens = teste::Mensagens();
    // An accepted case with an empty escritas list checks only the acceptance, not the writes. The
    // highest number allowed is 10000 minus the registers the type takes: 9999 for u16, 9998 for a
    // float with 2, 9973 for a zebtouch with 27. Note the two kinds of refusal for big numbers:
    // 4294967296 in a u32 gets the range message, while -2147483649 in an s32 is already refused
    // as text that is no integer.
    const struct {
        const char* nome;
        const char* tipo;
        const char* escrita;
        const char* config;
        bool limites, inicial;                                   // shown
        std::vector<std::pair<const char*, const char*>> campos; // edits typed
        const char* mensagem;                                    // null: accepted
        QStringList escritas;                                    // when accepted
    } casos[] = {
        {"read-only u16: the number only",
         "u16",
         "n",
         "n",
         false,
         false,
         {},
         nullptr,
         {"mdbs.address=10", "mdbs.description=Desc", "mdbs.name=Nome"}},
        {"writable bit: initial value unchecked",
         "bit",
         "y",
         "n",
         false,
         true,
         {{"editValorInicial", "x"}},
         nullptr,
         {"mdbs.address=10", "mdbs.description=Desc", "param INIT_VALUE=x", "mdbs.name=Nome"}},
        {"configuration s16: initial value into VAL",
         "s16",
         "y",
         "y",
         true,
         true,
         {{"edMin", "-32768"}},
         nullptr,
         {"mdbs.address=10", "mdbs.description=Desc", "mdbs.min_val=-32768", "mdbs.max_val=100",
          "config VAL=6", "mdbs.name=Nome"}},
        {"zeb: nothing but the number",
         "zeb",
         "y",
         "y",
         false,
         false,
         {},
         nullptr,
         {"mdbs.address=10", "mdbs.description=Desc", "mdbs.name=Nome"}},
        {"zebtouch: nothing but the number",
         "zebtouch",
         "y",
         "y",
         false,
         false,
         {},
         nullptr,
         {"mdbs.address=10", "mdbs.description=Desc", "mdbs.name=Nome"}},
        {"number as typed",
         "u16",
         "n",
         "n",
         false,
         false,
         {{"edReg", "9999"}},
         nullptr,
         {"mdbs.address=9999", "mdbs.description=Desc", "mdbs.name=Nome"}},
        {"number above the map",
         "u16",
         "n",
         "n",
         false,
         false,
         {{"edReg", "10000"}},
         "Registro deve estar entre 0 e 9999.",
         {}},
        {"negative number",
         "u16",
         "n",
         "n",
         false,
         false,
         {{"edReg", "-1"}},
         "Registro deve estar entre 0 e 9999.",
         {}},
        {"a float's two registers end at the map's last",
         "float",
         "n",
         "n",
         false,
         false,
         {{"edReg", "9998"}},
         nullptr,
         {}},
        {"a float's two registers run past the map",
         "float",
         "n",
         "n",
         false,
         false,
         {{"edReg", "9999"}},
         "Registro deve estar entre 0 e 9998.",
         {}},
        {"a touch display's 27 registers run past the map",
         "zebtouch",
         "n",
         "n",
         false,
         false,
         {{"edReg", "9980"}},
         "Registro deve estar entre 0 e 9973.",
         {}},
        {"number text",
         "u16",
         "n",
         "n",
         false,
         false,
         {{"edReg", "12a"}},
         "'12a' não é um número inteiro válido.",
         {}},
        {"u32 largest limit", "u32", "y", "n", true, true, {{"edMax", "4294967295"}}, nullptr, {}},
        {"u32 beyond",
         "u32",
         "y",
         "n",
         true,
         true,
         {{"edMax", "4294967296"}},
         "Valor máximo deve estar entre 0 e 4294967295.",
         {}},
        {"u32 negative",
         "u32",
         "y",
         "n",
         true,
         true,
         {{"edMin", "-1"}},
         "Valor mínimo deve estar entre 0 e 4294967295.",
         {}},
        {"u8 text", "u8", "y", "n", true, true, {{"edMin", "dez"}}, "'dez' não é um número válido.", {}},
        {"s8 beyond",
         "s8",
         "y",
         "n",
         true,
         true,
         {{"edMax", "128"}},
         "Valor máximo deve estar entre -128 e 127.",
         {}},
        {"s32 beyond 32 bits",
         "s32",
         "y",
         "n",
         true,
         true,
         {{"edMin", "-2147483649"}},
         "'-2147483649' não é um número inteiro válido.",
         {}},
        {"u16 empty initial value",
         "u16",
         "y",
         "n",
         true,
         true,
         {{"editValorInicial", ""}},
         "'' não é um número válido.",
         {}},
        {"float with either separator",
         "float",
         "y",
         "n",
         true,
         true,
         {{"edMin", "-1,5"}, {"edMax", "2.5"}},
         nullptr,
         {}},
        {"float text",
         "float",
         "y",
         "n",
         true,
         true,
         {{"edMax", "1,2,3"}},
         "'1,2,3' não é um número real válido.",
         {}},
        {"a bad maximum after a good minimum",
         "s16",
         "y",
         "n",
         true,
         true,
         {{"edMin", "1"}, {"edMax", "40000"}},
         "Valor máximo deve estar entre -32768 e 32767.",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto b = Registro(c.tipo, c.escrita, c.config);
        // The page reads the block when it is built, so the block has to be complete before this
        // line.
        TFrameMDBSPropertyEditor f(nullptr, b.get());
        // isHidden() is asked instead of isVisible() because the page itself is never shown, and
        // isVisible() is false for every child of a window that is not on screen.
        EXPECT_EQ(!Filho<QGroupBox>(f, "grupoLimites")->isHidden(), c.limites);
        EXPECT_EQ(!Filho<QLineEdit>(f, "editValorInicial")->isHidden(), c.inicial);
        for (const auto& [campo, texto] : c.campos)
            Filho<QLineEdit>(f, campo)->setText(QString::fromUtf8(texto));
        // Dropping what was recorded so far leaves only the writes made by Aplicar for the
        // comparison.
        b->escritas.clear();
        mensagens.mensagens.clear();
        const bool ok = f.Aplicar();
        EXPECT_EQ(ok, c.mensagem == nullptr);
        if (c.mensagem != nullptr) {
            // One message exactly: the user is told of the field that failed and not of others as
            // well.
            EXPECT_EQ(mensagens.mensagens, QStringList{QString::fromUtf8(c.mensagem)});
            // A refusal must leave the block untouched, even where the fields checked earlier were
            // valid, as in the case of a good minimum and a bad maximum.
            EXPECT_TRUE(b->escritas.isEmpty()) << b->escritas.join(", ").toStdString();
        } else if (!c.escritas.isEmpty()) {
            // Compared as a whole list, so the order counts too: number, description, limits,
            // initial value, name, with the groups that are not shown left out.
            EXPECT_EQ(b->escritas, c.escritas);
        }
    }
}

TEST(MDBSPagina, ScheduleDaysAndTimes) {
    teste::ComAplicacao app;
    auto& mensagens = teste::Mensagens();
    const auto programacao = [] {
        // Period 1 starts with 129 = 128 + 1, two days ticked, and the other periods with none. A
        // new block on each call keeps the cases below independent.
        auto b = Registro("schedule", "y", "n");
        for (int p = 1; p <= 4; ++p)
            b->Config(QStringLiteral("DAYS%1").arg(p), p == 1 ? "129" : "0")
                .Config(QStringLiteral("START%1").arg(p), "0800")
                .Config(QStringLiteral("END%1").arg(p), "1730");
        return b;
    };
    auto b = programacao();
    TFrameMDBSPropertyEditor f(nullptr, b.get());
    auto* abas = Filho<QTabWidget>(f, "PageControl1");
    // Page 1 holds the weekly periods and is visible for a schedule, while the limits group stays
    // hidden although the register is writable.
    EXPECT_TRUE(abas->isTabVisible(1));
    EXPECT_TRUE(Filho<QGroupBox>(f, "grupoLimites")->isHidden());
    const char* const dias[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom", "Fer"};
    // 129 must tick Seg and Fer and nothing else. Together with Dom giving 2 further down, this
    // fits a mask with Seg as the highest bit, 128, and Fer as the lowest, 1.
    for (const char* d : dias)
        EXPECT_EQ(Filho<QCheckBox>(f, QStringLiteral("checkP1_%1").arg(d))->isChecked(),
                  QLatin1String(d) == "Seg" || QLatin1String(d) == "Fer")
            << d;
    // Stored as 0800 and shown with a colon, which is taken out again before the value is written.
    EXPECT_EQ(Filho<QLineEdit>(f, "editP2_Ini")->text(), "08:00");
    abas->setCurrentIndex(1);
    f.resize(305, 327);
    f.grab().save(QStringLiteral(DRAVIK_SAIDA "/mdbs_pagina_programacao.png"));

    // A start may go up to 2359 but an end up to 2400, so that a period can run to midnight. The
    // four digits are checked as one number, so 0875 lies within the range and passes. An entry of
    // only two digits is read as empty, which is why the message quotes ''.
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem; // null: accepted
    } horas[] = {
        {"editP1_Ini", "2359", nullptr},
        {"editP1_Ini", "2400", "Início do período 1 deve estar entre 0 e 2359."},
        {"editP4_Fim", "2400", nullptr},
        {"editP4_Fim", "2401", "Fim do período 4 deve estar entre 0 e 2400."},
        {"editP3_Ini", "0875", nullptr},
        {"editP2_Fim", "", "'' não é um número válido."},
        {"editP2_Fim", "08", "'' não é um número válido."},
    };
    for (const auto& h : horas) {
        SCOPED_TRACE(std::string(h.campo) + "=" + h.texto);
        // A block and page of its own for each time, so that an accepted edit does not carry over
        // into the next case.
        auto outro = programacao();
        TFrameMDBSPropertyEditor g(nullptr, outro.get());
        Filho<QLineEdit>(g, h.campo)->setText(QString::fromLatin1(h.texto));
        mensagens.mensagens.clear();
        EXPECT_EQ(g.Aplicar(), h.mensagem == nullptr);
        // Also proves that an accepted time raises no message at all.
        EXPECT_EQ(mensagens.mensagens,
                  h.mensagem ? QStringList{QString::fromUtf8(h.mensagem)} : QStringList());
    }

    // Ticking Monday and holiday of period 1 only, and the writes in order.
    TFrameMDBSPropertyEditor g(nullptr, b.get());
    // Adds one day to period 2, whose mask was 0, so DAYS2 becomes 2. Period 1 keeps the 129 it
    // was loaded with, as the first page was never applied to this block.
    Filho<QCheckBox>(g, "checkP2_Dom")->setChecked(true);
    Filho<QLineEdit>(g, "editP1_Ini")->setText("0830");
    b->escritas.clear();
    ASSERT_TRUE(g.Aplicar());
    // Days, start and end go out period by period between the description and the name. Periods
    // that were not edited are written again with their old values, and neither limits nor
    // INIT_VALUE appear for a schedule.
    const QStringList esperado{"mdbs.address=10",    "mdbs.description=Desc", "config DAYS1=129",
                               "config START1=0830", "config END1=1730",      "config DAYS2=2",
                               "config START2=0800", "config END2=1730",      "config DAYS3=0",
                               "config START3=0800", "config END3=1730",      "config DAYS4=0",
                               "config START4=0800", "config END4=1730",      "mdbs.name=Nome"};
    EXPECT_EQ(b->escritas, esperado);
}

TEST(MDBSPrompt, AcceptsByKind) {
    teste::ComAplicacao app;
    auto& mensagens = teste::Mensagens();
    // Kind 0 takes any text, 1 a whole number that may exceed 32 bits, 2 a whole number within 32
    // bits (2147483647 passes, one more does not), and 3 a real with comma or point. A kind above
    // 3 is refused whatever the text.
    const struct {
        int tipo;
        const char* texto;
        bool aceito;
    } casos[] = {
        {0, "qualquer", true},    {1, "-9000000000", true}, {1, "1,5", false},  {2, "2147483647", true},
        {2, "2147483648", false}, {3, "0,5", true},         {3, "-2.25", true}, {3, "x", false},
        {3, "", false},           {4, "1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.texto);
        TFormMDBSParam p(nullptr, QString(), c.tipo, QStringLiteral("Valor:"));
        p.editValue->setText(QString::fromLatin1(c.texto));
        mensagens.mensagens.clear();
        // The handler is called directly, so the prompt is never run modally and its result can be
        // read at once.
        p.BitBtn2Click();
        EXPECT_EQ(p.result() == QDialog::Accepted, c.aceito);
        // The accepted text is returned as typed: "0,5" keeps its comma. After a refusal valor is
        // still empty.
        EXPECT_EQ(p.valor, c.aceito ? QString::fromLatin1(c.texto) : QString());
        if (!c.aceito) {
            EXPECT_EQ(mensagens.mensagens,
                      QStringList{c.tipo > 3 ? QStringLiteral("Tipo de parâmetro inválido.")
                                             : QStringLiteral("'%1' não é um valor válido.")
                                                   .arg(QString::fromLatin1(c.texto))});
        }
    }
}

namespace {

// The application comes from the base class, so it exists before any widget member is built. The
// block list and the notifier are declared ahead of editor, because members are destroyed in
// reverse order and the editor holds pointers to both.
struct Editor : teste::ComAplicacao {
    ListaBlocosModulo blocos;
    // Plain pointers kept for looking at the blocks after blocos has been given them; the index is
    // the order of Add.
    std::vector<BlocoFalso*> b;
    Notificacao aviso;
    std::unique_ptr<TFrameMDBSMainEditor> editor;
    QTreeWidget* vt = nullptr;
    QString resposta; // what the prompt answers; null: cancelled

    // The pointer has to be noted before release(), which leaves the unique_ptr empty.
    void Add(std::unique_ptr<BlocoFalso> bloco) {
        b.push_back(bloco.get());
        blocos.Add(bloco.release());
    }
    // To be called after the Adds, as the list is filled from the blocks present then. Changing a
    // block later needs AtualizarLista for the row to follow.
    void Criar() {
        editor = std::make_unique<TFrameMDBSMainEditor>(&blocos, &aviso, nullptr);
        vt = editor->findChild<QTreeWidget*>("vt");
        // Stands in for the modal prompt, which would otherwise wait for a user. A null resposta
        // returns false, as a cancel does; an empty but non-null text would still count as an
        // answer.
        editor->pedirValor = [this](const QString&, int, const QString&, QString& valor) {
            valor = resposta;
            return !resposta.isNull();
        };
    }
    // Read from top to bottom as displayed, so after a sort this is the sorted order and no longer
    // the order of b.
    QStringList Coluna(int c) const {
        QStringList t;
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            t << vt->topLevelItem(i)->text(c);
        return t;
    }
    // Clears the earlier ticks first, so exactly the given rows are checked whatever the previous
    // step left.
    void Marcar(std::initializer_list<int> linhas) {
        editor->SelecionarTodos(Qt::Unchecked);
        for (int i : linhas)
            vt->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    QStringList Marcadas() const {
        QStringList t;
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            if (vt->topLevelItem(i)->checkState(0) == Qt::Checked)
                t << vt->topLevelItem(i)->text(TFrameMDBSMainEditor::kColNome);
        return t;
    }
};

} // namespace

TEST(MDBSEditorPrincipal, RowTextsByType) {
    teste::ComAplicacao app;
    const struct {
        // The size is counted in registers, so u8 and s8 take one and show as 16-bit types. The
        // comparison of the library texts is case-sensitive: "Y" gives N and "Float" gives Error
        // with size 0. Limits are blank for read-only rows and for schedule, zeb and zebtouch even
        // when writable.
        const char* tipo;
        const char* escrita;
        const char* config;
        QStringList textos; // Tamanho, Tipo, Escrita?, Config?, Mínimo, Máximo
    } casos[] = {
        {"bit", "y", "y", {"1", "BIT", "S", "S", "0", "100"}},
        {"u8", "n", "n", {"1", "UINT16", "N", "N", "", ""}},
        {"s8", "y", "n", {"1", "INT16", "S", "N", "0", "100"}},
        {"u16", "Y", "n", {"1", "UINT16", "N", "N", "", ""}},
        {"s16", "y", "n", {"1", "INT16", "S", "N", "0", "100"}},
        {"u32", "y", "n", {"2", "UINT32", "S", "N", "0", "100"}},
        {"s32", "y", "n", {"2", "INT32", "S", "N", "0", "100"}},
        {"float", "y", "n", {"2", "FLOAT", "S", "N", "0", "100"}},
        {"schedule", "y", "n", {"12", "SCHEDULE", "S", "N", "", ""}},
        {"zeb", "y", "y", {"33", "ZEB", "S", "S", "", ""}},
        {"zebtouch", "y", "y", {"27", "ZEB-TOUCH", "S", "S", "", ""}},
        {"Float", "y", "n", {"0", "Error", "S", "N", "0", "100"}},
        {nullptr, nullptr, nullptr, {"0", "Erro", "Erro", "Erro", "", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo != nullptr ? c.tipo : "(none)");
        auto b = Registro(c.tipo, c.escrita, c.config);
        // Takes the six columns from the size to the maximum; the diagram, name and register
        // before them and the description after them are not compared here.
        EXPECT_EQ(TFrameMDBSMainEditor::TextosLinha(*b).mid(TFrameMDBSMainEditor::kColTamanho, 6), c.textos);
    }
    // A missing placed value shows the marker.
    BlocoFalso vazio;
    // The library values are there but nothing was placed: size, type and flags come out normally,
    // and name, register, limits and description each show Erro.
    vazio.Padrao(kS, "type", "s16").Padrao(kS, "write", "y").Padrao(kS, "config", "n");
    EXPECT_EQ(TFrameMDBSMainEditor::TextosLinha(vazio),
              QStringList({"Diagrama1", "Erro", "Erro", "1", "INT16", "S", "N", "Erro", "Erro", "Erro"}));
}

TEST(MDBSEditorPrincipal, SelectionByTypeAndBulkChanges) {
    Editor e;
    const char* const tipos[] = {"u8", "u16", "s16", "float", "bit", "zeb", "zebtouch", "schedule"};
    // Steps of 2 give the rows the registers 5, 7, 9 and so on up to 19, with the row without a
    // type at 99. The steps of this test build on each other, so their order matters.
    int endereco = 5;
    for (const char* t : tipos) {
        auto b = Registro(t, "y", "n", QByteArray::number(endereco).constData());
        b->ValorModulo(kS, "name", t);
        e.Add(std::move(b));
        endereco += 2;
    }
    e.Add(Registro(nullptr, "y", "n", "99"));
    e.Criar();
    // The match is on the displayed type, so the u8 row is chosen along with the u16 one.
    e.editor->SelecionarTipo("UINT16");
    EXPECT_EQ(e.Marcadas(), QStringList({"u8", "u16"}));
    // Replaces the earlier selection and compares the whole text, so ZEB does not also take
    // ZEB-TOUCH.
    e.editor->SelecionarTipo("ZEB");
    EXPECT_EQ(e.Marcadas(), QStringList({"zeb"}));
    // One of nine rows was checked, so inverting leaves the other eight, the row without a type
    // included.
    e.editor->InverterSelecao();
    EXPECT_EQ(e.Marcadas().size(), 8);
    e.editor->SelecionarTodos(Qt::Unchecked);
    EXPECT_TRUE(e.Marcadas().isEmpty());

    // Renumbering follows the displayed order and each row's size.
    const struct {
        const char* nome;
        const char* inicio;
        std::initializer_list<int> linhas;
        QStringList registros;
    } renumerar[] = {
        {"u16, float, schedule from 100", "100", {1, 3, 7}, {"100", "101", "103"}},
        {"float, bit, zeb from 0", "0", {3, 4, 5}, {"0", "2", "3"}},
        // Addresses beyond the map are handed out; the build refuses them.
        {"zebtouch then a row without a type", "9990", {6, 8}, {"9990", "10017"}},
    };
    for (const auto& r : renumerar) {
        SCOPED_TRACE(r.nome);
        e.Marcar(r.linhas);
        e.resposta = r.inicio;
        e.aviso.vezes = 0;
        e.editor->Renumerar();
        QStringList obtidos;
        int i = 0;
        // The cell and the block are both checked, since the screen could change without the
        // project doing so. The list is unsorted here, so one index serves both.
        for (int l : r.linhas) {
            obtidos << e.vt->topLevelItem(l)->text(TFrameMDBSMainEditor::kColRegistro);
            EXPECT_EQ(e.b[l]->ValorModuloAtual(kS, "address"), r.registros[i++]);
        }
        EXPECT_EQ(obtidos, r.registros);
        // One notification for each renumbered row, not one for the whole operation.
        EXPECT_EQ(e.aviso.vezes, static_cast<int>(r.linhas.size()));
    }

    // An offset over rows at 5 and 7; a cancelled prompt changes nothing.
    e.b[0]->ValorModulo(kS, "address", "5");
    e.b[1]->ValorModulo(kS, "address", "7");
    // The blocks were changed behind the editor's back, and the rows keep their old texts until
    // this call.
    e.editor->AtualizarLista();
    e.Marcar({0, 1});
    // A null QString makes the stubbed prompt report a cancel.
    e.resposta = QString();
    e.editor->AdicionarOffset();
    EXPECT_EQ(e.Coluna(TFrameMDBSMainEditor::kColRegistro).mid(0, 2), QStringList({"5", "7"}));
    e.resposta = "10";
    e.editor->AdicionarOffset();
    EXPECT_EQ(e.Coluna(TFrameMDBSMainEditor::kColRegistro).mid(0, 2), QStringList({"15", "17"}));
    EXPECT_EQ(e.b[1]->ValorModuloAtual(kS, "address"), "17");

    // A register that is no number: nothing changes, and the user is told.
    e.b[0]->ValorModulo(kS, "address", "abc");
    e.editor->AtualizarLista();
    // Row 1 has a good number and row 0 has not. The good one must stay as it is too, so all
    // checked rows have to be validated before the first write.
    e.Marcar({1, 0});
    auto& mensagens = teste::Mensagens();
    mensagens.mensagens.clear();
    e.b[1]->escritas.clear();
    e.editor->AdicionarOffset();
    EXPECT_EQ(mensagens.mensagens.size(), 1);
    EXPECT_TRUE(e.b[1]->escritas.isEmpty());

    // Limits only on writable rows that have them, and only where the row's own type takes the
    // value: the others stay as they were and are named.
    e.b[0]->ValorModulo(kS, "address", "5");
    e.editor->AtualizarLista();
    e.editor->SelecionarTodos(Qt::Checked);
    // Row 3 is the float and row 8 the one without a type, which takes every value tried. 70000 is
    // above 32767, 65535 and 255, so three rows refuse it; 300 is above 255 only, so just register
    // 5 is named. The bit, zeb, zebtouch and schedule rows are neither written nor named, although
    // they are checked.
    const struct {
        const char* nome;
        bool minimo;
        const char* valor;
        std::vector<std::size_t> mudam; // rows whose block takes it: u8, u16, s16, float, no type
        const char* recusados;          // the registers named, or null for no message
    } limites[] = {
        {"a real: only the float and the row without a type", true, "-2,5", {3, 8}, "5, 17, 9"},
        {"a whole number every type takes", false, "7", {0, 1, 2, 3, 8}, nullptr},
        {"beyond s16, u16 and u8", false, "70000", {3, 8}, "5, 17, 9"},
        {"negative: not for the unsigned types", true, "-1", {2, 3, 8}, "5, 17"},
        {"beyond u8", false, "300", {1, 2, 3, 8}, "5"},
    };
    for (const auto& c : limites) {
        SCOPED_TRACE(c.nome);
        e.resposta = c.valor;
        // Cleared for every block, including those expected to stay unchanged, so that a stray
        // write in this case shows up.
        for (BlocoFalso* b : e.b)
            b->escritas.clear();
        teste::ServicoDialogosTeste& avisos = teste::Mensagens();
        if (c.minimo)
            e.editor->DefinirMinimos();
        else
            e.editor->DefinirMaximos();
        // The text is stored as the user typed it, so -2,5 keeps its comma.
        const QString escrita = QStringLiteral("mdbs.%1=%2").arg(c.minimo ? "min_val" : "max_val", c.valor);
        for (std::size_t i = 0; i < e.b.size(); ++i) {
            const bool muda = std::find(c.mudam.begin(), c.mudam.end(), i) != c.mudam.end();
            // Compared for every block: one write where the type takes the value, and none at all
            // elsewhere.
            EXPECT_EQ(e.b[i]->escritas, muda ? QStringList{escrita} : QStringList()) << i;
        }
        EXPECT_EQ(
            avisos.mensagens,
            c.recusados == nullptr
                ? QStringList()
                : QStringList{QStringLiteral("O valor '%1' não cabe no tipo dos registros %2, que não foram "
                                             "alterados.")
                                  .arg(c.valor, c.recusados)});
    }
    // The float took -2,5 and later -1, so the last minimum is shown. The u8 row took 7 and
    // refused 70000 and 300, so its maximum is still 7.
    EXPECT_EQ(e.vt->topLevelItem(3)->text(TFrameMDBSMainEditor::kColMinimo), "-1");
    EXPECT_EQ(e.vt->topLevelItem(0)->text(TFrameMDBSMainEditor::kColMaximo), "7");
}

TEST(MDBSEditorPrincipal, SortingOnlyBySortableColumns) {
    Editor e;
    for (const char* r : {"10", "9", "abc", "100", "-1"})
        e.Add(Registro("u16", "y", "n", r));
    e.Criar();
    const QStringList original = e.Coluna(TFrameMDBSMainEditor::kColRegistro);
    // The size column cannot be sorted by: the call returns false and leaves the rows where they
    // were.
    EXPECT_FALSE(e.editor->Ordenar(TFrameMDBSMainEditor::kColTamanho, Qt::AscendingOrder));
    EXPECT_EQ(e.Coluna(TFrameMDBSMainEditor::kColRegistro), original);
    // The order is numeric. Sorted as text, 10 and 100 would come before 9.
    EXPECT_TRUE(e.editor->Ordenar(TFrameMDBSMainEditor::kColRegistro, Qt::AscendingOrder));
    // A register that is no number counts as 0.
    EXPECT_EQ(e.Coluna(TFrameMDBSMainEditor::kColRegistro), QStringList({"-1", "abc", "9", "10", "100"}));
    e.editor->Ordenar(TFrameMDBSMainEditor::kColRegistro, Qt::DescendingOrder);
    EXPECT_EQ(e.Coluna(TFrameMDBSMainEditor::kColRegistro), QStringList({"100", "10", "9", "abc", "-1"}));
    // The stripes belong to the position and not to the row, so they must alternate again after
    // the rows have moved.
    for (int i = 0; i < e.vt->topLevelItemCount(); ++i)
        EXPECT_EQ(e.vt->topLevelItem(i)->background(2).color(),
                  i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
    e.editor->resize(1053, 413);
    e.editor->grab().save(QStringLiteral(DRAVIK_SAIDA "/mdbs_editor_principal.png"));
}

TEST(MDBSEditorPrincipal, DoubleClickEditsAndClearsTheChecks) {
    Editor e;
    e.Add(Registro("u16", "y", "n", "10"));
    e.Criar();
    auto& mensagens = teste::Mensagens();
    // The cases share one row and run in this order: it stays at 10 through the closed and the
    // refused dialog, and only the last case moves it to 20.
    const struct {
        const char* nome;
        const char* registro;
        bool ok;
        const char* esperado;
        int avisos;
    } casos[] = {
        {"closed", "20", false, "10", 0},
        {"a refused number keeps the dialog open", "abc", true, "10", 0},
        {"OK", "20", true, "20", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        e.aviso.vezes = 0;
        // Ticked anew for each case, so that the accepted edit has a tick to clear.
        e.vt->topLevelItem(0)->setCheckState(0, Qt::Checked);
        mensagens.mensagens.clear();
        e.editor->aoAbrirDialogo = [&](QDialog& d) {
            // EditarLinha runs the dialog modally and does not return until it closes, so the
            // input is queued beforehand and runs in the dialog's own event loop. With &d as
            // context the timer is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, &d, [&d, c] {
                // Typed in the closed case as well, to show that a value given up with the dialog
                // does not reach the row.
                Filho<QLineEdit>(d, "edReg")->setText(QString::fromLatin1(c.registro));
                if (c.ok)
                    Filho<QPushButton>(d, "btnOK")->click();
                // Still open after a refused value: closed by hand.
                if (d.isVisible())
                    d.reject();
            });
        };
        e.editor->EditarLinha(e.vt->topLevelItem(0));
        EXPECT_EQ(e.vt->topLevelItem(0)->text(TFrameMDBSMainEditor::kColRegistro), c.esperado);
        // The project is reported as modified only after an accepted edit, not for a closed dialog
        // or a refused number.
        EXPECT_EQ(e.aviso.vezes, c.avisos);
        if (c.avisos > 0) {
            EXPECT_EQ(e.vt->topLevelItem(0)->checkState(0), Qt::Unchecked);
        }
    }
}

// The register dialog opened from the list fits its page: the write limits can be read and typed
// into. Its picture is left in the build folder.
TEST(MDBSEditorPrincipal, TheRegisterDialogFitsItsPage) {
    Editor e;
    e.Add(Registro("float", "y", "n", "10"));
    e.Criar();
    // Set inside the queued function. Without the check at the end, the test would pass if the
    // dialog never opened and none of the conditions had run.
    bool visto = false;
    e.editor->aoAbrirDialogo = [&](QDialog& d) {
        QTimer::singleShot(0, &d, [&d, &visto] {
            visto = true;
            kit::ConferirPaginaCabe(d);
            for (const auto& [nome, texto] : {std::pair{"edMin", "-12,5"}, std::pair{"edMax", "250"}}) {
                auto* campo = Filho<QLineEdit>(d, nome);
                EXPECT_TRUE(campo->isVisible() && campo->isEnabled()) << nome;
                // A layout that is too tight squeezes a field below its minimum hint, where it
                // still counts as visible and enabled but its text is cut.
                EXPECT_GE(campo->height(), campo->minimumSizeHint().height()) << nome;
                kit::Digitar(campo, QString::fromLatin1(texto));
                EXPECT_EQ(campo->text(), QString::fromLatin1(texto)) << nome;
            }
            // What the screen shows where there is one, else the dialog's own painting.
            const QPixmap tela =
                QTest::qWaitForWindowExposed(&d) ? d.screen()->grabWindow(d.winId()) : QPixmap();
            (tela.isNull() ? d.grab() : tela).save(QStringLiteral(DRAVIK_SAIDA "/mdbs_dialogo_registro.png"));
            // Ends the modal loop; without it EditarLinha would not return.
            d.reject();
        });
    };
    e.editor->EditarLinha(e.vt->topLevelItem(0));
    EXPECT_TRUE(visto);
}

TEST(MDBSEditorPrincipal, PrintAndExportColumns) {
    // An editor with no blocks: printing must answer with a message instead of producing an empty
    // table.
    Editor vazio;
    vazio.Criar();
    auto& mensagens = teste::Mensagens();
    mensagens.mensagens.clear();
    Filho<QPushButton>(*vazio.editor, "btnImprimir")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{"Não há registros para serem impressos."});

    Editor e;
    e.Add(Registro("s16", "y", "y", "10"));
    e.Add(Registro("bit", "n", "n", "9"));
    e.Criar();
    // Brings the bit at 9 ahead of the s16 at 10, although it was added second. Print, spreadsheet
    // and file must all follow this displayed order, so row 0 is the bit and row 1 the s16.
    e.editor->Ordenar(TFrameMDBSMainEditor::kColRegistro, Qt::AscendingOrder);
    const kit::ListaImpressao impressao = e.editor->Impressao();
    EXPECT_EQ(impressao.titulo, "Tabela Modbus");
    QStringList titulos;
    for (const auto& c : impressao.colunas)
        titulos << c.titulo;
    EXPECT_EQ(titulos, QStringList({"Registro", "Tamanho", "Tipo", "Escrita", "Config", "Mínimo", "Máximo",
                                    "Descrição"}));
    // The print has eight columns: the diagram and the name are left out, while the spreadsheet
    // below keeps all ten.
    EXPECT_EQ(impressao.linhas[1], QStringList({"10", "1", "INT16", "S", "S", "0", "100", "Desc"}));
    const kit::ExportaPlanilha planilha = e.editor->Planilha();
    EXPECT_EQ(planilha.larguraColuna, 100);
    EXPECT_EQ(planilha.cabecalhos, QStringList({"Diagrama", "Nome", "Registro", "Tamanho", "Tipo", "Escrita?",
                                                "Config?", "Mínimo", "Máximo", "Descrição"}));
    // The read-only bit has blank limits although its block holds 0 and 100, just as in the list.
    EXPECT_EQ(planilha.linhas[0], QStringList({"D1", "Nome", "9", "1", "BIT", "N", "N", "", "", "Desc"}));

    QTemporaryDir pasta;
    // Replaces the file chooser, which would wait for a user. The path comes without an extension;
    // with ods false the export is read back as mapa.xlsx.
    kit::ExportaPlanilha::DefinirEscolhaArquivo([&](QWidget*, bool& ods) {
        ods = false;
        return pasta.filePath("mapa");
    });
    mensagens.mensagens.clear();
    Filho<QPushButton>(*e.editor, "btnExportar")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{"Dados exportados com sucesso."});
    // Read back: the title, the captions, then the rows as the list shows them (empty cells too).
    const QList<QStringList> lida = kit::LerPlanilhaXlsx(pasta.filePath("mapa.xlsx"));
    // Title at 0, captions at 2 and two data rows at 3 and 4 make five. This has to be an ASSERT,
    // as the lines below index into the list.
    ASSERT_EQ(lida.size(), 5);
    EXPECT_EQ(lida[0].value(0), "Dados Modbus Escravo");
    EXPECT_EQ(lida[2], planilha.cabecalhos);
    // Ten cells even though the two limits of this row are empty; dropping them would shift the
    // description into the wrong column.
    ASSERT_EQ(lida[3].size(), 10);
    EXPECT_EQ(lida.mid(3), e.editor->LinhasOrdenadas());
    // The chooser is shared by the whole program and its function refers to the local pasta, so it
    // has to be taken out before this test ends or a later export would call it with a folder that
    // is gone.
    kit::ExportaPlanilha::DefinirEscolhaArquivo(nullptr);
}
