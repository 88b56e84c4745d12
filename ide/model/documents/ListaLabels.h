#pragma once

#include <vector>

class OziLabel;

// A group of same-named label shapes of an equipment project and the group's source label. The
// diagrams own the shapes.
class ListaLabels {
public:
    void AddLabel(OziLabel* label) { labels_.push_back(label); }
    void Limpar();
    int GetNumLabels() const { return static_cast<int>(labels_.size()); }
    OziLabel* GetLabel(int i) { return labels_[static_cast<std::size_t>(i)]; }
    const OziLabel* GetLabel(int i) const { return labels_[static_cast<std::size_t>(i)]; }
    OziLabel* GetLabelOrigem() { return origem_; }
    const OziLabel* GetLabelOrigem() const { return origem_; }
    void SetLabelOrigem(OziLabel* l) { origem_ = l; }

    // A label without a line, a wrong structure (not exactly one output, no input, something that
    // is no link) or types that do not fit. Sets the source label as a side effect.
    bool TemErro();
    bool TemLabelDesconectado() const;
    // True when the structure is wrong.
    bool VerificarLigacoes();
    // True when a type does not fit the first link's.
    bool VerificarTipos() const;
    // Every line at the group's labels gets the source's format, or lktNenhum when the group is wrong.
    void AtualizarFormatoLinhas();

private:
    std::vector<OziLabel*> labels_;
    OziLabel* origem_ = nullptr;
};
