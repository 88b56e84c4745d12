#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QString>
#include <QStringView>

#include "ExpansaoTextos.h"
#include "Removivel.h"

class Biblioteca;
class BlocoLib;
class Diagrama;
class ListaAcumuladoresBloco;
class ListaConfigsBloco;
class ListaModulos;
class ListaParamsBloco;
class ListaVarsBloco;
class Licenca;
class OziLink;
class Projeto;

namespace dgr {
class Grupo;
}

// A placed block's group does not match the drawing of its library block.
class ErroNaoSuportado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One named value of a placed block (a parameter, a configuration or a module parameter).
struct ValorDefaultParam {
    QString nome;
    QString valor;
};

// The values a placed block holds for one module package, by module id.
struct ValoresModulo {
    QString nome;
    std::vector<std::unique_ptr<ValorDefaultParam>> parametros;
};

// What the placed block needs of a loaded executable image while debugging: the data address of a
// debug variable by name (names compared in lower case); none when the image has no such variable.
class EnderecosDebug {
public:
    virtual ~EnderecosDebug() = default;
    virtual std::optional<std::uint32_t> GetEnderecoVarDebug(const QString& nome) const = 0;
};

// One library block placed on an equipment diagram: its number in the project, which library
// block it is and the values of this placement. The drawing, the library block and the block's
// definitions belong to others.
//
// Look-ups never modify the instance: the build thread reads placed blocks while the user-interface
// thread paints and reads them, and neither takes a lock. The debug session's read lists keep a
// RefRemovivel to it.
class BlocoProjetoExe : public Removivel {
public:
    using Valores = std::vector<std::unique_ptr<ValorDefaultParam>>;
    using Modulos = std::vector<std::unique_ptr<ValoresModulo>>;

    // `biblioteca` resolves `caminho` to the library block; null: the process's library.
    BlocoProjetoExe(int id, const QString& caminho, Diagrama* dono, const Biblioteca* biblioteca = nullptr);
    BlocoProjetoExe(const BlocoProjetoExe&) = delete;
    BlocoProjetoExe& operator=(const BlocoProjetoExe&) = delete;

    int GetId() const { return id_; }
    const QString& GetCaminho() const { return caminho_; }
    Diagrama* GetDono() const { return dono_; }

    // Rewrites the text blocks of the group from their library texts with the current values: a
    // change of the drawing, with the gate's licence for an edit of the block's project.
    void AtualizarTextos(const Licenca& licenca);

    const ListaVarsBloco* GetDefVars() const { return defVars_; }
    const ListaParamsBloco* GetDefParams() const { return defParams_; }
    const ListaConfigsBloco* GetDefConfigs() const { return defConfigs_; }
    const ListaAcumuladoresBloco* GetDefAcumuladores() const { return defAcumuladores_; }
    const ListaModulos* GetDefModulos() const { return defModulos_; }
    const BlocoLib* GetBlocoLib() const { return bloco_; }
    // The block's shapes, to read: they change through the drawing the licence hands out.
    const dgr::Grupo* GetGrupo() const { return grupo_; }

    // Values. Names are compared exactly unless stated. The build reads them: each change takes the
    // gate's licence for an edit of the block's project (Licenca::Exigir throws for another's, and
    // for a block no diagram holds). A file, a clone and a copy write them through the private side.
    // Empty text when the variable holds no value.
    QString GetVarDefault(const QString& nome) const;
    // A Float variable of the library block gets the stored real form.
    void SetVarDefault(const Licenca& licenca, const QString& nome, const QString& valor);
    // False, with `valor` untouched, when there is none.
    bool GetParamDefault(const QString& nome, QString& valor) const;
    // Ignored for a name the library block does not define as a parameter.
    void SetParamDefault(const Licenca& licenca, const QString& nome, const QString& valor);
    bool GetConfigDefault(const QString& nome, QString& valor) const;
    void SetConfigDefault(const Licenca& licenca, const QString& nome, const QString& valor);
    // The module id exact, the parameter name without regard to case.
    bool GetParamModulo(const QString& modulo, const QString& nome, QString& valor) const;
    // Both exact: writing "Baud" after "baud" adds a second entry.
    void SetParamModulo(const Licenca& licenca, const QString& modulo, const QString& nome,
                        const QString& valor);
    // 0 when no size was set; always true.
    bool GetTamanhoArray(const QString& nome, int& tamanho) const;
    void SetTamanhoArray(const Licenca& licenca, const QString& nome, int tamanho);
    // The project whose build reads these values; null for a block no diagram holds.
    const Projeto* GetProjeto() const;
    // Empty text when none was shown.
    QString GetValorDebug(const QString& nome) const;
    // Written over the text it replaces: a debug read stores thousands of these.
    void SetValorDebug(const QString& nome, QStringView texto);
    void SetValorDebug(const QString& nome, const QString& texto) { SetValorDebug(nome, QStringView(texto)); }

    // The stores themselves, walked in place by the diagram writer and the compiler.
    const std::map<QString, QString>& GetVarsDefault() const { return vars_default_; }
    const Valores& GetParamsDefault() const { return params_default_; }
    const Valores& GetConfigsDefault() const { return configs_default_; }
    const Modulos& GetModulosDefault() const { return modulos_; }
    const std::map<QString, int>& GetArrays() const { return arrays_; }
    const std::map<QString, QString>& GetValoresDebug() const { return valoresDebug_; }

    const OziLink* GetLink(int indice) const { return links_.at(static_cast<std::size_t>(indice)); }
    int GetNumLinks() const { return static_cast<int>(links_.size()); }
    // The first link bound to that variable name; null when none.
    const OziLink* GetLinkPorVar(const QString& nome) const;

    // A new instance (id -1) with this one's values, library block and definitions, without a group.
    std::unique_ptr<BlocoProjetoExe> Clonar() const;
    // Every value of the source under a name the target also holds; arrays are not copied.
    static void CopiarValores(const BlocoProjetoExe& origem, BlocoProjetoExe& destino);

    // The lowest data address of the block's variables in the image; 0xFFFFFFFF when none is there.
    std::uint32_t GetEnderecoBase(const EnderecosDebug& imagem) const;

    bool GetForcado() const { return forcado_; }
    void SetForcado(bool f) { forcado_ = f; }
    const QString& GetVersao() const { return versao_; }
    bool GetDesatualizado() const { return desatualizado_; }
    bool GetRecortado() const { return recortado_; }
    void SetRecortado(bool r) { recortado_ = r; }

private:
    // The file reader of placed blocks, and a package's write the program makes (the build, the
    // session, a block being placed): values without a user's change to ask the gate for.
    friend class Diagrama;
    friend class LeituraEscritaModulo;
    // Tests of the instance wire it as the diagram does.
    friend struct BlocosSemDesenho;
    // The diagram's own use of the block's shapes.
    dgr::Grupo* Grupo() const { return grupo_; }
    OziLink* Link(int indice) const { return links_.at(static_cast<std::size_t>(indice)); }
    // The diagram wires an instance it makes (read, placed or pasted) before any build can see it.
    void SetId(int id) { id_ = id; }
    void SetVars(const ListaVarsBloco* vars);
    void SetParams(const ListaParamsBloco* params);
    void SetConfigs(const ListaConfigsBloco* configs);
    void SetAcumuladores(const ListaAcumuladoresBloco* acumuladores);
    void SetModulos(const ListaModulos* modulos) { defModulos_ = modulos; }
    void SetBlocoLib(const BlocoLib* bloco) { bloco_ = bloco; }
    // Collects the group's links and the library texts of its text blocks. Raises ErroNaoSuportado
    // when the group does not match the library block's drawing. `grupoLib`: the library drawing
    // already grouped, when the caller places many blocks of one kind. An outdated block (drawn
    // from an older version of its library block) is bound with `exigirCorrespondencia` false:
    // its texts that no longer match are left as drawn, so it can be replaced.
    void SetGrupo(dgr::Grupo* grupo, const dgr::Grupo* grupoLib = nullptr, bool exigirCorrespondencia = true);
    void SetVersao(const QString& v) { versao_ = v; }
    void SetDesatualizado(bool d) { desatualizado_ = d; }
    void GravarVarDefault(const QString& nome, const QString& valor);
    void GravarParamDefault(const QString& nome, const QString& valor);
    void GravarConfigDefault(const QString& nome, const QString& valor);
    void GravarParamModulo(const QString& modulo, const QString& nome, const QString& valor);
    void GravarTamanhoArray(const QString& nome, int tamanho) { arrays_[nome] = tamanho; }
    // The texts as a block is read, placed or pasted.
    void RefazerTextos();

    // The library block of `caminho`; null when the library does not hold it.
    const BlocoLib* Definicao() const;

    int id_;
    QString caminho_;
    const ListaVarsBloco* defVars_ = nullptr;
    const ListaParamsBloco* defParams_ = nullptr;
    const ListaConfigsBloco* defConfigs_ = nullptr;
    const ListaAcumuladoresBloco* defAcumuladores_ = nullptr;
    const ListaModulos* defModulos_ = nullptr;
    std::map<QString, QString> vars_default_;
    Valores params_default_;
    Valores configs_default_;
    Modulos modulos_;
    std::map<QString, int> arrays_;
    std::map<QString, QString> valoresDebug_;
    std::vector<OziLink*> links_;
    const BlocoLib* bloco_ = nullptr;
    dgr::Grupo* grupo_ = nullptr;
    bool forcado_ = false;
    QString versao_;
    bool desatualizado_ = false;
    ExpansaoTextos::TextosOriginais textosOriginais_;
    Diagrama* dono_;
    bool recortado_ = false;
    const Biblioteca* biblioteca_;
};
