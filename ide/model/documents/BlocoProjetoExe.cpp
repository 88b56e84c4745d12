/*
 * Keeps the values of one placed block and ties them to its library definition and its drawn
 * group. The licensed setters check the project first and then pass to the private writers, which
 * the wiring and copying code also calls directly. Parameter and configuration writes look the
 * name up in the library, so the path must resolve before SetParams or SetConfigs can store
 * defaults. SetGrupo pairs each drawn text with its library text, and RefazerTextos later expands
 * those pairs with the current values. The build thread reads the stores without a lock, so
 * look-ups must not insert or reorder entries.
 */
#include "BlocoProjetoExe.h"

#include <algorithm>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Diagrama.h"
#include "EstadoGrupo.h"
#include "ListasBloco.h"
#include "OziLink.h"
#include "Textos.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace {

// Exact, linear search. The pointer survives later additions, because entries live on the heap and
// only the owning pointers move when the vector grows.
const ValorDefaultParam* Procurar(const BlocoProjetoExe::Valores& valores, const QString& nome) {
    for (const auto& v : valores)
        if (v->nome == nome)
            return v.get();
    return nullptr;
}

// Overwrites in place, so a known name keeps its position and gets no second entry; a new name
// goes to the end.
void Gravar(BlocoProjetoExe::Valores& valores, const QString& nome, const QString& valor) {
    for (auto& v : valores)
        if (v->nome == nome) {
            v->valor = valor;
            return;
        }
    valores.push_back(std::make_unique<ValorDefaultParam>(ValorDefaultParam{nome, valor}));
}

// The entries are uniquely owned, so a copy has to duplicate each one; the order is kept.
BlocoProjetoExe::Valores Copia(const BlocoProjetoExe::Valores& valores) {
    BlocoProjetoExe::Valores r;
    for (const auto& v : valores)
        r.push_back(std::make_unique<ValorDefaultParam>(*v));
    return r;
}

// The definition must not be null: both callers test it first. A ConfigBloco is accepted here too,
// as a ParamBloco.
QString ValorDoTipo(const ParamBloco* def, const QString& valor) {
    return def->tipo_var == tvFloat ? Biblioteca::AjustarValorFloat(valor) : valor;
}

} // namespace

BlocoProjetoExe::BlocoProjetoExe(int id, const QString& caminho, Diagrama* dono, const Biblioteca* biblioteca)
    : id_(id), caminho_(caminho), dono_(dono), biblioteca_(biblioteca) {}

// Resolves by path on each call and not through bloco_, so the writers work before SetBlocoLib has
// run.
const BlocoLib* BlocoProjetoExe::Definicao() const {
    const Biblioteca* b = biblioteca_ ? biblioteca_ : Biblioteca::GetInstancia();
    return b->GetBlocoPorArquivo(caminho_);
}

// Writes over current values: inputs go back to their defaults and dynamic arrays to their defined
// size. Call it before stored values are applied. Variables that are not inputs get no entry,
// which also keeps CopiarValores from filling them.
void BlocoProjetoExe::SetVars(const ListaVarsBloco* vars) {
    defVars_ = vars;
    if (!vars)
        return;
    for (const VarBloco* v : vars->Itens()) {
        if (v->tipo_var == tvDynArray)
            arrays_[v->nome] = v->tam_array;
        if (v->tipo_var_bloco == tvbEntrada)
            vars_default_[v->nome] = v->vdefault;
    }
}

void BlocoProjetoExe::SetParams(const ListaParamsBloco* params) {
    defParams_ = params;
    if (!params)
        return;
    // Goes through the writer, so Float defaults are stored in the adjusted form, and nothing is
    // stored when the library does not resolve the path.
    for (const ParamBloco* p : params->Itens())
        GravarParamDefault(p->nome, p->vdefault);
}

void BlocoProjetoExe::SetConfigs(const ListaConfigsBloco* configs) {
    defConfigs_ = configs;
    if (!configs)
        return;
    for (const ConfigBloco* c : configs->Itens()) {
        // Configurations, variables and accumulators share one size map keyed by name alone, so
        // for equal names the last one wired sets the size.
        if (c->tipo_var == tvDynArray)
            arrays_[c->nome] = c->tam_array;
        GravarConfigDefault(c->nome, c->vdefault);
    }
}

void BlocoProjetoExe::SetAcumuladores(const ListaAcumuladoresBloco* acumuladores) {
    defAcumuladores_ = acumuladores;
    if (!acumuladores)
        return;
    for (const AcumuladorBloco* a : acumuladores->Itens())
        if (a->tipo_var == tvDynArray)
            arrays_[a->nome] = a->tam_array;
}

// Binds the group and rebuilds the link list and the text pairs. With a null group the links are
// emptied and RefazerTextos then does nothing.
void BlocoProjetoExe::SetGrupo(dgr::Grupo* grupo, const dgr::Grupo* grupoLib, bool exigirCorrespondencia) {
    grupo_ = grupo;
    links_.clear();
    if (!grupo)
        return;
    // The wired library block comes first and the path look-up is the fallback; with neither, the
    // error names the path.
    const BlocoLib* lib = bloco_ ? bloco_ : Definicao();
    const auto naoCorresponde = [&] {
        return ErroNaoSuportado(
            TextoF(textos::kBlocoDiferenteDaBiblioteca, {lib ? lib->nome : caminho_}).toStdString());
    };

    // The library texts come from the library drawing, grouped as an inserted block is, so a
    // placed block whose texts already show values still expands its tags.
    std::vector<OziLink*> links;
    // Links and texts are gathered in locals, so a mismatch thrown midway leaves no half-filled
    // list: links_ stays empty and the earlier text pairs remain.
    ExpansaoTextos::TextosOriginais textos;
    std::unique_ptr<dgr::Desenho> desenhoLib;
    for (int i = 0; i < grupo->NumMembros(); ++i) {
        dgr::Controle* c = grupo->Membro(i);
        if (auto* link = dynamic_cast<OziLink*>(c)) {
            links.push_back(link);
            continue;
        }
        auto* texto = dynamic_cast<dgr::BlocoTexto*>(c);
        if (!texto)
            continue;
        // The library drawing is loaded only when the first text block turns up, and at most once:
        // desenhoLib is set even if loading fails, so later texts do not try again. It is declared
        // outside the loop because grupoLib points to the group made in it.
        if (!grupoLib && !desenhoLib) {
            desenhoLib = std::make_unique<dgr::Desenho>();
            if (lib && lib->CarregarDesenho(*desenhoLib)) {
                desenhoLib->SelecionarTudo();
                grupoLib = desenhoLib->AgruparSelecao();
            } else if (exigirCorrespondencia) {
                throw naoCorresponde();
            }
        }
        // Members are paired by position. In a group of 5 against a library group of 4, a text at
        // index 4 has no partner; a library member that is not a text block counts as none as
        // well.
        auto* textoLib = grupoLib && i < grupoLib->NumMembros()
                             ? dynamic_cast<const dgr::BlocoTexto*>(grupoLib->Membro(i))
                             : nullptr;
        if (!textoLib && !exigirCorrespondencia)
            continue;
        if (!textoLib)
            throw naoCorresponde();
        textos[texto] = textoLib->TextoCelula(0);
    }
    links_ = std::move(links);
    textosOriginais_ = std::move(textos);
}

void BlocoProjetoExe::AtualizarTextos(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    RefazerTextos();
}

// Takes no licence, since it also serves blocks being read or placed. Tags can draw on parameters
// and module parameters only: the two callbacks do not consult variables or configurations.
void BlocoProjetoExe::RefazerTextos() {
    if (!grupo_)
        return;
    ExpansaoTextos::AtualizarTextos(
        *grupo_, textosOriginais_, [this](const QString& n, QString& v) { return GetParamDefault(n, v); },
        [this](const QString& m, const QString& n, QString& v) { return GetParamModulo(m, n, v); });
}

QString BlocoProjetoExe::GetVarDefault(const QString& nome) const {
    // Uses find because operator[] would insert an entry for a missing name, which a look-up
    // running beside the build thread must not do.
    const auto it = vars_default_.find(nome);
    return it == vars_default_.end() ? QString() : it->second;
}

const Projeto* BlocoProjetoExe::GetProjeto() const {
    return dono_ ? dono_->GetProjeto() : nullptr;
}

void BlocoProjetoExe::SetVarDefault(const Licenca& licenca, const QString& nome, const QString& valor) {
    // The check comes before the write, so a refused licence throws with the stored value
    // unchanged. The other licensed setters follow the same order.
    licenca.Exigir(GetProjeto());
    GravarVarDefault(nome, valor);
}

void BlocoProjetoExe::SetParamDefault(const Licenca& licenca, const QString& nome, const QString& valor) {
    licenca.Exigir(GetProjeto());
    GravarParamDefault(nome, valor);
}

void BlocoProjetoExe::SetConfigDefault(const Licenca& licenca, const QString& nome, const QString& valor) {
    licenca.Exigir(GetProjeto());
    GravarConfigDefault(nome, valor);
}

void BlocoProjetoExe::SetParamModulo(const Licenca& licenca, const QString& modulo, const QString& nome,
                                     const QString& valor) {
    licenca.Exigir(GetProjeto());
    GravarParamModulo(modulo, nome, valor);
}

void BlocoProjetoExe::SetTamanhoArray(const Licenca& licenca, const QString& nome, int tamanho) {
    licenca.Exigir(GetProjeto());
    GravarTamanhoArray(nome, tamanho);
}

// Unlike parameters and configurations, a name the library does not define is still stored, with
// its text as given.
void BlocoProjetoExe::GravarVarDefault(const QString& nome, const QString& valor) {
    const BlocoLib* lib = Definicao();
    const VarBloco* v = lib ? lib->vars.GetVar(nome) : nullptr;
    vars_default_[nome] = v && v->tipo_var == tvFloat ? Biblioteca::AjustarValorFloat(valor) : valor;
}

bool BlocoProjetoExe::GetParamDefault(const QString& nome, QString& valor) const {
    const ValorDefaultParam* v = Procurar(params_default_, nome);
    if (v)
        valor = v->valor;
    return v != nullptr;
}

// The definition decides both whether the value is kept and whether it needs the Float form; an
// unknown name is dropped without a report.
void BlocoProjetoExe::GravarParamDefault(const QString& nome, const QString& valor) {
    const BlocoLib* lib = Definicao();
    if (const ParamBloco* p = lib ? lib->params.GetParam(nome) : nullptr)
        Gravar(params_default_, nome, ValorDoTipo(p, valor));
}

bool BlocoProjetoExe::GetConfigDefault(const QString& nome, QString& valor) const {
    const ValorDefaultParam* v = Procurar(configs_default_, nome);
    if (v)
        valor = v->valor;
    return v != nullptr;
}

void BlocoProjetoExe::GravarConfigDefault(const QString& nome, const QString& valor) {
    const BlocoLib* lib = Definicao();
    if (const ConfigBloco* c = lib ? lib->configs.GetConfig(nome) : nullptr)
        Gravar(configs_default_, nome, ValorDoTipo(c, valor));
}

bool BlocoProjetoExe::GetParamModulo(const QString& modulo, const QString& nome, QString& valor) const {
    for (const auto& m : modulos_) {
        if (m->nome != modulo)
            continue;
        // Both sides are lowered, and the first match in stored order wins: with "baud" stored
        // before "Baud", asking for "BAUD" gives the value of "baud".
        const QString procurado = nome.toLower();
        for (const auto& p : m->parametros)
            if (p->nome.toLower() == procurado) {
                valor = p->valor;
                return true;
            }
        // Module entries are unique by name, since the writer reuses an existing one, so there is
        // no need to search further.
        return false;
    }
    return false;
}

// Creates the module's entry on its first write. Neither name is checked against the library and
// the value is stored as given.
void BlocoProjetoExe::GravarParamModulo(const QString& modulo, const QString& nome, const QString& valor) {
    for (auto& m : modulos_)
        if (m->nome == modulo) {
            Gravar(m->parametros, nome, valor);
            return;
        }
    auto novo = std::make_unique<ValoresModulo>();
    novo->nome = modulo;
    Gravar(novo->parametros, nome, valor);
    modulos_.push_back(std::move(novo));
}

bool BlocoProjetoExe::GetTamanhoArray(const QString& nome, int& tamanho) const {
    const auto it = arrays_.find(nome);
    tamanho = it == arrays_.end() ? 0 : it->second;
    return true;
}

QString BlocoProjetoExe::GetValorDebug(const QString& nome) const {
    const auto it = valoresDebug_.find(nome);
    return it == valoresDebug_.end() ? QString() : it->second;
}

void BlocoProjetoExe::SetValorDebug(const QString& nome, QStringView texto) {
    // A new name gets an empty entry here; if the incoming text is empty too, the comparison ends
    // the call and the entry stays.
    QString& atual = valoresDebug_[nome];
    if (atual == texto)
        return;
    // Within its room and held by nobody else, the stored text takes the new one with no allocation.
    atual.resize(texto.size());
    // Resizing detaches the text from any other holder, so a string handed out earlier by
    // GetValorDebug keeps its old content.
    std::copy(texto.begin(), texto.end(), atual.begin());
}

const OziLink* BlocoProjetoExe::GetLinkPorVar(const QString& nome) const {
    for (OziLink* l : links_)
        if (l->nomeVar() == nome)
            return l;
    return nullptr;
}

// The steps are ordered: SetVars writes library defaults, which the copied values must then
// replace. Sizes of variable and accumulator arrays come from the library definitions, not from
// this instance.
std::unique_ptr<BlocoProjetoExe> BlocoProjetoExe::Clonar() const {
    auto c = std::make_unique<BlocoProjetoExe>(-1, caminho_, dono_, biblioteca_);
    const BlocoLib* lib = Definicao();
    c->SetVars(lib ? &lib->vars : nullptr);
    // Assigned directly because SetParams and SetConfigs would also write defaults, while the real
    // values are copied below.
    c->defParams_ = defParams_;
    c->defConfigs_ = defConfigs_;
    c->SetAcumuladores(lib ? &lib->acumuladores : nullptr);
    c->SetModulos(lib ? &lib->modulos : nullptr);
    c->vars_default_ = vars_default_;
    c->bloco_ = bloco_;
    c->params_default_ = Copia(params_default_);
    c->configs_default_ = Copia(configs_default_);
    for (const auto& m : modulos_) {
        auto novo = std::make_unique<ValoresModulo>();
        novo->nome = m->nome;
        novo->parametros = Copia(m->parametros);
        c->modulos_.push_back(std::move(novo));
    }
    c->valoresDebug_ = valoresDebug_;
    return c;
}

// The target's names decide what is copied. With A=1 and B=2 in the source and B=0 and C=3 in the
// target, the result is B=2 and C=3, and A is not added. Writing through the target's own writers
// applies its library's Float form.
void BlocoProjetoExe::CopiarValores(const BlocoProjetoExe& origem, BlocoProjetoExe& destino) {
    std::vector<QString> nomes;
    for (const auto& [nome, valor] : destino.vars_default_)
        nomes.push_back(nome);
    for (const QString& nome : nomes)
        if (const auto it = origem.vars_default_.find(nome); it != origem.vars_default_.end())
            destino.GravarVarDefault(nome, it->second);

    // Pairs are collected as copies before anything is written, so no store is changed while it is
    // being walked.
    const auto copiar = [](const Valores& de, const Valores& para, auto gravar) {
        std::vector<std::pair<QString, QString>> pares;
        for (const auto& v : para)
            if (const ValorDefaultParam* o = Procurar(de, v->nome))
                pares.emplace_back(v->nome, o->valor);
        for (const auto& [nome, valor] : pares)
            gravar(nome, valor);
    };
    copiar(origem.params_default_, destino.params_default_,
           [&](const QString& n, const QString& v) { destino.GravarParamDefault(n, v); });
    copiar(origem.configs_default_, destino.configs_default_,
           [&](const QString& n, const QString& v) { destino.GravarConfigDefault(n, v); });

    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> modulos;
    for (const auto& m : destino.modulos_) {
        const ValoresModulo* o = nullptr;
        for (const auto& om : origem.modulos_)
            if (om->nome == m->nome) {
                o = om.get();
                break;
            }
        if (!o)
            continue;
        // This reference into the outer vector holds only until the next emplace_back, so it is
        // used within this pass alone.
        auto& pares = modulos.emplace_back(m->nome, std::vector<std::pair<QString, QString>>()).second;
        for (const auto& p : m->parametros)
            if (const ValorDefaultParam* op = Procurar(o->parametros, p->nome))
                pares.emplace_back(p->nome, op->valor);
    }
    for (const auto& [modulo, pares] : modulos)
        for (const auto& [nome, valor] : pares)
            destino.GravarParamModulo(modulo, nome, valor);
}

std::uint32_t BlocoProjetoExe::GetEnderecoBase(const EnderecosDebug& imagem) const {
    // The highest value serves as the starting minimum, so the first lower address replaces it,
    // and it remains as the answer when nothing is found.
    std::uint32_t base = 0xFFFFFFFFu;
    const BlocoLib* lib = Definicao();
    if (!lib)
        return base;
    // Debug names are built as block name, id and variable: block "Motor" with id 7 and variable
    // "Vel" is looked up as "Motor_7_Vel". If its variables lie at 0x2010 and 0x2004, the base is
    // 0x2004.
    const QString prefixo = lib->nome + u'_' + QString::number(id_) + u'_';
    for (const VarBloco* v : lib->vars.Itens())
        if (const std::optional<std::uint32_t> e = imagem.GetEnderecoVarDebug(prefixo + v->nome);
            e && *e < base)
            base = *e;
    return base;
}
