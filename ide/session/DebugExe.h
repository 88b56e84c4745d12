#pragma once

// The session of one equipment project on one controller: reads its executable image, binds to
// the controller through the project's interface package, and runs the download, the debug run
// control and the live variable reader.

#include "DownloadThread.h"
#include "EsperasSessao.h"
#include "FonteInterface.h"
#include "KyDebugThread.h"
#include "LeituraVarsThread.h"
#include "ProjetoSessao.h"
#include "RegistrosExe.h"

#include <BlocoProjetoExe.h>
#include <KyVMTipos.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

class KyVMProtocolClass;

class DebugExe : public EnderecosDebug {
public:
    // The connection's and the state's texts, and whether the program runs (unknown when the read
    // of the state failed).
    using BarraStatus =
        std::function<void(const QString& conexao, const QString& estado, std::optional<bool> rodando)>;

    // fonte null: the interface packages the settings registered.
    explicit DebugExe(FonteInterface* fonte = nullptr);
    ~DebugExe() override;
    DebugExe(const DebugExe&) = delete;
    DebugExe& operator=(const DebugExe&) = delete;

    void Limpar();
    void DefinirEsperas(const EsperasSessao& esperas) { esperas_ = esperas; }

    // Session start. Failures throw ErroSessao with the text to show.
    void Conectar(const ProjetoSessao& projeto);
    void IniciarDownload(const ProjetoSessao& projeto, bool paraDebug, DownloadThread::Progresso progresso,
                         DownloadThread::Status status, DownloadThread::Fim fim);
    DownloadThread* GetDownload() const { return download_.get(); }

    // Image and loading.
    void CarregarExe(const ProjetoSessao& projeto);
    // The image's bytes read into the session; throws ErroSessao with the failure's own text.
    void CarregarImagem(std::vector<std::uint8_t> bytes);
    void CarregarInterface();
    // A message about the controller not answering, followed on its own line by why the transport
    // did not open (the port and device it names) when it said so.
    QString ComErroTransporte(const QString& texto) const;

    // Look-ups; null when nothing matches.
    const DebugVarExe* GetVarDebug(const QString& nome) const;
    const DebugLabelExe* GetLabelDebug(const QString& nome) const;
    const HeaderSecao* GetSecao(const QString& nome) const;
    KYVM_ID* GetId() { return &id_; }
    unsigned GetTamanhoMaxBloco() const;
    std::optional<std::uint32_t> GetEnderecoVarDebug(const QString& nome) const override;

    const HeaderExe& GetHeader() const { return header_; }
    const std::vector<HeaderSecao>& GetSecoes() const { return secoes_; }
    const TabelaVetores& GetTabelaVetores() const { return vetores_; }
    const std::array<std::uint8_t, 16>& GetResumo() const { return resumo_; }
    const std::vector<std::uint8_t>& GetImagem() const { return imagem_; }
    const std::vector<DebugVarExe>& GetVarsDebug() const { return vars_; }
    const std::vector<DebugAttrVarExe>& GetAttrVarsDebug() const { return attrVars_; }
    const std::vector<DebugParamExe>& GetParamsDebug() const { return params_; }
    const std::vector<DebugLabelExe>& GetLabelsDebug() const { return labels_; }
    const std::map<QString, std::uint8_t>& GetModulos() const { return modulos_; }
    const ProjetoSessao& GetProjeto() const { return projeto_; }
    KyVMProtocolClass* GetProtocolo() const { return protocolo_.get(); }

    // Checks of the download against the identification read by ReadID.
    bool VerificarEquipamento() const;
    bool VerificarVersaoConfig() const;
    bool VerificarTamanhoConfig() const;
    bool PMEMExcedida() const;
    bool DMEMExcedida() const;
    bool VerificarModulos(QString& erro);

    // Protocol forwarders with the project's address; the protocol status unchanged.
    int ReadID();
    int ResetVM(bool executar);
    int ErasePMEM();
    int WritePMEMBlock(unsigned offset, const std::uint8_t* dados, std::uint16_t tamanho);
    int WriteConfigBlock(unsigned offset, std::uint16_t tamanho, const std::uint8_t* dados);
    int ApplyConfigs();
    int SetBreakpoint(unsigned enderecoPMEM);
    int ClearBreakpoint();
    int TimeSync();

    // Debug session.
    void DefinirBarraStatus(BarraStatus barra) { barraStatus_ = std::move(barra); }
    void IniciarDebug(KyDebugThread::Parado parado, LeituraVarsThread::PorLista porLista,
                      LeituraVarsThread::FimCiclo fimCiclo);
    int Rodar();
    int Pausar();
    int Passo();   // throws ErroSessao when the image has no "main_loop"
    int Resetar(); // the same
    void Desconectar();
    void EncerrarDebug();
    void MostrarStatus(const QString& estado, std::optional<bool> rodando);
    KyDebugThread* GetDebugThread() const { return debug_.get(); }
    LeituraVarsThread* GetLeitor() const { return leitor_.get(); }

    // Online values.
    void AddListaLeitura(ListaVarsLeitura* lista);
    QString LerValorTexto(unsigned endereco, std::uint8_t tipo);

private:
    void PararDownload();
    void PararThreads();
    const DebugLabelExe& MainLoop() const;

    std::unique_ptr<FonteInterface> fontePadrao_;
    FonteInterface* fonte_;
    EsperasSessao esperas_;
    ProjetoSessao projeto_;
    std::unique_ptr<KyDebugThread> debug_;
    std::unique_ptr<LeituraVarsThread> leitor_;
    std::unique_ptr<DownloadThread> download_;
    HeaderExe header_;
    std::vector<HeaderSecao> secoes_;
    TabelaVetores vetores_;
    std::array<std::uint8_t, 16> resumo_{};
    std::vector<std::uint8_t> imagem_;
    std::unique_ptr<TransporteSessao> transporte_;
    std::unique_ptr<KyVMProtocolClass> protocolo_;
    QString erroTransporte_; // why the transport did not open; empty when it did
    KYVM_ID id_;
    std::vector<DebugVarExe> vars_;
    std::vector<DebugAttrVarExe> attrVars_;
    std::vector<DebugParamExe> params_;
    std::vector<DebugLabelExe> labels_;
    std::map<QString, std::uint8_t> modulos_;
    BarraStatus barraStatus_;
};
