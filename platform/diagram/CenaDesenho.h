#pragma once

#include "diagram/Desenho.h"

#include <QGraphicsScene>
#include <QHash>
#include <QImage>

#include <functional>

class QPaintDevice;

namespace dgr {

class ItemControle;

// Painting hooks of the windows that host a drawing.
struct GanchosPintura {
    // Before and after the controls, in drawing units.
    std::function<void(QPainter*, const QRectF&)> antesPintar;
    std::function<void(QPainter*, const QRectF&)> depoisPintar;
    // Paints one control; call `padrao` for the kit's own drawing of it.
    std::function<void(const Controle*, QPainter*, const std::function<void()>& padrao)> desenharControle;
    // True when the hook drew the link point itself.
    std::function<bool(const PontoLigacao*, QPainter*)> desenharPonto;
};

// The scene over one drawing: an item per control, kept in step with the model. It paints and
// prints the drawing, never changes it.
class CenaDesenho : public QGraphicsScene, private ObservadorDesenho {
public:
    explicit CenaDesenho(const Desenho* desenho, QObject* pai = nullptr);
    ~CenaDesenho() override;

    const Desenho* Modelo() const { return desenho_; }
    GanchosPintura ganchosPintura;
    bool mostrarPontos = true;

    // The kit's drawing of one control, hooks aside.
    void DesenharPadrao(const Controle* c, QPainter* p);
    // A control's bounds as the scene keeps them, worked out once after each change of the
    // control: cheaper than asking a group, which goes over its members.
    QRectF LimitesGuardados(const Controle* c) const;
    // Counts the changes of the drawing's controls (added, removed, changed, reordered).
    quint64 Versao() const { return versao_; }
    // The whole drawing (or the given area) into an image; white margins of `margem` units. A null
    // image when it would be wider or taller than 16384 pixels.
    QImage RenderizarImagem(double escala = 1, double margem = 8);
    // Fits the drawing onto the printer's page. False when the printer cannot paint.
    bool Imprimir(QPaintDevice* impressora);

protected:
    void drawBackground(QPainter* p, const QRectF& r) override;
    void drawForeground(QPainter* p, const QRectF& r) override;

private:
    friend class ItemControle;
    void ControleInserido(Controle* c) override;
    void ControleRemovido(Controle* c) override;
    void ControleAlterado(Controle* c) override;
    void OrdemAlterada() override;
    void DesenhoRecarregado() override;
    void Reconstruir();
    void Incluir(const Controle* c);
    void PintarControle(const Controle* c, QPainter* p);

    const Desenho* desenho_;
    QHash<const Controle*, ItemControle*> itens_;
    bool renderizando_ = false;
    quint64 versao_ = 0;
};

} // namespace dgr
