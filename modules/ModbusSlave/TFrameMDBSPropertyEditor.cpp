/*
 * Edits one block's Modbus values in a page with a register tab and, for schedules, a weekly
 * programme tab. The constructor builds all the widgets, then uses LerBiblioteca to decide which
 * of them apply and loads their values. Aplicar reads the library values again, runs ValidarCampos
 * over the fields and writes to the block only if everything passed. LimitesVisiveis and
 * ValorInicialVisivel steer loading, checking and saving alike, so a field that is hidden is
 * neither checked nor written.
 */
#include "TFrameMDBSPropertyEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ModuloMDBS.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "ServicoMensagens.h"

namespace mdbs {

namespace {

const QString kSecao = QStringLiteral("mdbs");

// The order matters: the index is the column of the check box and its bit in the day mask, "Seg"
// being the highest bit and "Fer" the lowest. The texts also end up in object names, such as
// "checkP1_Seg".
const char* const kDias[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom", "Fer"};

} // namespace

TFrameMDBSPropertyEditor::TFrameMDBSPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameMDBSPropertyEditor"));
    resize(305, 327);
    PageControl1_ = new QTabWidget(this);
    PageControl1_->setObjectName(QStringLiteral("PageControl1"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(PageControl1_);

    tabRegister_ = new QWidget;
    tabRegister_->setObjectName(QStringLiteral("tabRegister"));
    edReg_ = new QLineEdit;
    edDesc_ = new QLineEdit;
    grupoLimites_ = new QGroupBox(QStringLiteral("  Limites para escrita  "));
    edMin_ = new QLineEdit;
    edMax_ = new QLineEdit;
    labelValorInicial_ = kit::Rotulo("Valor inicial:");
    editValorInicial_ = new QLineEdit;
    // Hidden from the start, and shown further down only if the block turns out to have an initial
    // value.
    labelValorInicial_->setVisible(false);
    editValorInicial_->setVisible(false);
    editName_ = new QLineEdit;
    auto* gLim = new QGridLayout(grupoLimites_);
    gLim->addWidget(kit::Rotulo("Mínimo:"), 0, 0);
    gLim->addWidget(edMin_, 0, 1);
    gLim->addWidget(kit::Rotulo("Máximo:"), 1, 0);
    gLim->addWidget(edMax_, 1, 1);
    auto* g = new QGridLayout(tabRegister_);
    g->addWidget(kit::Rotulo("Registro:"), 0, 0);
    g->addWidget(edReg_, 0, 1);
    g->addWidget(kit::Rotulo("Descrição:"), 1, 0);
    g->addWidget(edDesc_, 1, 1);
    g->addWidget(grupoLimites_, 2, 0, 1, 2);
    g->addWidget(labelValorInicial_, 3, 0);
    g->addWidget(editValorInicial_, 3, 1);
    g->addWidget(kit::Rotulo("Nome:"), 4, 0);
    g->addWidget(editName_, 4, 1);
    g->setRowStretch(5, 1);

    tabSchedule_ = new QWidget;
    tabSchedule_->setObjectName(QStringLiteral("tabSchedule"));
    auto* gs = new QGridLayout(tabSchedule_);
    // Column headings in the same order as kDias.
    const char* const letras[] = {"S", "T", "Q", "Q", "S", "S", "D", "F"};
    for (int d = 0; d < 8; ++d)
        gs->addWidget(new QLabel(QString::fromLatin1(letras[d])), 0, d, Qt::AlignHCenter);
    gs->addWidget(new QLabel(QStringLiteral("Início")), 0, 8, Qt::AlignHCenter);
    gs->addWidget(new QLabel(QStringLiteral("Fim")), 0, 9, Qt::AlignHCenter);
    for (int p = 0; p < 4; ++p) {
        for (int d = 0; d < 8; ++d) {
            dias_[p][d] = new QCheckBox;
            dias_[p][d]->setObjectName(QStringLiteral("checkP%1_%2").arg(p + 1).arg(QLatin1String(kDias[d])));
            gs->addWidget(dias_[p][d], p + 1, d, Qt::AlignHCenter);
        }
        // Loops over the addresses of the two members so that each new field is stored in its own
        // array. The mask shows an empty position as "_", and text() leaves those blanks out but
        // keeps the colon.
        for (QLineEdit** e : {&inicio_[p], &fim_[p]}) {
            *e = new QLineEdit;
            (*e)->setInputMask(QStringLiteral("99:99;_"));
            (*e)->setAlignment(Qt::AlignHCenter);
            (*e)->setMaximumWidth(60);
        }
        inicio_[p]->setObjectName(QStringLiteral("editP%1_Ini").arg(p + 1));
        fim_[p]->setObjectName(QStringLiteral("editP%1_Fim").arg(p + 1));
        gs->addWidget(inicio_[p], p + 1, 8);
        gs->addWidget(fim_[p], p + 1, 9);
    }
    gs->setRowStretch(5, 1);

    PageControl1_->addTab(tabRegister_, QStringLiteral("Registro"));
    PageControl1_->addTab(tabSchedule_, QStringLiteral("Programação horária"));

    const struct {
        QWidget* w;
        const char* nome;
    } nomes[] = {{edReg_, "edReg"},
                 {edDesc_, "edDesc"},
                 {grupoLimites_, "grupoLimites"},
                 {edMin_, "edMin"},
                 {edMax_, "edMax"},
                 {labelValorInicial_, "labelValorInicial"},
                 {editValorInicial_, "editValorInicial"},
                 {editName_, "editName"}};
    for (const auto& n : nomes)
        n.w->setObjectName(QString::fromLatin1(n.nome));

    // Without a block the page is still complete, only empty; Aplicar has the matching test.
    if (bloco_ == nullptr)
        return;
    const Biblioteca b = LerBiblioteca();
    grupoLimites_->setVisible(LimitesVisiveis(b));
    PageControl1_->setTabVisible(PageControl1_->indexOf(tabSchedule_), b.tipo == QLatin1String("schedule"));
    PageControl1_->setCurrentWidget(tabRegister_);
    QString v;
    const auto valor = [this](const char* nome) {
        QString t;
        bloco_->GetValorParamModulo(kSecao, QString::fromLatin1(nome), t);
        return t;
    };
    edReg_->setText(valor("address"));
    edDesc_->setText(valor("description"));
    // The same conditions guard the writes in Aplicar, so a value that was not loaded is not
    // overwritten with an empty text.
    if (LimitesVisiveis(b)) {
        edMin_->setText(valor("min_val"));
        edMax_->setText(valor("max_val"));
    }
    if (ValorInicialVisivel(b)) {
        labelValorInicial_->setVisible(true);
        editValorInicial_->setVisible(true);
        // A configurable register keeps its initial value in the "VAL" configuration, any other in
        // the "INIT_VALUE" parameter. Aplicar makes the same choice, so the value returns to where
        // it was read.
        const bool ok = b.config == QLatin1String("y")
                            ? bloco_->GetValorConfig(QStringLiteral("VAL"), v)
                            : bloco_->GetValorParam(QStringLiteral("INIT_VALUE"), v);
        editValorInicial_->setText(ok ? v : QString());
    }
    if (b.tipo == QLatin1String("schedule"))
        CarregarProgramacao();
    editName_->setText(valor("name"));
}

// The results of the reads are not looked at; the struct starts with an empty type and "n" for
// both flags, so that a block without these values counts as read-only and not configurable.
TFrameMDBSPropertyEditor::Biblioteca TFrameMDBSPropertyEditor::LerBiblioteca() const {
    Biblioteca b{{}, QStringLiteral("n"), QStringLiteral("n")};
    bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("type"), b.tipo);
    bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("write"), b.escrita);
    bloco_->GetDefaultParamModulo(kSecao, QStringLiteral("config"), b.config);
    return b;
}

namespace {

// Both room displays: their registers take the limits the display keeps and have no initial
// value of their own (the touch display has no "VAL" to write one into).
bool Display(const QString& tipo) {
    return tipo == QLatin1String("zeb") || tipo == QLatin1String("zebtouch");
}

} // namespace

// Limits are a narrower case of the initial value: a writable bit has an initial value but no
// limits. Because visible limits imply a visible initial value, ValidarCampos can check all three
// fields under this one condition.
bool TFrameMDBSPropertyEditor::LimitesVisiveis(const Biblioteca& b) const {
    return ValorInicialVisivel(b) && b.tipo != QLatin1String("bit");
}

// Needs a writable register that is neither a schedule nor a display. For example, a "u16" with
// write "y" has an initial value, while the same type with "n" has none.
bool TFrameMDBSPropertyEditor::ValorInicialVisivel(const Biblioteca& b) const {
    return b.escrita == QLatin1String("y") && b.tipo != QLatin1String("schedule") && !Display(b.tipo);
}

// Gives the time as the digits the block stores: "07:30" becomes "0730", and an untouched field,
// whose text is just ":", becomes empty.
QString TFrameMDBSPropertyEditor::Hora(const QLineEdit* edit) {
    QString t = edit->text();
    t.remove(u':');
    return t.trimmed();
}

// Fills the four periods from the configurations "DAYS1" to "DAYS4", "START1" to "START4" and
// "END1" to "END4". Boxes are only ever checked here, never cleared, so it counts on the freshly
// built page where all of them are off.
void TFrameMDBSPropertyEditor::CarregarProgramacao() {
    for (int p = 0; p < 4; ++p) {
        QString dias, inicio, fim;
        qint64 bits = 0;
        // A missing or wrong day mask leaves the boxes as they are.
        if (bloco_->GetValorConfig(QStringLiteral("DAYS%1").arg(p + 1), dias) &&
            kit::TextoParaInteiro(dias, bits))
            for (int d = 0; d < 8; ++d)
                if ((bits & (128 >> d)) != 0)
                    dias_[p][d]->setChecked(true);
        // The stored digits carry no colon; the input mask puts it in, so "0730" shows as "07:30".
        if (bloco_->GetValorConfig(QStringLiteral("START%1").arg(p + 1), inicio))
            inicio_[p]->setText(inicio);
        if (bloco_->GetValorConfig(QStringLiteral("END%1").arg(p + 1), fim))
            fim_[p]->setText(fim);
    }
}

// The reverse of CarregarProgramacao, with the same keys and bit order. It checks nothing itself,
// so ValidarProgramacao must have passed before.
void TFrameMDBSPropertyEditor::SalvarProgramacao() {
    for (int p = 0; p < 4; ++p) {
        int bits = 0;
        for (int d = 0; d < 8; ++d)
            if (dias_[p][d]->isChecked())
                bits |= 128 >> d;
        bloco_->SetValorConfig(QStringLiteral("DAYS%1").arg(p + 1), QString::number(bits));
        bloco_->SetValorConfig(QStringLiteral("START%1").arg(p + 1), Hora(inicio_[p]));
        bloco_->SetValorConfig(QStringLiteral("END%1").arg(p + 1), Hora(fim_[p]));
    }
}

// Returns false at all times, so a validator can show the message and report the failure in one
// statement.
bool TFrameMDBSPropertyEditor::Falha(const QString& texto) {
    kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(), texto);
    return false;
}

// Tells two failures apart: a text that is no 32-bit integer is quoted in the message, while a
// number outside the limits gets the field name and the range. Both bounds are included.
bool TFrameMDBSPropertyEditor::ValidarInteiro(const QString& texto, qint64 minimo, qint64 maximo,
                                              const QString& nomeCampo) {
    qint64 v = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, v))
        return Falha(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    if (v < minimo || v > maximo)
        return Falha(QStringLiteral("%1 deve estar entre %2 e %3.").arg(nomeCampo).arg(minimo).arg(maximo));
    return true;
}

// Converts over the full 64-bit range and leaves the sign to the bounds: with a minimum of 0, "-5"
// is reported as out of range.
bool TFrameMDBSPropertyEditor::ValidarInteiroSemSinal(const QString& texto, qint64 minimo, qint64 maximo,
                                                      const QString& nomeCampo) {
    qint64 v = 0;
    if (!kit::TextoParaInteiro(texto, v))
        return Falha(QStringLiteral("'%1' não é um número válido.").arg(texto));
    if (v < minimo || v > maximo)
        return Falha(QStringLiteral("%1 deve estar entre %2 e %3.").arg(nomeCampo).arg(minimo).arg(maximo));
    return true;
}

bool TFrameMDBSPropertyEditor::ValidarValor(const QString& tipo, const QString& texto,
                                            const QString& nomeCampo) {
    const QString erro = ErroLimite(tipo, texto, nomeCampo);
    // Falha runs only when there is an error text, so a good value shows no message.
    return erro.isEmpty() || Falha(erro);
}

// Checks all the starts, then all the ends, and stops at the first failure so that one message
// appears at a time. Periods without any day checked need valid times too.
bool TFrameMDBSPropertyEditor::ValidarProgramacao() {
    for (int p = 0; p < 4; ++p)
        if (!ValidarInteiroSemSinal(Hora(inicio_[p]).size() == 4 ? Hora(inicio_[p]) : QString(), 0, 2359,
                                    QStringLiteral("Início do período %1").arg(p + 1)))
            return false;
    for (int p = 0; p < 4; ++p)
        if (!ValidarInteiroSemSinal(Hora(fim_[p]).size() == 4 ? Hora(fim_[p]) : QString(), 0, 2400,
                                    QStringLiteral("Fim do período %1").arg(p + 1)))
            return false;
    return true;
}

bool TFrameMDBSPropertyEditor::ValidarCampos(const Biblioteca& b) {
    // The bound depends on the type because the block's last register must also lie in the map:
    // one that takes two registers can start at 9998 at the latest, filling 9998 and 9999.
    if (!ValidarInteiro(edReg_->text(), 0, RegistroInicialMaximo(b.tipo), QStringLiteral("Registro")))
        return false;
    if (LimitesVisiveis(b) &&
        (!ValidarValor(b.tipo, edMin_->text(), QStringLiteral("Valor mínimo")) ||
         !ValidarValor(b.tipo, edMax_->text(), QStringLiteral("Valor máximo")) ||
         !ValidarValor(b.tipo, editValorInicial_->text(), QStringLiteral("Valor inicial"))))
        return false;
    return b.tipo != QLatin1String("schedule") || ValidarProgramacao();
}

// Returns false, after a message, when a field is refused. The whole page is validated before the
// first write, so a refusal leaves the block exactly as it was.
bool TFrameMDBSPropertyEditor::Aplicar() {
    // With no block there is nothing to save, which counts as success.
    if (bloco_ == nullptr)
        return true;
    const Biblioteca b = LerBiblioteca();
    if (!ValidarCampos(b))
        return false;
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(kSecao, QString::fromLatin1(nome), valor);
    };
    escrever("address", edReg_->text());
    escrever("description", edDesc_->text());
    // Limits only where the page shows them: the others keep what the block holds.
    if (LimitesVisiveis(b)) {
        escrever("min_val", edMin_->text());
        escrever("max_val", edMax_->text());
    }
    if (ValorInicialVisivel(b)) {
        if (b.config == QLatin1String("y"))
            bloco_->SetValorConfig(QStringLiteral("VAL"), editValorInicial_->text());
        else
            bloco_->SetValorParam(QStringLiteral("INIT_VALUE"), editValorInicial_->text());
    }
    if (b.tipo == QLatin1String("schedule"))
        SalvarProgramacao();
    escrever("name", editName_->text());
    return true;
}

} // namespace mdbs
