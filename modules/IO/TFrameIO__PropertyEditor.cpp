/*
 * Lets the user bind a block to a point of the equipment and describe it. The constructor fills
 * the combo in list order and selects the stored point; Aplicar turns the chosen row back into a
 * 1-based point and writes it with the point's name and the description. Both look the kind up
 * again from the block, so no kind is kept in the page.
 */
#include "TFrameIO__PropertyEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>

#include "EquipLista.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloIO.h"
#include "ServicoMensagens.h"

namespace io {

namespace {
QString Parametro(const TipoIO* tipo) {
    // Kinds the placing step refused have no parameter of their own; outputs are the fallback.
    return QString::fromLatin1(tipo != nullptr ? tipo->parametro : "OUTPUT");
}
} // namespace

TFrameIO__PropertyEditor::TFrameIO__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameIO__PropertyEditor"));
    resize(261, 163);
    comboEntrada_ = new QComboBox(this);
    comboEntrada_->setObjectName(QStringLiteral("comboEntrada"));
    comboEntrada_->setFixedWidth(157);
    editNome_ = new QLineEdit(this);
    editNome_->setObjectName(QStringLiteral("editNome"));
    editNome_->setFixedWidth(157);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Entrada:"), comboEntrada_);
    form->addRow(QStringLiteral("Nome:"), editNome_);

    const TipoIO* tipo = AcharTipo(LerTipo(*bloco_));
    EquipLista* lista = nullptr;
    if (tipo != nullptr && bloco_->GetListaEquipamento(QString::fromLatin1(tipo->lista), lista) &&
        lista != nullptr)
        comboEntrada_->addItems(lista->itens);
    // A stored point beyond the list is never silently replaced: no point is chosen, and OK asks
    // for one.
    const int ponto = PontoGuardado(*bloco_, tipo);
    // Points count from 1 and rows from 0: with 8 entries, point 3 selects row 2, while 9 or -1
    // selects nothing. The explicit -1 is needed because addItems on an empty combo already
    // selects its first row.
    if (ponto == 0)
        comboEntrada_->setCurrentIndex(0);
    else if (ponto > 0 && ponto <= comboEntrada_->count())
        comboEntrada_->setCurrentIndex(ponto - 1);
    else
        comboEntrada_->setCurrentIndex(-1);

    QString descricao;
    bloco_->GetValorParamModulo(QString::fromLatin1(kId), QStringLiteral("descr"), descricao);
    editNome_->setText(descricao);
}

bool TFrameIO__PropertyEditor::Aplicar() {
    const TipoIO* tipo = AcharTipo(LerTipo(*bloco_));
    const int indice = comboEntrada_->currentIndex();
    // Returns before any write, so the block keeps its old values while the user chooses. An empty
    // list doesn't stop here, as there would be nothing to choose.
    if (indice < 0 && comboEntrada_->count() > 0) {
        QString guardado;
        bloco_->GetValorParam(Parametro(tipo), guardado);
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(),
                             QString::fromUtf8(kAvisoPontoForaDaLista)
                                 .arg(Parametro(tipo), guardado.trimmed())
                                 .arg(comboEntrada_->count()));
        comboEntrada_->setFocus();
        return false;
    }
    // Row 2 is stored as "3"; with an empty list "0" and an empty name are stored.
    bloco_->SetValorParam(Parametro(tipo), QString::number(indice >= 0 ? indice + 1 : 0));
    const QString id = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(id, QStringLiteral("name"),
                                indice >= 0 ? comboEntrada_->currentText() : QString());
    bloco_->SetValorParamModulo(id, QStringLiteral("descr"), editNome_->text());
    return true;
}

} // namespace io
