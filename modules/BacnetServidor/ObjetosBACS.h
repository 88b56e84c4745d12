#pragma once

// The page of the general BACnet objects as data. One table lays out every field of the page (its
// kind, caption, range, default and place); per object type, a list says which fields the type
// uses, the value each stores and how, for which subtypes and versions, and what OK checks. The
// page builds, loads, checks and writes from these tables alone: a new object type is a row of the
// type table with its list. Plain data, no widgets.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace bacs::objetos {

// The page's tabs and frames.
enum class Lugar : std::uint8_t { Objeto, Alarme, Notificacao, AlarmeAV, AlarmeBV, Eventos, kQuantos };

// How a tab or a frame lays out its fields: rows of caption, field and unit; one under the other;
// side by side.
enum class Disposicao : std::uint8_t { Grade, Coluna, Linha };

enum class Tipo : std::uint8_t {
    Texto,         // line edit
    TextoCentrado, // line edit, centred
    Unidades,      // the engineering units, sorted by text
    Lista,         // fixed items
    ListaEditavel, // the items, chosen or typed; OK takes no other text
    Numero,        // whole number, cropped to its range when the field is left
    Marca,         // check box, captioned by its own text
    Quadro,        // a titled frame that holds the fields of `abre`
};

enum OpcaoCampo : std::uint8_t {
    kOculto = 1,         // hidden until the object's type uses it
    kRotuloADireita = 2, // caption aligned right
};

// A field of the page. In a grid, a check box or a frame takes a whole row; another field takes the
// field column, beside its caption; a field with a caption label but no caption text shares the
// caption of the row above.
struct Campo {
    Tipo tipo;
    std::string_view nome;
    Lugar lugar;
    std::string_view rotuloNome = {};
    std::string_view rotulo = {}; // caption; a check box's or a frame's own text
    std::uint8_t opcoes = 0;
    std::string_view ligadoPor = {}; // the check box that switches it on and off
    std::span<const std::string_view> itens = {};
    int minimo = 0;
    int maximo = 0;
    int padrao = 0; // a number field's value; a check box is checked when 1
    std::string_view sufixoNome = {};
    std::string_view sufixo = {}; // a unit after the field
    std::string_view texto = {};
    Lugar abre = Lugar::Objeto;
    Disposicao disposicao = Disposicao::Grade;
};

struct Aba {
    Lugar lugar;
    std::string_view titulo;
    Disposicao disposicao;
};

// Where a value is kept in the block: a module value, a block parameter, a configuration value or
// the size of a block array; none for a check of its own.
enum class Onde : std::uint8_t { Nenhum, Modulo, Param, Config, Array };

enum class Forma : std::uint8_t {
    Texto,        // the text as shown; a number field reads a whole number
    Numero,       // a number field's value
    Unidade,      // the unit's code; with no unit selected nothing is written
    Marca,        // checked for "1"; writes "1" or "0"
    Bit,          // bit `fator` of a whole number; consecutive rows of one value write it together
    Escolha,      // item 1 for `sim`, item 0 for anything else; writes `sim` or `nao`
    Indice,       // item 1 for "1", item 0 for anything else; writes the item's index
    IndiceMaisUm, // the item's index plus one; a code beyond the items selects none
    TamanhoArray, // the array's size over `fator`
};

enum class Verifica : std::uint8_t {
    Nada,
    Inteiro, // a whole number from `minimo` to `maximo`, named `texto` in the message
    Nome,    // not blank; `texto` is the message
    Real,    // a real number; `texto`, when there is one, is a second message
    Ordem,   // the real below `outro`'s, when both are on; the messages name both by their captions
};

// When a check counts: always, while the field's check box is on, or also when the field holds
// another text than it was opened with (a value switched off is still written).
enum class Quando : std::uint8_t { Sempre, Ligado, LigadoOuAlterado };

enum OpcaoLigacao : std::uint8_t {
    kSoGrava = 1, // written, never read: another row of the same field reads it
    kClasse = 2,  // the notification class: also used by a type notified through it alone
};

inline constexpr std::uint16_t kTodos = 0xFFFF;

// Versions from `de` to `ate`, both included.
struct Versoes {
    int de = std::numeric_limits<int>::min();
    int ate = std::numeric_limits<int>::max();
};

// A field a type uses: read when the page opens, checked and written at OK, for the subtypes and
// versions it counts in.
struct Ligacao {
    std::string_view campo;
    Onde onde = Onde::Nenhum;
    std::string_view valor = {};
    Forma forma = Forma::Texto;
    int fator = 1;
    std::uint16_t subtipos = kTodos; // bits of the subtype codes; kTodos takes any subtype
    Versoes versoes = {};
    Verifica verifica = Verifica::Nada;
    Quando quando = Quando::Sempre;
    int minimo = 0;
    int maximo = 0;
    std::string_view texto = {};
    std::string_view outro = {};
    std::string_view sim = "1";
    std::string_view nao = "0";
    // The field's caption and range for this type, in place of the page's.
    std::string_view rotulo = {};
    int faixaDe = 0;
    int faixaAte = -1;
    std::uint8_t opcoes = 0;

    constexpr bool Conta(int subtipo, int versao) const {
        const bool sub =
            subtipos == kTodos || (subtipo >= 0 && subtipo < 16 && ((subtipos >> subtipo) & 1) != 0);
        return sub && versao >= versoes.de && versao <= versoes.ate;
    }
};

// How a type is notified: outputs show the alarm and notification tabs; a type notified through
// its class alone shows the notification tab with the other fields off.
enum class Notificacao : std::uint8_t { DasSaidas, SoClasse };

struct ObjetoBACS {
    std::string_view objeto;
    std::span<const Ligacao> campos;
    Notificacao notificacao = Notificacao::DasSaidas;
};

// The page's tabs in order, and its fields in the order they are laid out.
std::span<const Aba> Abas();
std::span<const Campo> Campos();
// The page's field of that name; null for none.
const Campo* CampoDe(std::string_view nome);

// The fields every type uses first, and the notification fields every type uses last.
std::span<const Ligacao> Cabeca();
std::span<const Ligacao> Notificacoes();
// The row of a type; a type with no row uses no fields of its own.
const ObjetoBACS& Objeto(std::string_view objeto);

// The codes a block parameter takes when a list of the page keeps it by its items' places: the
// first item's code to the last's. The build refuses any other.
struct CodigosLista {
    int primeiro;
    int ultimo;
};
// None for a parameter no list keeps.
std::optional<CodigosLista> CodigosDe(std::string_view parametro);

} // namespace bacs::objetos
