/*
 * Edits the program's options on three pages. The constructor copies the current values from the
 * Opcoes object into the controls, and nothing is written back from them until OK. Then accept()
 * calls Aplicar, which hands the control values to the setters, saves the connections and tells
 * whether the dialog may close. Colours live on their buttons as a dynamic property, and the page
 * buttons at the left are repainted at each page change to match the stack.
 */
#include "TFormOpcoes.h"

#include "BotoesDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "EditInteiroCortado.h"
#include "Opcoes.h"
#include "ServicoDialogos.h"

namespace {

// Dynamic property holding a colour button's number. The style sheet only shows the colour; Cor()
// reads this.
const char* const kPropriedadeCor = "corBGR";

// Turns 0xBBGGRR into CSS order, red first: 4227327 is 0x4080FF, so the bytes come out as FF, 80,
// 40 and the result is "#ff8040". Each byte is padded to two digits, as CSS needs all six.
QString CorCss(int bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The chosen page's button (0xBBGGRR 4227327) and the others (the dark 3D shadow colour).
constexpr int kCorEscolhido = 4227327;
const QString kCorSombra = QStringLiteral("#696969");

} // namespace

TFormOpcoes::TFormOpcoes(QWidget* dono, Opcoes* opcoes)
    : QDialog(dono), opcoes_(opcoes ? opcoes : Opcoes::GetInstancia()) {
    setWindowTitle(QString::fromUtf8("Opções"));
    Opcoes& o = *opcoes_;

    // Widgets here are made without a parent; they get one when their layout is set on a widget or
    // when they join the stack, and are then freed with the dialog.
    btInterface = new QPushButton(QStringLiteral("Interface"));
    btConexoes = new QPushButton(QString::fromUtf8("Conexões"));
    btCompilacao = new QPushButton(QString::fromUtf8("Compilação"));
    auto* esquerda = new QVBoxLayout;
    for (QPushButton* b : {btInterface, btConexoes, btCompilacao}) {
        b->setFlat(true);
        b->setCheckable(true);
        esquerda->addWidget(b);
    }
    esquerda->addStretch();

    // "Interface": diagrams and code editor.
    auto* pInterface = new QWidget;
    auto* diagramas = new QFormLayout;
    cbCorFundo = BotaoCor(o.GetCorFundo());
    diagramas->addRow(QStringLiteral("Cor de fundo"), cbCorFundo);
    cboxMostrarPagina = new QCheckBox(QString::fromUtf8("Mostrar página"));
    cboxMostrarPagina->setChecked(o.GetMostrarPagina());
    cboxMostrarGrade = new QCheckBox(QStringLiteral("Mostrar grade"));
    cboxMostrarGrade->setChecked(o.GetMostrarGrade());
    cboxMostrarMapa = new QCheckBox(QString::fromUtf8("Mostrar mapa de navegação"));
    cboxMostrarMapa->setChecked(o.GetMostrarMapa());
    cboxAlinharGrade = new QCheckBox(QString::fromUtf8("Alinhar à grade"));
    cboxAlinharGrade->setChecked(o.GetAlinharGrade());
    for (QCheckBox* c : {cboxMostrarPagina, cboxMostrarGrade, cboxMostrarMapa, cboxAlinharGrade})
        diagramas->addRow(c);
    cbTipoGrade = new QComboBox;
    cbTipoGrade->addItems({QStringLiteral("Pontos"), QStringLiteral("Linhas")});
    // Aplicar stores the index itself, so the order of the items is part of the saved value: 0 is
    // "Pontos", 1 is "Linhas". Any other stored number is shown as the first item.
    cbTipoGrade->setCurrentIndex(o.GetTipoGrade() == 1 ? 1 : 0);
    diagramas->addRow(QStringLiteral("Tipo de grade"), cbTipoGrade);
    cbCorGrade = BotaoCor(o.GetCorGrade());
    diagramas->addRow(QStringLiteral("Cor da grade"), cbCorGrade);
    seEscalaGrade = new widgets::EditInteiroCortado;
    seEscalaGrade->setRange(1, 100);
    seEscalaGrade->setValue(o.GetEscalaGrade());
    diagramas->addRow(QStringLiteral("Escala da grade"), seEscalaGrade);
    cboxLibGrafica = new QComboBox;
    cboxLibGrafica->addItems({QStringLiteral("Direct2D"), QStringLiteral("GDI+")});
    // Here too the index is the stored value: 0 is "Direct2D", 1 is "GDI+".
    cboxLibGrafica->setCurrentIndex(o.GetLibGrafica() == 1 ? 1 : 0);
    diagramas->addRow(QString::fromUtf8("Biblioteca gráfica"), cboxLibGrafica);
    auto* gDiagramas = new QGroupBox(QStringLiteral("Diagramas"));
    gDiagramas->setLayout(diagramas);

    auto* codigo = new QFormLayout;
    cbCorFundoSrc = BotaoCor(o.GetCorFundoSrc());
    codigo->addRow(QStringLiteral("Cor de fundo"), cbCorFundoSrc);
    cbFonteSrc = new QFontComboBox;
    cbFonteSrc->setCurrentFont(QFont(o.GetFonteSrc()));
    // The font combo may settle on another family when the stored one is not installed. Writing
    // the name back into the edit field keeps it, since Aplicar reads currentText().
    cbFonteSrc->setEditText(o.GetFonteSrc());
    codigo->addRow(QStringLiteral("Fonte"), cbFonteSrc);
    cbCorFonteSrc = BotaoCor(o.GetCorFonteSrc());
    codigo->addRow(QStringLiteral("Cor da fonte"), cbCorFonteSrc);
    seTamanhoSrc = new widgets::EditInteiroCortado;
    seTamanhoSrc->setRange(4, 32);
    seTamanhoSrc->setValue(o.GetTamanhoSrc());
    codigo->addRow(QStringLiteral("Tamanho"), seTamanhoSrc);
    cbComandosSrc = BotaoCor(o.GetComandosSrc());
    codigo->addRow(QStringLiteral("Comandos"), cbComandosSrc);
    auto* gCodigo = new QGroupBox(QString::fromUtf8("Código"));
    gCodigo->setLayout(codigo);
    auto* lInterface = new QVBoxLayout(pInterface);
    lInterface->addWidget(gDiagramas);
    lInterface->addWidget(gCodigo);

    // "Conexões": the loaded interface packages.
    auto* pConexoes = new QWidget;
    lboxIFaces = new QListWidget;
    // Rows are added in interface order and must stay so: ConfigurarSelecionada uses the row
    // number as the index for GetInterface.
    for (int i = 0; i < o.GetNumInterfaces(); ++i)
        lboxIFaces->addItem(o.GetInterface(i)->nome);
    btConfigInterface = new QPushButton(QStringLiteral("Configurar"));
    auto* lConexoes = new QVBoxLayout(pConexoes);
    lConexoes->addWidget(new QLabel(QStringLiteral("Interfaces")));
    lConexoes->addWidget(lboxIFaces);
    lConexoes->addWidget(btConfigInterface);

    // "Compilação".
    auto* pCompilacao = new QWidget;
    cbDebugCriarSrc = new QCheckBox(QString::fromUtf8("Criar arquivos de código dos diagramas"));
    cbDebugCriarSrc->setChecked(o.GetCriarSrc());
    cbDebugCriarDebugTXT = new QCheckBox(QStringLiteral("Criar arquivo descritivo de debug"));
    cbDebugCriarDebugTXT->setChecked(o.GetCriarTXT());
    auto* lCompilacao = new QVBoxLayout(pCompilacao);
    lCompilacao->addWidget(cbDebugCriarSrc);
    lCompilacao->addWidget(cbDebugCriarDebugTXT);
    lCompilacao->addStretch();

    paginas = new QStackedWidget;
    // The order gives the page numbers 0, 1 and 2 that MostrarPagina receives and that
    // PintarBotoesPagina matches to its buttons.
    paginas->addWidget(pInterface);
    paginas->addWidget(pConexoes);
    paginas->addWidget(pCompilacao);

    QDialogButtonBox* botoes =
        widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this).caixa;

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addWidget(paginas, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(corpo);
    raiz->addWidget(botoes);

    connect(btInterface, &QPushButton::clicked, this, [this] { MostrarPagina(0); });
    connect(btConexoes, &QPushButton::clicked, this, [this] { MostrarPagina(1); });
    connect(btCompilacao, &QPushButton::clicked, this, [this] { MostrarPagina(2); });
    connect(btConfigInterface, &QPushButton::clicked, this, [this] { ConfigurarSelecionada(); });
    connect(lboxIFaces, &QListWidget::itemDoubleClicked, this, [this] { ConfigurarSelecionada(); });
    // OK arrives at the overridden accept(), which may refuse to close; cancelling goes to the
    // normal reject() and skips Aplicar.
    connect(botoes, &QDialogButtonBox::accepted, this, &TFormOpcoes::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TFormOpcoes::reject);

    // Needed even though the stack already starts at page 0, because it also gives the page
    // buttons their first colours.
    MostrarPagina(0);
}

// Makes a colour button that looks after itself: it carries its value, and a click opens the
// colour dialog for that same button.
QPushButton* TFormOpcoes::BotaoCor(int valor) {
    auto* b = new QPushButton;
    b->setFixedWidth(80);
    DefinirCor(b, valor);
    connect(b, &QPushButton::clicked, this, [this, b] { EscolherCor(b); });
    return b;
}

int TFormOpcoes::Cor(const QPushButton* botao) {
    return botao->property(kPropriedadeCor).toInt();
}

// Sets the value and the painted colour together; changing one alone would make the button show a
// colour other than the one Aplicar stores.
void TFormOpcoes::DefinirCor(QPushButton* botao, int valor) {
    botao->setProperty(kPropriedadeCor, valor);
    botao->setStyleSheet(QStringLiteral("background-color: %1;").arg(CorCss(valor)));
}

// The dialog starts at the button's present colour; a cancel returns no value and leaves the
// button as it was.
void TFormOpcoes::EscolherCor(QPushButton* botao) {
    if (const auto cor = Dialogos().EscolherCor(this, Cor(botao)))
        DefinirCor(botao, *cor);
}

void TFormOpcoes::MostrarPagina(int pagina) {
    paginas->setCurrentIndex(pagina);
    PintarBotoesPagina();
}

int TFormOpcoes::PaginaAtual() const {
    return paginas->currentIndex();
}

// The buttons are checkable but not in an exclusive group, so a click on the current page's button
// unchecks it. Setting the checked state of all three from the stack's index puts that right and
// clears the previous page's button.
void TFormOpcoes::PintarBotoesPagina() {
    const QPushButton* botoes[] = {btInterface, btConexoes, btCompilacao};
    for (int i = 0; i < 3; ++i) {
        auto* b = const_cast<QPushButton*>(botoes[i]);
        const bool escolhido = i == paginas->currentIndex();
        b->setChecked(escolhido);
        // arg() replaces each occurrence of %1, so one call fills both the normal and the hover
        // text colour.
        b->setStyleSheet(escolhido ? QStringLiteral("QPushButton { background-color: %1; color: white; }")
                                         .arg(CorCss(kCorEscolhido))
                                   : QStringLiteral("QPushButton { color: %1; } QPushButton:hover { "
                                                    "background-color: white; color: %1; }")
                                         .arg(kCorSombra));
    }
}

void TFormOpcoes::ConfigurarSelecionada() {
    const int linha = lboxIFaces->currentRow();
    // In Qt the current row and the selection are separate: a row can be current without being
    // selected. Both are asked for, so the button does nothing unless a highlighted interface is
    // there to configure.
    if (linha < 0 || !lboxIFaces->currentItem() || !lboxIFaces->currentItem()->isSelected())
        return;
    opcoes_->ConfigurarInterface(opcoes_->GetInterface(linha), this);
}

// Writes all the controls to the options and returns false only when the connections could not be
// written. The batch opened at the top covers both the setters and the connection save, so it must
// exist before the first setter runs.
bool TFormOpcoes::Aplicar() {
    Opcoes& o = *opcoes_;
    // One OK, one box: whatever was not written, settings and connections.
    Opcoes::Lote lote(o);
    o.SetCorFundo(Cor(cbCorFundo));
    o.SetMostrarPagina(cboxMostrarPagina->isChecked());
    o.SetMostrarGrade(cboxMostrarGrade->isChecked());
    o.SetMostrarMapa(cboxMostrarMapa->isChecked());
    o.SetAlinharGrade(cboxAlinharGrade->isChecked());
    o.SetTipoGrade(cbTipoGrade->currentIndex());
    o.SetCorGrade(Cor(cbCorGrade));
    o.SetEscalaGrade(seEscalaGrade->value());
    o.SetLibGrafica(cboxLibGrafica->currentIndex());
    o.SetCorFundoSrc(Cor(cbCorFundoSrc));
    o.SetFonteSrc(cbFonteSrc->currentText());
    o.SetCorFonteSrc(Cor(cbCorFonteSrc));
    o.SetTamanhoSrc(seTamanhoSrc->value());
    o.SetComandosSrc(Cor(cbComandosSrc));
    o.SetCriarSrc(cbDebugCriarSrc->isChecked());
    o.SetCriarTXT(cbDebugCriarDebugTXT->isChecked());
    QString dito;
    // The save comes before Terminar, which takes the text it may leave in `dito` and the state of
    // the connections after it. The result is kept aside because the batch has to be finished
    // whatever the outcome.
    const Opcoes::Conexoes conexoes = o.SalvarConexoes(&dito);
    lote.Terminar(dito, o.ConexoesAlteradas());
    // Connections kept by the user's word, or where nothing can be written, are said and done;
    // a write that failed leaves the dialog open to try again.
    return conexoes != Opcoes::Conexoes::NaoGravadas;
}

// Closing depends on Aplicar. When it returns false the base accept() is not called, so exec()
// goes on and the controls keep what the user entered.
void TFormOpcoes::accept() {
    if (Aplicar())
        QDialog::accept();
}
