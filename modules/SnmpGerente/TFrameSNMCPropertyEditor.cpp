/*
 * Builds the form for one block, fills it from the block's parameters and writes it back on
 * Aplicar. The constructor creates the widgets and ends with Carregar, which picks the reading or
 * the writing tab from the block's type and the trigger field from its format. Aplicar runs its
 * checks first, with Recusar reporting the first one that fails, and only then writes values
 * through bloco_. Type and format are defaults of the block, read here but not changed.
 */
#include "TFrameSNMCPropertyEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "CampoReal.h"
#include "EditIPv4.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSNMC.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "SNMPObject.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace snmc {

namespace {

const QString kModulo = QString::fromLatin1(kId);

QSpinBox* Intervalo(const char* nome) {
    auto* e = new widgets::EditInteiroCortado;
    e->setObjectName(QString::fromLatin1(nome));
    // Carregar accepts a stored time within these same bounds, so both must change together.
    e->setRange(0, 36000);
    return e;
}

} // namespace

TFrameSNMCPropertyEditor::TFrameSNMCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameSNMCPropertyEditor"));
    resize(383, 399);
    // The order in which tabs are added matters: Carregar addresses them by index, 0 for SNMP, 1
    // for Leitura and 2 for Escrita.
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(pageControl_);

    auto* snmp = new QWidget;
    auto* f = new QFormLayout(snmp);
    editAddressIP_ = new widgets::EditIPv4;
    editAddressIP_->setObjectName(QStringLiteral("editAddressIP"));
    editAddressPort_ = new widgets::EditInteiroCortado;
    editAddressPort_->setObjectName(QStringLiteral("editAddressPort"));
    editAddressPort_->setRange(0, 65535);
    editAddressPort_->setValue(502);
    editObject_ = new QLineEdit;
    editObject_->setObjectName(QStringLiteral("editObject"));
    // The community is the agent's password: never shown on screen.
    editCommunity_ = new QLineEdit;
    editCommunity_->setObjectName(QStringLiteral("editCommunity"));
    editCommunity_->setEchoMode(QLineEdit::Password);
    editDescription_ = new QLineEdit;
    editDescription_->setObjectName(QStringLiteral("editDescription"));
    f->addRow(QStringLiteral("Agente:"), editAddressIP_);
    f->addRow(QStringLiteral("Porta:"), editAddressPort_);
    f->addRow(QStringLiteral("Objeto:"), editObject_);
    f->addRow(QStringLiteral("Community:"), editCommunity_);
    f->addRow(QStringLiteral("Descrição:"), editDescription_);
    pageControl_->addTab(snmp, QStringLiteral("SNMP"));

    auto* leitura = new QWidget;
    auto* fl = new QFormLayout(leitura);
    editReadInterval_ = Intervalo("editReadInterval");
    fl->addRow(QStringLiteral("Intervalo leitura:"),
               kit::ComUnidade(editReadInterval_, QStringLiteral("segundos")));
    pageControl_->addTab(leitura, QStringLiteral("Leitura"));

    auto* escrita = new QWidget;
    auto* fe = new QFormLayout(escrita);
    editWriteInterval_ = Intervalo("editWriteInterval");
    fe->addRow(QStringLiteral("Intervalo escrita:"),
               kit::ComUnidade(editWriteInterval_, QStringLiteral("segundos")));
    labelDisparoVariacao_ = new QLabel(QStringLiteral("Disparo variação:"));
    labelDisparoVariacao_->setObjectName(QStringLiteral("labelDisparoVariacao"));
    // Shown with "," and read with "," or ".", whatever the locale; a stored text goes back as read.
    editDelta_ = new kit::CampoReal;
    editDelta_->setObjectName(QStringLiteral("editDelta"));
    editDelta_->setRange(-1e9, 1e9);
    checkHabTriggerVariacao_ = new QCheckBox(QStringLiteral("Habilita"));
    checkHabTriggerVariacao_->setObjectName(QStringLiteral("checkHabTriggerVariacao"));
    // Hidden until Carregar finds a write block of format bit; the other formats use editDelta_ or
    // neither.
    checkHabTriggerVariacao_->setVisible(false);
    auto* disparo = new QWidget;
    auto* ld = new QHBoxLayout(disparo);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(editDelta_);
    ld->addWidget(checkHabTriggerVariacao_);
    ld->addStretch();
    fe->addRow(labelDisparoVariacao_, disparo);
    pageControl_->addTab(escrita, QStringLiteral("Escrita"));

    // Last, because Carregar sets values and visibility on the widgets made above.
    Carregar();
}

QString TFrameSNMCPropertyEditor::Padrao(const char* nome) const {
    QString v;
    bloco_->GetDefaultParamModulo(kModulo, QString::fromLatin1(nome), v);
    return v;
}

QString TFrameSNMCPropertyEditor::Valor(const char* nome) const {
    QString v;
    bloco_->GetValorParamModulo(kModulo, QString::fromLatin1(nome), v);
    return v;
}

void TFrameSNMCPropertyEditor::Carregar() {
    const QString tipo = Padrao("type");
    const QString formato = Padrao("format");
    qint64 n = 0;
    // The block holds the address as a decimal number and the field shows it dotted: 3221225991
    // appears as 192.0.2.7. A text that is no integer leaves the field as built.
    if (kit::TextoParaInteiro(Valor("agent_ip"), n))
        editAddressIP_->DefinirValor(static_cast<quint32>(n));
    if (kit::TextoParaInteiroEntre(Valor("agent_port"), 0, 65535, n))
        editAddressPort_->setValue(static_cast<int>(n));
    editObject_->setText(Valor("object_id"));
    editDescription_->setText(Valor("description"));
    editCommunity_->setText(Valor("community"));
    pageControl_->setCurrentIndex(0);
    // A type other than "write" is treated as reading here, while the build accepts only the two
    // exact names.
    const bool escrita = tipo == QLatin1String("write");
    pageControl_->setTabVisible(1, !escrita);
    pageControl_->setTabVisible(2, escrita);
    QString texto;
    // TRIGGER_TIME and TRIGGER_COV are parameters of the block itself, not of the module, hence
    // GetValorParam without the module's name.
    bloco_->GetValorParam(QStringLiteral("TRIGGER_TIME"), texto);
    // The one stored time goes to the spin box of the visible tab; the other keeps its initial
    // value and Aplicar doesn't read it.
    if (kit::TextoParaInteiroEntre(texto, 0, 36000, n))
        (escrita ? editWriteInterval_ : editReadInterval_)->setValue(static_cast<int>(n));
    if (!escrita)
        return;
    QString cov;
    bloco_->GetValorParam(QStringLiteral("TRIGGER_COV"), cov);
    if (formato == QLatin1String("bit")) {
        checkHabTriggerVariacao_->setVisible(true);
        editDelta_->setVisible(false);
        // Any text but "0" opens checked, an empty one included, and Aplicar then writes it back
        // as "1".
        checkHabTriggerVariacao_->setChecked(cov != QLatin1String("0"));
    } else if (formato == QLatin1String("int") || formato == QLatin1String("float")) {
        checkHabTriggerVariacao_->setVisible(false);
        editDelta_->setVisible(true);
        editDelta_->SetCasas(formato == QLatin1String("float") ? 1 : 0);
        editDelta_->SetTextoArmazenado(cov);
    } else {
        // An unknown format has no trigger: the check box stays hidden as the constructor left it,
        // and Aplicar writes no TRIGGER_COV.
        editDelta_->setVisible(false);
        labelDisparoVariacao_->setVisible(false);
    }
}

// Shows the message and puts the focus on the given field; it doesn't end Aplicar, so each caller
// returns false itself.
void TFrameSNMCPropertyEditor::Recusar(QWidget* campo, const QString& texto) {
    kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), texto);
    campo->setFocus();
}

// The checks run before the first write, so a refused page leaves the block unchanged. Their order
// decides which message the user sees when several fields are wrong: object, address, then texts.
bool TFrameSNMCPropertyEditor::Aplicar() {
    SNMPObject objeto;
    // Parsed only as a check; the text is stored as typed and the build parses it again.
    if (!objeto.Parse(editObject_->text())) {
        Recusar(editObject_, QStringLiteral("Objeto inválido."));
        return false;
    }
    quint32 agente = 0;
    if (!editAddressIP_->Valor(agente)) {
        Recusar(editAddressIP_, QStringLiteral("Endereço IP do agente inválido."));
        return false;
    }
    // An empty result means both texts were accepted; otherwise it is the message to show.
    if (const QString erro = kit::RecusaTextos({{QStringLiteral("Community"), editCommunity_->text()},
                                                {QStringLiteral("Descrição"), editDescription_->text()}});
        !erro.isEmpty()) {
        Recusar(editCommunity_, erro);
        return false;
    }
    const QString tipo = Padrao("type");
    const QString formato = Padrao("format");
    const auto escrever = [&](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
    };
    escrever("agent_ip", QString::number(agente));
    escrever("agent_port", QString::number(editAddressPort_->value()));
    escrever("object_id", editObject_->text());
    escrever("description", editDescription_->text());
    escrever("community", editCommunity_->text());
    const bool escrita = tipo == QLatin1String("write");
    bloco_->SetValorParam(QStringLiteral("TRIGGER_TIME"),
                          QString::number((escrita ? editWriteInterval_ : editReadInterval_)->value()));
    // A read block's TRIGGER_COV isn't touched. For int, an edited number is written whole, with
    // any fraction cut toward zero, while an unedited field returns the stored text, so opening
    // and applying the page doesn't alter it.
    if (escrita) {
        if (formato == QLatin1String("bit"))
            bloco_->SetValorParam(QStringLiteral("TRIGGER_COV"), checkHabTriggerVariacao_->isChecked()
                                                                     ? QStringLiteral("1")
                                                                     : QStringLiteral("0"));
        else if (formato == QLatin1String("int"))
            bloco_->SetValorParam(QStringLiteral("TRIGGER_COV"),
                                  editDelta_->Alterado()
                                      ? QString::number(static_cast<qint64>(std::trunc(editDelta_->value())))
                                      : editDelta_->TextoArmazenado());
        else if (formato == QLatin1String("float"))
            bloco_->SetValorParam(QStringLiteral("TRIGGER_COV"), editDelta_->TextoArmazenado());
    }
    return true;
}

} // namespace snmc
