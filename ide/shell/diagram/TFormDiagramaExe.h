#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRegion>

#include "Removivel.h"
#include "TFormDiagramaBase.h"

class BlocoProjetoExe;
class DebugExe;
class OziLink;
class OziLinha;
class ListaLabels;
class VarBloco;
namespace dgr {
class Grupo;
}

// The editor window of one diagram of an equipment project: removal bookkeeping, label re-checks,
// property dialogs, block help, default values beside unconnected inputs and, while a debug session
// runs, the live values, thick true Bool lines, forced-block frames and the modules' debug dialogs.
class TFormDiagramaExe : public TFormDiagramaBase {
public:
    TFormDiagramaExe(QWidget* dono, Diagrama* diagrama, Servicos servicos = {});
    ~TFormDiagramaExe() override;

    void SetModoDebug(bool ligado);
    bool GetModoDebug() const { return modoDebug_; }
    // Live values arrived: lines follow their outputs, the view repaints.
    void Repintar() override;
    // Live values arrived: lines follow their outputs; while debugging only the values in view are
    // repainted, over the boxes they had and the boxes they get.
    void ValoresAtualizados() override;

    // Texts shown beside a link.
    // A default value as shown: Bit "0" "F", "1" "T", other Bit texts nothing; a Float with the
    // user's decimal separator; other types as they are.
    static QString TextoPadrao(const VarBloco* var, const QString& valor);
    // The box of a value beside a link: on the right of an output, on the left of an input, as
    // high as the link allows and wide enough for the text in the values' font.
    static QRectF CaixaValor(const QRectF& link, const QString& texto, bool saida, const QFont& fonte);
    // As above, beside that link and past its name where the name is written on the value's side.
    static QRectF CaixaValor(const OziLink* link, const QString& texto, bool saida, const QFont& fonte);
    // Where the window writes the link's variable name (empty without one).
    static QRectF NomeDoLink(const OziLink* link);
    // Where a value's text is written in its box.
    static QRectF AreaTexto(const QRectF& caixa, const QString& texto, const QFont& fonte);
    // The font of the values and the defaults: the block's own texts' font, in points, at every
    // zoom.
    static QFont FonteValores();
    // The live value beside the link of that placed block; none when there is nothing to show (an
    // input fed through a label group without a source).
    std::optional<QString> TextoValorDebug(const BlocoProjetoExe* bloco, const OziLink* link) const;

    // The live values last laid out or painted in view: each link's box (drawing units), text and
    // colour.
    struct ValorEmVista {
        const OziLink* link;
        QRectF caixa;
        QString texto;
        QColor cor;
    };
    std::vector<ValorEmVista> ValoresEmVista() const;

    // The block property dialog (built elsewhere); true when closed with OK.
    std::function<bool(BlocoProjetoExe*)> editarBloco;
    // The block help viewer, given the help text.
    std::function<void(const QByteArray&)> mostrarAjuda;
    // The debug session's executable image, for the modules' debug dialogs; null without a session.
    std::function<DebugExe*()> obterDebugExe;
    // A debug-as list's text for a value; the process's lists when unset.
    static std::function<QString(const QString& lista, const QString& valor)> textoLista;

protected:
    void ControleInserido(dgr::Controle* c) override;
    void ControleRemovido(dgr::Controle* c) override;
    bool Tecla(QKeyEvent* e) override;
    void MenuContexto(dgr::Controle* c, QPoint tela) override;
    void DuploClique(dgr::Controle* c) override;
    void AntesRedimensionar(dgr::Controle* c) override;
    void DepoisRedimensionar(dgr::Controle* c) override;
    void DesenharControle(const dgr::Controle* c, QPainter* p, const std::function<void()>& padrao) override;
    void AntesPintar(QPainter* p, const QRectF& area) override;
    void DepoisPintar(QPainter* p, const QRectF& area) override;
    void Modificado() override;
    void closeEvent(QCloseEvent* e) override;

private:
    BlocoProjetoExe* BlocoDoControle(const dgr::Controle* c) const;
    QString ValorDe(const BlocoProjetoExe* bloco, const VarBloco* var) const;
    // A live value as painted: its box, the pixels it changes (the box and its text), text and
    // colour.
    struct ValorPintado {
        QRectF caixa;
        QRectF area;
        QString texto;
        QColor cor;
    };
    // The live values of the blocks near the painted area, each box beside its link.
    QHash<const OziLink*, ValorPintado> ValoresPintados(const QRectF& area) const;
    // What value boxes keep clear of: the blocks' bodies, link points and link names, by top.
    struct Obstaculo {
        QRectF r;
        const void* bloco;
    };
    struct Obstaculos {
        std::vector<Obstaculo> porTopo;
        double alturaMaxima = 0;
    };
    static Obstaculos ObstaculosDe(const std::vector<BlocoProjetoExe*>& blocos);
    // A value beside its link, its text shortened where another block is in the way.
    static ValorPintado Caber(const OziLink* link, const BlocoProjetoExe* bloco, const QString& texto,
                              const Obstaculos& obstaculos, const QFont& fonte);
    // No two boxes meet, nor a box and a block, where a free place near its link lets it.
    static void Afastar(QHash<const OziLink*, ValorPintado>& valores,
                        std::vector<std::pair<const OziLink*, const BlocoProjetoExe*>>& emOrdem,
                        const Obstaculos& obstaculos);
    // The placed blocks of this drawing whose group meets the area, in execution order.
    std::vector<BlocoProjetoExe*> BlocosEm(const QRectF& area) const;
    // `recorte`: the pixels the paint may change (empty: all of them).
    void DesenharValores(QPainter* p, BlocoProjetoExe* b, const QHash<const OziLink*, ValorPintado>& valores,
                         const QRegion& recorte);
    // Every output's lines follow the debug mode and their values; the Bool lines are noted.
    void AtualizarLinhasAoVivo();
    // The noted Bool lines follow their values, while the drawing is unchanged (else as above).
    void AtualizarLinhasBool();
    void AtualizarLabels(ListaLabels* limite);
    void AtualizarLabelsPendente();
    void DepuracaoBloco(BlocoProjetoExe* b);

    // The placed blocks of this drawing in execution order with their groups, found by group;
    // kept while the diagram holds the same blocks with the same groups in the same order and the
    // window was not asked to repaint (`conferir` compares them one by one, else only their
    // number: within a paint, after its first look). Null without a view.
    struct BlocoIndice {
        RefRemovivel<BlocoProjetoExe> bloco;
        const dgr::Grupo* grupo;
        QRectF limites; // as the scene kept them at `versaoLimites`
    };
    struct IndiceBlocos {
        // Every block of the diagram and its group, only compared.
        std::vector<std::pair<const BlocoProjetoExe*, const dgr::Grupo*>> blocos;
        std::vector<BlocoIndice> emOrdem;
        QHash<const dgr::Controle*, std::size_t> porGrupo;
        bool algumRecortado = false;
        quint64 versaoLimites = 0;
    };
    const IndiceBlocos* Indice(bool conferir = false) const;

    bool modoDebug_ = false;
    mutable IndiceBlocos indice_;
    struct LinhaBool {
        BlocoProjetoExe* bloco;
        QString nome;
        OziLinha* linha;
    };
    std::vector<LinhaBool> linhasBool_;
    bool linhasValidas_ = false;
    quint64 versaoLinhas_ = 0;
    int numBlocosLinhas_ = 0;
    // The live values last laid out or painted in view, by link (the links only compared, never
    // followed): a read repaints these places too.
    QHash<const OziLink*, ValorPintado> valoresVistos_;
    // The layout of the last read, for the repaint it asked for (taken by the next paint).
    QHash<const OziLink*, ValorPintado> ultimosValores_;
    bool valoresRecentes_ = false;
    // While painting: members find their blocks through the index; whether any block is cut.
    bool pintando_ = false;
    bool algumRecortado_ = false;
    bool labelsPendentes_ = false;
    OziLinha* linhaRedimensionada_ = nullptr;
    dgr::Controle* pontasAntes_[2] = {nullptr, nullptr};
};
