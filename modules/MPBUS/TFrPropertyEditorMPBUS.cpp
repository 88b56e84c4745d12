/*
 * Shows and saves the device address and, for pages that ask for them, a list of yes/no options. A
 * derived constructor adds its widgets to the shared form, Carregar then fills them from the
 * block, and Aplicar writes them back after checking the parameters. Edits stay in the widgets
 * until Aplicar; derived pages join in by overriding Carregar, ParametrosEscritos and AplicarMais.
 */
#include "TFrPropertyEditorMPBUS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloMPBUS.h"
#include "NumerosModulo.h"
#include "ParametrosBloco.h"

namespace mpbus {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

TFrPropertyEditorMPBUS::TFrPropertyEditorMPBUS(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                               LeituraEscritaModuloGlobaisGenerica* globais)
    : TFrPropertyEditorMPBUS(bloco, dono, globais, 259, 283) {
    setObjectName(QStringLiteral("TFrPropertyEditorMPBUS"));
}

// Derived pages come through here with their own size and then set their own object name. The form
// layout has to exist before they add rows to it.
TFrPropertyEditorMPBUS::TFrPropertyEditorMPBUS(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                               LeituraEscritaModuloGlobaisGenerica* globais, int largura,
                                               int altura)
    : TFrameModuloGenerico(dono), bloco_(bloco), globais_(globais) {
    resize(largura, altura);
    formulario_ = new QFormLayout(this);
    formulario_->setLabelAlignment(Qt::AlignRight);
    comboAddress_ = new QComboBox;
    comboAddress_->setObjectName(QStringLiteral("comboAddress"));
    // Entry i stands for address i + 1; Carregar and Aplicar both convert by that.
    for (int i = 1; i <= 16; ++i)
        comboAddress_->addItem(QStringLiteral("MP%1").arg(i));
    comboAddress_->setCurrentIndex(-1);
    formulario_->addRow(QStringLiteral("Address:"), comboAddress_);
}

void TFrPropertyEditorMPBUS::AdicionarOpcoes(const std::vector<Opcao>& opcoes) {
    auto* grupo = new QGroupBox(QStringLiteral("  Variáveis  "));
    auto* coluna = new QVBoxLayout(grupo);
    for (const Opcao& o : opcoes) {
        auto* caixa = new QCheckBox(QString::fromUtf8(o.legenda));
        caixa->setObjectName(QString::fromLatin1(o.caixa));
        coluna->addWidget(caixa);
        // Only the pointer to the parameter name is kept, so the text must outlive the page; the
        // string literals of the derived pages do.
        opcoes_.emplace_back(caixa, o.parametro);
    }
    formulario_->addRow(grupo);
}

QString TFrPropertyEditorMPBUS::ValorModulo(const char* nome, const QString& ausente) const {
    QString v;
    if (!bloco_->GetValorParamModulo(kModulo, QString::fromLatin1(nome), v))
        return ausente;
    return v;
}

void TFrPropertyEditorMPBUS::EscreverModulo(const char* nome, const QString& valor) {
    bloco_->SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
}

bool TFrPropertyEditorMPBUS::Carregar() {
    qint64 endereco = 0;
    if (!kit::TextoParaInteiro(ValorModulo("ADDRESS", QStringLiteral("1")), endereco))
        return false;
    // A stored 5 selects entry 4, "MP5"; a number out of range, such as 20, leaves nothing
    // selected instead of failing the load.
    comboAddress_->setCurrentIndex(endereco >= 1 && endereco <= 16 ? static_cast<int>(endereco - 1) : -1);
    // Only a stored "0" clears a box; any other text, or no value, ticks it.
    for (auto& [caixa, parametro] : opcoes_)
        caixa->setChecked(ValorModulo(parametro) != QLatin1String("0"));
    return true;
}

bool TFrPropertyEditorMPBUS::Aplicar() {
    // Comes before the first write, so a refused OK has stored none of the page's values.
    if (!kit::ConferirParametros(this, QString::fromLatin1(kIdentidade.descricao), *bloco_,
                                 ParametrosEscritos()))
        return false;
    // With no address chosen the stored one stays as it is: the build reports one out of range.
    if (comboAddress_->currentIndex() >= 0)
        EscreverModulo("ADDRESS", QString::number(comboAddress_->currentIndex() + 1));
    for (auto& [caixa, parametro] : opcoes_)
        EscreverModulo(parametro, caixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    AplicarMais();
    return true;
}

} // namespace mpbus
