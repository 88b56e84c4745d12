#include "TframeConfigsExpansao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "LeituraEscritaModuloGlobaisGenerica.h"
#include "ModuloEXP0.h"

namespace exp0 {

TframeConfigsExpansao::TframeConfigsExpansao(QWidget* dono, int slot,
                                             LeituraEscritaModuloGlobaisGenerica* globais,
                                             const std::vector<GrupoCanais>& grupos)
    : QFrame(dono), slot_(slot), globais_(globais) {
    resize(514, 493);
    auto* colunas = new QHBoxLayout(this);
    QGroupBox* caixa = nullptr;
    QFormLayout* form = nullptr;
    const char* tituloAnterior = nullptr;
    for (const GrupoCanais& g : grupos) {
        if (tituloAnterior == nullptr || QLatin1String(tituloAnterior) != QLatin1String(g.titulo)) {
            caixa = new QGroupBox(QString::fromUtf8(g.titulo), this);
            form = new QFormLayout(caixa);
            colunas->addWidget(caixa, 0, Qt::AlignTop);
            tituloAnterior = g.titulo;
        }
        for (int c = g.primeiro; c <= g.ultimo; ++c) {
            auto* lista = new QComboBox(caixa);
            lista->setObjectName(QString::fromLatin1(g.nome) + QString::number(c));
            lista->addItems(g.itens);
            form->addRow(QString::fromLatin1(g.rotulo) + QString::number(c) + u':', lista);
            canais_.push_back({lista, g.deslocamento});
        }
    }
}

QComboBox* TframeConfigsExpansao::Lista(const QString& nome) const {
    return findChild<QComboBox*>(nome);
}

void TframeConfigsExpansao::Carregar() {
    QString config;
    const bool lida =
        globais_ != nullptr &&
        globais_->GetGlobal(QString::fromLatin1(kId), QStringLiteral("config%1").arg(slot_), config);
    bool valida = lida && config.size() == static_cast<qsizetype>(canais_.size());
    for (std::size_t i = 0; valida && i < canais_.size(); ++i) {
        const int item = config[static_cast<qsizetype>(i)].unicode() - u'0' - canais_[i].deslocamento;
        valida = item >= 0 && item < canais_[i].lista->count();
    }
    for (std::size_t i = 0; i < canais_.size(); ++i) {
        const int item =
            valida ? config[static_cast<qsizetype>(i)].unicode() - u'0' - canais_[i].deslocamento : 0;
        canais_[i].lista->setCurrentIndex(item);
        connect(canais_[i].lista, &QComboBox::currentIndexChanged, this, [this] { Gravar(); });
    }
    Gravar();
}

QString TframeConfigsExpansao::Configuracao() const {
    QString s;
    for (const Canal& c : canais_)
        s += QString::number(c.lista->currentIndex() + c.deslocamento);
    return s;
}

void TframeConfigsExpansao::Gravar() {
    if (globais_ != nullptr)
        globais_->SetGlobal(QString::fromLatin1(kId), QStringLiteral("config%1").arg(slot_), Configuracao());
}

} // namespace exp0
