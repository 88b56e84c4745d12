/*
 * Runs the modal options dialog of an equipment project. The constructor copies the project's
 * values into widgets and into a working address, version and configuration block; the combo
 * handlers then change those copies with the help of the equipment list and the interface
 * packages. btOKClick checks name, equipment and version in that order before accepting, and
 * AplicarOpcoes relies on those checks when it writes the copies back under a licence. Rows carry
 * meaning: an equipment row is the index in the equipment list, a version row is the version minus
 * one, and -1 in either blocks OK.
 */
#include "TFormOpcoesProjetoExe.h"

#include <algorithm>
#include <optional>

#include "BotoesDialogo.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ContratoInterface.h"
#include "EditTexto.h"
#include "Equipamento.h"
#include "ExportacaoPacote.h"
#include "GrupoProjetos.h"
#include "GrupoProjetosBase.h"
#include "ListaGlobalEquips.h"
#include "Opcoes.h"
#include "ProjetoExe.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "Textos.h"

// projeto must not be null, since the initialisers already read its equipment list. That list may
// itself be null, in which case the equipment combo stays empty.
TFormOpcoesProjetoExe::TFormOpcoesProjetoExe(QWidget* dono, const ProjetoExe* projeto)
    : QDialog(dono), projeto_(projeto), equipamentos_(projeto->GetEquipamentos()) {
    setWindowTitle(QString::fromUtf8("Opções do Equipamento"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edNome = new QLineEdit(this);
    edVersao = new QLineEdit(this);
    memoDesc = new widgets::EditTexto(this);
    memoDesc->setFixedHeight(80);
    cboxEquips = new QComboBox(this);
    cboxVersaoConfig = new QComboBox(this);
    cboxIFace = new QComboBox(this);
    cboxIFace->setToolTip(QStringLiteral("Interface"));
    pfEndereco = new QPushButton(this);
    pfEndereco->setFlat(true);
    pfEndereco->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid palette(mid);background:palette(base);text-align:left;"
                       "padding:3px;}"));
    pfEndereco->setMinimumHeight(24);
    campos->addRow(QStringLiteral("Nome:"), edNome);
    campos->addRow(QString::fromUtf8("Versão:"), edVersao);
    campos->addRow(QString::fromUtf8("Descrição:"), memoDesc);
    campos->addRow(QStringLiteral("Equipamento:"), cboxEquips);
    campos->addRow(QString::fromUtf8("Versão da configuração:"), cboxVersaoConfig);
    campos->addRow(QStringLiteral("Interface:"), cboxIFace);
    campos->addRow(QString::fromUtf8("Endereço:"), pfEndereco);
    layout->addLayout(campos);
    const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this);
    btOK = botoes.aceitar;
    btCancelar = botoes.cancelar;
    layout->addWidget(botoes.caixa);
    resize(420, 380);

    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Only the user's choices: filling the lists changes nothing.
    connect(cboxEquips, &QComboBox::activated, this, [this] { cboxEquipsChange(); });
    connect(cboxVersaoConfig, &QComboBox::activated, this, [this] { cboxVersaoConfigChange(); });
    connect(cboxIFace, &QComboBox::activated, this, [this] { cboxIFaceChange(); });
    connect(pfEndereco, &QPushButton::clicked, this, [this] { pfEnderecoClick(); });

    edNome->setText(projeto->GetNome());
    edVersao->setText(projeto->GetVersao());
    memoDesc->setPlainText(projeto->GetDescricao());
    endereco_ = projeto->GetEndereco();
    enderecoDefinido_ = projeto->EnderecoDefinido();
    // Comes after endereco_ is set, because it formats the working address for the button's text.
    CarregarInterfaces();
    CarregarEquipamentos();
    // Version and block are taken from the project as a pair, even when its equipment was not
    // found. A later conversion starts from this pair and not from the combo's row.
    versaoConfig_ = static_cast<int>(projeto->GetVersaoConfig());
    config_ = projeto->GetConfig();
}

TFormOpcoesProjetoExe::~TFormOpcoesProjetoExe() = default;

void TFormOpcoesProjetoExe::CarregarInterfaces() {
    // The packages the settings loaded from "Interfaces"; one that did not load was reported then.
    const Opcoes* opcoes = projeto_->GetOpcoes();
    // The item data keeps the package's index in the settings, which InterfaceSelecionada reads
    // back.
    for (int i = 0; opcoes && i < opcoes->GetNumInterfaces(); ++i)
        cboxIFace->addItem(opcoes->GetInterface(i)->nome, i);
    // Qt selects row 0 when the first item enters an empty combo. Clearing that keeps an interface
    // that is not loaded from looking like a choice of the first one.
    cboxIFace->setCurrentIndex(-1);
    const QString nome = projeto_->GetNomeInterface();
    for (int i = 0; !nome.isEmpty() && i < cboxIFace->count(); ++i)
        if (cboxIFace->itemText(i) == nome) {
            cboxIFace->setCurrentIndex(i);
            break;
        }
    if (InterfaceConfig* item = InterfaceSelecionada())
        pfEndereco->setText(FormatarEndereco(*item, nullptr));
}

// Null when no row is chosen or the project has no settings; callers must check.
InterfaceConfig* TFormOpcoesProjetoExe::InterfaceSelecionada() const {
    const int i = cboxIFace->currentIndex();
    const Opcoes* opcoes = projeto_->GetOpcoes();
    return i >= 0 && opcoes ? opcoes->GetInterface(cboxIFace->itemData(i).toInt()) : nullptr;
}

// Asks the interface's package for the text of the working address, so endereco_ must be up to
// date before the call. An empty result can mean a missing export or a null text; temFormato, when
// given, tells the two apart.
QString TFormOpcoesProjetoExe::FormatarEndereco(const InterfaceConfig& item, bool* temFormato) const {
    const ExportacaoPacote<FnFormatAddress> formatar(item.pacote, contrato_interface::kFormatAddress);
    if (temFormato)
        *temFormato = static_cast<bool>(formatar);
    if (!formatar)
        return QString();
    const char* texto = formatar(endereco_);
    return texto ? QString::fromUtf8(texto) : QString();
}

// Adds the equipments in list order, so that a row equals the index AplicarOpcoes uses later;
// sorting the combo would break that. The project's equipment is matched by file, not by display
// name, and the first match wins. Without a match the user is told why and nothing is selected.
void TFormOpcoesProjetoExe::CarregarEquipamentos() {
    const QString arquivo = projeto_->GetArquivoEquipamento();
    bool escolhido = false;
    for (std::size_t i = 0; equipamentos_ && i < equipamentos_->Count(); ++i) {
        const Equipamento* e = (*equipamentos_)[i];
        cboxEquips->addItem(e->nome);
        if (!escolhido && !arquivo.isEmpty() && e->arquivo == arquivo) {
            cboxEquips->setCurrentIndex(static_cast<int>(i));
            escolhido = true;
        }
    }
    if (escolhido) {
        CarregarVersoes();
        return;
    }
    // Undoes Qt's automatic choice of row 0, which would make an unrelated equipment look chosen.
    cboxEquips->setCurrentIndex(-1);
    if (arquivo.isEmpty())
        MostrarDialogo(TipoDialogo::Aviso,
                       QString::fromUtf8("O projeto não tem um equipamento associado. É necessário escolher "
                                         "um da lista."));
    else
        MostrarDialogo(TipoDialogo::Erro,
                       Formatar(QString::fromUtf8("O equipamento '%s' associado ao projeto "
                                                  "não foi encontrado. É necessário "
                                                  "escolher um da lista."),
                                {arquivo}));
}

// Lists versions 1 to n of the chosen equipment, so row = version - 1. The selection follows the
// project's stored version, not the working one: with n = 3, a stored 2 selects row 1, while 0 or
// 4 selects nothing.
void TFormOpcoesProjetoExe::CarregarVersoes() {
    cboxVersaoConfig->clear();
    Equipamento* e =
        equipamentos_ ? equipamentos_->GetEquipamentoPorNome(cboxEquips->currentText()) : nullptr;
    const int n = e ? e->GetVersaoEquip() : 0;
    for (int v = 1; v <= n; ++v)
        cboxVersaoConfig->addItem(QString::number(v));
    const int guardada = static_cast<int>(projeto_->GetVersaoConfig());
    cboxVersaoConfig->setCurrentIndex(guardada != 0 && guardada <= n ? guardada - 1 : -1);
}

// Choosing an equipment drops the working block and starts from the defaults of its newest
// version. Qt sends activated even when the same row is chosen again, so that also resets the
// block.
void TFormOpcoesProjetoExe::cboxEquipsChange() {
    CarregarVersoes();
    config_.clear();
    Equipamento* e =
        equipamentos_ ? equipamentos_->GetEquipamentoPorNome(cboxEquips->currentText()) : nullptr;
    if (!e)
        return;
    // Replaces the row CarregarVersoes took from the project: the newest version is the highest
    // number, so 3 versions give row 2.
    versaoConfig_ = e->GetVersaoEquip();
    const int tamanho = e->GetTamanhoConfig(versaoConfig_);
    config_.assign(static_cast<std::size_t>(std::max(0, tamanho)), 0);
    cboxVersaoConfig->setCurrentIndex(versaoConfig_ - 1);
    // The size is tested first, so the package is not asked to fill an empty buffer.
    if (tamanho <= 0 || !e->GetDefaults(versaoConfig_, config_.data(), tamanho)) {
        MostrarDialogo(
            TipoDialogo::Erro,
            Formatar(QString::fromUtf8("Erro ao carregar configuração do equipamento: %s, versão %d"),
                     {e->nome, QString::number(versaoConfig_)}));
        // With no version row, btOKClick refuses to close the dialog.
        cboxVersaoConfig->setCurrentIndex(-1);
    }
}

// Converts the working block from versaoConfig_ to the chosen version, so the user's values can
// carry over instead of being replaced by defaults.
void TFormOpcoesProjetoExe::cboxVersaoConfigChange() {
    Equipamento* e =
        equipamentos_ ? equipamentos_->GetEquipamentoPorNome(cboxEquips->currentText()) : nullptr;
    const int indice = cboxVersaoConfig->currentIndex();
    if (!e || indice < 0)
        return;
    const int nova = indice + 1;
    // The block is already in this version. An empty block does not count as loaded and goes on to
    // the conversion.
    if (nova == versaoConfig_ && !config_.empty())
        return;
    const int tamanho = e->GetTamanhoConfig(nova);
    std::vector<std::uint8_t> novo(static_cast<std::size_t>(std::max(0, tamanho)), 0);
    // The conversion writes to a separate buffer; config_ and versaoConfig_ change together and
    // only on success, so they still describe each other after a failure.
    if (tamanho > 0 && e->MudarVersao(versaoConfig_, config_.data(), static_cast<int>(config_.size()), nova,
                                      novo.data(), tamanho)) {
        config_ = std::move(novo);
        versaoConfig_ = nova;
        return;
    }
    MostrarDialogo(TipoDialogo::Erro,
                   Formatar(QString::fromUtf8("Erro ao trocar configuração do equipamento: %s, versão %d"),
                            {e->nome, QString::number(nova)}));
    cboxVersaoConfig->setCurrentIndex(-1);
}

// The old text was written by another interface's formatter. Only the text goes: the address and
// its flag stay as they are.
void TFormOpcoesProjetoExe::cboxIFaceChange() {
    pfEndereco->setText(QString());
}

void TFormOpcoesProjetoExe::pfEnderecoClick() {
    InterfaceConfig* item = InterfaceSelecionada();
    if (!item)
        return;
    const ExportacaoPacote<FnShowAddressDialog> mostrar(item->pacote, contrato_interface::kShowAddressDialog);
    // An address means something only to its own interface (a BACnet device number is no IPv4
    // address): another interface's dialog opens on no address.
    unsigned endereco =
        item->nome == interfaceDoEndereco_.value_or(projeto_->GetNomeInterface()) ? endereco_ : 0;
    // The package's dialog edits a local copy, so a cancelled dialog leaves the working address
    // alone.
    if (!mostrar || !mostrar(this, &endereco))
        return;
    endereco_ = endereco;
    // From now on the address belongs to this interface, even if the project names another;
    // reopening its dialog starts from this value.
    interfaceDoEndereco_ = item->nome;
    bool temFormato = false;
    const QString texto = FormatarEndereco(*item, &temFormato);
    // The address is already taken here. Without a formatter the text and the "defined" flag keep
    // their former state.
    if (!temFormato) {
        MostrarDialogo(TipoDialogo::Erro,
                       Formatar(QString::fromUtf8("A interface '%s' não possui o método 'FormatAddress2'."),
                                {item->nome}));
        return;
    }
    pfEndereco->setText(texto);
    enderecoDefinido_ = true;
}

void TFormOpcoesProjetoExe::btOKClick() {
    // The gate: the state (a build reads the options, a session the interface), then the rule.
    const GrupoProjetosBase* g = projeto_->GetGrupo();
    const QString nome = edNome->text().trimmed();
    // Without a group the bare project rule applies. The name is trimmed here and again in
    // AplicarOpcoes, so the name checked is the one stored.
    if (const QString recusa = g ? g->RecusaNome(Ato::Opcoes, TipoNome::Projeto, projeto_, nome, nullptr)
                                 : RecusaNomeProjeto(nullptr, nome, projeto_);
        !recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return;
    }
    if (cboxEquips->currentIndex() < 0) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kEscolhaEquipamento));
        return;
    }
    if (cboxVersaoConfig->currentIndex() < 0) {
        MostrarDialogo(TipoDialogo::Erro,
                       QString::fromUtf8("Por favor, escolha uma versão de configuração do equipamento."));
        return;
    }
    accept();
}

// Call it after btOKClick has accepted: the equipment row is used as an index without a further
// check, and -1 would become a huge one.
void TFormOpcoesProjetoExe::AplicarOpcoes(ProjetoExe& projeto, const Licenca& licenca) const {
    const QString nome = edNome->text().trimmed();
    if (auto* g = dynamic_cast<GrupoProjetos*>(projeto.GetGrupo())) {
        g->RenomearProjeto(&projeto, nome); // a refusal shows its own box
    } else {
        projeto.SetNome(licenca, nome);
    }
    projeto.SetVersao(licenca, edVersao->text());
    projeto.SetDescricao(licenca, memoDesc->toPlainText());
    // No interface row stores an empty name, but the address and its flag are still passed on.
    projeto.SetInterface(licenca, cboxIFace->currentIndex() < 0 ? QString() : cboxIFace->currentText(),
                         endereco_, enderecoDefinido_);
    if (const Equipamento* e =
            equipamentos_ ? (*equipamentos_)[static_cast<std::size_t>(cboxEquips->currentIndex())] : nullptr)
        projeto.SetArquivoEquipamento(licenca, e->arquivo);
    // Row 2 stores version 3. The row and config_ agree because a failed conversion clears the
    // row.
    projeto.SetConfig(licenca, static_cast<std::uint32_t>(cboxVersaoConfig->currentIndex() + 1), config_);
}

bool EditarOpcoesProjetoExe(ProjetoExe& projeto) {
    // Declared outside the lambdas so that the closed dialog still exists when its values are
    // applied.
    std::optional<TFormOpcoesProjetoExe> f;
    return PerguntarComLicenca(
        Ato::Opcoes, [&projeto] { return &projeto; },
        [&] { return f.emplace(QApplication::activeWindow(), &projeto).exec() == QDialog::Accepted; },
        [&](const Licenca& licenca) { f->AplicarOpcoes(projeto, licenca); });
}
