#include "SessaoDebug.h"

#include <utility>
#include <vector>

#include <QDir>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Codigo.h"
#include "CompilacaoGrupo.h"
#include "DebugExe.h"
#include "Diagrama.h"
#include "ErroSessao.h"
#include "ExportsModulo.h"
#include "GrupoProjetos.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloDebug.h"
#include "ListaGlobalBPLs.h"
#include "ListaLabels.h"
#include "ListaMensagens.h"
#include "ListaVarsLeitura.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "ProjetoExe.h"
#include "ProjetoSessao.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "TextoValor.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

namespace {

SessaoDebug::CriadorDebug& CriadorDebugAtual() {
    static SessaoDebug::CriadorDebug c;
    return c;
}

const char* const kVarCiclos = "__grafruntime_ciclespersec";
const char* const kLabelMainLoop = "main_loop";

QString U8(const char* texto) {
    return QString::fromUtf8(texto);
}

// The text of a session failure, or of anything else that escaped it.
QString TextoErro(const std::exception& e) {
    const auto* s = dynamic_cast<const ErroSessao*>(&e);
    return s ? s->Texto() : QString::fromUtf8(e.what());
}

void Erro(const QString& texto) {
    MostrarDialogo(TipoDialogo::Erro, texto);
}

// Whether the controller accepted a run-control command; a refusal is shown as its answer.
bool Aceitou(const QString& conexao, int resultado) {
    if (resultado == 0)
        return true;
    Janelas().SetStatus(conexao, KyDebugThread::TextoErro(resultado));
    return false;
}

struct NaoCarregado {
    ComponenteProjeto* documento;
    QString texto; // the act, the document and its file
};

// The documents of the project whose reading failed as the group opened them (the tree keeps
// why). Read again, each would only say it again, and the build cannot go without them.
std::vector<NaoCarregado> NaoCarregados(const Projeto& p, const QString& verbo) {
    std::vector<NaoCarregado> r;
    const auto ver = [&](ComponenteProjeto* c, textos::Id texto) {
        if (!c->GetCarregado() && !c->GetErroCarga().isEmpty())
            r.push_back({c, TextoF(texto, {verbo, c->GetNome(), QDir::toNativeSeparators(c->GetArquivo())})});
    };
    for (int i = 0; i < p.GetNumDiagramas(); ++i)
        ver(p.GetDiagrama(i), textos::kSessaoDiagramaNaoCarregado);
    for (int i = 0; i < p.GetNumCodigos(); ++i)
        ver(p.GetCodigo(i), textos::kSessaoCodigoNaoCarregado);
    return r;
}

} // namespace

SessaoDebug::SessaoDebug(GrupoProjetos& grupo, CompilacaoGrupo& compilacao)
    : grupo_(grupo), compilacao_(compilacao) {}

SessaoDebug::~SessaoDebug() = default;

void SessaoDebug::DefinirCriadorDebug(CriadorDebug criador) {
    CriadorDebugAtual() = std::move(criador);
}

std::unique_ptr<DebugExe> SessaoDebug::NovoDebug() {
    return CriadorDebugAtual() ? CriadorDebugAtual()() : std::make_unique<DebugExe>();
}

ProjetoSessao SessaoDebug::SessaoDe(const ProjetoExe& projeto) {
    ProjetoSessao s;
    s.nome = projeto.GetNome();
    s.arquivo = projeto.GetArquivo();
    s.nomeInterface = projeto.GetNomeInterface();
    s.endereco = projeto.GetEndereco();
    s.versaoConfig = projeto.GetVersaoConfig();
    s.tamanhoConfig = projeto.GetTamanhoConfig();
    return s;
}

void SessaoDebug::Encerrar() {
    if (!debug_)
        return;
    debug_->Desconectar();
    FimSessao();
}

// --- connect and debug start ---

void SessaoDebug::Iniciar(Projeto* projeto, const char* verbo, void (SessaoDebug::*aoCompilar)(bool)) {
    if (grupo_.Recusar(Ato::Conectar, nullptr))
        return;
    Projeto* p = projeto ? projeto : grupo_.GetProjetoAtivo();
    auto* exe = dynamic_cast<ProjetoExe*>(p);
    if (!exe || p->GetTipo() != Projeto::kProjetoExe)
        return;
    // Said once before anything starts: a line of the build's messages for each document, and
    // one box that adds why each could not be read.
    if (const auto faltas = NaoCarregados(*exe, U8(verbo)); !faltas.empty()) {
        QStringList linhas;
        ListaMensagens* mensagens = grupo_.GetMensagens();
        if (mensagens)
            mensagens->VoltarParaRaiz();
        for (const NaoCarregado& f : faltas) {
            linhas << f.texto << f.documento->GetErroCarga();
            if (mensagens)
                mensagens->AddMensagem(tmErro, f.texto, -1, f.documento, exe);
        }
        Janelas().SetStatus(U8("Desconectado"), QString());
        Erro(linhas.join(QStringLiteral("\r\n")));
        return;
    }
    alvo_ = exe;
    compilacao_.CompilarParaSessao(exe, [this, aoCompilar](bool ok) { (this->*aoCompilar)(ok); });
}

void SessaoDebug::Conectar(Projeto* projeto) {
    Iniciar(projeto, "conectar", &SessaoDebug::AoCompilarParaConectar);
}

void SessaoDebug::IniciarDebug(Projeto* projeto) {
    Iniciar(projeto, "iniciar o debug", &SessaoDebug::AoCompilarParaDebug);
}

void SessaoDebug::AoCompilarParaConectar(bool ok) {
    if (!ok || !alvo_)
        return;
    Encerrar();
    debug_ = NovoDebug();
    try {
        debug_->Conectar(SessaoDe(*alvo_.Get()));
        Ativar(false);
    } catch (const std::exception& e) {
        FimSessao();
        Erro(TextoErro(e));
    }
}

void SessaoDebug::AoCompilarParaDebug(bool ok) {
    if (!ok || !alvo_)
        return;
    Encerrar();
    debug_ = NovoDebug();
    Janelas().SetTextoDownload(QString());
    Janelas().MostrarProgressoDownload(true);
    try {
        debug_->IniciarDownload(
            SessaoDe(*alvo_.Get()), true, [](int percentual) { Janelas().SetProgressoDownload(percentual); },
            [](const QString& texto, int) { Janelas().SetTextoDownload(texto); },
            [this](const QString& erro) { AoTerminarDownloadDebug(erro); });
    } catch (const std::exception& e) {
        FimSessao();
        Erro(Texto(textos::kDownload) + TextoErro(e));
        Janelas().SetTextoDownload(QString());
        Janelas().MostrarProgressoDownload(false);
    }
}

void SessaoDebug::AoTerminarDownloadDebug(const QString& erro) {
    Janelas().SetTextoDownload(QString());
    Janelas().MostrarProgressoDownload(false);
    if (!erro.isEmpty()) {
        Erro(Texto(textos::kDownload) + erro);
        // Called from the download's own finish: the link frees its thread without waiting on it.
        FimSessao();
        Janelas().SetStatus(U8("Desconectado"), QString());
        return;
    }
    try {
        Ativar(true);
    } catch (const std::exception& e) {
        FimSessao();
        Erro(TextoErro(e));
        Janelas().SetStatus(U8("Desconectado"), QString());
    }
}

QString SessaoDebug::TextoConexao() {
    const ProjetoExe* p = alvo_.Get();
    const QString nome = p ? p->GetNome() : QString();
    return TextoF(textos::kConectadoA, {nome, QString::fromStdString(debug_->GetId()->FirmwareVersion)});
}

void SessaoDebug::Ativar(bool aposDownload) {
    ProjetoExe* p = alvo_.Get();
    if (!p) {
        // Removed while its image went down: there is nothing to debug.
        FimSessao();
        Janelas().SetStatus(U8("Desconectado"), QString());
        return;
    }
    // Lines go behind the blocks for the live values, asked of the gate before the session holds
    // the project (no box: only the drawing's order is at stake).
    const Pedido reordenar = p->Pedir(Ato::Editar);
    for (int i = 0; i < p->GetNumDiagramas(); ++i) {
        Diagrama* d = p->GetDiagrama(i);
        // No change of the user's to save.
        const bool modificado = d->GetModificado();
        if (reordenar)
            d->EnviarLinhasParaTras(*reordenar);
        for (int b = 0; b < d->GetNumBlocos(); ++b)
            d->GetBloco(b)->SetForcado(false);
        d->SetModificado(modificado);
    }
    debug_->DefinirBarraStatus(
        [this](const QString& conexao, const QString& estado, std::optional<bool> rodando) {
            vistoRodando_ = vistoRodando_ || rodando.value_or(false);
            Janelas().SetStatus(conexao, estado);
        });
    grupo_.GetEstado().SetDepurado(p);
    // The controller's answer that a running program stopped (at a step's breakpoint, say) shows
    // the controls of a stopped program: it may run again.
    debug_->IniciarDebug([this] { AoParar(); }, [this](ListaVarsLeitura* l) { return AoLerLista(l); },
                         [this] { AoTerminarCiclo(); });
    CriarLeiturasDiagramas();
    if (aposDownload) {
        // The program stops when it first reaches its main loop.
        if (const DebugLabelExe* l = debug_->GetLabelDebug(QString::fromLatin1(kLabelMainLoop)))
            debug_->SetBreakpoint(l->endereco);
    } else {
        LerForcados();
    }
    debug_->Rodar();
    Janelas().SetStatus(TextoConexao(), Texto(textos::kParado));
    Janelas().SetEstadoConectado();
    grupo_.GetEstado().SetRodando(!aposDownload);
    vistoRodando_ = false;
    if (!aposDownload)
        Janelas().SetBotoesExecucao(false, true); // it was running before we came
}

void SessaoDebug::AoParar() {
    // Only a stop reported after the controller was seen running answers the last run: an earlier
    // command's stop may arrive late.
    if (!debug_ || !grupo_.GetEstado().Rodando() || !vistoRodando_)
        return;
    grupo_.GetEstado().SetRodando(false);
    Janelas().SetEstadoParado();
}

void SessaoDebug::LerForcados() {
    ProjetoExe* p = alvo_.Get();
    const ListaGlobalBPLs* registro = p->GetModulos();
    if (!registro)
        return;
    Equipamento* equipamento = p->GetEquipamento();
    for (int i = 0; i < p->GetNumDiagramas(); ++i) {
        Diagrama* d = p->GetDiagrama(i);
        for (int b = 0; b < d->GetNumBlocos(); ++b) {
            BlocoProjetoExe* bloco = d->GetBloco(b);
            const ListaModulos* modulos = bloco->GetDefModulos();
            if (!modulos)
                continue;
            // The first of its modules whose package is loaded and debugs.
            const ModuloInfo* info = nullptr;
            for (const ModuloProjeto* m : modulos->Itens()) {
                const ModuloInfo* candidato = m ? registro->GetModulo(m->GetNome()) : nullptr;
                if (candidato && candidato->pacote && candidato->TemDebug) {
                    info = candidato;
                    break;
                }
            }
            if (!info)
                continue;
            const ExportsModulo exports(*info);
            if (!exports.blockIsForced)
                continue;
            LeituraEscritaModuloDebug debug(debug_.get(), bloco,
                                            static_cast<int>(bloco->GetEnderecoBase(*debug_)));
            LeituraEscritaModulo acesso(bloco, equipamento, EscritaPacote::Programa);
            bloco->SetForcado(exports.blockIsForced(&debug, &acesso));
        }
    }
}

// --- live values ---

void SessaoDebug::CriarLeiturasDiagramas() {
    ProjetoExe* p = alvo_.Get();
    if (!p)
        return;
    for (int i = 0; i < p->GetNumDiagramas(); ++i) {
        Diagrama* d = p->GetDiagrama(i);
        if (d->GetEditor() && d->GetEditor()->Visivel())
            CriarLeituraDiagrama(d);
    }
}

void SessaoDebug::AddEntrada(ListaVarsLeitura& lista, const OziLink* link, Diagrama* diagrama) {
    const VarBloco* var = link->GetVar();
    const dgr::Grupo* g = link->GrupoMestre();
    BlocoProjetoExe* bloco = g ? diagrama->GetBlocoPorId(g->Tag()) : nullptr;
    if (!var || !bloco)
        return;
    const Biblioteca* bib = diagrama->GetProjeto() ? diagrama->GetProjeto()->GetBiblioteca() : nullptr;
    const BlocoLib* lib = bib ? bib->GetBlocoPorArquivo(bloco->GetCaminho()) : nullptr;
    if (!lib)
        lib = bloco->GetBlocoLib();
    if (!lib)
        return;
    const DebugVarExe* v =
        debug_->GetVarDebug(lib->nome + u'_' + QString::number(bloco->GetId()) + u'_' + var->nome);
    if (v)
        lista.AddVar(bloco, var->nome, var->tipo_var, v->endereco, new VarVariant);
}

void SessaoDebug::CriarLeituraDiagrama(Diagrama* diagrama) {
    if (!debug_ || !diagrama)
        return;
    auto lista = std::make_unique<ListaVarsLeitura>(diagrama);
    for (const OziLink* link : diagrama->GetLinks()) {
        const VarBloco* var = link->GetVar();
        if (!var)
            continue;
        if (var->tipo_var_bloco != tvbEntrada && var->tipo_var_bloco != tvbParametro) {
            AddEntrada(*lista, link, diagrama);
            continue;
        }
        // An input fed through a label shows the value of the label's source on another diagram;
        // a source on this diagram gives its own entry.
        const OziLabel* label = link->GetLabelConectado();
        const ListaLabels* grupo = label ? label->GetListaLabels() : nullptr;
        const OziLabel* origem = grupo ? grupo->GetLabelOrigem() : nullptr;
        auto* fonte = origem && !origem->GetConectados().empty()
                          ? dynamic_cast<const OziLink*>(origem->GetConectados().front())
                          : nullptr;
        if (!fonte || fonte->DesenhoDono() == diagrama->GetDesenho())
            continue;
        Projeto* p = diagrama->GetProjeto();
        for (int i = 0; p && i < p->GetNumDiagramas(); ++i)
            if (p->GetDiagrama(i)->GetDesenho() == fonte->DesenhoDono()) {
                AddEntrada(*lista, fonte, p->GetDiagrama(i));
                break;
            }
    }
    debug_->AddListaLeitura(lista.release());
}

bool SessaoDebug::AoLerLista(ListaVarsLeitura* lista) {
    Diagrama* d = lista->GetDiagrama(); // null once removed
    JanelaDocumento* janela = d ? d->GetEditor() : nullptr;
    if (!janela || !janela->Visivel())
        return true; // reopening the window builds a new list
    // The values and their blocks first, in a pass of loads alone: their holders lie all over the
    // heap, and there the loads overlap. Then the texts are made and stored.
    const int n = lista->Count();
    std::vector<std::pair<BlocoProjetoExe*, VarVariant>> lidos(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const VarLeitura* v = lista->Get(i);
        // A label's source may lie on a diagram removed meanwhile.
        lidos[static_cast<std::size_t>(i)] = {v->bloco.Get(), *v->valor};
    }
    EspacoTexto espaco;
    for (int i = 0; i < n; ++i) {
        const auto& [bloco, valor] = lidos[static_cast<std::size_t>(i)];
        const QStringView texto = bloco ? TextoValor(valor, espaco) : QStringView();
        if (!texto.isEmpty())
            bloco->SetValorDebug(lista->Get(i)->nome, texto);
    }
    janela->ValoresAtualizados();
    return false;
}

void SessaoDebug::AoTerminarCiclo() {
    if (!debug_)
        return;
    const DebugVarExe* v = debug_->GetVarDebug(QString::fromLatin1(kVarCiclos));
    Janelas().SetStatusCiclos(v ? debug_->LerValorTexto(v->endereco, tvU32) + Texto(textos::kCiclosPorSegundo)
                                : Texto(textos::kSemCiclosPorSegundo));
}

// --- run control ---
//
// A command the controller accepted is followed at once by the debug thread's read of its state,
// which shows what the controller reports; a refusal shows the controller's answer and leaves the
// window's state as it was.

void SessaoDebug::Rodar() {
    if (!debug_)
        return;
    debug_->ClearBreakpoint();
    if (Aceitou(TextoConexao(), debug_->Rodar())) {
        vistoRodando_ = false;
        grupo_.GetEstado().SetRodando(true);
        Janelas().SetEstadoRodando();
    }
}

void SessaoDebug::Pausar() {
    if (!debug_)
        return;
    if (Aceitou(TextoConexao(), debug_->Pausar())) {
        grupo_.GetEstado().SetRodando(false);
        Janelas().SetEstadoParado();
    }
}

void SessaoDebug::Passo() {
    if (!debug_)
        return;
    try {
        // A step given while the program runs ends in a stop, which answers it even when no poll
        // saw the program run since the last Rodar.
        if (Aceitou(TextoConexao(), debug_->Passo()) && grupo_.GetEstado().Rodando())
            vistoRodando_ = true;
    } catch (const std::exception& e) {
        Erro(TextoErro(e));
    }
}

void SessaoDebug::Resetar() {
    if (!debug_)
        return;
    try {
        if (Aceitou(TextoConexao(), debug_->Resetar())) {
            grupo_.GetEstado().SetRodando(false);
            Janelas().SetEstadoConectado();
        }
    } catch (const std::exception& e) {
        Erro(TextoErro(e));
    }
}

void SessaoDebug::FimSessao() {
    debug_.reset();
    grupo_.GetEstado().SetDepurado(nullptr);
}

void SessaoDebug::Parar() {
    if (!debug_)
        return;
    Encerrar();
    Janelas().SetStatus(U8("Desconectado"), QString());
    Janelas().SetStatusCiclos(QString());
    Janelas().SetEstadoDesconectado();
}
