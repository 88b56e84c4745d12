/*
 * Gathers defines, variables, labels, attributes and program bytes, and lays them out as one
 * binary object image. Adding a named symbol appends it to a list and records the name in an
 * index, which the lookups and export setters then search. GetImagem turns the accumulated state
 * into sections, serializes them to learn their lengths, and writes header, section table and
 * payloads in that order. Symbols, references and export flags must therefore be complete before
 * it is called.
 */
#include "Objeto.h"

#include <algorithm>
#include <cstring>

#include "SecaoDebugAttrParams.h"
#include "SecaoDebugAttrVars.h"
#include "SecaoDebugLabels.h"
#include "SecaoDebugVars.h"
#include "SecaoTabelaExport.h"
#include "SecaoTabelaLinkagem.h"
#include "SecaoTabelaReferencias.h"

Objeto::Objeto() = default;
Objeto::~Objeto() = default;

// A negative posicao appends; any other overwrites from there, growing the buffer when needed: 4
// bytes at posicao 6 of an 8-byte buffer extend it to 10. A failed allocation comes back as false
// instead of an exception.
bool Objeto::EscreverBytes(const std::uint8_t* bytes, fluxo::Bytes& destino, std::int64_t posicao,
                           std::size_t quantidade) {
    try {
        if (posicao < 0) {
            destino.insert(destino.end(), bytes, bytes + quantidade);
        } else {
            const auto p = static_cast<std::size_t>(posicao);
            if (destino.size() < p + quantidade)
                destino.resize(p + quantidade);
            std::memcpy(destino.data() + p, bytes, quantidade);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void Objeto::AddDefineInteiro(const std::string& nome, std::int32_t valor) {
    // The size before push_back is the new element's index. try_emplace keeps an existing entry,
    // so a repeated name is still stored but lookups go on finding the first one.
    indiceDefines_.try_emplace(nome, defines_.size());
    defines_.push_back(Define{nome, tvS32, valor});
}

void Objeto::AddDefineFloat(const std::string& nome, std::int32_t bits) {
    indiceDefines_.try_emplace(nome, defines_.size());
    defines_.push_back(Define{nome, tvFloat, bits});
}

// A type with a size of its own overrides tamanho. Own variables are packed without padding: after
// a first one of 4 bytes at address 0, the next gets address 4. Imported ones take no space. The
// returned pointer survives later additions because each VarObj has its own allocation.
VarObj* Objeto::AddVar(const std::string& nome, TipoVar tipo, bool importado, std::uint32_t tamanho) {
    const int proprio = TamanhoTipoVar(tipo);
    if (proprio > 0)
        tamanho = static_cast<std::uint32_t>(proprio);
    const auto endereco = importado ? 0u : static_cast<std::uint32_t>(tamanhoVars_);
    if (!importado)
        tamanhoVars_ += tamanho;
    indiceVars_.try_emplace(nome, vars_.size());
    vars_.push_back(std::make_unique<VarObj>(nome, tipo, importado, endereco, tamanho));
    return vars_.back().get();
}

bool Objeto::ExportarVar(const std::string& nome, bool flag) {
    VarObj* v = GetVar(nome);
    if (!v)
        return false;
    v->exportado = flag ? 1 : 0;
    return true;
}

LabelObj* Objeto::AddLabel(const std::string& nome, bool importado, bool definido) {
    indiceLabels_.try_emplace(nome, labels_.size());
    labels_.push_back(std::make_unique<LabelObj>(nome, importado, definido));
    return labels_.back().get();
}

bool Objeto::ExportarLabel(const std::string& nome, bool flag) {
    LabelObj* l = GetLabel(nome);
    if (!l)
        return false;
    l->exportado = flag ? 1 : 0;
    return true;
}

const std::vector<std::string>& Objeto::GetLabelsNaoDeclarados() {
    for (const auto& l : labels_)
        if (!l->definido)
            labelsNaoDeclarados_.push_back(l->nome);
    return labelsNaoDeclarados_;
}

void Objeto::AddAttr(const std::string& nome, std::uint32_t valor, std::uint8_t tipo) {
    indiceAttrs_.try_emplace(nome, attrs_.size());
    attrs_.push_back(std::make_unique<AttrObj>(nome, valor, tipo));
}

void Objeto::AddUsoAttr(std::unique_ptr<AttrObj> uso) {
    usosAttr_.push_back(std::move(uso));
}

VarObj* Objeto::GetVar(const std::string& nome) const {
    const auto it = indiceVars_.find(nome);
    return it == indiceVars_.end() ? nullptr : vars_[it->second].get();
}

LabelObj* Objeto::GetLabel(const std::string& nome) const {
    const auto it = indiceLabels_.find(nome);
    return it == indiceLabels_.end() ? nullptr : labels_[it->second].get();
}

AttrObj* Objeto::GetAttr(const std::string& nome) const {
    const auto it = indiceAttrs_.find(nome);
    return it == indiceAttrs_.end() ? nullptr : attrs_[it->second].get();
}

// Points into a list that holds its elements by value, so do not keep the pointer while more
// defines are added.
const Define* Objeto::GetDefine(const std::string& nome) const {
    const auto it = indiceDefines_.find(nome);
    return it == indiceDefines_.end() ? nullptr : &defines_[it->second];
}

bool Objeto::ExisteVarOuDefine(const std::string& nome) const {
    return indiceVars_.count(nome) != 0 || indiceDefines_.count(nome) != 0;
}

std::unique_ptr<fluxo::Bytes> Objeto::GetImagem() {
    secoes_.clear();
    const auto tamanhoPmem = static_cast<std::uint32_t>(pmem_.size());
    if (tamanhoPmem > 0)
        secoes_.push_back(std::make_unique<Secao>("pmem", 0, tamanhoPmem, tamanhoPmem, 0, &pmem_));
    if (tamanhoVars_ != 0)
        secoes_.push_back(std::make_unique<Secao>("dmem", 0, 0, static_cast<std::uint32_t>(tamanhoVars_), 0));

    const auto temRefs = [](const auto& lista) {
        for (const auto& s : lista)
            if (!s->referencias.empty())
                return true;
        return false;
    };
    const bool varsRef = temRefs(vars_);
    const bool labelsRef = temRefs(labels_);
    std::unique_ptr<SecaoTabelaReferencias> referencias;
    // Both link tables receive this one object, so it must exist before them. It joins secoes_
    // after them; moving the unique_ptr leaves the object where it is.
    if (varsRef || labelsRef)
        referencias = std::make_unique<SecaoTabelaReferencias>();
    if (varsRef)
        secoes_.push_back(std::make_unique<SecaoTabelaLinkagem>("linkvar", vars_, *referencias));
    if (labelsRef)
        secoes_.push_back(std::make_unique<SecaoTabelaLinkagem>("linklbl", labels_, *referencias));
    if (referencias)
        secoes_.push_back(std::move(referencias));

    const auto algumExportado = [](const auto& lista) {
        for (const auto& s : lista)
            if (s->exportado)
                return true;
        return false;
    };
    if (algumExportado(vars_))
        secoes_.push_back(std::make_unique<SecaoTabelaExport>("exp_var", vars_));
    if (algumExportado(labels_))
        secoes_.push_back(std::make_unique<SecaoTabelaExport>("exp_lbl", labels_));
    secoes_.push_back(std::make_unique<SecaoDebugVars>(vars_));
    secoes_.push_back(std::make_unique<SecaoDebugAttrVars>(usosAttr_));
    secoes_.push_back(std::make_unique<SecaoDebugAttrParams>(usosAttr_));
    secoes_.push_back(std::make_unique<SecaoDebugLabels>(labels_));

    // Payloads start after 16 header bytes and 24 per table entry (8 of name, four 32-bit
    // numbers): with the four debug sections alone, at 16 + 4 * 24 = 112.
    std::uint64_t offset = 16 + 24 * static_cast<std::uint64_t>(secoes_.size());
    std::uint64_t total = offset;
    // comprimento is read only after Serializar, since that call may set it, and each offset
    // depends on the lengths before it.
    for (auto& s : secoes_) {
        s->offset = static_cast<std::uint32_t>(offset);
        s->Serializar();
        offset += s->comprimento;
        total += s->comprimento;
    }

    auto imagem = std::make_unique<fluxo::Bytes>();
    imagem->reserve(static_cast<std::size_t>(total));
    static const std::uint8_t kMagia[] = {'K', 'y', 'O', 'B', 'J', '1', 0, 0};
    EscreverBytes(kMagia, *imagem, -1, sizeof kMagia);
    // One byte is enough: at most 11 sections can be added above.
    fluxo::EscreverU8(*imagem, static_cast<std::uint8_t>(secoes_.size()));
    for (int i = 0; i < 7; ++i)
        fluxo::EscreverU8(*imagem, 0);
    for (const auto& s : secoes_) {
        std::uint8_t nome[8] = {};
        // Copying at most 7 bytes leaves the eighth zero, so even "linkvar" ends in a NUL.
        std::memcpy(nome, s->nome.data(), std::min<std::size_t>(s->nome.size(), 7));
        EscreverBytes(nome, *imagem, -1, 8);
        fluxo::EscreverU32BE(*imagem, s->offset);
        fluxo::EscreverU32BE(*imagem, s->comprimento);
        fluxo::EscreverU32BE(*imagem, s->terceiro);
        fluxo::EscreverU32BE(*imagem, s->contagem);
    }
    // Must keep the order of the offset loop, and each Dados() must hold exactly comprimento
    // bytes, or the offsets in the table would miss their payloads.
    for (const auto& s : secoes_)
        EscreverBytes(s->Dados().data(), *imagem, -1, s->Dados().size());
    return imagem;
}
