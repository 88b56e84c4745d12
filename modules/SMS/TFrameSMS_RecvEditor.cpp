/*
 * Edits a block's tag and, for the int and float subtypes, its lower and upper limits. The
 * constructor reads the stored texts, fills the fields from them and then starts watching for
 * edits, so the filling does not count as one. Aplicar checks the tag before it writes, and takes
 * each limit from TextoLimite, which chooses between the stored text and the field's number. That
 * keeps a text such as 0,123456 whole although the field shows fewer digits.
 */
#include "TFrameSMS_RecvEditor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "CampoReal.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSMS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace sms {

namespace {

QAbstractSpinBox* CampoLimite(bool real, const QString& valor, const char* nome) {
    QAbstractSpinBox* campo = nullptr;
    if (real) {
        // Shows four decimals but keeps the stored text while the value is untouched.
        auto* d = new kit::CampoReal;
        // The range goes in before the value because a double spin box starts with a maximum of
        // 99.99.
        d->setRange(-1e15, 1e15);
        d->SetCasas(4);
        d->SetTextoArmazenado(valor);
        campo = d;
    } else {
        auto* s = new widgets::EditInteiroCortado;
        s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        qint64 v = 0;
        // The bounds make the cast to int lossless. A text that is no integer, or lies outside
        // them, leaves the field at a new spin box's 0.
        if (kit::TextoParaInteiroEntre(valor, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), v))
            s->setValue(static_cast<int>(v));
        campo = s;
    }
    campo->setObjectName(QLatin1String(nome));
    return campo;
}

} // namespace

TFrameSMS_RecvEditor::TFrameSMS_RecvEditor(LeituraEscritaModuloGenerica* bloco, const QString& subtipo,
                                           QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco), subtipo_(subtipo) {
    setObjectName(QStringLiteral("TFrameSMS_RecvEditor"));
    resize(335, 408);
    editTag_ = new QLineEdit(Valor(*bloco_, QStringLiteral("TAG")));
    editTag_->setObjectName(QStringLiteral("editTag"));
    const bool real = subtipo_ == QLatin1String("float");
    const bool numero = real || subtipo_ == QLatin1String("int");
    if (numero) {
        lidoMin_ = Valor(*bloco_, QStringLiteral("MIN"));
        lidoMax_ = Valor(*bloco_, QStringLiteral("MAX"));
    }
    // Other subtypes leave both stored texts empty and get integer fields, which are disabled
    // below but still shown.
    editMin_ = CampoLimite(real, lidoMin_, "editMin");
    editMax_ = CampoLimite(real, lidoMax_, "editMax");
    // A limit the user leaves alone is written back as it was stored.
    const auto marcar = [](QAbstractSpinBox* campo, bool& editado) {
        // The captured reference goes on naming the page's member after this call ends. Nothing
        // resets the flag: typing 5 and then the old value again still counts as an edit.
        if (auto* d = qobject_cast<QDoubleSpinBox*>(campo))
            connect(d, &QDoubleSpinBox::valueChanged, campo, [&editado] { editado = true; });
        else
            connect(static_cast<QSpinBox*>(campo), &QSpinBox::valueChanged, campo,
                    [&editado] { editado = true; });
    };
    marcar(editMin_, editadoMin_);
    marcar(editMax_, editadoMax_);
    if (!numero) {
        for (QAbstractSpinBox* c : {editMin_, editMax_}) {
            c->setEnabled(false);
            QPalette p = c->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            c->setPalette(p);
        }
    }
    auto* grupo = new QGroupBox(QStringLiteral("  INT / FLOAT  "));
    auto* fg = new QFormLayout(grupo);
    fg->addRow(QStringLiteral("Min:"), editMin_);
    fg->addRow(QStringLiteral("Max:"), editMax_);
    auto* tag = new QFormLayout;
    tag->addRow(QStringLiteral("Tag:"), editTag_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(tag);
    l->addWidget(grupo);
    l->addStretch();
}

QString TFrameSMS_RecvEditor::TextoLimite(QAbstractSpinBox* campo, const QString& lido, bool editado) const {
    // With nothing stored there is no text to keep, so an untouched int limit is then written as
    // the 0 on show.
    if (!editado && !lido.isEmpty())
        return lido;
    // Stored by the one number rule, never by the machine's locale.
    if (auto* d = dynamic_cast<kit::CampoReal*>(campo))
        return d->TextoArmazenado();
    // CampoLimite makes two kinds of field, so one that is not a CampoReal is a QSpinBox and the
    // static cast holds.
    return QString::number(static_cast<QSpinBox*>(campo)->value());
}

bool TFrameSMS_RecvEditor::Aplicar() {
    // Trimming serves the blank test alone: the tag is written as typed, so " a " keeps its
    // spaces.
    if (editTag_->text().trimmed().isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao),
                             Mensagem(34002));
        return false;
    }
    if (const QString erro = kit::RecusaTexto(QStringLiteral("Tag"), editTag_->text()); !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), erro);
        return false;
    }
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("TAG"), editTag_->text());
    if (subtipo_ == QLatin1String("int") || subtipo_ == QLatin1String("float")) {
        bloco_->SetValorParamModulo(m, QStringLiteral("MIN"), TextoLimite(editMin_, lidoMin_, editadoMin_));
        bloco_->SetValorParamModulo(m, QStringLiteral("MAX"), TextoLimite(editMax_, lidoMax_, editadoMax_));
    }
    return true;
}

} // namespace sms
