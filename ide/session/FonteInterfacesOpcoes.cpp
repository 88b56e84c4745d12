/*
 * Finds an interface package by name, has it create a transport, and wraps the result so that the
 * same package later destroys it. Criar works through the settings entry, the loaded library and
 * the exported factory in that order, and a failure at any of these steps throws ErroSessao with
 * its own text. A refused configuration block does not throw: it is kept as a flag in the wrapper
 * for the caller to ask about.
 */
#include "FonteInterfacesOpcoes.h"

#include "ErroSessao.h"

#include <Caminhos.h>
#include <ContratoInterface.h>
#include <ExportacaoPacote.h>
#include <Opcoes.h>
#include <Textos.h>

#include <QLibrary>

namespace {

class TransportePacote : public TransporteSessao {
public:
    // t must not be null: the destructor calls it unchecked, and Criar rejects a null before
    // building the wrapper.
    TransportePacote(QLibrary* pacote, KyInterface* t) : pacote_(pacote), t_(t) {}
    bool configurado = false;
    ~TransportePacote() override {
        if (t_->IsOpen())
            t_->Close();
        if (const ExportacaoPacote<FnDestroyInterface> destruir(pacote_,
                                                                contrato_interface::kDestroyInterface);
            destruir)
            destruir(t_);
    }
    KyInterface* Get() const override { return t_; }
    bool Configurado() const override { return configurado; }

private:
    QLibrary* pacote_; // loaded for the program's life
    KyInterface* t_;
};

} // namespace

std::unique_ptr<TransporteSessao> FonteInterfacesOpcoes::Criar(const QString& nome) {
    const QString arquivo = NomeArquivoPacote(nome);
    // Without settings the name is treated just like an unregistered one.
    const InterfaceConfig* cfg = opcoes_ != nullptr ? opcoes_->GetInterfaceConfig(nome) : nullptr;
    if (cfg == nullptr || cfg->pacote == nullptr)
        throw ErroSessao(TextoF(textos::kInterfaceNaoInstalada, {nome}));
    // The settings' package itself: the program's one load of it, never unloaded.
    QLibrary* pacote = cfg->pacote;
    if (!pacote->isLoaded())
        throw ErroSessao(TextoF(textos::kNaoFoiPossivelCarregar, {arquivo}));
    const ExportacaoPacote<FnCreateInterface> criar(pacote, contrato_interface::kCreateInterface);
    if (!criar) {
        throw ErroSessao(TextoF(textos::kSemCreateInterface, {arquivo}));
    }
    KyInterface* t = criar();
    if (t == nullptr) {
        throw ErroSessao(TextoF(textos::kInterfaceNaoCriada, {arquivo}));
    }
    // The wrapper takes ownership before SetConfig runs, so leaving early from here on still
    // closes and destroys the transport.
    auto transporte = std::make_unique<TransportePacote>(pacote, t);
    // An empty block is passed as a null pointer together with its size.
    transporte->configurado = t->SetConfig(cfg->dados.empty() ? nullptr : cfg->dados.data(), cfg->Tamanho());
    return transporte;
}
