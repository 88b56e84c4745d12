/*
 * Finds the #param and #modulo tags in a block's texts and puts an instance's values in their
 * place. The searches run on an 8-bit copy of the text, while the result is cut from the original
 * QString through a table of positions. GravarTextosOriginais has to run before AtualizarTextos:
 * it fills the map of library texts from which each rewrite starts, so a second update still finds
 * the tags that the first one replaced on screen.
 */
#include "ExpansaoTextos.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/regex.hpp>

#include "TextoAnsi.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace ExpansaoTextos {

namespace {

std::string Ansi(const QString& s) {
    return ParaAnsi(s).toStdString();
}
QString De8Bits(const std::string& s) {
    return DeAnsi(QByteArray::fromStdString(s));
}

// At least one character must stand between the parentheses, so "#param()" is no tag. The name
// ends at the first ")".
const boost::regex& PadraoParam() {
    static const boost::regex r(R"(#param\(([^)]+)\))", boost::regex::perl | boost::regex::icase);
    return r;
}
// Needs a comma with text on both sides. The groups only decide what counts as a tag: Expandir
// picks the two names out again with PadraoIdentificador.
const boost::regex& PadraoModulo() {
    static const boost::regex r(R"(#modulo\(([^)]+),([^)]+)\))", boost::regex::perl | boost::regex::icase);
    return r;
}
// Any character outside letters, digits and "_" ends a name, so "m1, kp" gives "m1" and "kp", and
// "a-b" gives "a" and "b".
const boost::regex& PadraoIdentificador() {
    static const boost::regex r(R"(([a-zA-Z]|[0-9]|_)+)", boost::regex::perl | boost::regex::icase);
    return r;
}

// A const group gives its text blocks const.
template <typename G> auto BlocosTexto(G& grupo) {
    constexpr bool constante = std::is_const_v<G>;
    using C = std::conditional_t<constante, const dgr::Controle*, dgr::Controle*>;
    using T = std::conditional_t<constante, const dgr::BlocoTexto*, dgr::BlocoTexto*>;
    std::vector<C> membros;
    grupo.TodosMembros(membros);
    std::vector<T> r;
    for (C c : membros)
        if (auto* t = dynamic_cast<T>(c))
            r.push_back(t);
    return r;
}

} // namespace

std::optional<QString> Expandir(const QString& textoOriginal, const BuscaParam& param,
                                const BuscaModulo& modulo) {
    // One pass over the original text, tags in order of position: a value already put in is never
    // read as a tag, whatever the order of the tags.
    const std::string o = Ansi(textoOriginal);
    // A tag's bytes in the ANSI text, from inicio up to but not including fim.
    struct Tag {
        std::ptrdiff_t inicio, fim;
        bool ehModulo;
    };
    std::vector<Tag> tags;
    for (boost::sregex_iterator it(o.begin(), o.end(), PadraoParam()), fim; it != fim; ++it)
        tags.push_back({it->position(), it->position() + it->length(), false});
    for (boost::sregex_iterator it(o.begin(), o.end(), PadraoModulo()), fim; it != fim; ++it)
        tags.push_back({it->position(), it->position() + it->length(), true});
    // Tells "no tag" apart from a text whose tags all became empty, which comes back as an empty
    // string.
    if (tags.empty())
        return std::nullopt;
    // The two searches give one run of tags each. The copy loop below only moves forward, so it
    // needs them merged by position.
    std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.inicio < b.inicio; });

    // The ANSI text has one byte per character of the original (a surrogate pair is one).
    std::vector<qsizetype> posicao;
    posicao.reserve(static_cast<std::size_t>(textoOriginal.size()) + 1);
    for (qsizetype i = 0; i < textoOriginal.size();) {
        posicao.push_back(i);
        const bool par = textoOriginal[i].isHighSurrogate() && i + 1 < textoOriginal.size() &&
                         textoOriginal[i + 1].isLowSurrogate();
        i += par ? 2 : 1;
    }
    // One entry past the last character, so that a tag ending the text has a valid end position.
    posicao.push_back(textoOriginal.size());
    const auto emQString = [&](std::ptrdiff_t byte) { return posicao[static_cast<std::size_t>(byte)]; };

    QString w;
    std::ptrdiff_t copiado = 0; // bytes of the original already in w
    for (const Tag& t : tags) {
        // In "#param(#modulo(a,b)" the outer tag covers bytes 0 to 19 and the inner one starts at
        // 7, so the inner one is dropped.
        if (t.inicio < copiado)
            continue; // inside a tag already replaced
        // Lower case lets the literal prefixes below match however the tag was typed; the look-ups
        // therefore receive lower-case names. "#PARAM( Kp )" ends up as "kp".
        const QString tag =
            De8Bits(o.substr(static_cast<std::size_t>(t.inicio), static_cast<std::size_t>(t.fim - t.inicio)))
                .toLower();
        QString valor;
        if (!t.ehModulo) {
            QString nome = tag;
            nome.remove(QStringLiteral("#param("));
            nome.chop(1);
            // A failed look-up may have written to valor, so it is cleared. The tag then
            // disappears from the text.
            if (!param || !param(nome.trimmed(), valor))
                valor.clear();
        } else {
            QString interno = tag;
            interno.remove(QStringLiteral("#modulo("));
            interno.chop(1);
            const std::string i8 = Ansi(interno);
            QString ids[2];
            int n = 0;
            for (boost::sregex_iterator id(i8.begin(), i8.end(), PadraoIdentificador()), f2;
                 id != f2 && n < 2; ++id)
                ids[n++] = De8Bits(id->str()).toLower().trimmed();
            // copiado does not move here, so the tag's own characters are copied with the next
            // stretch of plain text.
            if (n < 2)
                continue; // no module or no parameter named: the tag stays as written
            if (!modulo || !modulo(ids[0], ids[1], valor))
                valor.clear();
        }
        // Plain text comes from the original QString, not from the ANSI copy, so the conversion
        // cannot alter it.
        w += textoOriginal.mid(emQString(copiado), emQString(t.inicio) - emQString(copiado));
        w += valor;
        copiado = t.fim;
    }
    w += textoOriginal.mid(emQString(copiado));
    return w;
}

bool TemTag(const QString& texto) {
    const std::string o = Ansi(texto);
    return boost::regex_search(o, PadraoParam()) || boost::regex_search(o, PadraoModulo());
}

void GravarTextosOriginais(const dgr::Grupo& grupo, TextosOriginais& originais) {
    for (const dgr::BlocoTexto* t : BlocosTexto(grupo))
        originais[t] = t->TextoCelula(0);
}

void AtualizarTextos(dgr::Grupo& grupo, TextosOriginais& originais, const BuscaParam& param,
                     const BuscaModulo& modulo) {
    for (dgr::BlocoTexto* t : BlocosTexto(grupo)) {
        // A block seen for the first time is recorded with an empty text. Later calls find that
        // entry, Expandir sees no tag in it, and the block keeps its text.
        const auto [it, novo] = originais.try_emplace(t);
        if (novo)
            continue;
        if (const std::optional<QString> w = Expandir(it->second, param, modulo))
            t->SetTextoCelula(0, *w);
    }
}

void ApagarTextosComTag(dgr::Desenho& desenho) {
    for (int i = 0; i < desenho.NumControles(); ++i) {
        auto* t = dynamic_cast<dgr::BlocoTexto*>(desenho.ControleIndice(i));
        if (t && TemTag(t->TextoCelula(0)))
            t->SetTextoCelula(0, QString());
    }
}

} // namespace ExpansaoTextos
