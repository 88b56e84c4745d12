/*
 * Runs a controller download on a worker thread. run() calls Sequencia, where a failed step
 * throws, and turns the exception into the failure status and the finish text; an empty finish
 * text means success. Encerrar sets parar_, which the sequence checks between steps and blocks and
 * which ends it through Interrompido. DefinirCallbacks has to come before the thread starts,
 * because the worker reads the callbacks without a lock.
 */
#include "DownloadThread.h"

#include "DebugExe.h"
#include "ErroSessao.h"
#include "ThreadInterface.h"

#include <Textos.h>

#include <vector>

namespace {

// The sequence was asked to stop: nothing more is reported.
struct Interrompido {};

void Falhar(textos::Id id) {
    throw ErroSessao(Texto(id));
}

} // namespace

DownloadThread::DownloadThread(bool paraDebug, DebugExe* sessao, std::chrono::milliseconds esperaReset)
    : sessao_(sessao), paraDebug_(paraDebug), esperaReset_(esperaReset) {}

// The worker uses the mutex, the condition variable and the callbacks, so it has to end before
// these members are destroyed.
DownloadThread::~DownloadThread() {
    Encerrar();
    EsperarThread(this);
}

void DownloadThread::DefinirCallbacks(Progresso progresso, Status status, Fim fim) {
    progressoCb_ = std::move(progresso);
    statusCb_ = std::move(status);
    fimCb_ = std::move(fim);
}

void DownloadThread::Encerrar() {
    {
        // Setting the flag under the mutex keeps the notification from falling between the wait's
        // test of parar_ and its going to sleep, where it would be lost.
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    cv_.notify_all();
}

QString DownloadThread::GetResultado() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return resultado_;
}

// Multiplies before dividing: 1 of 3 gives 100 / 3 = 33, while 1 / 3 * 100 would give 0. A total
// of zero counts as complete.
int DownloadThread::Percentual(std::uint64_t feitos, std::uint64_t total) {
    return total == 0 ? 100 : static_cast<int>(feitos * 100 / total);
}

void DownloadThread::VerificarParada() {
    if (parar_)
        throw Interrompido{};
}

void DownloadThread::run() {
    CorpoThread corpo(this);
    QString resultado;
    try {
        Sequencia();
    } catch (const Interrompido&) {
        // A stopped sequence skips InformarFim, so noFim_ stays false and resultado_ stays empty.
        return;
    } catch (const ErroSessao& e) {
        resultado = e.Texto();
    } catch (const std::exception& e) {
        resultado = QString::fromStdString(e.what());
    } catch (...) {
        resultado = Texto(textos::kErroDescarregandoPrograma);
    }
    // A stop requested while a step was failing, or while the last one was finishing, suppresses
    // the final callbacks as well.
    if (parar_)
        return;
    if (!resultado.isEmpty())
        InformarStatus(resultado, kCorFalha);
    InformarFim(resultado);
}

void DownloadThread::Sequencia() {
    DebugExe& s = *sessao_;
    InformarStatus(Texto(textos::kIdentificandoEquipamento), kCorPasso);
    // Comes first because the checks below compare the image with the identification read here.
    // They all precede the reset and the erase, so a mismatch ends the download with the
    // controller's program memory not yet erased.
    if (s.ReadID() != 0)
        throw ErroSessao(s.ComErroTransporte(Texto(textos::kSemComunicacao)));
    if (!s.VerificarEquipamento())
        Falhar(textos::kEquipamentoNaoConfigurado);
    if (!s.VerificarVersaoConfig())
        Falhar(textos::kVersaoConfigDiferente);
    if (!s.VerificarTamanhoConfig())
        Falhar(textos::kTamanhoConfigErrado);
    if (s.PMEMExcedida())
        Falhar(textos::kMemoriaProgramaExcedida);
    if (s.DMEMExcedida())
        Falhar(textos::kMemoriaDadosExcedida);

    VerificarParada();
    InformarStatus(Texto(textos::kVerificandoModulos), kCorPasso);
    QString erro;
    if (!s.VerificarModulos(erro))
        throw ErroSessao(erro);

    VerificarParada();
    InformarStatus(Texto(textos::kResetandoLogica), kCorPasso);
    if (s.ResetVM(false) != 0)
        Falhar(textos::kErroResetandoLogica);
    {
        std::unique_lock<std::mutex> trava(mutex_);
        // Waits esperaReset_ after the reset before erasing; Encerrar wakes it early, and the
        // check that follows then leaves the sequence.
        cv_.wait_for(trava, esperaReset_, [this] { return parar_.load(); });
    }

    VerificarParada();
    InformarStatus(Texto(textos::kApagandoMemoria), kCorPasso);
    if (s.ErasePMEM() != 0)
        Falhar(textos::kErroApagandoMemoria);

    VerificarParada();
    InformarStatus(Texto(textos::kDescarregandoPrograma), kCorPasso);
    const HeaderSecao* pmem = s.GetSecao("pmem");
    const std::vector<std::uint8_t>& imagem = s.GetImagem();
    // Rounds up so that a partial last block is counted: 300 bytes give (300 + 127) / 128 = 3
    // blocks, of 128, 128 and 300 - 256 = 44 bytes.
    const std::uint32_t nP = (pmem->tamanho + kBlocoPMEM - 1) / kBlocoPMEM;
    for (std::uint32_t i = 0; i < nP; ++i) {
        VerificarParada();
        const std::uint32_t tamanho = i + 1 < nP ? kBlocoPMEM : pmem->tamanho - kBlocoPMEM * i;
        const std::vector<std::uint8_t> bloco(imagem.begin() + pmem->offset + kBlocoPMEM * i,
                                              imagem.begin() + pmem->offset + kBlocoPMEM * i + tamanho);
        if (s.WritePMEMBlock(kBlocoPMEM * i, bloco.data(), static_cast<std::uint16_t>(tamanho)) != 0)
            Falhar(textos::kErroDescarregandoPrograma);
        InformarProgresso(Percentual(i + 1, nP));
    }

    VerificarParada();
    InformarStatus(Texto(textos::kEscrevendoConfiguracoes), kCorPasso);
    const HeaderSecao* cfg = s.GetSecao("cfgeq");
    const unsigned m = s.GetTamanhoMaxBloco();
    // A block size of zero cannot carry a non-empty section and would divide by zero below; with
    // an empty section k becomes 0 and nothing is written.
    if (m == 0 && cfg->tamanho != 0)
        Falhar(textos::kErroEscrevendoConfiguracoes);
    const std::uint32_t k = m == 0 ? 0 : (cfg->tamanho + m - 1) / m;
    for (std::uint32_t j = 0; j < k; ++j) {
        VerificarParada();
        const std::uint32_t tamanho = j + 1 < k ? m : cfg->tamanho - m * j;
        const std::vector<std::uint8_t> bloco(imagem.begin() + cfg->offset + m * j,
                                              imagem.begin() + cfg->offset + m * j + tamanho);
        if (s.WriteConfigBlock(m * j, static_cast<std::uint16_t>(tamanho), bloco.data()) != 0)
            Falhar(textos::kErroEscrevendoConfiguracoes);
        InformarProgresso(Percentual(j + 1, k));
    }

    VerificarParada();
    InformarStatus(Texto(textos::kAplicandoConfiguracoes), kCorPasso);
    if (s.ApplyConfigs() != 0)
        Falhar(textos::kErroAplicandoConfiguracoes);

    VerificarParada();
    InformarStatus(Texto(textos::kAtualizandoRelogio), kCorPasso);
    // The status is not tested, so a clock that could not be set does not fail the download.
    s.TimeSync();

    VerificarParada();
    InformarStatus(Texto(textos::kReiniciandoLogica), kCorPasso);
    // A download for debugging passes false for executar; an ordinary one passes true.
    if (s.ResetVM(!paraDebug_) != 0)
        Falhar(textos::kErroReiniciandoLogica);
    InformarStatus(Texto(textos::kOk), kCorOk);
}

void DownloadThread::InformarProgresso(int percentual) {
    if (!progressoCb_)
        return;
    progresso_ = percentual;
    ChamarNaInterface([&] { progressoCb_(percentual); });
}

void DownloadThread::InformarStatus(const QString& texto, int cor) {
    if (!statusCb_)
        return;
    textoStatus_ = texto;
    corStatus_ = cor;
    ChamarNaInterface([&] { statusCb_(texto, cor); });
}

void DownloadThread::InformarFim(const QString& resultado) {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        resultado_ = resultado;
    }
    // Set after the result is stored and before the callback runs, so code inside the callback
    // already sees NoFim() true and can read GetResultado().
    noFim_ = true;
    if (fimCb_)
        ChamarNaInterface([&] { fimCb_(resultado); });
}
