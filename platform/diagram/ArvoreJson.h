#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace dgr {

class ArvoreJson;

// One value of a parsed JSON text: a light handle into its tree, valid while the tree lives. An
// absent value is undefined.
class ValorJson {
public:
    ValorJson() = default;

    bool EhIndefinido() const { return !a_; }
    bool EhNumero() const;
    bool EhLogico() const;
    bool EhTexto() const;
    bool EhLista() const;
    bool EhObjeto() const;

    double Numero() const;           // 0 when not a number
    bool Logico() const;             // false when not a boolean
    QString Texto() const;           // empty when not a text
    int Inteiro(int padrao) const;   // a number that is a whole int, else `padrao`
    int Tamanho() const;             // elements of a list, members of an object
    ValorJson Elemento(int i) const; // of a list; walks from the first
    // The member of an object; the last one of that name, as a JSON object keeps it.
    ValorJson Membro(std::string_view chave) const;

    class Iterador {
    public:
        ValorJson operator*() const { return {a_, i_}; }
        Iterador& operator++();
        bool operator!=(const Iterador& o) const { return i_ != o.i_; }

    private:
        friend class ValorJson;
        Iterador(const ArvoreJson* a, std::uint32_t i) : a_(a), i_(i) {}
        const ArvoreJson* a_;
        std::uint32_t i_;
    };
    // The elements of a list; none for any other value.
    Iterador begin() const;
    Iterador end() const;

private:
    friend class ArvoreJson;
    ValorJson(const ArvoreJson* a, std::uint32_t i) : a_(a), i_(i) {}
    const ArvoreJson* a_ = nullptr;
    std::uint32_t i_ = 0;
};

// A JSON text parsed in one pass into a flat tree: no allocation per value, texts left where they
// lie in the source until asked for. What the fast reader does not take (anything outside plain
// JSON) is read by Qt's parser, so every text Qt reads reads the same and every error is Qt's.
class ArvoreJson {
public:
    // False with Qt's message and offset when the text is not JSON. `texto` must outlive the tree.
    bool Ler(const QByteArray& texto, QString* erro, int* posicao);
    ValorJson Raiz() const { return nos_.empty() ? ValorJson() : ValorJson(this, 0); }

private:
    friend class ValorJson;
    enum Tipo : std::uint8_t { Nulo, Logico, Numero, Texto, Lista, Objeto };
    enum Marca : std::uint8_t {
        TextoEscapado = 1, // the text holds escapes: decoded when asked for
        TextoTabela = 2,   // the text is textos_[ini]
        ChaveEscapada = 4,
        ChaveTabela = 8,
    };
    struct No {
        Tipo tipo = Nulo;
        std::uint8_t marcas = 0;
        std::uint32_t fim = 0; // one past the last node of its subtree
        std::uint32_t chaveIni = 0, chaveLen = 0;
        std::uint32_t ini = 0, len = 0; // a text; the element count of a container
        double num = 0;                 // a number; a boolean as 0 or 1
    };

    class Analisador;
    void DeQt(const QJsonDocument& doc);
    QString TextoDe(std::uint32_t ini, std::uint32_t len, bool escapado, bool tabela) const;
    bool ChaveIgual(const No& n, std::string_view chave) const;

    std::string_view fonte_;
    std::vector<No> nos_;
    std::vector<QString> textos_;
};

} // namespace dgr
