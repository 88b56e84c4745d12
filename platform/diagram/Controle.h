#pragma once

#include "diagram/PontoLigacao.h"
#include "diagram/Tipos.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace dgr {

class Desenho;
class Grupo;
class Tela;
class LeitorJson;
class ObjetoOpcional;

// A component name refused because another control of the same drawing has it, or because it is no
// identifier.
class ErroNome : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a drawing holds: blocks, lines, groups. The drawing owns its controls.
class Controle {
public:
    virtual ~Controle();
    Controle(const Controle&) = delete;
    Controle& operator=(const Controle&) = delete;

    // Name under which the class is registered; the text form refers to controls by it.
    virtual QString NomeClasse() const = 0;

    const QString& Nome() const { return nome_; }
    // Throws ErroNome when the drawing already holds the name or it is no identifier.
    void SetNome(const QString& nome);
    static bool NomeValido(const QString& nome);

    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }
    const QString& Dados() const { return dados_; }
    void SetDados(const QString& d) { dados_ = d; }

    // A const control hands out its drawing, group and link points const, so that nothing
    // changeable is reachable from it.
    Desenho* DesenhoDono() { return desenho_; }
    const Desenho* DesenhoDono() const { return desenho_; }
    // The group this control is a direct member of, or none.
    Grupo* GrupoMestre() { return grupo_; }
    const Grupo* GrupoMestre() const { return grupo_; }
    // The outermost group holding this control, or the control itself.
    Controle* Raiz();
    const Controle* Raiz() const;

    bool Selecionado() const { return selecionado_; }
    bool Visivel() const { return visivel_; }
    void SetVisivel(bool v);

    std::uint32_t Restricoes() const { return restricoes_; }
    void SetRestricoes(std::uint32_t r) { restricoes_ = r; }
    bool Restrito(Restricao r) const { return (restricoes_ & BitRestricao(r)) != 0; }
    bool AlcasOcultas() const { return alcasOcultas_; }
    virtual void SetAlcasOcultas(bool o) { alcasOcultas_ = o; }

    // Appearance.
    int Cor() const { return cor_; }
    void SetCor(int c) {
        cor_ = c;
        Alterado();
    }
    int CorSelecionada() const { return corSelecionada_; }
    void SetCorSelecionada(int c) {
        corSelecionada_ = c;
        Alterado();
    }
    int Transparencia() const { return transparencia_; }
    void SetTransparencia(int t);
    bool Sombra() const { return sombra_; }
    void SetSombra(bool s) {
        sombra_ = s;
        Alterado();
    }
    const Caneta& CanetaControle() const { return caneta_; }
    void SetCaneta(const Caneta& c) {
        caneta_ = c;
        Alterado();
    }
    const Caneta& CanetaSelecao() const { return canetaSelecao_; }
    void SetCanetaSelecao(const Caneta& c) {
        canetaSelecao_ = c;
        Alterado();
    }
    const Fonte& FonteControle() const { return fonte_; }
    void SetFonte(const Fonte& f) {
        fonte_ = f;
        Alterado();
    }

    // Link points, in index order.
    int NumPontos() const { return static_cast<int>(pontos_.size()); }
    PontoLigacao* Ponto(int i);
    const PontoLigacao* Ponto(int i) const;
    PontoLigacao* AddPonto(QPointF posicao, int orientacao);

    // Geometry in drawing units.
    virtual QRectF Limites() const = 0;
    virtual void MoverPor(double dx, double dy) = 0;
    // Maps a point of the control's reference frame to the drawing.
    virtual QPointF MapearParaDesenho(QPointF ref) const { return ref; }
    // Hit test in drawing units.
    virtual bool Contem(QPointF p, double tolerancia) const;

    // The control's own drawing (the kit draws text cells and link points after it).
    virtual void Desenhar(Tela& tela) const;

    // Text form: geometry, the kit's appearance and the class's published properties. The Ler
    // operations throw ErroTextoDesenho on malformed input.
    // `padrao` is a new control of the same class: what equals it is not written.
    virtual void EscreverGeometria(ObjetoOpcional& o, const Controle& padrao) const = 0;
    virtual void LerGeometria(const LeitorJson& o) = 0;
    virtual void EscreverEstilo(ObjetoOpcional& o, const Controle& padrao) const;
    virtual void LerEstilo(const LeitorJson& o);
    virtual void EscreverPropriedades(ObjetoOpcional&, const Controle&) const {}
    virtual void LerPropriedades(const LeitorJson&) {}
    // After the whole drawing was read (anchors included).
    virtual void Carregado() {}

    // Tell the drawing (and the view over it) that this control changed; anchored lines follow.
    void Alterado();

protected:
    Controle();
    // Anchored line ends follow the link points after a move or resize.
    void SeguirPontos();
    // Appearance of the control when its class draws with the kit's style.
    void AplicarEstilo(Tela& tela) const;

private:
    friend class Desenho;
    friend class Grupo;
    friend class LeitorTextoDesenho;
    QString nome_;
    int tag_ = 0;
    QString dados_;
    Desenho* desenho_ = nullptr;
    Grupo* grupo_ = nullptr;
    bool selecionado_ = false;
    bool saindo_ = false; // marked by a deletion in progress
    bool visivel_ = true;
    std::uint32_t restricoes_ = 0;
    bool alcasOcultas_ = false;
    int cor_ = 0xFFFFFF;
    int corSelecionada_ = 0xFFFFFF;
    int transparencia_ = 0;
    bool sombra_ = false;
    Caneta caneta_;
    Caneta canetaSelecao_;
    Fonte fonte_;
    std::vector<std::unique_ptr<PontoLigacao>> pontos_;
};

} // namespace dgr
