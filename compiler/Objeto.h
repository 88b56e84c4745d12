#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AttrObj.h"
#include "Define.h"
#include "FluxoBytes.h"
#include "LabelObj.h"
#include "Secao.h"
#include "VarObj.h"

// The compiled object of one source while it is assembled, and the writer of its image.
class Objeto {
public:
    Objeto();
    ~Objeto();
    Objeto(const Objeto&) = delete;
    Objeto& operator=(const Objeto&) = delete;

    // Writes into `destino`: at the end when posicao is -1, else over the bytes from that position.
    static bool EscreverBytes(const std::uint8_t* bytes, fluxo::Bytes& destino, std::int64_t posicao,
                              std::size_t quantidade);

    // Program memory.
    std::uint32_t GetPosicao() const { return static_cast<std::uint32_t>(pmem_.size()); }
    void EscreverPmem(const std::uint8_t* bytes, std::size_t quantidade) {
        EscreverBytes(bytes, pmem_, -1, quantidade);
    }
    void EscreverPmem(std::uint8_t byte) { pmem_.push_back(byte); }
    const fluxo::Bytes& Pmem() const { return pmem_; }

    void AddDefineInteiro(const std::string& nome, std::int32_t valor);
    void AddDefineFloat(const std::string& nome, std::int32_t bits);

    // Scalar types get their own size; the address follows the own variables declared before.
    VarObj* AddVar(const std::string& nome, TipoVar tipo, bool importado, std::uint32_t tamanho);
    // Data memory the own variables take (64 bits: callers check it against the 32-bit limit).
    std::uint64_t GetTamanhoVars() const { return tamanhoVars_; }
    bool ExportarVar(const std::string& nome, bool flag);

    LabelObj* AddLabel(const std::string& nome, bool importado, bool definido);
    bool ExportarLabel(const std::string& nome, bool flag);
    const std::vector<std::string>& GetLabelsNaoDeclarados();
    const std::vector<std::unique_ptr<LabelObj>>& Labels() const { return labels_; }

    void AddAttr(const std::string& nome, std::uint32_t valor, std::uint8_t tipo);
    void AddUsoAttr(std::unique_ptr<AttrObj> uso);

    VarObj* GetVar(const std::string& nome) const;
    LabelObj* GetLabel(const std::string& nome) const;
    AttrObj* GetAttr(const std::string& nome) const;
    const Define* GetDefine(const std::string& nome) const;
    bool ExisteVarOuDefine(const std::string& nome) const;

    // Builds the "KyOBJ" image; the caller owns it.
    std::unique_ptr<fluxo::Bytes> GetImagem();

private:
    std::vector<std::unique_ptr<VarObj>> vars_;
    std::vector<std::unique_ptr<AttrObj>> attrs_;
    std::vector<std::unique_ptr<AttrObj>> usosAttr_;
    std::vector<Define> defines_;
    std::vector<std::unique_ptr<LabelObj>> labels_;
    fluxo::Bytes pmem_;
    std::vector<std::string> labelsNaoDeclarados_;
    std::vector<std::unique_ptr<Secao>> secoes_;

    // Name -> index of the first symbol of that name, so look-ups find the first, as in list order.
    std::unordered_map<std::string, std::size_t> indiceVars_, indiceAttrs_, indiceDefines_, indiceLabels_;
    std::uint64_t tamanhoVars_ = 0;
};
