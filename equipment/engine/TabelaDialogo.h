#pragma once

// The tables a model's configuration dialog is written with: tabs, groups and controls bound to
// settings of the record, with their ranges, list items and the version rules for what is shown,
// enabled, filled and read back. Plain data, no widgets: the dialog layer builds the form from it.
//
// Names and labels of a series of controls carry '#' where the control's number goes
// ("comboTipoEntrada#", "DI/NTC#:"); group titles carry '#' for the repetition of a repeated group.

#include <cstdint>
#include <span>
#include <string_view>

namespace equip::dlg {

// Versions from `de` to `ate`, both included.
struct Faixa {
    std::uint8_t de = 1;
    std::uint8_t ate = 255;
    constexpr bool Contem(int v) const { return v >= de && v <= ate; }
};

constexpr Faixa Desde(int v) {
    return Faixa{static_cast<std::uint8_t>(v), 255};
}
constexpr Faixa Ate(int v) {
    return Faixa{1, static_cast<std::uint8_t>(v)};
}

// One item of a drop-down list: its text, the code it stands for, the first version that offers
// it and the elements of the setting whose lists hold it (0-based).
struct ItemLista {
    std::string_view texto;
    std::uint8_t codigo;
    std::uint8_t desde = 1;
    std::uint16_t elemIni = 0;
    std::uint16_t elemFim = 0xFFFF;
};

enum class Tipo : std::uint8_t {
    Lista,        // drop-down list of fixed items, index <-> code through the items
    Inteiro,      // spin edit of whole numbers
    Real,         // spin edit of real numbers
    Texto,        // line edit, at most the width of its field in the version's block
    Data,         // date picker "dd/MM" of a date setting (month << 8 | day, 0 = none)
    Marca,        // check box of a bool setting
    Bit,          // check box of one bit of a flags setting; the read-back rebuilds the byte
    SenhaDisplay, // the local display password: digits only, checked on "Salvar"
    Rotulo,       // a label with no setting
};

// Behaviours that are not tables, attached to a control by name.
enum class Comportamento : std::uint8_t {
    Nenhum,
    PortaAuxiliar, // the auxiliary RS-485 port follows its protocol list
};

enum Opcao : std::uint8_t {
    kAoLado = 1,                  // beside the previous control instead of below it
    kPreencherSoHabilitado = 2,   // filled only where enabled; elsewhere it keeps the form's value
    kLimparDesabilitado = 4,      // emptied where disabled
    kSemCodigoMostraPrimeiro = 8, // a code the list lacks shows the first item (and is then written)
};

struct Controle {
    Tipo tipo;
    std::string_view nome;
    std::string_view rotulo;
    std::string_view campo = {};
    std::uint16_t quantidade = 1;   // controls in the series
    std::uint16_t elemento = 0;     // element of the setting edited by the first control
    std::uint16_t numero = 1;       // number of the first control in its name
    std::uint16_t numeroRotulo = 0; // number of the first control in its label; 0: `numero`
    std::uint8_t digitos = 1;       // width of the numbers ("01")
    double minimo = 0;
    double maximo = 0;
    double passo = 1;
    std::uint8_t decimais = 0;
    std::span<const ItemLista> itens = {};
    std::uint8_t bit = 0;         // Bit: bit of the first control; the series counts down
    std::uint16_t maxTexto = 0;   // Texto: at most this many characters (0: the field's width)
    std::string_view sufixo = {}; // a unit after the control
    std::string_view dica = {};   // hint; "\n" separates lines
    Faixa mostrar = {};
    Faixa habilitar = {};
    Faixa ler = {};
    std::uint8_t opcoes = 0;
    Comportamento aoMudar = Comportamento::Nenhum;

    // Builders for the tables.
    constexpr Controle Elem(std::uint16_t e) const {
        Controle c = *this;
        c.elemento = e;
        return c;
    }
    constexpr Controle Num(std::uint16_t n, std::uint16_t nRotulo = 0) const {
        Controle c = *this;
        c.numero = n;
        c.numeroRotulo = nRotulo;
        return c;
    }
    constexpr Controle Digitos(std::uint8_t d) const {
        Controle c = *this;
        c.digitos = d;
        return c;
    }
    constexpr Controle Mostrar(Faixa f) const {
        Controle c = *this;
        c.mostrar = f;
        return c;
    }
    constexpr Controle Habilitar(Faixa f) const {
        Controle c = *this;
        c.habilitar = f;
        return c;
    }
    constexpr Controle Ler(Faixa f) const {
        Controle c = *this;
        c.ler = f;
        return c;
    }
    constexpr Controle Com(std::uint8_t o) const {
        Controle c = *this;
        c.opcoes |= o;
        return c;
    }
    constexpr Controle Sufixo(std::string_view s) const {
        Controle c = *this;
        c.sufixo = s;
        return c;
    }
    constexpr Controle Dica(std::string_view d) const {
        Controle c = *this;
        c.dica = d;
        return c;
    }
    constexpr Controle MaxTexto(std::uint16_t n) const {
        Controle c = *this;
        c.maxTexto = n;
        return c;
    }
    constexpr Controle AoMudar(Comportamento b) const {
        Controle c = *this;
        c.aoMudar = b;
        return c;
    }
};

struct Grupo {
    std::string_view nome;   // object name; empty: none of its own
    std::string_view titulo; // shown with two spaces on each side; empty: a frame with no title
    std::span<const Controle> controles;
    std::span<const Grupo> subgrupos = {};
    Faixa mostrar = {};
    Faixa habilitar = {};
    Faixa ler = {};
    std::uint8_t porColuna = 10; // rows of a series before it wraps into another column
    std::uint8_t repeticoes = 1; // a repeated group edits element r of its settings in repetition r
    bool abaixo = false;         // below the previous group instead of beside it
    std::uint8_t opcoes = 0;     // kPreencherSoHabilitado for all its controls

    constexpr Grupo Nome(std::string_view n) const {
        Grupo g = *this;
        g.nome = n;
        return g;
    }
    constexpr Grupo Sub(std::span<const Grupo> s) const {
        Grupo g = *this;
        g.subgrupos = s;
        return g;
    }
    constexpr Grupo Mostrar(Faixa f) const {
        Grupo g = *this;
        g.mostrar = f;
        return g;
    }
    constexpr Grupo Habilitar(Faixa f) const {
        Grupo g = *this;
        g.habilitar = f;
        return g;
    }
    constexpr Grupo Ler(Faixa f) const {
        Grupo g = *this;
        g.ler = f;
        return g;
    }
    constexpr Grupo PorColuna(std::uint8_t n) const {
        Grupo g = *this;
        g.porColuna = n;
        return g;
    }
    constexpr Grupo Repetir(std::uint8_t n) const {
        Grupo g = *this;
        g.repeticoes = n;
        return g;
    }
    constexpr Grupo Abaixo() const {
        Grupo g = *this;
        g.abaixo = true;
        return g;
    }
    constexpr Grupo Com(std::uint8_t o) const {
        Grupo g = *this;
        g.opcoes |= o;
        return g;
    }
};

constexpr Grupo G(std::string_view titulo, std::span<const Controle> controles) {
    return Grupo{{}, titulo, controles};
}

struct Aba {
    std::string_view nome;
    std::string_view titulo;
    std::span<const Grupo> grupos;
    std::string_view dica = {};
    Faixa mostrar = {};
    Faixa ler = {};

    constexpr Aba Dica(std::string_view d) const {
        Aba a = *this;
        a.dica = d;
        return a;
    }
    constexpr Aba Mostrar(Faixa f) const {
        Aba a = *this;
        a.mostrar = f;
        return a;
    }
    constexpr Aba Ler(Faixa f) const {
        Aba a = *this;
        a.ler = f;
        return a;
    }
};

struct Dialogo {
    std::string_view nomeForm; // "formVesnaConfigs"
    std::string_view titulo;   // "Configurações Vesna"
    std::span<const Aba> abas;
};

// Shorthands.
constexpr Controle Lista(std::string_view nome, std::string_view rotulo, std::string_view campo,
                         std::uint16_t qtd, std::span<const ItemLista> itens) {
    Controle c{Tipo::Lista, nome, rotulo, campo, qtd};
    c.itens = itens;
    return c;
}
constexpr Controle Inteiro(std::string_view nome, std::string_view rotulo, std::string_view campo, double min,
                           double max, double passo = 1, std::uint16_t qtd = 1) {
    Controle c{Tipo::Inteiro, nome, rotulo, campo, qtd};
    c.minimo = min;
    c.maximo = max;
    c.passo = passo;
    return c;
}
constexpr Controle Real(std::string_view nome, std::string_view rotulo, std::string_view campo, double min,
                        double max, double passo, std::uint8_t decimais, std::uint16_t qtd = 1) {
    Controle c{Tipo::Real, nome, rotulo, campo, qtd};
    c.minimo = min;
    c.maximo = max;
    c.passo = passo;
    c.decimais = decimais;
    return c;
}
constexpr Controle Texto(std::string_view nome, std::string_view rotulo, std::string_view campo,
                         std::uint16_t max = 0) {
    Controle c{Tipo::Texto, nome, rotulo, campo};
    c.maxTexto = max;
    return c;
}
constexpr Controle Data(std::string_view nome, std::string_view rotulo, std::string_view campo,
                        std::uint16_t qtd = 1) {
    return Controle{Tipo::Data, nome, rotulo, campo, qtd};
}
constexpr Controle Marca(std::string_view nome, std::string_view rotulo, std::string_view campo,
                         std::uint16_t qtd = 1) {
    return Controle{Tipo::Marca, nome, rotulo, campo, qtd};
}
constexpr Controle Bit(std::string_view nome, std::string_view rotulo, std::string_view campo,
                       std::uint8_t bit, std::uint16_t qtd = 1) {
    Controle c{Tipo::Bit, nome, rotulo, campo, qtd};
    c.bit = bit;
    return c;
}
constexpr Controle SenhaDisplay(std::string_view nome, std::string_view rotulo, std::string_view campo) {
    return Controle{Tipo::SenhaDisplay, nome, rotulo, campo};
}
constexpr Controle Rotulo(std::string_view nome, std::string_view texto) {
    return Controle{Tipo::Rotulo, nome, texto};
}

} // namespace equip::dlg
