/*
 * Turns a table of channel groups into labelled lists and converts between their selections and a
 * string with one character per channel. The constructor only builds the lists, in the order that
 * also fixes each channel's place in the string. A derived class then adjusts them if needed and
 * calls Carregar, which selects the stored items and connects the change signals. From then on a
 * change in a list saves the whole string through Gravar.
 */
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
        // Neighbouring groups with the same caption text share one box, which lets channels of one
        // kind offer different item lists.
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
            canais_.push_back(
                {lista, g.deslocamento, QString::fromLatin1(g.rotulo) + QString::number(c), {}});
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
    const bool decodificar = lida && config.size() == static_cast<qsizetype>(canais_.size());
    bool intacta = true;
    for (std::size_t i = 0; i < canais_.size(); ++i) {
        Canal& c = canais_[i];
        int item = 0;
        if (decodificar) {
            const QChar ch = config[static_cast<qsizetype>(i)];
            // With an offset of 4, '5' gives item 1, while '9' gives item 5, which a four-item
            // list does not have.
            item = ch.unicode() - u'0' - c.deslocamento;
            if (ch.unicode() < u'0' || ch.unicode() > u'9' || item < 0 || item >= c.lista->count()) {
                item = -1;
                c.armazenado = ch;
                intacta = false;
            }
        }
        c.lista->setCurrentIndex(item);
        // Connected after the initial selection, so loading does not save channel by channel. A
        // real choice drops the kept character before Gravar builds the string.
        connect(c.lista, &QComboBox::currentIndexChanged, this, [this, i] {
            if (canais_[i].lista->currentIndex() >= 0)
                canais_[i].armazenado = QChar();
            Gravar();
        });
    }
    if (intacta)
        Gravar();
}

QString TframeConfigsExpansao::Recusa() const {
    for (const Canal& c : canais_)
        if (c.lista->currentIndex() < 0)
            return QStringLiteral(
                       "Expansão %1: o canal %2 está com o valor \"%3\" na configuração, que não é um tipo "
                       "da lista. Escolha o tipo do canal.")
                .arg(slot_)
                .arg(c.nome, c.armazenado.isNull() ? QString() : QString(c.armazenado));
    return {};
}

QString TframeConfigsExpansao::Configuracao() const {
    QString s;
    // Item plus offset must stay below 10, because each channel owns exactly one character of the
    // string; item 4 with offset 4 gives '8'.
    for (const Canal& c : canais_)
        s += c.lista->currentIndex() >= 0 ? QString::number(c.lista->currentIndex() + c.deslocamento)
                                          : QString(c.armazenado);
    return s;
}

void TframeConfigsExpansao::Gravar() {
    // Without globals the lists can still be changed, but nothing is saved.
    if (globais_ != nullptr)
        globais_->SetGlobal(QString::fromLatin1(kId), QStringLiteral("config%1").arg(slot_), Configuracao());
}

} // namespace exp0
