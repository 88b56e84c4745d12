// The equipment diagram window over 2,000 placed blocks and 4,000 lines, offscreen, 1600 x 900:
// opening it, a repaint after a scroll step and after a zoom step, one step of dragging 100
// selected blocks, and one refresh of the live values in debug, the values read from the
// simulated controller through the session's reader.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <KyVMProtocolClass.h>
#include <TipoVar.h>

#include "ControladorSimulado.h"
#include "DiagramaGrande.h"
#include "FigurasBench.h"
#include "GrupoProjetos.h"
#include "KyInterfaceUdpModbus.h"
#include "LeituraVarsThread.h"
#include "ListaVarsLeitura.h"
#include "ServidorSimulado.h"
#include "TFormDiagramaExe.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/VistaDesenho.h"

namespace {

using bench::DiagramaGrande;
using bench::FigurasBench;
using bench::ProjetoBench;
using Relogio = std::chrono::steady_clock;

constexpr int kLargura = 1600;
constexpr int kAltura = 900;
// The debug variables of one placed block lie together in DMEM: a, b, s, f, four bytes each.
constexpr std::uint32_t kInicioVars = 0x40;
constexpr std::uint32_t kBytesPorBloco = 16;

double Ms(Relogio::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double MsCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock and this thread's processor time of each measured step; the step's wall time is the
// iteration's time.
class Cronometro {
public:
    void Iniciar() {
        cpu0_ = MsCpu();
        t0_ = Relogio::now();
    }
    void Parar(benchmark::State& estado) {
        Parar();
        estado.SetIterationTime(parede_.back() / 1000);
    }
    void Parar() {
        const auto t1 = Relogio::now();
        cpu_.push_back(MsCpu() - cpu0_);
        parede_.push_back(Ms(t1 - t0_));
    }
    void Registrar(const std::string& nome, double meta, const std::string& nota = {}) const {
        FigurasBench::Instancia().Registrar(nome, Mediana(parede_), meta, "ms", nota, Mediana(cpu_));
    }

private:
    Relogio::time_point t0_;
    double cpu0_ = 0;
    std::vector<double> parede_, cpu_;
};

DiagramaGrande& Cenario() {
    static DiagramaGrande c;
    return c;
}

// The window over a loaded copy of the diagram, shown and painted once.
struct JanelaAberta {
    ProjetoBench projeto{Cenario().opcoes.get(), Cenario().bib.get()};
    Diagrama diagrama{&projeto, QStringLiteral("Grande"), Cenario().arquivo};
    TFormDiagramaExe* janela = nullptr;

    JanelaAberta() {
        auto j = std::make_unique<TFormDiagramaExe>(nullptr, &diagrama);
        janela = j.get();
        diagrama.SetEditor(std::move(j));
        janela->resize(kLargura, kAltura);
        janela->show();
        QCoreApplication::processEvents();
        Viewport()->repaint();
    }
    ~JanelaAberta() { delete diagrama.SoltarEditor(); }

    dgr::VistaDesenho* Vista() const { return janela->Vista(); }
    QWidget* Viewport() const { return janela->Vista()->viewport(); }
    // Lines whose bounds meet the visible part of the drawing.
    int LinhasVisiveis() const {
        const QRectF visivel = Vista()->mapToScene(Viewport()->rect()).boundingRect();
        int n = 0;
        for (const OziLinha* l : diagrama.GetLinhas())
            n += l->Limites().intersects(visivel) ? 1 : 0;
        return n;
    }
};

void BM_AbrirJanela(benchmark::State& estado) {
    DiagramaGrande& c = Cenario();
    Cronometro cron;
    for (auto _ : estado) {
        ProjetoBench p(c.opcoes.get(), c.bib.get());
        Diagrama d(&p, QStringLiteral("Grande"), c.arquivo);
        cron.Iniciar();
        {
            // Loading the document, building the window and its scene, showing, the first paint.
            TFormDiagramaExe j(nullptr, &d);
            j.resize(kLargura, kAltura);
            j.show();
            QCoreApplication::processEvents();
            j.Vista()->viewport()->repaint();
            cron.Parar(estado);
            if (d.GetNumBlocos() != DiagramaGrande::kBlocos || d.GetLinhas().size() != 4000)
                estado.SkipWithError("the diagram did not load whole");
        }
    }
    cron.Registrar("abrir a janela", 500);
}
BENCHMARK(BM_AbrirJanela)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same over a document already loaded: the window's own share of opening.
void BM_AbrirJanelaDocumentoCarregado(benchmark::State& estado) {
    DiagramaGrande& c = Cenario();
    ProjetoBench p(c.opcoes.get(), c.bib.get());
    Diagrama d(&p, QStringLiteral("Grande"), c.arquivo);
    if (!d.Carregar()) {
        estado.SkipWithError("the diagram did not load");
        return;
    }
    Cronometro cron;
    for (auto _ : estado) {
        cron.Iniciar();
        TFormDiagramaExe j(nullptr, &d);
        j.resize(kLargura, kAltura);
        j.show();
        QCoreApplication::processEvents();
        j.Vista()->viewport()->repaint();
        cron.Parar(estado);
    }
    cron.Registrar("abrir a janela: documento ja carregado", 0);
}
BENCHMARK(BM_AbrirJanelaDocumentoCarregado)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepintarAposRolar(benchmark::State& estado) {
    JanelaAberta j;
    Cronometro cron;
    int sentido = -120;
    for (auto _ : estado) {
        // One notch of the wheel, down then up, and the repaint it asks for.
        const QPointF meio(kLargura / 2.0, kAltura / 2.0);
        QWheelEvent roda(meio, j.Viewport()->mapToGlobal(meio), QPoint(), QPoint(0, sentido), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        cron.Iniciar();
        QApplication::sendEvent(j.Viewport(), &roda);
        j.Viewport()->repaint();
        cron.Parar(estado);
        sentido = -sentido;
    }
    cron.Registrar("repintar apos um passo de rolagem", 16,
                   std::to_string(j.LinhasVisiveis()) + " linhas visiveis");
}
BENCHMARK(BM_RepintarAposRolar)->UseManualTime()->Unit(benchmark::kMillisecond);

// At the zoom of the argument, a step of 10 % in and out (as Ctrl and the wheel give it).
void BM_RepintarAposZoom(benchmark::State& estado) {
    JanelaAberta j;
    const int base = static_cast<int>(estado.range(0));
    j.Vista()->SetZoom(base);
    j.Viewport()->repaint();
    Cronometro cron;
    bool dentro = true;
    for (auto _ : estado) {
        cron.Iniciar();
        j.Vista()->SetZoom(dentro ? base + 10 : base);
        j.Viewport()->repaint();
        cron.Parar(estado);
        dentro = !dentro;
    }
    // The goal is the working zoom's; far out, with most of the diagram in view, the figure is
    // for the record.
    cron.Registrar("repintar apos um passo de zoom (" + std::to_string(base) + " %)", base >= 100 ? 16 : 0,
                   std::to_string(j.LinhasVisiveis()) + " linhas visiveis");
}
BENCHMARK(BM_RepintarAposZoom)->Arg(100)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// A point on the block where a press picks it to move (not on a link point).
QPoint PontoDeArraste(const JanelaAberta& j, const dgr::Grupo* g) {
    const QRectF r = g->Limites();
    const dgr::Desenho* d = j.diagrama.GetDesenho();
    for (double y = r.top() + 2; y < r.bottom(); y += 2)
        for (double x = r.left() + 2; x < r.right(); x += 2) {
            const dgr::Controle* c = d->ControleNoPonto({x, y}, 4);
            if (c && c->Raiz() == g && !d->PontoNoPonto({x, y}, 4))
                return j.Vista()->ParaVista({x, y});
        }
    return {};
}

void BM_ArrastarCemBlocos(benchmark::State& estado) {
    JanelaAberta j;
    const dgr::Desenho* d = j.diagrama.GetDesenho();
    // A square of 10 x 10 blocks at the top left, most of it in view.
    j.diagrama.DesselecionarTudo();
    for (int fila = 0; fila < 10; ++fila)
        for (int coluna = 0; coluna < 10; ++coluna)
            j.diagrama.Selecionar(j.diagrama.GetBloco(fila * DiagramaGrande::kPorFila + coluna)->GetGrupo());
    const QPoint inicio = PontoDeArraste(j, j.diagrama.GetBloco(0)->GetGrupo());
    QWidget* vp = j.Viewport();
    auto enviar = [&](QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
        QMouseEvent e(tipo, QPointF(p), QPointF(vp->mapToGlobal(p)), botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    enviar(QEvent::MouseButtonPress, inicio, Qt::LeftButton, Qt::LeftButton);
    Cronometro cron;
    int passo = 0;
    for (auto _ : estado) {
        // To and fro, 8 units at a time, so the blocks stay where the view shows them.
        static constexpr int kIdaEVolta[] = {8, 16, 24, 32, 24, 16, 8, 0};
        const int dx = kIdaEVolta[passo++ % 8];
        cron.Iniciar();
        enviar(QEvent::MouseMove, inicio + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        vp->repaint();
        cron.Parar(estado);
    }
    enviar(QEvent::MouseButtonRelease, inicio, Qt::LeftButton, Qt::NoButton);
    int seguidas = 0;
    for (const OziLinha* l : j.diagrama.GetLinhas())
        for (const dgr::Extremo e : {dgr::ExtremoOrigem, dgr::ExtremoDestino})
            if (const dgr::Controle* c = l->ControleAncorado(e); c && c->Raiz()->Selecionado()) {
                ++seguidas;
                break;
            }
    if (d->NumSelecionados() != 100)
        estado.SkipWithError("the selection was lost");
    cron.Registrar("arrastar 100 blocos: um passo", 1000.0 / 60, std::to_string(seguidas) + " linhas seguem");
}
BENCHMARK(BM_ArrastarCemBlocos)->UseManualTime()->Unit(benchmark::kMillisecond);

// The simulated controller on loopback behind the Modbus UDP transport, and the session's reader
// over it (not started: its cycle is run here, on this thread).
struct ControladorLigado {
    sim::ControladorSimulado controlador{[] {
        sim::Identidade id;
        id.TamanhoDMEM = 64 * 1024;
        return id;
    }()};
    sim::ServidorSimulado servidor{controlador, 1};
    udpmodbus::KyInterfaceUdpModbus transporte;
    std::unique_ptr<KyVMProtocolClass> vm;
    std::unique_ptr<LeituraVarsThread> leitor;
    bool pronto = false;

    ControladorLigado() {
        const auto porta = servidor.IniciarUdp();
        udpmodbus::Configuracao c;
        c.TimeoutMs = 500;
        c.PortaLocal = 0;
        std::uint8_t bloco[udpmodbus::kTamanhoBloco];
        udpmodbus::EscreverBloco(c, bloco);
        transporte.DefinirPortaRemota(porta);
        pronto = porta != 0 && transporte.SetConfig(bloco, sizeof bloco) && transporte.Open();
        vm = std::make_unique<KyVMProtocolClass>(&transporte);
        leitor = std::make_unique<LeituraVarsThread>(vm.get(), 0x7F000001, controlador.Id().TamanhoDMEM,
                                                     std::chrono::milliseconds(500));
    }
    ~ControladorLigado() {
        leitor.reset();
        if (transporte.IsOpen())
            transporte.Close();
    }
};

// Counts the paints of a widget and the area they covered, in pixels.
class ContadorPinturas : public QObject {
public:
    explicit ContadorPinturas(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~ContadorPinturas() override { w_->removeEventFilter(this); }
    int pinturas = 0;
    long pixels = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::Paint) {
            ++pinturas;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += static_cast<long>(r.width()) * r.height();
        }
        return false;
    }

private:
    QWidget* w_;
};

std::uint32_t DeslocamentoVar(const QString& nome) {
    return nome == u"a" ? 0 : nome == u"b" ? 4 : nome == u"s" ? 8 : 12;
}

void BM_AtualizarValoresDebug(benchmark::State& estado) {
    JanelaAberta j;
    ControladorLigado c;
    if (!c.pronto) {
        estado.SkipWithError("the simulated controller did not answer");
        return;
    }
    GrupoProjetos grupo(QStringLiteral("G"), false);
    j.janela->SetModoDebug(true);
    // The read list the group builds for an open diagram: every output of every block.
    ListaVarsLeitura lista(&j.diagrama);
    for (int i = 0; i < j.diagrama.GetNumBlocos(); ++i) {
        BlocoProjetoExe* b = j.diagrama.GetBloco(i);
        for (int k = 0; k < b->GetNumLinks(); ++k) {
            const VarBloco* v = b->GetLink(k)->GetVar();
            if (v && v->tipo_var_bloco != tvbEntrada && v->tipo_var_bloco != tvbParametro)
                lista.AddVar(b, v->nome, v->tipo_var,
                             kInicioVars + static_cast<std::uint32_t>(i) * kBytesPorBloco +
                                 DeslocamentoVar(v->nome),
                             new VarVariant);
        }
    }
    const std::uint32_t bytes = static_cast<std::uint32_t>(j.diagrama.GetNumBlocos()) * kBytesPorBloco;
    // The repaint that turning debug on asks for happens before the measured refreshes.
    QCoreApplication::processEvents();
    ContadorPinturas contador(j.Viewport());
    Cronometro tratar, repintar, tudo;
    long leituras = 0;
    int ciclos = 0;
    std::uint32_t semente = 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        // New values on the controller, then the reader's cycle over the list.
        sim::Bytes dmem(bytes);
        for (std::uint32_t i = 0; i < bytes; ++i)
            dmem[i] = static_cast<std::uint8_t>((i * 7 + semente) & 0x3F);
        ++semente;
        c.controlador.EscreverDMEM(kInicioVars, dmem);
        const long antes = c.leitor->GetLeiturasDMEM();
        for (int i = 0; i < lista.Count(); ++i)
            c.leitor->LerVar(*lista.Get(i));
        c.leitor->LimparCache();
        leituras += c.leitor->GetLeiturasDMEM() - antes;
        ++ciclos;
        estado.ResumeTiming();
        // What the user-interface thread does with one list: the values to the blocks and lines,
        // then the repaint the window asked for to show them.
        const int pinturas = contador.pinturas;
        tudo.Iniciar();
        tratar.Iniciar();
        if (grupo.AoLerLista(&lista))
            estado.SkipWithError("the window dropped its list");
        tratar.Parar();
        repintar.Iniciar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        repintar.Parar();
        tudo.Parar(estado);
        if (contador.pinturas == pinturas)
            estado.SkipWithError("the new values were not repainted");
    }
    const long porCiclo = ciclos ? leituras / ciclos : 0;
    const long limite = (bytes + 127) / 128;
    estado.counters["leituras_por_ciclo"] = static_cast<double>(porCiclo);
    const long area = static_cast<long>(j.Viewport()->width()) * j.Viewport()->height();
    const long repintada = contador.pinturas ? contador.pixels / contador.pinturas : 0;
    const std::string nota = std::to_string(lista.Count()) + " variaveis, " +
                             std::to_string(j.LinhasVisiveis()) + " linhas visiveis, " +
                             std::to_string(area ? 100 * repintada / area : 0) + " % da vista repintada, " +
                             std::to_string(ciclos ? contador.pinturas / ciclos : 0) + " pinturas por ciclo";
    // The goal of one refresh is the user-interface thread's whole share: the values handled and
    // the repaint that shows them.
    tratar.Registrar("debug: os valores de uma leitura (interface)", 0, nota);
    repintar.Registrar("debug: repintar com os valores", 0, nota);
    tudo.Registrar("debug: uma atualizacao dos valores (interface)", 5, nota);
    FigurasBench::Instancia().Registrar("debug: leituras de 128 bytes por ciclo",
                                        static_cast<double>(porCiclo), static_cast<double>(limite), "",
                                        std::to_string(bytes) + " bytes de variaveis");
    j.janela->SetModoDebug(false);
}
BENCHMARK(BM_AtualizarValoresDebug)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return FigurasBench::Instancia().Concluir();
}
