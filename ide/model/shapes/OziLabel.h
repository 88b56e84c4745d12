#pragma once

#include "FormatoLink.h"
#include "diagram/Bloco.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

class ListaLabels;

// A named value carrier of an equipment diagram: an arrow with one link point at its tip side.
class OziLabel : public dgr::Bloco {
public:
    static constexpr int LarguraBase = 72;
    static constexpr int Altura = 16;

    OziLabel();
    QString NomeClasse() const override { return QStringLiteral("OziLabel"); }

    const QString& nomeLabel() const { return nomeLabel_; }
    void SetNomeLabel(const QString& n);
    PosLabel posicao() const { return posicao_; }
    void SetPosicao(PosLabel p);
    dgr::PontoLigacao* GetLinkPoint() { return Ponto(0); }
    const dgr::PontoLigacao* GetLinkPoint() const { return Ponto(0); }
    int larguraExtra() const { return larguraExtra_; }

    void AtualizarLargura();
    void AtualizarLinkPoint();
    void AtualizarConectados();
    const std::vector<dgr::Controle*>& GetConectados() { return conectados_; }
    std::span<const dgr::Controle* const> GetConectados() const {
        return {conectados_.data(), conectados_.size()};
    }

    // The label's group of namesakes, attached by the project's label update.
    // A const label reaches its namesakes const.
    const std::shared_ptr<ListaLabels>& GetListaLabels() { return lista_; }
    const ListaLabels* GetListaLabels() const { return lista_.get(); }
    void SetListaLabels(std::shared_ptr<ListaLabels> l) { lista_ = std::move(l); }

    // Text width in whole pixels; replaceable so widths do not depend on the machine's fonts in tests.
    static std::function<int(const dgr::Fonte&, const QString&)> medirTexto;

    dgr::Caminho CaminhoBloco() const override;
    void Desenhar(dgr::Tela& tela) const override;
    // The name is drawn by Desenhar, not as a text cell.
    void EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const override;
    void LerPropriedades(const dgr::LeitorJson& o) override;
    void Carregado() override;

private:
    QString nomeLabel_ = QStringLiteral("Label");
    PosLabel posicao_ = plbEsquerda;
    int larguraExtra_ = 0;
    std::vector<dgr::Controle*> conectados_;
    std::shared_ptr<ListaLabels> lista_;
};
