/*
 * Holds what controls share: name, style, place in a group, link points and the reporting of
 * changes. A change goes through Alterado, which first makes the lines anchored to the link points
 * follow and then notifies the drawing, if there is one. Link points belong to their control and
 * keep positions in its reference frame, while lines are registered on them as anchored ends.
 */
#include "diagram/Controle.h"

#include "diagram/Desenho.h"
#include "diagram/EscritorJson.h"
#include "diagram/Grupo.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"
#include "diagram/Tela.h"

#include <algorithm>
#include <utility>

namespace dgr {

Controle::Controle() = default;

Controle::~Controle() {
    // Lines still anchored here let go, so no end points at a freed link point.
    for (auto& p : pontos_) {
        // Relies on Desancorar taking the entry out of ancoradas_, or the loop would not end. The
        // entry is copied first because the list changes during the call.
        while (!p->ancoradas_.empty()) {
            LinhaAncorada a = p->ancoradas_.front();
            a.linha->Desancorar(a.extremo);
        }
    }
}

// Accepts ASCII letters, digits and underscore, with no digit in front: "Bloco_1" passes, while
// "1Bloco", "Junção" and an empty name fail.
bool Controle::NomeValido(const QString& nome) {
    if (nome.isEmpty()) return false;
    for (int i = 0; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digito = c >= '0' && c <= '9';
        if (!letra && !(digito && i > 0)) return false;
    }
    return true;
}

void Controle::SetNome(const QString& nome) {
    // Comes before the check, so setting the same name again neither throws nor reaches the
    // drawing.
    if (nome == nome_) return;
    if (!NomeValido(nome))
        throw ErroNome(QStringLiteral("'%1' não é um nome de componente válido").arg(nome).toStdString());
    // Inside a drawing the rename is handed to the drawing, and nome_ is not written here.
    if (desenho_)
        desenho_->RenomearInterno(this, nome);
    else
        nome_ = nome;
}

Controle* Controle::Raiz() {
    return const_cast<Controle*>(std::as_const(*this).Raiz());
}

// A control outside any group is its own root.
const Controle* Controle::Raiz() const {
    const Controle* c = this;
    while (c->grupo_)
        c = c->grupo_;
    return c;
}

void Controle::SetVisivel(bool v) {
    visivel_ = v;
    Alterado();
}

void Controle::SetTransparencia(int t) {
    transparencia_ = std::clamp(t, 0, 100);
    Alterado();
}

PontoLigacao* Controle::Ponto(int i) {
    return const_cast<PontoLigacao*>(std::as_const(*this).Ponto(i));
}

const PontoLigacao* Controle::Ponto(int i) const {
    if (i < 0 || i >= NumPontos()) return nullptr;
    return pontos_[static_cast<std::size_t>(i)].get();
}

// The control owns the point. Each one is allocated separately, so the returned pointer stays
// valid when pontos_ grows.
PontoLigacao* Controle::AddPonto(QPointF posicao, int orientacao) {
    pontos_.push_back(std::make_unique<PontoLigacao>(this, posicao, orientacao));
    return pontos_.back().get();
}

bool Controle::Contem(QPointF p, double tolerancia) const {
    return Limites().adjusted(-tolerancia, -tolerancia, tolerancia, tolerancia).contains(p);
}

void Controle::AplicarEstilo(Tela& tela) const {
    tela.DefinirCaneta(selecionado_ ? canetaSelecao_ : caneta_);
    tela.DefinirPincel(selecionado_ ? corSelecionada_ : cor_, transparencia_);
}

void Controle::Desenhar(Tela&) const {}

void Controle::SeguirPontos() {
    for (auto& p : pontos_)
        for (LinhaAncorada a : p->Ancoradas())
            a.linha->SeguirAncora(a.extremo);
}

void Controle::Alterado() {
    // Lines go first, so they have been told to follow before the drawing hears of this control. A
    // control without a drawing still moves its lines.
    SeguirPontos();
    if (desenho_) desenho_->NotificarAlteracao(this);
}

// A key left out means "same as `p`", so reading must start from a control with those same
// defaults.
void Controle::EscreverEstilo(ObjetoOpcional& o, const Controle& p) const {
    if (cor_ != p.cor_) o.Chave("cor").Inteiro(cor_);
    if (corSelecionada_ != p.corSelecionada_) o.Chave("corSelecionada").Inteiro(corSelecionada_);
    if (transparencia_ != p.transparencia_) o.Chave("transparencia").Inteiro(transparencia_);
    if (sombra_ != p.sombra_) o.Chave("sombra").Logico(sombra_);
    if (caneta_ != p.caneta_) o.Chave("caneta").CanetaJson(caneta_);
    if (canetaSelecao_ != p.canetaSelecao_) o.Chave("canetaSelecao").CanetaJson(canetaSelecao_);
    if (fonte_ != p.fonte_) o.Chave("fonte").FonteJson(fonte_);
    if (restricoes_ != p.restricoes_) o.Chave("restricoes").Inteiro(restricoes_);
    if (alcasOcultas_ != p.alcasOcultas_) o.Chave("alcasOcultas").Logico(alcasOcultas_);
    if (visivel_ != p.visivel_) o.Chave("visivel").Logico(visivel_);
}

void Controle::LerEstilo(const LeitorJson& o) {
    cor_ = o.Inteiro("cor", cor_);
    corSelecionada_ = o.Inteiro("corSelecionada", corSelecionada_);
    transparencia_ = std::clamp(o.Inteiro("transparencia", transparencia_), 0, 100);
    sombra_ = o.Logico("sombra", sombra_);
    caneta_ = o.LerCaneta("caneta", caneta_);
    canetaSelecao_ = o.LerCaneta("canetaSelecao", canetaSelecao_);
    fonte_ = o.LerFonte("fonte", fonte_);
    // Read as a real number so that bad values can be seen: 70000 is over 0xFFFF, and 3.5 differs
    // from its whole part 3. The range is tested before the cast, because converting a double that
    // does not fit an int is undefined.
    const double r = o.Real("restricoes", restricoes_);
    if (r < 0 || r > 0xFFFF || r != static_cast<int>(r))
        o.Falhar(QStringLiteral("\"restricoes\" fora da faixa"));
    restricoes_ = static_cast<std::uint32_t>(r);
    alcasOcultas_ = o.Logico("alcasOcultas", alcasOcultas_);
    visivel_ = o.Logico("visivel", visivel_);
}

// Found by address with a linear search; -1 when the owner does not hold this point.
int PontoLigacao::Indice() const {
    for (int i = 0; i < dono_->NumPontos(); ++i)
        if (dono_->Ponto(i) == this) return i;
    return -1;
}

void PontoLigacao::SetPosicao(QPointF p) {
    pos_ = p;
    for (LinhaAncorada a : Ancoradas())
        a.linha->SeguirAncora(a.extremo);
}

// Mapped at each call, so pos_ needs no update when the owner is moved, resized or rotated.
QPointF PontoLigacao::PosicaoDesenho() const {
    return dono_->MapearParaDesenho(pos_);
}

} // namespace dgr
