#include "Lexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "MensagensCompilador.h"
#include "Windows1252.h"

namespace {

bool Branco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// In place: a long token followed by control characters is trimmed once per character.
void Aparar(std::string& s) {
    std::size_t fim = s.size();
    while (fim > 0 && Branco(s[fim - 1]))
        --fim;
    s.resize(fim);
    std::size_t inicio = 0;
    while (inicio < fim && Branco(s[inicio]))
        ++inicio;
    if (inicio != 0)
        s.erase(0, inicio);
}

bool Pontuacao(char c) {
    return c == '&' || c == '(' || c == ')' || c == ',' || c == '[' || c == ']';
}

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

bool Letra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool Palavra(char c) {
    return Letra(c) || Digito(c);
}

bool Hexa(char c) {
    return Digito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters that continue a token as they are: anything the accumulating reader would look at
// twice (blanks, control characters, punctuation, quotes, colon, NUL, the comment's slash) ends
// the plain run.
struct Simples {
    bool tabela[256] = {};
    constexpr Simples() {
        for (int c = 0; c < 256; ++c)
            tabela[c] = true;
        for (const char c :
             {' ', '\t', '\n', '\v', '\f', '\r', '&', '(', ')', ',', '[', ']', '\'', '"', ':', '\0', '/'})
            tabela[static_cast<unsigned char>(c)] = false;
    }
    bool operator()(char c) const { return tabela[static_cast<unsigned char>(c)]; }
};
constexpr Simples kSimples;

// Lower case of every byte, looked up once per character of the common tokens.
const std::array<char, 256> kMinusculas = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = win1252::Minuscula(static_cast<char>(c));
    return t;
}();

// Calls `linha` with each line of the text: CR LF, LF or CR ends one; a final break adds none.
template <typename F> void Cortar(std::string_view texto, F&& linha) {
    const char* p = texto.data();
    const char* const fim = p + texto.size();
    const bool semCr = std::memchr(p, '\r', texto.size()) == nullptr;
    while (p < fim) {
        const char* q;
        if (semCr) {
            q = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
            if (q == nullptr)
                q = fim;
        } else {
            q = p;
            while (q < fim && *q != '\n' && *q != '\r')
                ++q;
        }
        linha(std::string_view(p, static_cast<std::size_t>(q - p)));
        if (q < fim && *q == '\r' && q + 1 < fim && q[1] == '\n')
            ++q;
        p = q + 1;
    }
}

} // namespace

// Decimal "0" or -?[1-9][0-9]*, fraction (0|-?(0|[1-9][0-9]*))\.[0-9]+, hexadecimal 0[xX] and one to
// eight hex digits, label and identifier [a-zA-Z_][a-zA-Z0-9_]* (a label with its colon). One
// pass, so a long token costs its length.
int Lexer::Classificar(std::string_view texto) {
    const std::size_t n = texto.size();
    if (n == 0)
        return tkInvalido;
    if (texto[0] == '.') {
        static const std::pair<std::string_view, int> kDiretivas[] = {
            {".define", tkDefine}, {".var", tkVar},         {".export", tkExport}, {".import", tkImport},
            {".attr", tkAttr},     {".include", tkInclude}, {".db", tkDb},         {".dw", tkDw},
            {".dd", tkDd},         {".df", tkDf},           {".dc", tkDc},
        };
        for (const auto& [palavra, tipo] : kDiretivas)
            if (texto == palavra)
                return tipo;
        return tkInvalido;
    }
    const char c = texto[0];
    if (Digito(c) || c == '-') {
        const bool negativo = c == '-';
        std::size_t i = negativo ? 1 : 0;
        if (i == n || !Digito(texto[i]))
            return tkInvalido;
        if (texto[i] == '0') {
            ++i;
        } else {
            while (i < n && Digito(texto[i]))
                ++i;
        }
        if (i == n)
            return (negativo && texto[1] == '0') ? tkInvalido : tkDecimal;
        if (texto[i] == '.') {
            std::size_t j = i + 1;
            while (j < n && Digito(texto[j]))
                ++j;
            return (j > i + 1 && j == n) ? tkFracao : tkInvalido;
        }
        if (c == '0' && i == 1 && (texto[1] == 'x' || texto[1] == 'X') && n >= 3 && n <= 10) {
            for (std::size_t j = 2; j < n; ++j)
                if (!Hexa(texto[j]))
                    return tkInvalido;
            return tkHexadecimal;
        }
        return tkInvalido;
    }
    if (Letra(c)) {
        const bool label = texto[n - 1] == ':';
        const std::size_t fim = label ? n - 1 : n;
        for (std::size_t i = 1; i < fim; ++i)
            if (!Palavra(texto[i]))
                return tkInvalido;
        return label ? tkLabel : tkIdentificador;
    }
    return tkInvalido;
}

std::size_t Lexer::ContarLinhas(std::string_view texto) {
    std::size_t n = 0;
    Cortar(texto, [&n](std::string_view) { ++n; });
    return n;
}

int Lexer::LerCitacao(std::string_view linha, char aspa, int tipo) {
    const auto tamanho = static_cast<std::int32_t>(linha.size());
    std::int32_t c = coluna_ + 1;
    while (c <= tamanho && linha[c - 1] != aspa) {
        minusculo_ += win1252::Minuscula(linha[c - 1]);
        escrito_ += linha[c - 1];
        ++c;
    }
    if (c > tamanho)
        throw LiteralIlegivel{mensagens::AspasSemFechamento, std::string(linha.substr(coluna_ - 1))};
    coluna_ = c + 1;
    return tipo;
}

// Most tokens are a plain run of characters ended by a blank, punctuation, a colon or the line's
// end: cut at once. Anything else is read a character at a time.
int Lexer::ProximoToken() {
    minusculo_.clear();
    escrito_.clear();
    inicioToken_ = coluna_;
    if (!temLinha_)
        return tkFimLinha;
    const std::string_view linha = atual_;
    const std::size_t tamanho = linha.size();
    auto i = static_cast<std::size_t>(coluna_ - 1);
    while (i < tamanho && (linha[i] == ' ' || linha[i] == '\t'))
        ++i;
    if (i >= tamanho) {
        coluna_ = std::max(coluna_, static_cast<std::int32_t>(tamanho + 1));
        return tkFimLinha;
    }
    const char c = linha[i];
    if (Pontuacao(c)) {
        minusculo_.assign(1, c);
        escrito_.assign(1, c);
        coluna_ = static_cast<std::int32_t>(i + 2);
        return tkPontuacao;
    }
    if (kSimples(c)) {
        std::size_t j = i + 1;
        while (j < tamanho && kSimples(linha[j]))
            ++j;
        const char depois = j < tamanho ? linha[j] : ' ';
        if (depois == ' ' || depois == '\t' || depois == ':' || depois == '\0' || Pontuacao(depois)) {
            const std::size_t fimTexto = depois == ':' ? j + 1 : j;
            const std::size_t n = fimTexto - i;
            escrito_.resize(n);
            minusculo_.resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                escrito_[k] = linha[i + k];
                minusculo_[k] = kMinusculas[static_cast<unsigned char>(linha[i + k])];
            }
            // Past the colon or the blank that ended the token; punctuation and NUL are read next.
            const bool consumido = j < tamanho && (depois == ':' || depois == ' ' || depois == '\t');
            coluna_ = static_cast<std::int32_t>(consumido ? j + 2 : j + 1);
            return Classificar(minusculo_);
        }
    }
    coluna_ = static_cast<std::int32_t>(i + 1);
    return LerAcumulando(linha);
}

// Control characters are dropped from a token's ends and from its lower-case text; a comment
// glued to a token ends it.
int Lexer::LerAcumulando(std::string_view linha) {
    const auto tamanho = static_cast<std::int32_t>(linha.size());
    bool completo = false;
    for (;;) {
        if (completo) {
            Aparar(minusculo_);
            Aparar(escrito_);
            return Classificar(minusculo_);
        }
        const std::size_t n = minusculo_.size();
        if (n >= 2 && minusculo_[n - 2] == '/' && minusculo_[n - 1] == '/') {
            // A comment runs to the end of the line; a token glued to it is read first.
            minusculo_.resize(n - 2);
            escrito_.resize(escrito_.size() >= 2 ? escrito_.size() - 2 : 0);
            Aparar(minusculo_);
            Aparar(escrito_);
            if (minusculo_.empty()) {
                coluna_ = tamanho + 1;
                return tkFimLinha;
            }
            coluna_ -= 2;
            return Classificar(minusculo_);
        }
        if (coluna_ > tamanho) {
            // Control characters left at the end of a line (a CR of a CR LF file) are no token.
            Aparar(minusculo_);
            Aparar(escrito_);
            return minusculo_.empty() ? tkFimLinha : Classificar(minusculo_);
        }
        const char w = linha[coluna_ - 1];
        const char c = win1252::Minuscula(w);
        Aparar(minusculo_);
        const bool vazio = minusculo_.empty();
        if (c == '\'') {
            return LerCitacao(linha, '\'', tkCaracter);
        } else if (c == '"') {
            return LerCitacao(linha, '"', tkTexto);
        } else if (c == ' ' || c == '\t') {
            ++coluna_;
            completo = !vazio;
        } else if (c == '\0') {
            // A NUL ends the line; a token before it is still read.
            if (vazio)
                return tkFimLinha;
            completo = true;
        } else if (Pontuacao(c)) {
            if (!vazio) {
                completo = true;
            } else {
                minusculo_.assign(1, c);
                escrito_.assign(1, w);
                ++coluna_;
                return tkPontuacao;
            }
        } else if (c == ':') {
            minusculo_ += c;
            escrito_ += w;
            ++coluna_;
            completo = true;
        } else {
            minusculo_ += c;
            escrito_ += w;
            ++coluna_;
        }
    }
}

Lexer::Lexer(std::vector<std::string>& linhas) {
    auto arquivo = std::make_unique<Arquivo>();
    arquivo->original = &linhas;
    arquivo->linhas.assign(linhas.begin(), linhas.end());
    Iniciar(std::move(arquivo));
}

Lexer::Lexer(std::string_view texto) {
    auto arquivo = std::make_unique<Arquivo>();
    arquivo->linhas.reserve(ContarLinhas(texto));
    Cortar(texto, [&](std::string_view l) { arquivo->linhas.push_back(l); });
    Iniciar(std::move(arquivo));
}

Lexer::~Lexer() = default;

void Lexer::Iniciar(std::unique_ptr<Arquivo> principal) {
    pilha_.push_back(Fonte{principal.get(), 0, 0, -1});
    arquivos_.push_back(std::move(principal));
    Avancar();
}

void Lexer::ProximaLinha() {
    ++linha_;
    coluna_ = 1;
    Avancar();
}

// Makes the next line current, leaving the sources that are exhausted.
void Lexer::Avancar() {
    while (pilha_.back().proxima == pilha_.back().arquivo->linhas.size() && pilha_.size() > 1) {
        const Fonte& f = pilha_.back();
        trechos_.push_back(Trecho{f.arquivo, f.inicioTrecho, f.arquivo->linhas.size()});
        pilha_.pop_back();
    }
    Fonte& f = pilha_.back();
    if (f.proxima == f.arquivo->linhas.size()) {
        atual_ = {};
        temLinha_ = false;
        origem_ = -1;
        return;
    }
    atual_ = f.arquivo->linhas[f.proxima++];
    temLinha_ = true;
    origem_ = f.origem;
}

void Lexer::Inserir(std::unique_ptr<Arquivo> arquivo, int origem) {
    Fonte& f = pilha_.back();
    trechos_.push_back(Trecho{f.arquivo, f.inicioTrecho, f.proxima});
    f.inicioTrecho = f.proxima;
    pilha_.push_back(Fonte{arquivo.get(), 0, 0, origem});
    arquivos_.push_back(std::move(arquivo));
}

void Lexer::InserirLinhas(std::vector<std::string> novas, int origem) {
    auto arquivo = std::make_unique<Arquivo>();
    arquivo->strings = std::move(novas);
    arquivo->linhas.assign(arquivo->strings.begin(), arquivo->strings.end());
    Inserir(std::move(arquivo), origem);
}

void Lexer::InserirTexto(std::string texto, int origem) {
    auto arquivo = std::make_unique<Arquivo>();
    arquivo->texto = std::move(texto);
    arquivo->linhas.reserve(ContarLinhas(arquivo->texto));
    Cortar(arquivo->texto, [&](std::string_view l) { arquivo->linhas.push_back(l); });
    Inserir(std::move(arquivo), origem);
}

void Lexer::Concluir() {
    Arquivo& principal = *arquivos_.front();
    if (arquivos_.size() == 1 || principal.original == nullptr)
        return; // nothing was inserted (the caller's list is the expansion), or nowhere to write
    std::vector<Trecho> trechos = trechos_;
    for (auto it = pilha_.rbegin(); it != pilha_.rend(); ++it)
        trechos.push_back(Trecho{it->arquivo, it->inicioTrecho, it->arquivo->linhas.size()});
    std::size_t total = 0;
    for (const auto& t : trechos)
        total += t.fim - t.inicio;
    std::vector<std::string> expandidas;
    expandidas.reserve(total);
    for (const auto& t : trechos) {
        for (std::size_t i = t.inicio; i < t.fim; ++i) {
            if (t.arquivo->original)
                expandidas.push_back(std::move((*t.arquivo->original)[i]));
            else if (!t.arquivo->strings.empty())
                expandidas.push_back(std::move(t.arquivo->strings[i]));
            else
                expandidas.emplace_back(t.arquivo->linhas[i]);
        }
    }
    *principal.original = std::move(expandidas);
    // The lines moved out: the cursor has nothing left to read.
    principal.linhas.clear();
    arquivos_.resize(1);
    pilha_.assign(1, Fonte{&principal, 0, 0, -1});
    trechos_.clear();
    atual_ = {};
    temLinha_ = false;
    origem_ = -1;
}
