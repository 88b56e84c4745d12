/*
 * Builds the form that edits one web I/O point, loads it from the point's block and writes it back
 * when applied. The constructor makes just the fields its page needs and ends in Carregar; a field
 * the page lacks stays null, and Carregar and Aplicar test for that null before touching it.
 * TipoFloat asks the block whether the point is a float kind, which decides the decimals field and
 * how limits are read. Aplicar checks the whole form before its first write, so a refused form
 * leaves the block as it was. The block is held by plain pointer and must outlive the page.
 */
#include "TFrameWIO_PropertyEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CampoAtivo.h"
#include "CampoReal.h"
#include "CampoTexto.h"
#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloWIO.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace wio {

namespace {

const QString kModulo = QString::fromLatin1(kId);
constexpr int kTamanhoTag = 16;

kit::CampoTexto* CampoTexto(const char* nome) {
    auto* e = new kit::CampoTexto(kTamanhoTag);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignCenter);
    return e;
}

kit::CampoReal* CampoLimite(const char* nome) {
    auto* e = new kit::CampoReal;
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignCenter);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return e;
}

} // namespace

TFrameWIO_PropertyEditor::TFrameWIO_PropertyEditor(Pagina pagina, LeituraEscritaModuloGenerica* bloco,
                                                   QWidget* dono)
    : TFrameModuloGenerico(dono), pagina_(pagina), bloco_(bloco) {
    static constexpr const char* kSufixos[] = {"AI", "AO", "BI", "BO"};
    // The page's enum value indexes kSufixos, so the suffixes must stay in the order of Pagina: BO
    // is 3 and gives TFrameWIO_PropertyEditorBO.
    setObjectName(QStringLiteral("TFrameWIO_PropertyEditor") +
                  QLatin1String(kSufixos[static_cast<int>(pagina)]));
    resize(pagina == Pagina::BI ? 240 : 261, 163);
    const int largura = pagina == Pagina::BO ? 149 : 157;
    auto* f = new QFormLayout(this);
    f->setLabelAlignment(Qt::AlignRight);
    editID_ = new widgets::EditInteiroCortado;
    editID_->setObjectName(QStringLiteral("editID"));
    editID_->setRange(0, 1000);
    editID_->setAlignment(Qt::AlignCenter);
    editTag_ = CampoTexto("editTag");
    f->addRow(QStringLiteral("ID:"), editID_);
    f->addRow(QStringLiteral("Tag:"), editTag_);
    if (pagina == Pagina::AI || pagina == Pagina::AO) {
        editDecimais_ = new widgets::EditInteiroCortado;
        editDecimais_->setObjectName(QStringLiteral("editDecimais"));
        editDecimais_->setRange(0, 6);
        editDecimais_->setAlignment(Qt::AlignCenter);
        f->addRow(QStringLiteral("Decimais:"), editDecimais_);
    }
    if (pagina == Pagina::AI) {
        editMin_ = CampoLimite("editMin");
        editMax_ = CampoLimite("editMax");
        f->addRow(QStringLiteral("Min:"), editMin_);
        f->addRow(QStringLiteral("Max:"), editMax_);
    }
    if (pagina == Pagina::BI) {
        comboModo_ = new QComboBox;
        comboModo_->setObjectName(QStringLiteral("comboModo"));
        // The item's index is the stored mode, 0 for Botão and 1 for Check, so reordering the
        // items would change the meaning of saved points.
        comboModo_->addItems({QStringLiteral("Botão"), QStringLiteral("Check")});
        f->addRow(QStringLiteral("Modo:"), comboModo_);
    }
    if (pagina == Pagina::BO) {
        editTextoOn_ = CampoTexto("editTextoOn");
        editTextoOff_ = CampoTexto("editTextoOff");
        f->addRow(QStringLiteral("Texto ON:"), editTextoOn_);
        f->addRow(QStringLiteral("Texto OFF:"), editTextoOff_);
    }
    // Runs after the last addRow, which has made the fields direct children of the page; the row
    // labels are QLabels and keep their own width.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(w) == nullptr)
            w->setFixedWidth(largura);
    Carregar();
}

// An unknown kind counts as not float. BI and BO pages fall into the AOF comparison, which their
// own families fail.
bool TFrameWIO_PropertyEditor::TipoFloat() const {
    const TipoPonto* tipo = TipoDoBloco(*bloco_);
    if (tipo == nullptr)
        return false;
    const Familia f = FamiliaDe(*tipo);
    return pagina_ == Pagina::AI ? f == Familia::AIF : f == Familia::AOF;
}

QString TFrameWIO_PropertyEditor::Valor(const char* nome) const {
    QString v;
    bloco_->GetValorParamModulo(kModulo, QString::fromLatin1(nome), v);
    return v;
}

void TFrameWIO_PropertyEditor::Escrever(const char* nome, const QString& valor) {
    bloco_->SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
}

// Ranges go in before values, since a spin box clamps a value to the range it has at that moment.
void TFrameWIO_PropertyEditor::Carregar() {
    const bool real = TipoFloat();
    if (editDecimais_ != nullptr)
        kit::AtivarCampo(editDecimais_, real);
    if (editMin_ != nullptr)
        for (kit::CampoReal* e : {editMin_, editMax_}) {
            e->SetCasas(real ? 6 : 0);
            // An integer limit spans the whole signed 32-bit range, -2147483648 to 2147483647,
            // which a double holds exactly.
            e->setRange(real ? -1e15 : std::numeric_limits<qint32>::min(),
                        real ? 1e15 : std::numeric_limits<qint32>::max());
        }
    qint64 n = 0;
    // An id beyond the field's limit widens it: opening and applying never changes the id.
    if (kit::TextoParaInteiroEntre(Valor("id"), 0, std::numeric_limits<int>::max(), n)) {
        // The maximum must rise before setValue: 5000 against the usual 1000 would be clamped to
        // 1000, and Aplicar would then write 1000.
        editID_->setMaximum(std::max<int>(1000, static_cast<int>(n)));
        editID_->setValue(static_cast<int>(n));
    }
    // Stored texts longer than the fields take are shown and kept whole: the build takes any length.
    editTag_->SetTextoGuardado(Valor("tag"));
    if (editDecimais_ != nullptr && real && kit::TextoParaInteiroEntre(Valor("decimals"), 0, 6, n))
        editDecimais_->setValue(static_cast<int>(n));
    if (editMin_ != nullptr) {
        editMin_->SetTextoArmazenado(Valor("min"));
        editMax_->SetTextoArmazenado(Valor("max"));
    }
    // A stored mode other than 0 or 1 selects nothing, so Aplicar refuses the page until the user
    // picks one.
    if (comboModo_ != nullptr)
        comboModo_->setCurrentIndex(kit::TextoParaInteiroEntre(Valor("mode"), 0, 1, n) ? static_cast<int>(n)
                                                                                       : -1);
    if (editTextoOn_ != nullptr) {
        editTextoOn_->SetTextoGuardado(Valor("text_on"));
        editTextoOff_->SetTextoGuardado(Valor("text_off"));
    }
}

bool TFrameWIO_PropertyEditor::Aplicar() {
    // A null field counts as filled, so the chain below also serves pages without ON and OFF
    // texts. Trimming is just for this test; the text is written as typed, " a" with its blank.
    const auto vazio = [](QLineEdit* e) {
        return e != nullptr && kit::EmissorTabela::Aparar(e->text()).isEmpty();
    };
    QString falta;
    if (vazio(editTag_))
        falta = QStringLiteral("Campo TAG não pode ficar vazio!");
    else if (vazio(editTextoOn_))
        falta = QStringLiteral("Campo TEXTO ON não pode ficar vazio!");
    else if (vazio(editTextoOff_))
        falta = QStringLiteral("Campo TEXTO OFF não pode ficar vazio!");
    else if (comboModo_ != nullptr && comboModo_->currentIndex() < 0)
        falta = QStringLiteral("Campo MODO não selecionado!");
    const bool real = TipoFloat();
    if (falta.isEmpty() && editMin_ != nullptr) {
        if (Limite(editMin_, real).isEmpty())
            falta = QStringLiteral("Campo MIN inválido!");
        else if (Limite(editMax_, real).isEmpty())
            falta = QStringLiteral("Campo MAX inválido!");
    }
    if (!falta.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), falta);
        return false;
    }
    Escrever("id", QString::number(editID_->value()));
    Escrever("tag", editTag_->text());
    // An integer kind keeps whatever decimals its block holds, as this write is skipped.
    if (editDecimais_ != nullptr && real)
        Escrever("decimals", QString::number(editDecimais_->value()));
    if (editMin_ != nullptr) {
        Escrever("min", Limite(editMin_, real));
        Escrever("max", Limite(editMax_, real));
    }
    if (comboModo_ != nullptr)
        Escrever("mode", QString::number(comboModo_->currentIndex()));
    if (editTextoOn_ != nullptr) {
        Escrever("text_on", editTextoOn_->text());
        Escrever("text_off", editTextoOff_->text());
    }
    return true;
}

// A float limit is judged by TextoArmazenado, edited or not. An edited integer is rebuilt from the
// field's value, while an untouched one keeps its text: "1e3" in an integer point reaches
// LimiteInteiro as it stands, fails and comes back empty, which Aplicar reports.
QString TFrameWIO_PropertyEditor::Limite(const kit::CampoReal* campo, bool real) const {
    // What was read goes back as it was; an integer typed is written whole.
    const QString texto = real || !campo->Alterado()
                              ? campo->TextoArmazenado()
                              : QString::number(static_cast<qint64>(std::trunc(campo->value())));
    float f = 0;
    qint32 i = 0;
    return (real ? LimiteFloat(texto, f) : LimiteInteiro(texto, i)) ? texto : QString();
}

} // namespace wio
