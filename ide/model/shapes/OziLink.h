#pragma once

#include "FormatoLink.h"
#include "diagram/JuncaoLinha.h"

#include <vector>

class OziLabel;
class VarBloco;

// A block's connection point: a line join whose link point 0 is where lines anchor, bound to one
// variable of the block.
class OziLink : public dgr::JuncaoLinha {
public:
    OziLink();
    QString NomeClasse() const override { return QStringLiteral("OziLink"); }

    FormatoLink formato() const { return formato_; }
    void SetFormato(FormatoLink f) { formato_ = f >= lktNenhum && f <= lktReal ? f : lktNenhum; }
    int index() const { return index_; }
    void SetIndex(int i) { index_ = i; }
    float pct() const { return pct_; }
    void SetPct(float p) { pct_ = p; }
    int idVar() const { return idVar_; }
    void SetIdVar(int i) { idVar_ = i; }
    const QString& nomeVar() const { return nomeVar_; }
    void SetNomeVar(const QString& n) { nomeVar_ = n; }
    PosicaoTexto posTexto() const { return posTexto_; }
    // Also turns the join's orientation the way the lines leave.
    void SetPosTexto(PosicaoTexto p);
    int distTexto() const { return distTexto_; }
    void SetDistTexto(int d) { distTexto_ = d; }
    bool horTexto() const { return horTexto_; }
    void SetHorTexto(bool h) { horTexto_ = h; }
    const dgr::Fonte& fonteTexto() const { return fonteTexto_; }
    void SetFonteTexto(const dgr::Fonte& f) { fonteTexto_ = f; }
    bool temLinha() const { return GetLinkPoint()->TemLinha(); }

    // Keeps the variable; a variable copies its name and format here. Null unbinds and clears the
    // name, so that nothing binds the link to it again; the format stays.
    void SetVar(const VarBloco* var);
    void AssociarVar(const VarBloco* var) { SetVar(var); }
    const VarBloco* GetVar() const { return var_; }

    dgr::PontoLigacao* GetLinkPoint() { return Ponto(0); }
    const dgr::PontoLigacao* GetLinkPoint() const { return Ponto(0); }
    // Through the first anchored line: the link at its far end, or none.
    dgr::Controle* GetLinkConectado();
    const dgr::Controle* GetLinkConectado() const;
    OziLabel* GetLabelConectado();
    const OziLabel* GetLabelConectado() const;
    // Kept by the diagram document.
    std::vector<dgr::Controle*>& GetLinksConectados() { return linksConectados_; }

    void EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const override;
    void LerPropriedades(const dgr::LeitorJson& o) override;

private:
    const dgr::Controle* ControleNaOutraPonta() const;
    FormatoLink formato_ = lktBool;
    int index_ = 0;
    float pct_ = 0;
    int idVar_ = -1;
    QString nomeVar_;
    PosicaoTexto posTexto_ = ptxEsquerda;
    int distTexto_ = 5;
    bool horTexto_ = true;
    dgr::Fonte fonteTexto_;
    const VarBloco* var_ = nullptr;
    std::vector<dgr::Controle*> linksConectados_;
};
