#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QHash>

#include "TFormDiagramaBase.h"

class BlocoProjetoExe;
class DebugExe;
class OziLink;
class OziLinha;
class ListaLabels;
class VarBloco;

// The editor window of one diagram of an equipment project: removal bookkeeping, label re-checks,
// property dialogs, block help, default values beside unconnected inputs and, while a debug session
// runs, the live values, thick true Bool lines, forced-block frames and the modules' debug dialogs.
class TFormDiagramaExe : public TFormDiagramaBase {
public:
    TFormDiagramaExe(QWidget* dono, Diagrama* diagrama, Servicos servicos = {});
    ~TFormDiagramaExe() override;

    void SetModoDebug(bool ligado);
    bool GetModoDebug() const { return modoDebug_; }
    // Lines follow their outputs, the view repaints.
    void Repintar() override;
    // Live values arrived: lines follow their outputs; while debugging only the values in view are
    // repainted, over the boxes they had and the boxes they get.
    void ValoresAtualizados() override;

    // Texts shown beside a link.
    // A default value as shown: Bit "0" "F", "1" "T", other Bit texts nothing; other types as they are.
    static QString TextoPadrao(const VarBloco* var, const QString& valor);
    // The box of a value beside a link: on the right of an output, on the left of an input, as
    // high as the link allows and wide enough for the text in the values' font.
    static QRectF CaixaValor(const QRectF& link, const QString& texto, bool saida, const QFont& fonte);
    // The same for a text of n characters that is that wide in the values' font.
    static QRectF CaixaValor(const QRectF& link, qsizetype n, double largura, bool saida);
    // The values' font: its height fits a box beside a link of that height.
    static QFont FonteValores(double alturaLink);
    // The live value beside the link of that placed block; none when there is nothing to show (an
    // input fed through a label group without a source).
    std::optional<QString> TextoValorDebug(const BlocoProjetoExe* bloco, const OziLink* link) const;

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
    void DesenharControle(dgr::Controle* c, QPainter* p, const std::function<void()>& padrao) override;
    void AntesPintar(QPainter* p, const QRectF& area) override;
    void DepoisPintar(QPainter* p, const QRectF& area) override;
    void Modificado() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // A live value as it was last laid out beside its link: its box and its glyphs.
    struct ValorPintado {
        QString texto;
        QRectF link;
        bool saida = false;
        QRectF caixa;
        QGlyphRun glifos; // empty: the font lacks a glyph, the text is drawn as text
        QPointF base;     // where the glyphs' baseline starts
    };
    const ValorPintado& Valor(const OziLink* link, const QRectF& r, const QString& texto, bool saida);
    // The placed blocks by their drawing group; unless `sempre`, kept while the drawing is unchanged.
    void MapearBlocos(bool sempre);
    BlocoProjetoExe* BlocoDoControle(const dgr::Controle* c) const;
    QString ValorDe(const BlocoProjetoExe* bloco, const VarBloco* var) const;
    // The values of the block whose boxes meet the area.
    void DesenharValores(QPainter* p, BlocoProjetoExe* b, const QRectF& area);
    // Every output's lines follow the debug mode and their values; the Bool lines are noted.
    void AtualizarLinhasAoVivo();
    // The noted Bool lines follow their values, while the drawing is unchanged (else as above).
    void AtualizarLinhasBool();
    void AtualizarLabels(ListaLabels* limite);
    void AtualizarLabelsPendente();
    void DepuracaoBloco(BlocoProjetoExe* b);

    bool modoDebug_ = false;
    // While painting: the placed blocks by their drawing group with their place in the execution
    // order, and whether any is cut.
    struct BlocoPintura {
        BlocoProjetoExe* bloco = nullptr;
        int indice = 0;
    };
    QHash<const dgr::Controle*, BlocoPintura> blocosPintura_;
    // The blocks whose values may meet the area, in the execution order.
    std::vector<BlocoPintura> BlocosPerto(const QRectF& area);
    struct Perto {
        QRectF area;
        quint64 versao = 0;
        int numBlocos = -1;
        std::vector<BlocoPintura> blocos;
    };
    Perto perto_[2];
    int proximoPerto_ = 0;
    bool mapaValido_ = false;
    quint64 versaoMapa_ = 0;
    int numBlocosMapa_ = 0;
    struct LinhaBool {
        BlocoProjetoExe* bloco;
        QString nome;
        OziLinha* linha;
    };
    std::vector<LinhaBool> linhasBool_;
    bool linhasValidas_ = false;
    quint64 versaoLinhas_ = 0;
    int numBlocosLinhas_ = 0;
    // The live values laid out last, by link (only compared, never followed).
    QHash<const OziLink*, ValorPintado> valores_;
    bool pintando_ = false;
    bool algumRecortado_ = false;
    bool labelsPendentes_ = false;
    OziLinha* linhaRedimensionada_ = nullptr;
    dgr::Controle* pontasAntes_[2] = {nullptr, nullptr};
};
