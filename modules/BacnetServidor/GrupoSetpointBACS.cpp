/*
 * Lets the user edit one published entry of a room display block. The constructor builds the
 * fields, Carregar fills them from the block, Validar checks what was typed and Salvar writes it
 * back. Salvar checks nothing itself, so Validar has to pass first. The check box drives the other
 * fields through checkClick.
 */
#include "GrupoSetpointBACS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "TFrameBACSPropertyEditor.h"

namespace bacs {

namespace {

// Held to the range of int, so the cast to int in Carregar loses nothing.
bool Inteiro(const QString& texto, qint64& v) {
    return kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                      v);
}

} // namespace

// `sufixo` must not be empty, since its first character picks the naming scheme. A setpoint must
// come with a unit key, because Carregar fills the unit list of a setpoint without testing that it
// exists.
GrupoSetpointBACS::GrupoSetpointBACS(const QString& legenda, const QString& sufixo, Chaves chaves,
                                     bool setpoint, QWidget* pai)
    : QGroupBox(pai), chaves_(std::move(chaves)), setpoint_(setpoint) {
    const bool numero = sufixo.front().isDigit();
    check_ = new QCheckBox(legenda);
    check_->setObjectName((numero ? QStringLiteral("checkSP") : QStringLiteral("check")) + sufixo);
    editName_ = new QLineEdit;
    editName_->setObjectName(numero ? QStringLiteral("editName") + sufixo
                                    : QStringLiteral("edit%1_Name").arg(sufixo));
    editInstance_ = new QLineEdit;
    editInstance_->setObjectName(numero ? QStringLiteral("editInstance") + sufixo
                                        : QStringLiteral("edit%1_Instance").arg(sufixo));
    editInstance_->setAlignment(Qt::AlignCenter);
    // The widgets are made without a parent; adding them to this layout makes the group their
    // owner.
    auto* g = new QGridLayout(this);
    g->addWidget(check_, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Nome:")), 1, 0);
    g->addWidget(editName_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Instância:")), 1, 2);
    g->addWidget(editInstance_, 1, 3);
    // Tests the member, as the parameter `chaves` was moved from. Without a unit key comboUnit_
    // stays null, which checkClick and Salvar test for.
    if (!chaves_.unit.isEmpty()) {
        comboUnit_ = new QComboBox;
        comboUnit_->setObjectName(QStringLiteral("comboUnit") + sufixo);
        TFrameBACSPropertyEditor::PreencherUnidades(comboUnit_);
        g->addWidget(new QLabel(QStringLiteral("Unidade:")), 2, 0);
        g->addWidget(comboUnit_, 2, 1, 1, 3);
    }
    connect(check_, &QCheckBox::toggled, this, [this] { checkClick(); });
}

void GrupoSetpointBACS::checkClick() {
    const bool ativo = check_->isChecked();
    TFrameBACSPropertyEditor::Ativar(editName_, ativo, setpoint_);
    TFrameBACSPropertyEditor::Ativar(editInstance_, ativo, setpoint_);
    if (comboUnit_ != nullptr)
        TFrameBACSPropertyEditor::Ativar(comboUnit_, ativo, setpoint_);
}

// Puts the stored values in the fields. On false the check box and the name have already been
// changed, so the group is only partly loaded.
bool GrupoSetpointBACS::Carregar(LeituraEscritaModuloGenerica& bloco) {
    const QString m = QString::fromLatin1(kId);
    QString hab, nome, instancia;
    bloco.GetValorParamModulo(m, chaves_.hab, hab);
    bloco.GetValorParamModulo(m, chaves_.name, nome);
    bloco.GetValorParamModulo(m, chaves_.instance, instancia);
    check_->setChecked(hab == QLatin1String("1"));
    editName_->setText(nome);
    qint64 v;
    // A setpoint shows its stored instance as it is, even when it is no number, and leaves the
    // check to Validar; only its unit must read.
    if (setpoint_) {
        editInstance_->setText(instancia);
        QString unidade;
        bloco.GetValorParamModulo(m, chaves_.unit, unidade);
        if (!Inteiro(unidade, v))
            return false;
        TFrameBACSPropertyEditor::SelecionarUnidade(comboUnit_, static_cast<int>(v));
    } else {
        if (!Inteiro(instancia, v))
            return false;
        // Going through the number tidies the text: a stored "007" shows as "7".
        editInstance_->setText(QString::number(v));
    }
    // setChecked signals only a change of state, so a box that was already in the stored state
    // would leave the fields' enabling out of date without this call.
    checkClick();
    return true;
}

// An entry that is not ticked passes whatever its fields hold, since Salvar then ignores them. The
// instance is checked before the name, so with both wrong only the instance message shows.
bool GrupoSetpointBACS::Validar(QWidget* dono, const QString& rotuloInstancia,
                                const QString& mensagemNome) const {
    if (!check_->isChecked())
        return true;
    if (!TFrameBACSPropertyEditor::ValidarFaixaInteiro(dono, editInstance_->text(), 0, kInstanciaMaxima,
                                                       rotuloInstancia))
        return false;
    if (TFrameBACSPropertyEditor::NomeVazio(editName_->text())) {
        TFrameBACSPropertyEditor::Avisar(dono, mensagemNome);
        return false;
    }
    return true;
}

void GrupoSetpointBACS::Salvar(LeituraEscritaModuloGenerica& bloco) const {
    const QString m = QString::fromLatin1(kId);
    // An entry not published names no object: no name, instance 0. A setpoint keeps its unit.
    if (!check_->isChecked()) {
        bloco.SetValorParamModulo(m, chaves_.hab, QStringLiteral("0"));
        bloco.SetValorParamModulo(m, chaves_.name, QString());
        bloco.SetValorParamModulo(m, chaves_.instance, QStringLiteral("0"));
        return;
    }
    // The text is stored as a number, so "007" is saved as "7".
    qint64 v = 0;
    kit::TextoParaInteiro(editInstance_->text(), v);
    bloco.SetValorParamModulo(m, chaves_.hab, QStringLiteral("1"));
    bloco.SetValorParamModulo(m, chaves_.name, editName_->text());
    bloco.SetValorParamModulo(m, chaves_.instance, QString::number(v));
    // A stored unit in no entry of the list stays as it was.
    if (comboUnit_ != nullptr && comboUnit_->currentIndex() >= 0)
        bloco.SetValorParamModulo(m, chaves_.unit, QString::number(comboUnit_->currentData().toInt()));
}

} // namespace bacs
