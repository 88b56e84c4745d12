/*
 * Shows the Modbus blocks as table rows and changes the checked ones in bulk. DescricaoDaLista
 * configures the base list, giving it TextosLinha for the row texts and TFrameMDBSPropertyEditor
 * as the edit page. A bulk command gets its value through PedirValor, walks the rows from
 * Selecionados, and for each changed row updates the cell, then the block, then calls Modificado.
 * The cells double as data: commands read register, size, type and write flag back from the row,
 * so the texts produced by TextosLinha and the literals compared elsewhere must agree.
 */
#include "TFrameMDBSMainEditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include "ModuloMDBS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TFormMDBSParam.h"
#include "TFrameMDBSPropertyEditor.h"

namespace mdbs {

namespace {

// Stands in a cell whose value the block lacks. It is not a number, so AdicionarOffset stops when
// a checked row has it as its register.
const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("mdbs");

kit::EditorLista::Descricao DescricaoDaLista() {
    using O = kit::ColunaLista::Ordem;
    const Qt::Alignment centro = Qt::AlignHCenter;
    kit::EditorLista::Descricao d;
    d.nomeObjeto = QStringLiteral("TFrameMDBSMainEditor");
    d.tamanho = QSize(1053, 413);
    // The entries follow the order of the Coluna enum, because TextosLinha fills a row by those
    // indexes. A column added, removed or moved here needs the same change in the enum.
    d.colunas = {{QStringLiteral("Diagrama"), 120},
                 {QStringLiteral("Nome"), 150, Qt::AlignLeft},
                 {QStringLiteral("Registro"), 80, centro, O::Inteiro, 0},
                 {QStringLiteral("Tamanho"), 60, centro, O::Nenhuma},
                 {QStringLiteral("Tipo"), 80},
                 {QStringLiteral("Escrita?"), 62, centro, O::Nenhuma},
                 {QStringLiteral("Config?"), 55, centro, O::Nenhuma},
                 {QStringLiteral("Mínimo"), 70, centro, O::Nenhuma},
                 {QStringLiteral("Máximo"), 70, centro, O::Nenhuma},
                 {QStringLiteral("Descrição"), 300, Qt::AlignLeft}};
    d.textosLinha = [](LeituraEscritaModuloGenerica& b, LeituraEscritaModuloGenerica*) {
        return TFrameMDBSMainEditor::TextosLinha(b);
    };
    // The tree sorts only when a sortable header is clicked, so bulk changes keep the rows in place.
    d.colunaInicial = -1;
    d.caixas = true;
    d.tituloImpressao = QStringLiteral("Tabela Modbus");
    d.colunasImpressao = {
        {QStringLiteral("Registro"), 1, Qt::AlignHCenter}, {QStringLiteral("Tamanho"), 1, Qt::AlignHCenter},
        {QStringLiteral("Tipo"), 1, Qt::AlignHCenter},     {QStringLiteral("Escrita"), 0.8, Qt::AlignHCenter},
        {QStringLiteral("Config"), 0.8, Qt::AlignHCenter}, {QStringLiteral("Mínimo"), 1.2, Qt::AlignHCenter},
        {QStringLiteral("Máximo"), 1.2, Qt::AlignHCenter}, {QStringLiteral("Descrição"), 4, Qt::AlignRight}};
    using C = TFrameMDBSMainEditor;
    // These fields pair by position with the eight headings above, so both lists change together.
    // Diagrama and Nome are not printed.
    d.camposImpressao = {C::kColRegistro, C::kColTamanho, C::kColTipo,   C::kColEscrita,
                         C::kColConfig,   C::kColMinimo,  C::kColMaximo, C::kColDescricao};
    d.semLinhas = QStringLiteral("Não há registros para serem impressos.");
    d.tituloPlanilha = QStringLiteral("Dados Modbus Escravo");
    d.larguraPlanilha = 100;
    d.criarPagina = [](QDialog* dialogo, LeituraEscritaModuloGenerica* bloco) {
        return new TFrameMDBSPropertyEditor(dialogo, bloco);
    };
    // A value the page refuses keeps the dialog open with what was typed.
    d.aplicarAoConfirmar = true;
    d.tamanhoDialogo = QSize(304, 290);
    d.alturaPagina = 210;
    return d;
}

} // namespace

// Translates a library key to the text of the type column. The result cannot be turned back into
// the key: "u8" and "u16" both give "UINT16", and "s8" and "s16" both give "INT16". Code that
// needs the exact type must ask the block, as DefinirLimite does.
QString TFrameMDBSMainEditor::GetTextoTipo(const QString& tipo) {
    static const char* const kTipos[][2] = {
        {"bit", "BIT"},           {"u8", "UINT16"},  {"s8", "INT16"},          {"u16", "UINT16"},
        {"s16", "INT16"},         {"u32", "UINT32"}, {"s32", "INT32"},         {"float", "FLOAT"},
        {"schedule", "SCHEDULE"}, {"zeb", "ZEB"},    {"zebtouch", "ZEB-TOUCH"}};
    for (const auto& t : kTipos)
        if (tipo == QLatin1String(t[0]))
            return QString::fromLatin1(t[1]);
    return QStringLiteral("Error");
}

int TFrameMDBSMainEditor::GetNumRegistros(const QString& tipo) {
    return RegistrosDoTipo(tipo);
}

// Reads from two sources: the block's own values (address, limits, description, name) come through
// GetValorParamModulo, and what its library settles (type, write, config) through
// GetDefaultParamModulo.
QStringList TFrameMDBSMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b) {
    QStringList t;
    // All cells exist before any is set, so they can be filled by index in any order, and those
    // not assigned stay blank.
    for (int c = 0; c < kColunas; ++c)
        t << QString();
    const auto valor = [&b](const char* nome) {
        QString v;
        return b.GetValorParamModulo(kSecao, QString::fromLatin1(nome), v) ? v : kErro;
    };
    QString tipo, v;
    t[kColRegistro] = valor("address");
    const bool temTipo = b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), tipo);
    t[kColTipo] = temTipo ? GetTextoTipo(tipo) : kErro;
    // A missing type is passed on as an empty text and not as "Erro"; being unknown, it counts 0
    // registers.
    t[kColTamanho] = QString::number(GetNumRegistros(temTipo ? tipo : QString()));
    // Anything but "y" shows as "N"; "Erro" is kept for a block that has no such value.
    t[kColEscrita] = b.GetDefaultParamModulo(kSecao, QStringLiteral("write"), v)
                         ? (v == QLatin1String("y") ? QStringLiteral("S") : QStringLiteral("N"))
                         : kErro;
    t[kColConfig] = b.GetDefaultParamModulo(kSecao, QStringLiteral("config"), v)
                        ? (v == QLatin1String("y") ? QStringLiteral("S") : QStringLiteral("N"))
                        : kErro;
    // The test reads the write and type cells, so those must be set before this point. Read-only
    // registers, schedules and displays get blank limits instead of "Erro", since for them a
    // missing limit is normal.
    if (t[kColEscrita] == QLatin1String("S") && t[kColTipo] != QLatin1String("SCHEDULE") &&
        t[kColTipo] != QLatin1String("ZEB") && t[kColTipo] != QLatin1String("ZEB-TOUCH")) {
        t[kColMinimo] = valor("min_val");
        t[kColMaximo] = valor("max_val");
    }
    t[kColDescricao] = valor("description");
    t[kColNome] = valor("name");
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

TFrameMDBSMainEditor::TFrameMDBSMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                           QWidget* dono)
    : kit::EditorLista(dono, blocos, aoModificar, DescricaoDaLista()) {
    auto* btnSelecionar = new QToolButton(this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setText(QStringLiteral("Selecionar"));
    btnSelecionar->setPopupMode(QToolButton::InstantPopup);
    auto* popSelecionar = new QMenu(btnSelecionar);
    popSelecionar->setObjectName(QStringLiteral("popSelecionar"));
    popSelecionar->addAction(QStringLiteral("Todos"), this, [this] { SelecionarTodos(Qt::Checked); });
    popSelecionar->addAction(QStringLiteral("Nenhum"), this, [this] { SelecionarTodos(Qt::Unchecked); });
    popSelecionar->addAction(QStringLiteral("Inverter seleção"), this, [this] { InverterSelecao(); });
    popSelecionar->addSeparator();
    // These are texts of the type column, not library keys, because SelecionarTipo compares them
    // with the cell. Choosing "UINT16" therefore checks the u8 and the u16 rows alike.
    for (const char* tipo : {"BIT", "UINT16", "INT16", "UINT32", "INT32", "FLOAT", "SCHEDULE", "ZEB"}) {
        const QString t = QString::fromLatin1(tipo);
        // The text is captured by value, as the loop variable no longer exists when the action is
        // triggered.
        popSelecionar->addAction(t, this, [this, t] { SelecionarTipo(t); });
    }
    btnSelecionar->setMenu(popSelecionar);

    auto* Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Alterar selecionados"));
    Button1->setPopupMode(QToolButton::InstantPopup);
    auto* popAlterar = new QMenu(Button1);
    popAlterar->setObjectName(QStringLiteral("popAlterar"));
    QMenu* registro = popAlterar->addMenu(QStringLiteral("Registro"));
    registro->addAction(QStringLiteral("Adicionar offset"), this, [this] { AdicionarOffset(); });
    registro->addAction(QStringLiteral("Renumerar"), this, [this] { Renumerar(); });
    popAlterar->addAction(QStringLiteral("Valor mínimo"), this, [this] { DefinirMinimos(); });
    popAlterar->addAction(QStringLiteral("Valor máximo"), this, [this] { DefinirMaximos(); });
    Button1->setMenu(popAlterar);

    AdicionarBotao(btnSelecionar);
    AdicionarBotao(Button1);
}

void TFrameMDBSMainEditor::SelecionarTodos(Qt::CheckState estado) {
    // The check box of a row belongs to the first column, so the check state is read and written
    // at kColDiagrama throughout.
    for (int i = 0; i < Arvore()->topLevelItemCount(); ++i)
        Arvore()->topLevelItem(i)->setCheckState(kColDiagrama, estado);
}

void TFrameMDBSMainEditor::InverterSelecao() {
    for (int i = 0; i < Arvore()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* l = Arvore()->topLevelItem(i);
        l->setCheckState(kColDiagrama,
                         l->checkState(kColDiagrama) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Replaces the current selection instead of adding to it: rows of another type are unchecked.
void TFrameMDBSMainEditor::SelecionarTipo(const QString& tipo) {
    for (int i = 0; i < Arvore()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* l = Arvore()->topLevelItem(i);
        l->setCheckState(kColDiagrama, l->text(kColTipo) == tipo ? Qt::Checked : Qt::Unchecked);
    }
}

// Collects the rows from top to bottom, the order in which Renumerar hands out its numbers. The
// list holds pointers only; the items stay owned by the tree.
QList<QTreeWidgetItem*> TFrameMDBSMainEditor::Selecionados() const {
    QList<QTreeWidgetItem*> l;
    for (int i = 0; i < Arvore()->topLevelItemCount(); ++i)
        if (Arvore()->topLevelItem(i)->checkState(kColDiagrama) == Qt::Checked)
            l << Arvore()->topLevelItem(i);
    return l;
}

bool TFrameMDBSMainEditor::PedirValor(const QString& rotulo, int tipo, const QString& padrao,
                                      QString& valor) {
    // When the hook is set it answers in place of the dialog, and its result is passed through
    // unchecked. That is why the callers convert or check the text themselves.
    if (pedirValor)
        return pedirValor(rotulo, tipo, padrao, valor);
    TFormMDBSParam dialogo(this, padrao, tipo, rotulo);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    valor = dialogo.valor;
    return true;
}

// Moves each checked register by the same signed amount: with an offset of 10, registers 5 and 20
// become 15 and 30, and with -5 they become 0 and 15. It works in two passes, first checking every
// row and then writing.
void TFrameMDBSMainEditor::AdicionarOffset() {
    QString texto;
    if (!PedirValor(QStringLiteral("Adicionar offset aos registros selecionados:"),
                    TFormMDBSParam::tInteiro32, QStringLiteral("1"), texto))
        return;
    qint64 offset = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, offset))
        return;
    const QList<QTreeWidgetItem*> linhas = Selecionados();
    // Every row is checked before any changes, so a register that is no number changes none.
    for (QTreeWidgetItem* l : linhas) {
        qint64 n = 0;
        if (!kit::TextoParaInteiroEntre(l->text(kColRegistro), INT32_MIN, INT32_MAX, n)) {
            kit::MostrarMensagem(
                this, kit::Icone::Erro, QCoreApplication::applicationName(),
                QStringLiteral("O registro '%1' não é um número inteiro válido; nada foi alterado.")
                    .arg(l->text(kColRegistro)));
            return;
        }
    }
    for (QTreeWidgetItem* l : linhas) {
        qint64 n = 0;
        // The result can be ignored because the first pass already proved that this text converts.
        kit::TextoParaInteiro(l->text(kColRegistro), n);
        // Both terms fit in 32 bits, so their 64-bit sum cannot overflow.
        const QString novo = QString::number(n + offset);
        l->setText(kColRegistro, novo);
        // An empty brush returns the cell to the default text colour, dropping any colour set for
        // the old value.
        l->setForeground(kColRegistro, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QStringLiteral("address"), novo);
        Modificado(Bloco(l));
    }
}

// Numbers the checked rows one after another in displayed order, leaving no gap between blocks.
// Starting at 100 with rows of sizes 2, 1 and 2, they get 100, 102 and 103, and the next free
// register is 105. Sorting the table first therefore changes the outcome, and the old register
// values play no part.
void TFrameMDBSMainEditor::Renumerar() {
    QString texto;
    if (!PedirValor(QStringLiteral("Renumerar os registros selecionados a partir de:"),
                    TFormMDBSParam::tInteiro32, QStringLiteral("0"), texto))
        return;
    qint64 proximoRegistro = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, proximoRegistro))
        return;
    for (QTreeWidgetItem* l : Selecionados()) {
        const QString novo = QString::number(proximoRegistro);
        l->setText(kColRegistro, novo);
        l->setForeground(kColRegistro, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QStringLiteral("address"), novo);
        Modificado(Bloco(l));
        // Advances by the size cell, so a row of unknown type, with size 0, does not move the
        // counter.
        proximoRegistro += l->text(kColTamanho).toInt();
    }
}

// Common body of the minimum and maximum commands. `chave` is the block value to write and
// `coluna` the cell that shows it, so the two must name the same limit.
void TFrameMDBSMainEditor::DefinirLimite(const char* chave, int coluna, const QString& rotulo,
                                         const QString& padrao) {
    QString texto;
    // The checked rows may mix integer and float registers, so the prompt asks for the widest kind
    // and ErroLimite then decides row by row.
    if (!PedirValor(rotulo, TFormMDBSParam::tReal, padrao, texto))
        return;
    // Each row takes the value only when its own type does ("0,5" is no limit of an integer
    // register, 70000 none of an s16 one); the others are left as they were, and named.
    QStringList recusados;
    for (QTreeWidgetItem* l : Selecionados()) {
        const QString tipo = l->text(kColTipo);
        // Rows that take no limit are passed over silently; they do not appear in the list of
        // refused registers. The comparison uses the texts made by GetTextoTipo.
        if (l->text(kColEscrita) != QLatin1String("S") || tipo == QLatin1String("BIT") ||
            tipo == QLatin1String("SCHEDULE") || tipo == QLatin1String("ZEB") ||
            tipo == QLatin1String("ZEB-TOUCH"))
            continue;
        // The exact key is read from the block because the cell is too coarse: "UINT16" may be a
        // u8, whose range is narrower than that of a u16.
        QString tipoBloco;
        Bloco(l)->GetDefaultParamModulo(kSecao, QStringLiteral("type"), tipoBloco);
        if (!ErroLimite(tipoBloco, texto, rotulo).isEmpty()) {
            // Refused rows are named by their register, the number the user sees in the table.
            recusados << l->text(kColRegistro);
            continue;
        }
        l->setText(coluna, texto);
        l->setForeground(coluna, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QString::fromLatin1(chave), texto);
        Modificado(Bloco(l));
    }
    // Shown once after the loop, so many refused rows give a single message; by then the accepted
    // rows are already changed.
    if (!recusados.isEmpty())
        kit::MostrarMensagem(
            this, kit::Icone::Aviso, QCoreApplication::applicationName(),
            QStringLiteral("O valor '%1' não cabe no tipo dos registros %2, que não foram alterados.")
                .arg(texto, recusados.join(QStringLiteral(", "))));
}

void TFrameMDBSMainEditor::DefinirMinimos() {
    DefinirLimite("min_val", kColMinimo, QStringLiteral("Valor mínimo dos registros selecionados:"),
                  QStringLiteral("0"));
}

void TFrameMDBSMainEditor::DefinirMaximos() {
    DefinirLimite("max_val", kColMaximo, QStringLiteral("Valor máximo dos registros selecionados:"),
                  QStringLiteral("100"));
}

} // namespace mdbs
