#include "TFrameIO__PropertyEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "EquipLista.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloIO.h"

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
    QString texto;
    bloco_->GetValorParam(Parametro(tipo), texto);
    bool ok = false;
    int posicao = texto.trimmed().toInt(&ok);
    if (!ok || posicao < 1 || posicao > comboEntrada_->count())
        posicao = 1;
    comboEntrada_->setCurrentIndex(posicao - 1);

    QString descricao;
    bloco_->GetValorParamModulo(QString::fromLatin1(kId), QStringLiteral("descr"), descricao);
    editNome_->setText(descricao);
}

bool TFrameIO__PropertyEditor::Aplicar() {
    const TipoIO* tipo = AcharTipo(LerTipo(*bloco_));
    const int indice = comboEntrada_->currentIndex();
    bloco_->SetValorParam(Parametro(tipo), QString::number(indice >= 0 ? indice + 1 : 0));
    const QString id = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(id, QStringLiteral("name"),
                                indice >= 0 ? comboEntrada_->currentText() : QString());
    bloco_->SetValorParamModulo(id, QStringLiteral("descr"), editNome_->text());
    return true;
}

} // namespace io
