#include "Lexer.h"

#include <boost/regex.hpp>
#include <string_view>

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

// Each expression has one way to match a text: an ambiguous repetition such as [1-9]+\d*
// backtracks quadratically over a long run, and the engine gives up.
struct Expressoes {
    boost::regex decimal{R"(^(0|-?[1-9]\d*)$)"};
    boost::regex fracao{R"(^(0|-?(0|[1-9]\d*))\.(\d+)$)"};
    boost::regex hexadecimal{R"(^0(x|X)([0-9]|[a-fA-F]){1,8}$)"};
    boost::regex label{R"(^[a-zA-Z_]\w*:$)"};
    boost::regex identificador{R"(^[a-zA-Z_]\w*$)"};
};

const Expressoes& Regex() {
    static const Expressoes e;
    return e;
}

bool Casa(const std::string& texto, const boost::regex& re) {
    return boost::regex_match(texto.begin(), texto.end(), re);
}

} // namespace

int Lexer::Classificar(const std::string& texto) {
    if (texto.empty())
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
    // The five expressions are tried in their order; the first character already rules out the
    // ones that cannot match, so most tokens meet a single expression.
    const auto& re = Regex();
    const unsigned char c = static_cast<unsigned char>(texto[0]);
    if ((c >= '0' && c <= '9') || c == '-') {
        if (Casa(texto, re.decimal))
            return tkDecimal;
        if (Casa(texto, re.fracao))
            return tkFracao;
        if (c == '0' && Casa(texto, re.hexadecimal))
            return tkHexadecimal;
        return tkInvalido;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
        if (texto.back() == ':')
            return Casa(texto, re.label) ? tkLabel : tkInvalido;
        return Casa(texto, re.identificador) ? tkIdentificador : tkInvalido;
    }
    return tkInvalido;
}

int Lexer::LerCitacao(const std::string& linha, char aspa, int tipo) {
    const auto tamanho = static_cast<std::int32_t>(linha.size());
    std::int32_t c = coluna_ + 1;
    while (c <= tamanho && linha[c - 1] != aspa) {
        minusculo_ += win1252::Minuscula(linha[c - 1]);
        escrito_ += linha[c - 1];
        ++c;
    }
    if (c > tamanho) {
        // No closing quote: the rest of the line is one unrecognised token, which the statement
        // reports like any other misplaced token.
        escrito_ = linha.substr(inicioToken_ - 1);
        minusculo_ = win1252::Minusculas(escrito_);
        coluna_ = tamanho + 1;
        return tkInvalido;
    }
    coluna_ = c + 1;
    return tipo;
}

int Lexer::ProximoToken() {
    minusculo_.clear();
    escrito_.clear();
    inicioToken_ = coluna_;
    if (atual_ == nullptr)
        return tkFimLinha;
    const std::string& linha = *atual_;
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

Lexer::Lexer(std::vector<std::string>& linhas) : principal_(&linhas) {
    pilha_.push_back(Fonte{&linhas, 0, 0, -1});
    Avancar();
}

void Lexer::ProximaLinha() {
    ++linha_;
    coluna_ = 1;
    Avancar();
}

// Makes the next line current, leaving the sources that are exhausted.
void Lexer::Avancar() {
    while (pilha_.back().proxima == pilha_.back().linhas->size() && pilha_.size() > 1) {
        const Fonte& f = pilha_.back();
        trechos_.push_back(Trecho{f.linhas, f.inicioTrecho, f.linhas->size()});
        pilha_.pop_back();
    }
    Fonte& f = pilha_.back();
    if (f.proxima == f.linhas->size()) {
        atual_ = nullptr;
        origem_ = -1;
        return;
    }
    atual_ = &(*f.linhas)[f.proxima++];
    origem_ = f.origem;
}

void Lexer::InserirLinhas(std::vector<std::string> novas, int origem) {
    Fonte& f = pilha_.back();
    trechos_.push_back(Trecho{f.linhas, f.inicioTrecho, f.proxima});
    f.inicioTrecho = f.proxima;
    incluidas_.push_back(std::make_unique<std::vector<std::string>>(std::move(novas)));
    pilha_.push_back(Fonte{incluidas_.back().get(), 0, 0, origem});
}

void Lexer::Concluir() {
    if (incluidas_.empty())
        return; // nothing was inserted: the caller's list is the expansion
    std::vector<Trecho> trechos = trechos_;
    for (auto it = pilha_.rbegin(); it != pilha_.rend(); ++it)
        trechos.push_back(Trecho{it->linhas, it->inicioTrecho, it->linhas->size()});
    std::size_t total = 0;
    for (const auto& t : trechos)
        total += t.fim - t.inicio;
    std::vector<std::string> expandidas;
    expandidas.reserve(total);
    for (const auto& t : trechos)
        for (std::size_t i = t.inicio; i < t.fim; ++i)
            expandidas.push_back(std::move((*t.linhas)[i]));
    *principal_ = std::move(expandidas);
    // The lines moved out: the cursor has nothing left to read.
    pilha_.assign(1, Fonte{principal_, principal_->size(), principal_->size(), -1});
    incluidas_.clear();
    trechos_.clear();
    atual_ = nullptr;
    origem_ = -1;
}
