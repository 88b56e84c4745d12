/*
 * Parses JSON text into a flat array of nodes in document order and answers typed reads over it.
 * Ler first runs a strict fast reader that keeps texts as offsets into the source; when that gives
 * up, the nodes are cleared and Qt's parser decides, its tree being copied into the same layout
 * with the texts held in textos_. A node's fim is the index just past its last descendant, so
 * ValorJson steps from sibling to sibling without child lists. Texts from the fast path are read
 * from the source bytes on demand, so both the tree and that buffer must stay alive and unchanged
 * while values are in use.
 */
#include "diagram/ArvoreJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <limits>

namespace dgr {

namespace {

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One well-formed UTF-8 sequence of two to four bytes at p (no overlong form, no surrogate, at
// most U+10FFFF); its length, or 0.
int SequenciaUtf8(const unsigned char* p, const unsigned char* fim) {
    const unsigned char c = *p;
    int n;
    char32_t cp, minimo;
    // The lead byte fixes the length, its own payload bits and the smallest code point that
    // deserves that length. A stray continuation byte matches no pattern and gives 0.
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F, minimo = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F, minimo = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07, minimo = 0x10000;
    else
        return 0;
    if (fim - p < n)
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, and is refused. E2 82 AC builds
    // 0x2, 0x82, then 0x20AC, which passes the three-byte minimum of 0x800.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

// Plain JSON only: anything else (and any error) is left to Qt's parser.
class ArvoreJson::Analisador {
public:
    Analisador(ArvoreJson& a, std::string_view s)
        : a_(a), ini_(s.data()), p_(s.data()), fim_(s.data() + s.size()) {}

    // The root must be an object or a list, and only white space may surround it. A false result
    // means "not handled here", not "invalid": Ler then asks Qt.
    bool Documento() {
        Espacos();
        if (p_ == fim_ || (*p_ != '{' && *p_ != '['))
            return false;
        if (!Valor(0, 0, 0, 0))
            return false;
        Espacos();
        return p_ == fim_;
    }

private:
    // Bounds the recursion of Valor, and with it the stack used. Deeper text goes to Qt.
    static constexpr int kProfundidadeMaxima = 256;

    void Espacos() {
        while (p_ < fim_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    std::uint32_t Deslocamento(const char* p) const { return static_cast<std::uint32_t>(p - ini_); }

    // A text at the opening quote: where its content lies and whether it needs decoding.
    bool Cadeia(std::uint32_t& ini, std::uint32_t& len, bool& decodificar) {
        ++p_;
        const char* inicio = p_;
        // This pass only validates and measures; nothing is decoded until TextoDe is called.
        // Escapes are checked here in full so that TextoDe can read past a backslash without
        // testing bounds.
        decodificar = false;
        for (;;) {
            if (p_ == fim_)
                return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"')
                break;
            if (c == '\\') {
                decodificar = true;
                if (fim_ - p_ < 2)
                    return false;
                switch (p_[1]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    p_ += 2;
                    break;
                case 'u':
                    if (fim_ - p_ < 6)
                        return false;
                    for (int k = 2; k < 6; ++k)
                        if (Hex(p_[k]) < 0)
                            return false;
                    p_ += 6;
                    break;
                default:
                    return false;
                }
            } else if (c < 0x20 || c == 0x7F) {
                return false;
            } else if (c < 0x80) {
                ++p_;
            } else {
                const int n = SequenciaUtf8(reinterpret_cast<const unsigned char*>(p_),
                                            reinterpret_cast<const unsigned char*>(fim_));
                if (!n)
                    return false;
                // Raw non-ASCII needs decoding just as an escape does, because TextoDe turns
                // unmarked texts into QString as Latin-1, which agrees with UTF-8 only for ASCII.
                decodificar = true;
                p_ += n;
            }
        }
        // The range leaves out both quotes and counts source bytes, not characters: a text written
        // as a\nb has length 4 and the decode flag set.
        ini = Deslocamento(inicio);
        len = static_cast<std::uint32_t>(p_ - inicio);
        ++p_;
        return true;
    }

    // Checks the JSON grammar by hand before converting, since from_chars alone would accept forms
    // such as a leading zero. On success p_ stands just after the number; what follows is the
    // caller's concern.
    bool LerNumero(double& d) {
        const char* inicio = p_;
        if (*p_ == '-')
            ++p_;
        if (p_ == fim_)
            return false;
        const char* digitos = p_;
        // A leading zero stands alone. In 012 the number ends after the 0, and Valor's caller then
        // finds a 1 where a comma or closing bracket must be, so the text goes to Qt.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < fim_ && Digito(*p_))
                ++p_;
        } else {
            return false;
        }
        const auto nInteiros = p_ - digitos;
        bool inteiro = true;
        if (p_ < fim_ && *p_ == '.') {
            inteiro = false;
            const char* q = ++p_;
            while (p_ < fim_ && Digito(*p_))
                ++p_;
            if (p_ == q)
                return false;
        }
        if (p_ < fim_ && (*p_ == 'e' || *p_ == 'E')) {
            inteiro = false;
            ++p_;
            if (p_ < fim_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            const char* q = p_;
            while (p_ < fim_ && Digito(*p_))
                ++p_;
            if (p_ == q)
                return false;
        }
        // Eighteen digits stay below 10^18, which fits a long long, so the loop cannot overflow.
        // It also makes -0 a plain zero, because the integer has no negative zero.
        if (inteiro && nInteiros <= 18) {
            long long v = 0;
            for (const char* c = digitos; c < p_; ++c)
                v = v * 10 + (*c - '0');
            d = static_cast<double>(*inicio == '-' ? -v : v);
            return true;
        }
        if (inteiro)
            return false; // beyond 18 digits Qt's own rules apply
        const auto r = std::from_chars(inicio, p_, d);
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d))
            return false;
        if (d == 0)
            d = 0; // Qt reads a negative zero as zero
        // Underflow and subnormal values: Qt decides.
        if (d == 0 || !std::isnormal(d)) {
            // Looks for a nonzero digit before the exponent. 0.0e5 has none and is a true zero, so
            // it is accepted; 5e-324 is subnormal and has one, so it is refused.
            for (const char* c = digitos; c < p_ && *c != 'e' && *c != 'E'; ++c)
                if (*c >= '1' && *c <= '9')
                    return false;
        }
        return true;
    }

    // Does not look at the character after the word. For truex the caller meets the x where a
    // comma or closing bracket is due and refuses the text.
    bool Literal(std::string_view palavra) {
        if (static_cast<std::size_t>(fim_ - p_) < palavra.size() ||
            std::string_view(p_, palavra.size()) != palavra)
            return false;
        p_ += palavra.size();
        return true;
    }

    // Appends the node before its children, which gives document order. The key belongs to the
    // member's own node, so the object passes it down; list elements and the root get an empty
    // range. On failure half-built nodes remain, and Ler clears them.
    bool Valor(int profundidade, std::uint32_t chaveIni, std::uint32_t chaveLen, std::uint8_t marcas) {
        if (profundidade > kProfundidadeMaxima || p_ == fim_)
            return false;
        // The node is addressed by index from here on. Children append to nos_ and may reallocate
        // it, so a reference held across the recursive call would dangle.
        const auto eu = static_cast<std::uint32_t>(a_.nos_.size());
        a_.nos_.emplace_back();
        {
            No& n = a_.nos_.back();
            n.chaveIni = chaveIni;
            n.chaveLen = chaveLen;
            n.marcas = marcas;
        }
        std::uint32_t elementos = 0;
        switch (*p_) {
        case '{':
        case '[': {
            const bool objeto = *p_ == '{';
            const char fecho = objeto ? '}' : ']';
            a_.nos_[eu].tipo = objeto ? Objeto : Lista;
            ++p_;
            Espacos();
            // The empty container is settled here, before the loop, which therefore expects a
            // value after every comma. That is how [1,] is refused: the bracket reaches LerNumero
            // and fails.
            if (p_ < fim_ && *p_ == fecho) {
                ++p_;
                break;
            }
            for (;;) {
                Espacos();
                std::uint32_t ki = 0, kl = 0;
                bool ke = false;
                if (objeto) {
                    if (p_ == fim_ || *p_ != '"' || !Cadeia(ki, kl, ke))
                        return false;
                    Espacos();
                    if (p_ == fim_ || *p_ != ':')
                        return false;
                    ++p_;
                    Espacos();
                }
                if (!Valor(profundidade + 1, ki, kl, ke ? ChaveEscapada : 0))
                    return false;
                ++elementos;
                Espacos();
                if (p_ == fim_)
                    return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ != fecho)
                    return false;
                ++p_;
                break;
            }
            break;
        }
        case '"': {
            std::uint32_t ini = 0, len = 0;
            bool decodificar = false;
            if (!Cadeia(ini, len, decodificar))
                return false;
            No& n = a_.nos_[eu];
            n.tipo = Texto;
            n.ini = ini;
            n.len = len;
            if (decodificar)
                n.marcas |= TextoEscapado;
            break;
        }
        case 't':
        case 'f':
            a_.nos_[eu].tipo = Logico;
            // Stored as 1 or 0 in num. It has to be read before Literal moves p_ past the word.
            a_.nos_[eu].num = *p_ == 't';
            if (!Literal(*p_ == 't' ? "true" : "false"))
                return false;
            break;
        case 'n':
            if (!Literal("null"))
                return false;
            break;
        default: {
            double d = 0;
            if (!LerNumero(d))
                return false;
            a_.nos_[eu].tipo = ArvoreJson::Numero;
            a_.nos_[eu].num = d;
            break;
        }
        }
        // Fetched again now that the children are in place. For containers len holds the number of
        // direct children, not a byte length.
        No& n = a_.nos_[eu];
        if (n.tipo == Lista || n.tipo == Objeto)
            n.len = elementos;
        // In [1,[2,3],4] the nodes are 0 the root, 1 for 1, 2 for the inner list, 3 and 4 for its
        // elements, and 5 for 4. The inner list gets fim 5, its next sibling, and the root gets 6.
        n.fim = static_cast<std::uint32_t>(a_.nos_.size());
        return true;
    }

    ArvoreJson& a_;
    const char* ini_;
    const char* p_;
    const char* fim_;
};

bool ArvoreJson::Ler(const QByteArray& texto, QString* erro, int* posicao) {
    // Only a view: no bytes are copied, and offsets in the nodes are relative to it.
    fonte_ = std::string_view(texto.constData(), static_cast<std::size_t>(texto.size()));
    nos_.clear();
    textos_.clear();
    // About one value in eight bytes of the writer's text.
    nos_.reserve(static_cast<std::size_t>(texto.size() / 8) + 1);
    if (Analisador(*this, fonte_).Documento())
        return true;
    // Drops what the fast reader left behind, so a parse error leaves an empty tree. erro and
    // posicao are written only on that error, and either may be null.
    nos_.clear();
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &e);
    if (e.error != QJsonParseError::NoError) {
        if (erro)
            *erro = e.errorString();
        if (posicao)
            *posicao = e.offset;
        return false;
    }
    DeQt(doc);
    return true;
}

// A text Qt reads but the fast reader does not: Qt's tree, copied.
void ArvoreJson::DeQt(const QJsonDocument& doc) {
    struct Copia {
        ArvoreJson& a;
        // Builds the same preorder layout as the fast reader. A null key pointer marks the root or
        // a list element, while an empty key still gets an entry in textos_.
        void Valor(const QJsonValue& v, const QString* chave) {
            const auto eu = static_cast<std::uint32_t>(a.nos_.size());
            a.nos_.emplace_back();
            if (chave) {
                a.nos_[eu].marcas |= ChaveTabela;
                // With ChaveTabela set, chaveIni is an index into textos_ instead of an offset
                // into the source. The same holds for ini with TextoTabela.
                a.nos_[eu].chaveIni = static_cast<std::uint32_t>(a.textos_.size());
                a.textos_.push_back(*chave);
            }
            std::uint32_t elementos = 0;
            switch (v.type()) {
            case QJsonValue::Bool:
                a.nos_[eu].tipo = Logico;
                a.nos_[eu].num = v.toBool();
                break;
            case QJsonValue::Double:
                a.nos_[eu].tipo = Numero;
                a.nos_[eu].num = v.toDouble();
                break;
            case QJsonValue::String:
                a.nos_[eu].tipo = Texto;
                a.nos_[eu].marcas |= TextoTabela;
                a.nos_[eu].ini = static_cast<std::uint32_t>(a.textos_.size());
                a.textos_.push_back(v.toString());
                break;
            case QJsonValue::Array:
                a.nos_[eu].tipo = Lista;
                for (const QJsonValue& e : v.toArray()) {
                    Valor(e, nullptr);
                    ++elementos;
                }
                break;
            case QJsonValue::Object: {
                a.nos_[eu].tipo = Objeto;
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it) {
                    const QString k = it.key();
                    Valor(it.value(), &k);
                    ++elementos;
                }
                break;
            }
            // Null sets no type, so the node keeps the one it was created with, as in the fast
            // reader.
            default:
                break;
            }
            No& n = a.nos_[eu];
            if (n.tipo == Lista || n.tipo == Objeto)
                n.len = elementos;
            n.fim = static_cast<std::uint32_t>(a.nos_.size());
        }
    } copia{*this};
    if (doc.isObject())
        copia.Valor(doc.object(), nullptr);
    else
        copia.Valor(doc.array(), nullptr);
}

// The meaning of ini depends on tabela: an index into textos_, with len ignored, or a byte offset
// into the source. The table case comes first because its texts are already decoded.
QString ArvoreJson::TextoDe(std::uint32_t ini, std::uint32_t len, bool escapado, bool tabela) const {
    if (tabela)
        return textos_[ini];
    const char* p = fonte_.data() + ini;
    const char* fim = p + len;
    if (!escapado)
        return QString::fromLatin1(p, len);
    QString r;
    r.reserve(len);
    while (p < fim) {
        if (*p != '\\') {
            // Takes the whole run up to the next backslash at once. A run never splits a UTF-8
            // sequence, since a backslash byte cannot occur inside one.
            const char* q = p;
            while (q < fim && *q != '\\')
                ++q;
            r += QString::fromUtf8(p, q - p);
            p = q;
            continue;
        }
        const char e = p[1];
        p += 2;
        switch (e) {
        case 'b':
            r += u'\b';
            break;
        case 'f':
            r += u'\f';
            break;
        case 'n':
            r += u'\n';
            break;
        case 'r':
            r += u'\r';
            break;
        case 't':
            r += u'\t';
            break;
        case 'u': {
            // Four hex digits make one UTF-16 unit: 00e9 gives (14 << 4) | 9 = 233, é. A character
            // beyond U+FFFF is written as two escapes, and appending both units in order forms its
            // surrogate pair.
            const int v = (Hex(p[0]) << 12) | (Hex(p[1]) << 8) | (Hex(p[2]) << 4) | Hex(p[3]);
            r += QChar(static_cast<char16_t>(v));
            p += 4;
            break;
        }
        // What remains is the quote, the backslash and the slash, which stand for themselves.
        default:
            r += QLatin1Char(e);
            break;
        }
    }
    return r;
}

bool ArvoreJson::ChaveIgual(const No& n, std::string_view chave) const {
    // An unmarked key is pure ASCII without escapes, so its source bytes are compared directly and
    // no QString is built. Otherwise the key is decoded and chave is read as Latin-1, so callers
    // should look up ASCII names.
    if (!(n.marcas & (ChaveEscapada | ChaveTabela)))
        return fonte_.substr(n.chaveIni, n.chaveLen) == chave;
    return TextoDe(n.chaveIni, n.chaveLen, n.marcas & ChaveEscapada, n.marcas & ChaveTabela) ==
           QLatin1StringView(chave.data(), static_cast<qsizetype>(chave.size()));
}

// The type tests also cover a value with no tree behind it, such as the result of a failed lookup.
// The readers below go through them, so a missing or mistyped value yields a default instead of a
// bad access.
bool ValorJson::EhNumero() const {
    return a_ && a_->nos_[i_].tipo == ArvoreJson::Numero;
}
bool ValorJson::EhLogico() const {
    return a_ && a_->nos_[i_].tipo == ArvoreJson::Logico;
}
bool ValorJson::EhTexto() const {
    return a_ && a_->nos_[i_].tipo == ArvoreJson::Texto;
}
bool ValorJson::EhLista() const {
    return a_ && a_->nos_[i_].tipo == ArvoreJson::Lista;
}
bool ValorJson::EhObjeto() const {
    return a_ && a_->nos_[i_].tipo == ArvoreJson::Objeto;
}

double ValorJson::Numero() const {
    return EhNumero() ? a_->nos_[i_].num : 0;
}

bool ValorJson::Logico() const {
    return EhLogico() && a_->nos_[i_].num != 0;
}

QString ValorJson::Texto() const {
    if (!EhTexto())
        return {};
    const auto& n = a_->nos_[i_];
    return a_->TextoDe(n.ini, n.len, n.marcas & ArvoreJson::TextoEscapado,
                       n.marcas & ArvoreJson::TextoTabela);
}

int ValorJson::Inteiro(int padrao) const {
    if (!EhNumero())
        return padrao;
    const double d = Numero();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 2e0 gives 2, while 2.5 and 2147483648 give padrao.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return padrao;
    return static_cast<int>(d);
}

int ValorJson::Tamanho() const {
    return EhLista() || EhObjeto() ? static_cast<int>(a_->nos_[i_].len) : 0;
}

ValorJson ValorJson::Elemento(int i) const {
    if (!EhLista() || i < 0 || i >= Tamanho())
        return {};
    // The first child follows its parent directly, and each fim leads to the next sibling, so the
    // cost grows with i. In [1,[2,3],4], element 2 goes from node 1 to 2 to 5. Use begin and end
    // to visit a whole list.
    std::uint32_t j = i_ + 1;
    for (; i > 0; --i)
        j = a_->nos_[j].fim;
    return {a_, j};
}

// Scans every direct member without stopping at a match, so the last of several equal keys wins,
// as in Qt's objects. Nested members are skipped because fim jumps over them.
ValorJson ValorJson::Membro(std::string_view chave) const {
    if (!EhObjeto())
        return {};
    ValorJson achado;
    const std::uint32_t fim = a_->nos_[i_].fim;
    for (std::uint32_t j = i_ + 1; j < fim; j = a_->nos_[j].fim)
        if (a_->ChaveIgual(a_->nos_[j], chave))
            achado = {a_, j};
    return achado;
}

ValorJson::Iterador& ValorJson::Iterador::operator++() {
    // Moves past the whole subtree, not to the next node, which could be a child of the current
    // element.
    i_ = a_->nos_[i_].fim;
    return *this;
}

// Only lists can be iterated. For anything else begin and end give the same null pair, so a range
// loop does not run, even over an object that has members.
ValorJson::Iterador ValorJson::begin() const {
    return EhLista() ? Iterador(a_, i_ + 1) : Iterador(nullptr, 0);
}

ValorJson::Iterador ValorJson::end() const {
    return EhLista() ? Iterador(a_, a_->nos_[i_].fim) : Iterador(nullptr, 0);
}

} // namespace dgr
