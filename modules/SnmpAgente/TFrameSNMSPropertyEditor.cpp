#include "TFrameSNMSPropertyEditor.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>

#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSNMS.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace snms {

TFrameSNMSPropertyEditor::TFrameSNMSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameSNMSPropertyEditor"));
    auto* f = new QFormLayout(this);
    editName_ = new QLineEdit;
    editName_->setObjectName(QStringLiteral("editName"));
    editDescr_ = new QLineEdit;
    editDescr_->setObjectName(QStringLiteral("editDescr"));
    editOID_ = new kit::EditInteiroCortado;
    editOID_->setObjectName(QStringLiteral("editOID"));
    editOID_->setRange(0, 255);
    editMin_ = new QLineEdit;
    editMin_->setObjectName(QStringLiteral("editMin"));
    editMax_ = new QLineEdit;
    editMax_->setObjectName(QStringLiteral("editMax"));
    f->addRow(QStringLiteral("Nome:"), editName_);
    f->addRow(QStringLiteral("Descrição:"), editDescr_);
    f->addRow(QStringLiteral("OID:"), editOID_);
    f->addRow(QStringLiteral("Min:"), editMin_);
    f->addRow(QStringLiteral("Máx:"), editMax_);

    editName_->setText(ValorModulo(*bloco_, "NAME"));
    editDescr_->setText(ValorModulo(*bloco_, "DESCR"));
    editOID_->setValue(ValorModulo(*bloco_, "OID").toInt());
    editMin_->setText(ValorModulo(*bloco_, "MIN"));
    editMax_->setText(ValorModulo(*bloco_, "MAX"));
    tipo_ = TipoDoBloco(*bloco_);
    const TipoObjeto* t = TipoPorTexto(tipo_);
    const bool faixa = t != nullptr && TemFaixa(*t);
    for (QLineEdit* e : {editMin_, editMax_}) {
        e->setEnabled(faixa);
        QPalette p = e->palette();
        p.setColor(QPalette::Base,
                   QGuiApplication::palette().color(faixa ? QPalette::Base : QPalette::Button));
        e->setPalette(p);
        if (faixa && t->familia == Familia::Int)
            e->setValidator(new QIntValidator(e));
    }
}

bool TFrameSNMSPropertyEditor::Aplicar() {
    if (kit::EmissorTabela::Aparar(editName_->text()).isEmpty()) {
        QPalette p = editName_->palette();
        p.setColor(QPalette::Base, Qt::red);
        editName_->setPalette(p);
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(),
                             QStringLiteral("Necessário configurar o nome do objeto!"));
        return false;
    }
    if (const QString erro = kit::RecusaTextos(
            {{QStringLiteral("Nome"), editName_->text()}, {QStringLiteral("Descrição"), editDescr_->text()}});
        !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), erro);
        return false;
    }
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("NAME"), editName_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("DESCR"), editDescr_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("OID"), QString::number(editOID_->value()));
    bloco_->SetValorParamModulo(m, QStringLiteral("MIN"), editMin_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("MAX"), editMax_->text());
    return true;
}

} // namespace snms
