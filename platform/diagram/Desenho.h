#pragma once

#include "diagram/Controle.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace dgr {

class Grupo;
class Linha;

// What the windows that host a drawing want to hear about.
struct GanchosDesenho {
    std::function<void(Controle*)> inserido;
    // Before the control leaves the drawing; it is still whole.
    std::function<void(Controle*)> removido;
    std::function<void()> modificado;
    // May the line join these two link points? `padrao` is the kit's own answer.
    std::function<bool(Linha*, PontoLigacao*, PontoLigacao*, bool padrao)> aceitarLigacao;
};

// What a view over the drawing needs to stay in step.
class ObservadorDesenho {
public:
    virtual ~ObservadorDesenho() = default;
    virtual void ControleInserido(Controle*) {}
    virtual void ControleRemovido(Controle*) {}
    virtual void ControleAlterado(Controle*) {}
    virtual void OrdemAlterada() {}
    virtual void SelecaoAlterada() {}
    // Every control was replaced (a text was loaded).
    virtual void DesenhoRecarregado() {}
};

struct Grade {
    double x = 8;
    double y = 8;
    bool visivel = true;
    bool alinhar = false; // snap to the grid while editing
    int estilo = 0;       // 0 dots, 1 lines
    int cor = 0xC0C0C0;
};

struct Pagina {
    bool mostrar = false;
    double largura = 794; // A4 at 96 dpi
    double altura = 1123;
};

// A drawing: its controls in drawing order (first at the back), the selection, the grid and page
// settings and the text form. It needs no window: hidden drawings are loaded, grouped and thrown away.
class Desenho {
public:
    Desenho();
    ~Desenho();
    Desenho(const Desenho&) = delete;
    Desenho& operator=(const Desenho&) = delete;

    int NumControles() const { return static_cast<int>(controles_.size()); }
    // A const drawing hands out its controls const: nothing changeable is reachable from it.
    Controle* ControleIndice(int i) { return controles_.at(static_cast<std::size_t>(i)).get(); }
    const Controle* ControleIndice(int i) const { return controles_.at(static_cast<std::size_t>(i)).get(); }
    int IndiceDe(const Controle* c) const;
    // The control as this changeable drawing holds it, or null when it is none of its.
    Controle* Alteravel(const Controle* c) {
        Controle* m = c ? porNome_.value(c->Nome()) : nullptr;
        return m == c ? m : nullptr;
    }
    Controle* PorNome(const QString& nome) { return porNome_.value(nome); }
    const Controle* PorNome(const QString& nome) const { return porNome_.value(nome); }

    // Takes the control; an empty or clashing name is replaced by a fresh one. Reports the insertion.
    Controle* Adicionar(std::unique_ptr<Controle> c);
    template <typename T> T* Adicionar(std::unique_ptr<T> c) {
        return static_cast<T*>(Adicionar(std::unique_ptr<Controle>(std::move(c))));
    }
    // Deletes the control (a group with its members); ends anchored at it become free.
    void Remover(Controle* c);
    void ApagarSelecao();
    void Limpar();
    // A name not in use: base followed by the first free number.
    QString NovoNome(const QString& base);

    void Selecionar(Controle* c, bool sim = true);
    void SelecionarTudo();
    void DesselecionarTudo();
    std::vector<Controle*> Selecionados();
    std::vector<const Controle*> Selecionados() const;
    int NumSelecionados() const { return numSel_; }

    // Groups the given controls (each taken at its outermost group) into a new group, members in
    // drawing order; the group is selected alone. Null when there is nothing to group.
    Grupo* Agrupar(const std::vector<Controle*>& controles);
    Grupo* AgruparSelecao() { return Agrupar(Selecionados()); }
    void Desagrupar(Grupo* g);

    // A group moves with its members, keeping their order.
    void TrazerParaFrente(Controle* c);
    void EnviarParaTras(Controle* c);

    // Moves the controls (groups with their members) into another drawing, names made unique there.
    // Lines keep the anchors whose both sides move; other anchors are let go.
    std::vector<Controle*> MoverPara(const std::vector<Controle*>& controles, Desenho& destino);

    // Topmost visible control at the point that is not a group; none when nothing is there.
    Controle* ControleNoPonto(QPointF p, double tolerancia = 3);
    const Controle* ControleNoPonto(QPointF p, double tolerancia = 3) const;
    // Nearest link point within the tolerance, skipping those of `ignorar`.
    PontoLigacao* PontoNoPonto(QPointF p, double tolerancia, const Controle* ignorar = nullptr);
    const PontoLigacao* PontoNoPonto(QPointF p, double tolerancia, const Controle* ignorar = nullptr) const;
    // The kit's answer (two different points, or one when the other end stays free, none on the line
    // itself) refined by the hook.
    bool PodeLigar(Linha* linha, PontoLigacao* a, PontoLigacao* b);
    // Where the line's end dropped at the point anchors: the nearest link point within reach that
    // the connection rule lets it join (never the line's other end). `recusado` tells whether a
    // point within reach was there and refused.
    PontoLigacao* PontoParaLigar(Linha* linha, Extremo extremo, QPointF p, double alcance,
                                 bool* recusado = nullptr);
    // Bounds of every visible control.
    QRectF LimitesTotais() const;

    Grade& GradeDesenho() { return grade_; }
    const Grade& GradeDesenho() const { return grade_; }
    Pagina& PaginaDesenho() { return pagina_; }
    const Pagina& PaginaDesenho() const { return pagina_; }
    int CorFundo() const { return corFundo_; }
    void SetCorFundo(int c) { corFundo_ = c; }
    // The nearest grid point, when the grid aligns (moves and stretches).
    QPointF AlinharNaGrade(QPointF p) const;
    // The grid point at or up-left of the point, when the grid aligns: where an inserted control and
    // a line's last point land.
    QPointF AlinharAbaixoNaGrade(QPointF p) const;

    // Text form: JSON, pure ASCII. Load replaces the drawing only when the whole text is good; on
    // failure the drawing is unchanged and `erro` says why.
    QByteArray ParaTexto() const;
    QByteArray SelecaoParaTexto() const;
    bool CarregarTexto(const QByteArray& texto, QString* erro = nullptr);
    // Adds the controls of a text, moved by the offset and selected alone. Empty on failure.
    std::vector<Controle*> ColarTexto(const QByteArray& texto, QPointF deslocamento, QString* erro = nullptr);

    GanchosDesenho ganchos;
    // Whoever shows the drawing listens to it; listening changes nothing of the drawing.
    void AddObservador(ObservadorDesenho* o) const { observadores_.push_back(o); }
    void RemoverObservador(ObservadorDesenho* o) const;
    // A change the user made: the hosting window marks its document modified.
    void NotificarModificacao();

    // Used by controls.
    void NotificarAlteracao(Controle* c);
    void RenomearInterno(Controle* c, const QString& nome);

private:
    friend class LeitorTextoDesenho;
    // Deletes the controls (groups with their members) in one pass over the drawing.
    void RemoverVarios(const std::vector<Controle*>& raizes);
    void NotificarOrdem();
    void NotificarSelecao();

    std::vector<std::unique_ptr<Controle>> controles_;
    QHash<QString, Controle*> porNome_;
    QHash<QString, int> proximoNumero_;
    mutable std::vector<ObservadorDesenho*> observadores_;
    int numSel_ = 0;
    Grade grade_;
    Pagina pagina_;
    int corFundo_ = 0xFFFFFF;
    bool carregando_ = false;
};

} // namespace dgr
