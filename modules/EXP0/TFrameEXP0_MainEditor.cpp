/*
 * Builds the window that assigns a unit model to each slot and hosts one tab per used slot. Criar
 * reads the model names and the stored models before it makes any widget, so a failure leaves
 * nothing half built. Each list change then runs through comboExp0Change, which replaces that
 * slot's tab and saves the models through GravarModelos. A model is identified by its position in
 * the names list, with 0 meaning no unit.
 */
#include "TFrameEXP0_MainEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "LeituraEscritaModuloGlobaisGenerica.h"
#include "ModuloEXP0.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TframeLurinConfigs.h"
#include "TframePelinConfigs.h"

namespace exp0 {

namespace {

const QString kModulo = QString::fromLatin1(kId);

void Avisar(QWidget* dono, const QString& texto) {
    kit::MostrarMensagem(dono, kit::Icone::Erro, QCoreApplication::applicationName(), texto);
}

} // namespace

TFrameEXP0_MainEditor* TFrameEXP0_MainEditor::Criar(QWidget* dono,
                                                    LeituraEscritaModuloGlobaisGenerica* globais) {
    if (globais == nullptr)
        return nullptr;
    const QString caminho = globais->GetDiretorioExe() + QStringLiteral("Modulos/exp0.names");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Avisar(dono, QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminho));
        return nullptr;
    }
    QStringList modelos = QString::fromUtf8(arquivo.readAll()).split(u'\n');
    for (QString& m : modelos)
        m = m.trimmed();
    // A name's line position is its model number, so only trailing blank lines go; an inner blank
    // line keeps its place and with it the numbers that follow.
    while (!modelos.isEmpty() && modelos.last().isEmpty())
        modelos.removeLast();

    std::array<int, kSlots> escolhidos{};
    for (int n = 0; n < kSlots; ++n) {
        QString texto;
        qint64 modelo = 0;
        if (!globais->GetGlobal(kModulo, QStringLiteral("model%1").arg(n), texto))
            continue;
        if (!kit::TextoParaInteiro(texto, modelo)) {
            Avisar(dono, QString::fromUtf8(kErroModelo).arg(n).arg(texto));
            return nullptr;
        }
        // A number outside the list becomes -1: with three names, "7" shows no choice and
        // GravarModelos leaves that global alone.
        escolhidos[n] = modelo >= 0 && modelo < modelos.size() ? static_cast<int>(modelo) : -1;
    }

    std::unique_ptr<TFrameEXP0_MainEditor> editor(new TFrameEXP0_MainEditor(dono, globais));
    for (int n = 0; n < kSlots; ++n) {
        editor->combos_[n]->addItems(modelos);
        editor->combos_[n]->setCurrentIndex(escolhidos[n]);
    }
    // Signals are connected only after the lists are set, so filling them triggers nothing; the
    // explicit call then opens the tab for each stored model.
    for (int n = 0; n < kSlots; ++n) {
        const int slot = n;
        connect(editor->combos_[n], &QComboBox::currentIndexChanged, editor.get(),
                [e = editor.get(), slot] { e->comboExp0Change(slot); });
        editor->comboExp0Change(n);
    }
    return editor.release();
}

TFrameEXP0_MainEditor::TFrameEXP0_MainEditor(QWidget* dono, LeituraEscritaModuloGlobaisGenerica* globais)
    : TFrameModuloGenerico(dono), globais_(globais) {
    setObjectName(QStringLiteral("TFrameEXP0_MainEditor"));
    resize(514, 520);
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("Pages"));
    Pages_->setUsesScrollButtons(false);
    tabModelos_ = new QWidget;
    tabModelos_->setObjectName(QStringLiteral("tabModelos"));
    auto* form = new QFormLayout(tabModelos_);
    for (int n = 0; n < kSlots; ++n) {
        combos_[n] = new QComboBox(tabModelos_);
        combos_[n]->setObjectName(QStringLiteral("comboExp%1").arg(n));
        form->addRow(QStringLiteral("Expansão %1:").arg(n), combos_[n]);
    }
    Pages_->addTab(tabModelos_, QStringLiteral("Modelos"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(Pages_);
}

void TFrameEXP0_MainEditor::comboExp0Change(int n) {
    const int posicao = combos_[n]->currentIndex();
    // modeloDaAba_ starts at 0, so a slot that opens with no unit returns here and writes nothing.
    if (posicao == modeloDaAba_[n])
        return;
    if (abas_[n] != nullptr) {
        // Deleting the page also removes its tab and destroys the frame inside it, so both
        // pointers must be cleared before Aplicar or the tab count reads them.
        delete abas_[n];
        abas_[n] = nullptr;
        frames_[n] = nullptr;
        modeloDaAba_[n] = 0;
        Pages_->setCurrentWidget(tabModelos_);
    }
    if (posicao > 0) {
        auto* aba = new QWidget;
        aba->setObjectName(QStringLiteral("tabExpansao%1").arg(n));
        abas_[n] = aba;
        modeloDaAba_[n] = posicao;
        // Tabs follow slot order after "Modelos".
        int indice = 1;
        // With slots 1 and 3 open, slot 4 counts two tabs and goes to index 3; a new slot 1 beside
        // an open slot 3 goes to index 1.
        for (int s = 0; s < n; ++s)
            indice += abas_[s] != nullptr ? 1 : 0;
        Pages_->insertTab(indice, aba, QStringLiteral("Expansão %1").arg(n));
        auto* layout = new QVBoxLayout(aba);
        TframeConfigsExpansao* frame = nullptr;
        // A model above 2 gets a tab without a frame, which Aplicar then skips.
        if (posicao == 1)
            frame = new TframePelinConfigs(aba, n, globais_);
        else if (posicao == 2)
            frame = new TframeLurinConfigs(aba, n, globais_);
        frames_[n] = frame;
        if (frame != nullptr)
            layout->addWidget(frame);
    }
    GravarModelos();
}

void TFrameEXP0_MainEditor::GravarModelos() {
    // A slot whose model the list does not name keeps its global.
    for (int n = 0; n < kSlots; ++n)
        if (combos_[n]->currentIndex() >= 0)
            globais_->SetGlobal(kModulo, QStringLiteral("model%1").arg(n),
                                QString::number(combos_[n]->currentIndex()));
}

bool TFrameEXP0_MainEditor::Aplicar() {
    // The first slot with a refused channel is brought to the front with its message, and the call
    // ends before the models are written.
    for (int n = 0; n < kSlots; ++n)
        if (frames_[n] != nullptr && !frames_[n]->Recusa().isEmpty()) {
            Pages_->setCurrentWidget(abas_[n]);
            Avisar(this, frames_[n]->Recusa());
            return false;
        }
    GravarModelos();
    return true;
}

} // namespace exp0
