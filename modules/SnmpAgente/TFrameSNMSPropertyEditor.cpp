/*
 * Edits the parameters of one object block: the constructor copies them into fields, and Aplicar
 * checks the fields and writes them back. All checks come before the first write, so a refusal
 * leaves the block as it was. The type is read once, at opening, and decides both whether the
 * range fields are enabled and whether they are checked. The block is used through a plain pointer
 * and must outlive the page.
 */
#include "TFrameSNMSPropertyEditor.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <limits>

#include "CampoAtivo.h"
#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSNMS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace snms {

namespace {

constexpr int kOidMaximo = 255;

} // namespace

TFrameSNMSPropertyEditor::TFrameSNMSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameSNMSPropertyEditor"));
    auto* f = new QFormLayout(this);
    editName_ = new QLineEdit;
    editName_->setObjectName(QStringLiteral("editName"));
    editDescr_ = new QLineEdit;
    editDescr_->setObjectName(QStringLiteral("editDescr"));
    editOID_ = new widgets::EditInteiroCortado;
    editOID_->setObjectName(QStringLiteral("editOID"));
    editOID_->setRange(0, kOidMaximo);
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
    // Placing hands out identifiers with no end: one beyond the field's limit widens it, so that a
    // plain OK never gives two objects the same identifier.
    const QString oidLido = ValorModulo(*bloco_, "OID");
    qint64 oid = 0;
    // The spin box holds an int, so the bound keeps the casts below from losing digits. Text that
    // is no such number skips the branch, and the field keeps its initial value.
    if (kit::TextoParaInteiroEntre(oidLido, 0, std::numeric_limits<int>::max(), oid)) {
        // The limit must rise before the value is set, or the spin box would cut a stored 300 to
        // 255. A stored 300 gives a limit of 300, a stored 4 leaves it at 255.
        editOID_->setMaximum(std::max<int>(kOidMaximo, static_cast<int>(oid)));
        editOID_->setValue(static_cast<int>(oid));
        oidLido_.Guardar(editOID_, oidLido);
    }
    // Loaded even for kinds without a range, since Aplicar writes both back for every kind.
    editMin_->setText(ValorModulo(*bloco_, "MIN"));
    editMax_->setText(ValorModulo(*bloco_, "MAX"));
    tipo_ = TipoDoBloco(*bloco_);
    const TipoObjeto* t = TipoPorTexto(tipo_);
    const bool faixa = t != nullptr && TemFaixa(*t);
    for (QLineEdit* e : {editMin_, editMax_}) {
        kit::AtivarCampo(e, faixa);
        // A validator restrains typing but not setText, so a bad stored text still gets in and is
        // left for Aplicar to refuse.
        if (faixa && t->familia == Familia::Int)
            e->setValidator(new QIntValidator(e));
    }
}

bool TFrameSNMSPropertyEditor::Aplicar() {
    // A name of blanks alone counts as empty, but an accepted name is stored with its blanks, as
    // typed.
    if (kit::EmissorTabela::Aparar(editName_->text()).isEmpty()) {
        QPalette p = editName_->palette();
        p.setColor(QPalette::Base, Qt::red);
        editName_->setPalette(p);
        return Recusar(QStringLiteral("Necessário configurar o nome do objeto!"));
    }
    // The range goes into the table as written: checked here as the build reads it.
    const TipoObjeto* t = TipoPorTexto(tipo_);
    if (t != nullptr && TemFaixa(*t)) {
        // Filled by LerFaixa and then dropped: just the verdict counts here, so "-1,25" is stored
        // with its comma.
        QString forma;
        if (!LerFaixa(*t, editMin_->text(), forma))
            return Recusar(QStringLiteral("Min: '%1' não é um número válido!").arg(editMin_->text()));
        if (!LerFaixa(*t, editMax_->text(), forma))
            return Recusar(QStringLiteral("Máx: '%1' não é um número válido!").arg(editMax_->text()));
    }
    // An empty answer means both texts are accepted; otherwise it is the message to show.
    if (const QString erro = kit::RecusaTextos(
            {{QStringLiteral("Nome"), editName_->text()}, {QStringLiteral("Descrição"), editDescr_->text()}});
        !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), erro);
        return false;
    }
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("NAME"), editName_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("DESCR"), editDescr_->text());
    // Goes through oidLido_, which was handed the stored text at opening, instead of formatting
    // the field's number here.
    bloco_->SetValorParamModulo(m, QStringLiteral("OID"), oidLido_.Texto(editOID_));
    bloco_->SetValorParamModulo(m, QStringLiteral("MIN"), editMin_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("MAX"), editMax_->text());
    return true;
}

// Returns false in every case, so that a check in Aplicar can warn and refuse in one statement.
bool TFrameSNMSPropertyEditor::Recusar(const QString& texto) {
    kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), texto);
    return false;
}

} // namespace snms
