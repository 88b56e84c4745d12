#include "Parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "CaminhoSemCaixa.h"
#include "MensagensCompilador.h"
#include "Windows1252.h"

using namespace mensagens;

namespace {

constexpr std::int64_t kMinS32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();
// Largest count of the counted forms: the extension byte holds n - 7 up to 255.
constexpr std::int64_t kMaxContado = 255 + 7;

std::int64_t ConverterDecimal(const std::string& texto) {
    std::int64_t v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return texto[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                               : std::numeric_limits<std::int64_t>::max();
    return v;
}

std::int32_t ConverterHexadecimal(const std::string& texto) {
    std::uint32_t v = 0;
    std::from_chars(texto.data() + 2, texto.data() + texto.size(), v, 16);
    return static_cast<std::int32_t>(v);
}

// Single-precision bits of a decimal text (full stop as separator); false when out of range.
bool ConverterFloat(const std::string& texto, std::int32_t& bits) {
    double d = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), d);
    if (r.ec == std::errc::result_out_of_range && d == 0) {
        d = 0; // underflow: the nearest single is a signed zero
    } else if (r.ec != std::errc() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return false;
    }
    float f = 0;
    const auto rf = std::from_chars(texto.data(), texto.data() + texto.size(), f);
    if (rf.ec != std::errc())
        f = static_cast<float>(d);
    std::memcpy(&bits, &f, sizeof bits);
    return true;
}

std::string Numero(std::int64_t v) {
    return std::to_string(v);
}

// Width code of a memory access.
std::uint8_t Largura(int tipo) {
    switch (tipo) {
    case tvU8:
        return 1;
    case tvU16:
        return 2;
    case tvU32:
    case tvS32:
    case tvFloat:
        return 3;
    case tvS8:
        return 5;
    case tvS16:
        return 6;
    default:
        return 0;
    }
}

int Condicao(const std::string& texto) {
    static const std::unordered_map<std::string, int> kCondicoes = {
        {"eq", 0}, {"neq", 1}, {"gt", 2}, {"gte", 3}, {"lt", 4}, {"lte", 5}, {"z", 6}, {"nz", 7}};
    const auto it = kCondicoes.find(texto);
    return it == kCondicoes.end() ? -1 : it->second;
}

enum class Forma {
    Simples,
    Call,
    Contado1,
    Contado0,
    GetSave,
    Jump,
    Jumpi,
    Load,
    Tipada,
    Shift,
    Store,
    Teste,
    Trap
};

struct Mnemonico {
    Forma forma;
    std::uint8_t base;
};

const std::unordered_map<std::string, Mnemonico>& Mnemonicos() {
    static const std::unordered_map<std::string, Mnemonico> kTabela = {
        {"add", {Forma::Simples, 0xE0}},     {"addf", {Forma::Simples, 0xE1}},
        {"and", {Forma::Simples, 0xEE}},     {"break", {Forma::Simples, 0xFA}},
        {"dec", {Forma::Simples, 0xED}},     {"di", {Forma::Simples, 0xF8}},
        {"div", {Forma::Simples, 0xE6}},     {"divf", {Forma::Simples, 0xE7}},
        {"ei", {Forma::Simples, 0xF9}},      {"inc", {Forma::Simples, 0xEC}},
        {"mod", {Forma::Simples, 0xE8}},     {"mul", {Forma::Simples, 0xE4}},
        {"mulf", {Forma::Simples, 0xE5}},    {"neg", {Forma::Simples, 0xEA}},
        {"negf", {Forma::Simples, 0xEB}},    {"nop", {Forma::Simples, 0xFF}},
        {"not", {Forma::Simples, 0xF1}},     {"or", {Forma::Simples, 0xEF}},
        {"powf", {Forma::Simples, 0xE9}},    {"ret", {Forma::Simples, 0xF5}},
        {"sub", {Forma::Simples, 0xE2}},     {"subf", {Forma::Simples, 0xE3}},
        {"swap", {Forma::Simples, 0xF6}},    {"tobool", {Forma::Simples, 0xF4}},
        {"tofloat", {Forma::Simples, 0xF2}}, {"toint", {Forma::Simples, 0xF3}},
        {"xor", {Forma::Simples, 0xF0}},     {"geti", {Forma::Simples, 0xFB}},
        {"call", {Forma::Call, 0x51}},       {"cframe", {Forma::Contado1, 0x98}},
        {"drop", {Forma::Contado1, 0xC8}},   {"dup", {Forma::Contado1, 0xC0}},
        {"get", {Forma::GetSave, 0x88}},     {"jump", {Forma::Jump, 0x41}},
        {"jumpi", {Forma::Jumpi, 0x30}},     {"load", {Forma::Load, 0}},
        {"loadi", {Forma::Tipada, 0x60}},    {"loadpi", {Forma::Tipada, 0x68}},
        {"retf", {Forma::Contado0, 0x90}},   {"save", {Forma::GetSave, 0xD8}},
        {"shiftl", {Forma::Shift, 0xB0}},    {"shiftr", {Forma::Shift, 0xB8}},
        {"store", {Forma::Store, 0}},        {"storei", {Forma::Tipada, 0x78}},
        {"test", {Forma::Teste, 0xA0}},      {"testf", {Forma::Teste, 0xA8}},
        {"trap", {Forma::Trap, 0xF7}},
    };
    return kTabela;
}

} // namespace

// A reference that a data line records once the whole line is accepted.
struct RefPendente {
    DiretivaReferenciasObj* simbolo = nullptr;
    LabelObj* label = nullptr; // set when the symbol is a label (its line is recorded too)
    bool criarLabel = false;
    std::string nome;
    std::uint32_t deslocamento = 0; // position in the line's buffer
    std::uint8_t modo = 0;
    std::uint32_t adicional = 0;
};

Parser::Parser(const std::string* caminhoProjeto, std::string pastaInclude,
               const std::vector<std::string>* palavrasReservadas, ListaMensagensGenerica* mensagens,
               Projeto* projeto)
    : mensagens_(mensagens), projeto_(projeto), pastaInclude_(std::move(pastaInclude)),
      caminhoProjeto_(caminhoProjeto), palavrasReservadas_(palavrasReservadas) {}

Parser::~Parser() = default;

// ---------------------------------------------------------------------------------------------
// Driver

std::unique_ptr<Objeto> Parser::Parse(std::vector<std::string>& linhas) {
    lexer_.reset();
    objeto_.reset();
    erros_ = 0;
    labelsExportados_.clear();
    varsExportadas_.clear();
    linhas_ = &linhas;
    origem_.assign(linhas.size(), -1);
    inclusoes_.clear();
    reservadas_.clear();
    if (palavrasReservadas_)
        for (const auto& p : *palavrasReservadas_)
            reservadas_.insert(win1252::Minusculas(p));

    try {
        lexer_ = std::make_unique<Lexer>(linhas);
        objeto_ = std::make_unique<Objeto>();

        while (lexer_->Linha() < linhas.size()) {
            switch (Proximo()) {
            case tkDefine:
                Define();
                break;
            case tkVar:
                Variavel();
                break;
            case tkLabel:
                Label();
                break;
            case tkExport:
                Export();
                break;
            case tkImport:
                Import();
                break;
            case tkAttr:
                Atributo();
                break;
            case tkInclude:
                Include();
                break;
            case tkIdentificador:
                Instrucao();
                break;
            case tkFimLinha:
                break;
            case tkDb:
                DadosInteiros(1);
                break;
            case tkDw:
                DadosInteiros(2);
                break;
            case tkDd:
                DadosInteiros(4);
                break;
            case tkDf:
                DadosFloat();
                break;
            case tkDc:
                DadosCaracteres();
                break;
            default:
                Reportar(ExpressaoNaoReconhecida, {Escrito()});
                break;
            }
            lexer_->ProximaLinha();
        }

        for (const auto& nome : labelsExportados_)
            if (!objeto_->ExportarLabel(nome, true))
                Reportar(LabelNaoExiste, {win1252::ParaUtf8(nome)});
        labelsExportados_.clear();
        for (const auto& nome : varsExportadas_)
            if (!objeto_->ExportarVar(nome, true))
                Reportar(VariavelNaoExiste, {win1252::ParaUtf8(nome)});
        varsExportadas_.clear();

        for (const auto& nome : objeto_->GetLabelsNaoDeclarados()) {
            const LabelObj* l = objeto_->GetLabel(nome);
            ReportarTexto(std::string(Texto(LabelNaoDeclarado)) + win1252::ParaUtf8(nome), l ? l->linha : -1);
        }
    } catch (...) {
        // Nothing the statements check should get here (memory exhaustion, say); the compilation
        // still fails visibly.
        Reportar(ErroAoCompilar);
    }

    if (erros_ > 0)
        objeto_.reset();
    lexer_.reset();
    linhas_ = nullptr;
    return std::move(objeto_);
}

void Parser::Reportar(int id, const std::vector<std::string>& argumentos, int linha) {
    ReportarTexto(Formatar(id, argumentos), linha);
}

void Parser::ReportarTexto(const std::string& texto, int linha) {
    if (linha == -1)
        linha = lexer_ ? static_cast<int>(lexer_->Linha()) : -1;
    if (mensagens_)
        mensagens_->AddMensagem(tmErroCompilador, texto, linha, nullptr, projeto_);
    ++erros_;
}

int Parser::Proximo() {
    ultimoTipo_ = lexer_->ProximoToken();
    return ultimoTipo_;
}

std::string Parser::Escrito() const {
    return win1252::ParaUtf8(lexer_->TextoEscrito());
}
std::string Parser::Minusculo() const {
    return win1252::ParaUtf8(lexer_->TextoMinusculo());
}

bool Parser::Pontuacao(char c) const {
    return ultimoTipo_ == tkPontuacao && lexer_->TextoMinusculo().size() == 1 &&
           lexer_->TextoMinusculo()[0] == c;
}

// ---------------------------------------------------------------------------------------------
// Operand readers

bool Parser::EsperarFimDeLinha() {
    if (Proximo() == tkFimLinha)
        return true;
    Reportar(FimDeLinhaEsperado);
    return false;
}

bool Parser::EsperarIdentificador() {
    if (Proximo() == tkIdentificador)
        return true;
    Reportar(ExpressaoInvalida);
    return false;
}

bool Parser::LerNomeDiretiva() {
    if (Proximo() != tkIdentificador) {
        Reportar(NomeDiretivaEsperado);
        return false;
    }
    const std::string& nome = lexer_->TextoMinusculo();
    if (reservadas_.count(nome)) {
        Reportar(PalavraReservada, {Minusculo()});
        return false;
    }
    if (objeto_->ExisteVarOuDefine(nome)) {
        Reportar(DiretivaJaExiste, {Minusculo()});
        return false;
    }
    diretiva_.nome = nome;
    return true;
}

int Parser::LerNomeTipo(const std::string& texto) {
    static const std::unordered_map<std::string, int> kTipos = {
        {"bit", tvBit}, {"u8", tvU8},   {"s8", tvS8},       {"u16", tvU16},    {"s16", tvS16},
        {"u32", tvU32}, {"s32", tvS32}, {"float", tvFloat}, {"array", tvArray}};
    const auto it = kTipos.find(texto);
    return it == kTipos.end() ? tvInvalido : it->second;
}

bool Parser::LerTipo(bool arrays) {
    if (Proximo() != tkIdentificador) {
        Reportar(TipoVariavelEsperado);
        return false;
    }
    const int tipo = LerNomeTipo(lexer_->TextoMinusculo());
    if (tipo == tvInvalido) {
        Reportar(TipoVariavelEsperado);
        return false;
    }
    diretiva_.tipo = static_cast<std::uint8_t>(tipo);
    if (tipo == tvArray && arrays)
        return LerTamanhoArray();
    return true;
}

bool Parser::LerTamanhoArray() {
    Proximo();
    if (!Pontuacao('(')) {
        Reportar(InteiroEntreParenteses);
        return false;
    }
    if (!LerInteiro()) {
        Reportar(InteiroEntreParenteses);
        return false;
    }
    Proximo();
    if (!Pontuacao(')')) {
        Reportar(InteiroEntreParenteses);
        return false;
    }
    if (diretiva_.inteiro < 1 || diretiva_.inteiro > kMaxU32) {
        Reportar(TamanhoArrayEntre);
        return false;
    }
    diretiva_.tamanhoArray = static_cast<std::uint32_t>(diretiva_.inteiro);
    return true;
}

bool Parser::LerInteiro() {
    const int tipo = Proximo();
    if (tipo == tkDecimal) {
        diretiva_.inteiro = ConverterDecimal(lexer_->TextoMinusculo());
        return true;
    }
    if (tipo == tkHexadecimal) {
        diretiva_.inteiro = ConverterHexadecimal(lexer_->TextoMinusculo());
        return true;
    }
    if (tipo == tkIdentificador) {
        const ::Define* d = objeto_->GetDefine(lexer_->TextoMinusculo());
        if (d && d->tipo == tvS32) {
            diretiva_.inteiro = d->valor;
            return true;
        }
    }
    Reportar(NumeroOuDefineInteiro);
    return false;
}

bool Parser::LerFloat() {
    const int tipo = Proximo();
    if ((tipo == tkDecimal || tipo == tkFracao) && ConverterFloat(lexer_->TextoMinusculo(), diretiva_.valor))
        return true;
    Reportar(NumeroParaFloat);
    return false;
}

bool Parser::LerValor() {
    const int tipo = Proximo();
    const std::string& texto = lexer_->TextoMinusculo();
    switch (tipo) {
    case tkDecimal: {
        const std::int64_t v = ConverterDecimal(texto);
        if (v < kMinS32 || v > kMaxU32) {
            Reportar(NumeroEntre, {Numero(kMinS32), Numero(kMaxU32)});
            return false;
        }
        diretiva_.tipo = tvS32;
        diretiva_.valor = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    case tkHexadecimal:
        diretiva_.tipo = tvS32;
        diretiva_.valor = ConverterHexadecimal(texto);
        return true;
    case tkFracao:
        if (!ConverterFloat(texto, diretiva_.valor)) {
            Reportar(NumeroParaFloat);
            return false;
        }
        diretiva_.tipo = tvFloat;
        return true;
    case tkIdentificador:
        if (const ::Define* d = objeto_->GetDefine(texto)) {
            diretiva_.tipo = d->tipo;
            diretiva_.valor = d->valor;
            return true;
        }
        if (texto == "true" || texto == "false") {
            diretiva_.tipo = tvS32;
            diretiva_.valor = texto == "true" ? -1 : 0;
            return true;
        }
        break;
    default:
        break;
    }
    Reportar(NumeroOuDefineEsperado);
    return false;
}

bool Parser::LerOffset() {
    if (Proximo() != tkDecimal) {
        Reportar(InteiroParaOffset);
        return false;
    }
    const std::int64_t v = ConverterDecimal(lexer_->TextoMinusculo());
    if (v < 0 || v > kMaxU32) {
        Reportar(OffsetAtributoEntre);
        return false;
    }
    diretiva_.offsetAtributo = static_cast<std::uint32_t>(v);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Directives

void Parser::Define() {
    if (!LerNomeDiretiva() || !LerValor() || !EsperarFimDeLinha())
        return;
    if (diretiva_.tipo == tvFloat)
        objeto_->AddDefineFloat(diretiva_.nome, diretiva_.valor);
    else
        objeto_->AddDefineInteiro(diretiva_.nome, diretiva_.valor);
}

void Parser::Variavel() {
    if (!LerNomeDiretiva() || !LerTipo(true) || !EsperarFimDeLinha())
        return;
    const int escalar = VarObj::GetTamanhoPorTipo(static_cast<TipoVar>(diretiva_.tipo));
    const std::uint64_t tamanho =
        diretiva_.tipo == tvArray ? diretiva_.tamanhoArray : static_cast<std::uint64_t>(escalar);
    if (objeto_->GetTamanhoVars() + tamanho > static_cast<std::uint64_t>(kMaxU32)) {
        Reportar(MemoriaDadosExcedida);
        return;
    }
    objeto_->AddVar(diretiva_.nome, static_cast<TipoVar>(diretiva_.tipo), false,
                    diretiva_.tipo == tvArray ? diretiva_.tamanhoArray : 0);
}

void Parser::Label() {
    std::string nome = lexer_->TextoMinusculo();
    nome.pop_back(); // the colon
    LabelObj* label = objeto_->GetLabel(nome);
    if (label && label->importado) {
        // Defining here what another object provides would leave two different addresses.
        Reportar(LabelJaDeclarado, {win1252::ParaUtf8(nome)});
        return;
    }
    if (label)
        label->definido = 1;
    else
        label = objeto_->AddLabel(nome, false, true);
    label->valor = objeto_->GetPosicao();

    const int tipo = Proximo();
    if (tipo == tkFimLinha)
        return;
    if (tipo == tkIdentificador)
        Instrucao();
    else
        Reportar(InstrucaoNaoReconhecida, {Escrito()});
}

void Parser::Export() {
    if (!EsperarIdentificador())
        return;
    const std::string palavra = lexer_->TextoMinusculo();
    if (palavra != "var" && palavra != "label") {
        Reportar(ErroDiretivaExportacao);
        return;
    }
    if (!EsperarIdentificador())
        return;
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;
    (palavra == "var" ? varsExportadas_ : labelsExportados_).push_back(nome);
}

void Parser::Import() {
    if (!EsperarIdentificador())
        return;
    const std::string palavra = lexer_->TextoMinusculo();
    if (palavra == "var") {
        if (!LerNomeDiretiva() || !LerTipo(true) || !EsperarFimDeLinha())
            return;
        objeto_->AddVar(diretiva_.nome, static_cast<TipoVar>(diretiva_.tipo), true,
                        diretiva_.tipo == tvArray ? diretiva_.tamanhoArray : 0xFFFFFFFFu);
    } else if (palavra == "label") {
        if (!LerNomeDiretiva() || !EsperarFimDeLinha())
            return;
        LabelObj* label = objeto_->GetLabel(diretiva_.nome);
        if (label && label->definido && !label->importado) {
            Reportar(LabelJaDeclarado, {win1252::ParaUtf8(diretiva_.nome)});
            return;
        }
        // A label already referenced by a forward jump becomes the imported one: one symbol.
        if (label) {
            label->importado = 1;
            label->definido = 1;
        } else {
            label = objeto_->AddLabel(diretiva_.nome, true, true);
        }
        label->linha = static_cast<std::int32_t>(lexer_->Linha());
    } else {
        Reportar(ErroDiretivaExterna);
    }
}

void Parser::Atributo() {
    if (!EsperarIdentificador())
        return;
    const std::string palavra = lexer_->TextoMinusculo();
    if (palavra == "var") {
        if (!LerNomeDiretiva() || !LerTipo(false) || !LerOffset() || !EsperarFimDeLinha())
            return;
        objeto_->AddAttr(diretiva_.nome, diretiva_.offsetAtributo, diretiva_.tipo);
    } else if (palavra == "param") {
        if (!LerNomeDiretiva() || !LerOffset() || !EsperarFimDeLinha())
            return;
        objeto_->AddAttr(diretiva_.nome, diretiva_.offsetAtributo, tvInvalido);
    }
    // Any other word: the line is ignored.
}

void Parser::Include() {
    if (Proximo() != tkTexto) {
        Reportar(NomeArquivoEsperado);
        return;
    }
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;

    namespace fs = std::filesystem;
    std::optional<fs::path> arquivo;
    if (!pastaInclude_.empty())
        arquivo = caminho::ProcurarSemCaixa(fs::path(pastaInclude_), nome);
    if (!arquivo || fs::is_directory(*arquivo)) {
        std::string pasta;
        if (caminhoProjeto_) {
            const auto barra = caminhoProjeto_->find_last_of("/\\");
            if (barra != std::string::npos)
                pasta = caminhoProjeto_->substr(0, barra + 1);
        }
        arquivo = caminho::ProcurarSemCaixa(pasta.empty() ? fs::path(".") : fs::path(pasta), nome);
    }
    const std::string nomeUtf8 = win1252::ParaUtf8(nome);
    std::error_code ec;
    if (!arquivo || fs::is_directory(*arquivo, ec)) {
        Reportar(ArquivoNaoEncontrado, {nomeUtf8});
        return;
    }

    const fs::path canonico = fs::weakly_canonical(*arquivo, ec);
    const std::string chave = ec ? arquivo->string() : canonico.string();
    const std::uint32_t linhaAtual = lexer_->Linha();
    for (int i = origem_[linhaAtual]; i >= 0; i = inclusoes_[i].pai) {
        if (inclusoes_[i].arquivo == chave) {
            Reportar(InclusaoRecursiva, {nomeUtf8});
            return;
        }
    }

    std::ifstream entrada(*arquivo, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    if (!entrada.good() && !entrada.eof()) {
        Reportar(ErroLeituraArquivo, {nomeUtf8});
        return;
    }
    std::vector<std::string> novas = win1252::DividirLinhas(win1252::DecodificarArquivo(bytes));
    for (auto& l : novas)
        l = win1252::DeUtf8(l);

    inclusoes_.push_back(Inclusao{chave, origem_[linhaAtual]});
    origem_.insert(origem_.begin() + linhaAtual + 1, novas.size(), static_cast<int>(inclusoes_.size() - 1));
    lexer_->InserirLinhas(novas);
}

// ---------------------------------------------------------------------------------------------
// Data statements

bool Parser::EnderecoDados(std::vector<std::uint8_t>& buffer, RefPendente& ref) {
    if (!EsperarIdentificador())
        return false;
    ref.nome = lexer_->TextoMinusculo();
    const int tipo = Proximo();
    if (tipo == tkFimLinha) {
        if (VarObj* v = objeto_->GetVar(ref.nome)) {
            ref.simbolo = v;
            ref.modo = mrEnderecoVar;
        } else {
            ref.label = objeto_->GetLabel(ref.nome);
            ref.criarLabel = ref.label == nullptr;
            ref.modo = mrLabelAbsoluto;
        }
    } else if (tipo == tkPontuacao) {
        if (!Pontuacao('[')) {
            Reportar(EsperadoColcheteAbertoEndereco);
            return false;
        }
        if (!LerInteiro())
            return false;
        const std::int64_t indice = diretiva_.inteiro;
        Proximo();
        if (!Pontuacao(']')) {
            Reportar(EsperadoColcheteFechadoOffset);
            return false;
        }
        if (!EsperarFimDeLinha())
            return false;
        VarObj* v = objeto_->GetVar(ref.nome);
        const std::string nome = win1252::ParaUtf8(ref.nome);
        if (!v) {
            Reportar(VariavelNaoExiste, {nome});
            return false;
        }
        if (v->tipo != tvArray && v->tipo != tvDynArray) {
            Reportar(VariavelNaoArray, {nome});
            return false;
        }
        if (indice < 0 || indice >= static_cast<std::int64_t>(v->tamanho)) {
            Reportar(IndiceExtrapola, {nome});
            return false;
        }
        ref.simbolo = v;
        ref.modo = mrEnderecoVar;
        ref.adicional = static_cast<std::uint32_t>(indice);
    } else {
        lexer_->Voltar();
        EsperarFimDeLinha();
        return false;
    }
    ref.deslocamento = static_cast<std::uint32_t>(buffer.size());
    buffer.insert(buffer.end(), 4, 0);
    return true;
}

// After a data element: 1 when a comma follows, 0 at the end of the line, -1 (reported) otherwise.
int Parser::FimDoElemento() {
    Proximo();
    if (Pontuacao(','))
        return 1;
    lexer_->Voltar();
    return EsperarFimDeLinha() ? 0 : -1;
}

void Parser::DadosInteiros(int bytes) {
    const std::int64_t minimo = -(std::int64_t{1} << (8 * bytes - 1));
    const std::int64_t maximo = (std::int64_t{1} << (8 * bytes)) - 1;
    std::vector<std::uint8_t> buffer;
    RefPendente ref;
    bool temRef = false;
    for (;;) {
        if (bytes == 4) {
            if (Proximo() == tkPontuacao) {
                if (!Pontuacao('&')) {
                    Reportar(ExpressaoInvalidaNomeada, {Escrito()});
                    return;
                }
                // An address ends the line (the reader checked it).
                if (!EnderecoDados(buffer, ref))
                    return;
                temRef = true;
                break;
            }
            lexer_->Voltar();
        }
        if (!LerInteiro())
            return;
        const std::int64_t v = diretiva_.inteiro;
        if (v < minimo || v > maximo) {
            Reportar(NumeroEntre, {Numero(minimo), Numero(maximo)});
            return;
        }
        for (int i = bytes - 1; i >= 0; --i)
            buffer.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        const int fim = FimDoElemento();
        if (fim < 0)
            return;
        if (fim == 0)
            break;
    }
    const std::uint32_t inicio = objeto_->GetPosicao();
    if (temRef) {
        LabelObj* label = ref.label;
        if (ref.criarLabel)
            label = objeto_->AddLabel(ref.nome, false, false);
        DiretivaReferenciasObj* simbolo = ref.simbolo;
        if (label) {
            label->linha = static_cast<std::int32_t>(lexer_->Linha());
            simbolo = label;
        }
        simbolo->AddReferencia(inicio + ref.deslocamento, 4, 1, ref.modo, 0, ref.adicional);
    }
    objeto_->EscreverPmem(buffer.data(), buffer.size());
}

void Parser::DadosFloat() {
    std::vector<std::uint8_t> buffer;
    for (;;) {
        if (!LerFloat())
            return;
        const auto bits = static_cast<std::uint32_t>(diretiva_.valor);
        for (int i = 3; i >= 0; --i)
            buffer.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        const int fim = FimDoElemento();
        if (fim < 0)
            return;
        if (fim == 0)
            break;
    }
    objeto_->EscreverPmem(buffer.data(), buffer.size());
}

void Parser::DadosCaracteres() {
    std::vector<std::uint8_t> buffer;
    for (;;) {
        const int tipo = Proximo();
        if (tipo == tkCaracter) {
            const std::string& texto = lexer_->TextoEscrito();
            buffer.insert(buffer.end(), texto.begin(), texto.end());
        } else if (tipo == tkDecimal || tipo == tkHexadecimal) {
            lexer_->Voltar();
            LerInteiro();
            if (diretiva_.inteiro < -128 || diretiva_.inteiro > 127) {
                Reportar(NumeroEntreCaractere);
                return;
            }
            buffer.push_back(static_cast<std::uint8_t>(diretiva_.inteiro));
        } else {
            Reportar(ExpressaoInvalidaNomeada, {Escrito()});
            return;
        }
        const int fim = FimDoElemento();
        if (fim < 0)
            return;
        if (fim == 0)
            break;
    }
    objeto_->EscreverPmem(buffer.data(), buffer.size());
}

// ---------------------------------------------------------------------------------------------
// Instructions

void Parser::Instrucao() {
    const auto& tabela = Mnemonicos();
    const auto it = tabela.find(lexer_->TextoMinusculo());
    if (it == tabela.end()) {
        Reportar(InstrucaoNaoReconhecida, {Escrito()});
        return;
    }
    const Mnemonico m = it->second;
    switch (m.forma) {
    case Forma::Simples:
        Emitir(m.base);
        break;
    case Forma::Call:
    case Forma::Jump:
        JumpCall(m.base);
        break;
    case Forma::Contado1:
        Contado(m.base, 1, 1);
        break;
    case Forma::Contado0:
        Contado(m.base, 0, 0);
        break;
    case Forma::GetSave:
        GetSave(m.base);
        break;
    case Forma::Jumpi:
        Jumpi();
        break;
    case Forma::Load:
        Load();
        break;
    case Forma::Tipada:
        Tipada(m.base);
        break;
    case Forma::Shift:
        Shift(m.base);
        break;
    case Forma::Store:
        Store();
        break;
    case Forma::Teste:
        Teste(m.base);
        break;
    case Forma::Trap:
        Trap();
        break;
    }
}

void Parser::EmitirContado(std::uint8_t base, int n) {
    if (n < 7) {
        Emitir(static_cast<std::uint8_t>(base + n));
    } else {
        Emitir(static_cast<std::uint8_t>(base + 7));
        Emitir(static_cast<std::uint8_t>(n - 7));
    }
}

// padrao < 0: the count is required. primeiro: 1 for forms counted from 1, 0 from 0.
void Parser::Contado(std::uint8_t base, int padrao, int primeiro) {
    std::int64_t contagem = padrao;
    if (padrao < 0 || Proximo() != tkFimLinha) {
        if (padrao >= 0)
            lexer_->Voltar();
        if (!LerInteiro())
            return;
        contagem = diretiva_.inteiro;
        const std::int64_t n = contagem - primeiro;
        if (n < 0 || n > kMaxContado) {
            Reportar(primeiro == 1 ? ContagemEntre1e264 : NumeroEntre0e263);
            return;
        }
        if (!EsperarFimDeLinha())
            return;
    }
    EmitirContado(base, static_cast<int>(contagem - primeiro));
}

void Parser::GetSave(std::uint8_t base) {
    if (Proximo() == tkDecimal) {
        lexer_->Voltar();
        Contado(base, -1, 0);
        return;
    }
    lexer_->Voltar();
    if (!EsperarIdentificador())
        return;
    const std::uint32_t posicao = objeto_->GetPosicao();
    const std::string nome = lexer_->TextoMinusculo();
    if (nome == "this") {
        if (EsperarFimDeLinha())
            Emitir(base);
        return;
    }
    const AttrObj* attr = objeto_->GetAttr(nome);
    if (!attr) {
        Reportar(AtributoNaoExiste, {Escrito()});
        return;
    }
    if (attr->tipo != tvInvalido) {
        Reportar(AtributoEhVariavel, {Escrito()});
        return;
    }
    const std::string escrito = Escrito();
    if (!EsperarFimDeLinha())
        return;
    if (attr->valor > kMaxContado) {
        Reportar(OffsetUsoAtributoEntre, {escrito, Numero(kMaxContado)});
        return;
    }
    EmitirContado(base, static_cast<int>(attr->valor));
    objeto_->AddUsoAttr(std::make_unique<AttrObj>(attr->nome, posicao, tvInvalido));
}

void Parser::JumpCall(std::uint8_t base) {
    if (!EsperarIdentificador())
        return;
    std::uint8_t op = base;
    const std::string& palavra = lexer_->TextoMinusculo();
    if (palavra == "false" || palavra == "true" || palavra == "always") {
        op = static_cast<std::uint8_t>(base + (palavra == "false" ? 8 : palavra == "true" ? 12 : 0));
        if (!EsperarIdentificador())
            return;
    }
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;
    LabelObj* label = objeto_->GetLabel(nome);
    if (!label)
        label = objeto_->AddLabel(nome, false, false);
    Emitir(op);
    label->AddReferencia(objeto_->GetPosicao(), 2, 0, mrLabelRelativo, 0, 0);
    Emitir(0);
    Emitir(0);
}

void Parser::Jumpi() {
    std::uint8_t op = 0x30;
    if (Proximo() != tkFimLinha) {
        lexer_->Voltar();
        if (!EsperarIdentificador())
            return;
        const std::string& palavra = lexer_->TextoMinusculo();
        if (palavra == "false")
            op = 0x32;
        else if (palavra == "true")
            op = 0x33;
        else if (palavra != "always") {
            Reportar(CondicaoJumpi);
            return;
        }
        if (!EsperarFimDeLinha())
            return;
    }
    Emitir(op);
}

void Parser::Tipada(std::uint8_t base) {
    if (!EsperarIdentificador())
        return;
    const int tipo = LerNomeTipo(lexer_->TextoMinusculo());
    if (tipo == tvInvalido) {
        Reportar(TipoInvalidoVariavel);
        return;
    }
    if (EsperarFimDeLinha())
        Emitir(static_cast<std::uint8_t>(base + Largura(tipo)));
}

void Parser::Shift(std::uint8_t base) {
    std::int64_t contagem = 1;
    if (Proximo() != tkFimLinha) {
        lexer_->Voltar();
        if (!LerInteiro() || !EsperarFimDeLinha())
            return;
        contagem = diretiva_.inteiro;
        if (contagem < 1 || contagem > 8) {
            Reportar(ShiftEntre1e8);
            return;
        }
    }
    Emitir(static_cast<std::uint8_t>(base + contagem - 1));
}

void Parser::Teste(std::uint8_t base) {
    if (!EsperarIdentificador())
        return;
    const int condicao = Condicao(lexer_->TextoMinusculo());
    if (condicao < 0) {
        Reportar(ExpressaoInvalidaNomeada, {Escrito()});
        return;
    }
    if (EsperarFimDeLinha())
        Emitir(static_cast<std::uint8_t>(base + condicao));
}

void Parser::Trap() {
    if (!LerInteiro() || !EsperarFimDeLinha())
        return;
    if (diretiva_.inteiro < 0 || diretiva_.inteiro > 254) {
        Reportar(TrapEntre0e254);
        return;
    }
    Emitir(0xF7);
    Emitir(static_cast<std::uint8_t>(diretiva_.inteiro));
}

void Parser::Load() {
    const int tipo = Proximo();
    if (tipo == tkIdentificador) {
        const std::string& palavra = lexer_->TextoMinusculo();
        if (palavra == "true" || palavra == "false" || objeto_->GetDefine(palavra)) {
            lexer_->Voltar();
            Imediato();
        } else if (palavra == "offset") {
            OffsetAtributo();
        } else if (palavra == "this") {
            AcessoAtributo(0x70, -1);
        } else if (const int t = LerNomeTipo(palavra); t != tvInvalido && t != tvArray) {
            AcessoTipado(0x70, 0x00, t);
        } else {
            Reportar(ExpressaoInvalidaNomeada, {Escrito()});
        }
    } else if (tipo == tkPontuacao) {
        if (Pontuacao('[')) {
            lexer_->Voltar();
            AcessoMemoria(0x00, -1);
        } else if (Pontuacao('&')) {
            Endereco();
        } else {
            Reportar(ExpressaoDesconhecida, {Escrito()});
        }
    } else {
        lexer_->Voltar();
        Imediato();
    }
}

void Parser::Store() {
    const int tipo = Proximo();
    if (tipo == tkIdentificador) {
        const std::string& palavra = lexer_->TextoMinusculo();
        if (palavra == "this") {
            AcessoAtributo(0x80, -1);
        } else if (const int t = LerNomeTipo(palavra); t != tvInvalido && t != tvArray) {
            AcessoTipado(0x80, 0x20, t);
        } else {
            Reportar(ExpressaoInvalidaNomeada, {Escrito()});
        }
    } else if (Pontuacao('[')) {
        lexer_->Voltar();
        AcessoMemoria(0x20, -1);
    } else if (tipo == tkFimLinha) {
        Reportar(ExpressaoInvalida);
    } else {
        Reportar(ExpressaoInvalidaNomeada, {Escrito()});
    }
}

// A type name before the operand: `this[...]` or a bracketed variable, with that width.
void Parser::AcessoTipado(std::uint8_t baseAtributo, std::uint8_t baseMemoria, int tipo) {
    if (Proximo() == tkIdentificador) {
        AcessoAtributo(baseAtributo, tipo);
    } else {
        lexer_->Voltar();
        AcessoMemoria(baseMemoria, tipo);
    }
}

void Parser::Imediato() {
    if (!LerValor() || !EsperarFimDeLinha())
        return;
    EmitirImediato(static_cast<std::uint32_t>(diretiva_.valor), diretiva_.valor < 0);
}

// D0 + (4 when the omitted upper bytes are ones) + (size - 1), then the bytes that differ from them.
void Parser::EmitirImediato(std::uint32_t v, bool negativo) {
    int bit = 31;
    while (bit >= 0 && (((v >> bit) & 1u) != 0) == negativo)
        --bit;
    const int tamanho = bit < 8 ? 1 : bit < 16 ? 2 : bit < 24 ? 3 : 4;
    Emitir(static_cast<std::uint8_t>(0xD0 + (negativo ? 4 : 0) + tamanho - 1));
    for (int i = tamanho - 1; i >= 0; --i)
        Emitir(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Parser::Endereco() {
    if (!EsperarIdentificador())
        return;
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;
    const std::uint32_t posicao = objeto_->GetPosicao() + 1;
    if (VarObj* v = objeto_->GetVar(nome)) {
        v->AddReferencia(posicao, 2, 0, mrEnderecoVar, 0, 0);
    } else {
        LabelObj* label = objeto_->GetLabel(nome);
        if (!label)
            label = objeto_->AddLabel(nome, false, false);
        label->AddReferencia(posicao, 2, 0, mrLabelAbsoluto, 0, 0);
    }
    Emitir(0xD1);
    Emitir(0);
    Emitir(0);
}

void Parser::AcessoMemoria(std::uint8_t base, int tipo) {
    Proximo();
    if (!Pontuacao('[')) {
        Reportar(EsperadoColcheteAberto);
        return;
    }
    if (!EsperarIdentificador())
        return;
    const std::string nome = lexer_->TextoMinusculo();
    Proximo();
    if (!Pontuacao(']')) {
        Reportar(EsperadoColcheteFechado);
        return;
    }
    if (!EsperarFimDeLinha())
        return;
    VarObj* v = objeto_->GetVar(nome);
    if (!v) {
        Reportar(VariavelNaoExiste, {win1252::ParaUtf8(nome)});
        return;
    }
    Emitir(static_cast<std::uint8_t>(base + Largura(tipo < 0 ? v->tipo : tipo) * 4 + 1));
    v->AddReferencia(objeto_->GetPosicao(), 2, 0, mrEnderecoVar, 0, 0);
    Emitir(0);
    Emitir(0);
}

void Parser::AcessoAtributo(std::uint8_t base, int tipo) {
    if (lexer_->TextoMinusculo() != "this") {
        Reportar(ExpressaoDesconhecida, {Escrito()});
        return;
    }
    Proximo();
    if (!Pontuacao('[')) {
        Reportar(EsperadoColcheteDepoisThis);
        return;
    }
    if (!EsperarIdentificador())
        return;
    const AttrObj* attr = objeto_->GetAttr(lexer_->TextoMinusculo());
    const std::string escrito = Escrito();
    if (!attr) {
        Reportar(AtributoNaoExiste, {escrito});
        return;
    }
    if (attr->tipo == tvInvalido) {
        Reportar(AtributoEhParametro, {escrito});
        return;
    }
    Proximo();
    if (!Pontuacao(']')) {
        Reportar(EsperadoColcheteFechadoOffset);
        return;
    }
    if (!EsperarFimDeLinha())
        return;
    if (attr->valor > 255) {
        Reportar(OffsetUsoAtributoEntre, {escrito, "255"});
        return;
    }
    const std::uint32_t posicao = objeto_->GetPosicao();
    Emitir(static_cast<std::uint8_t>(base + Largura(tipo < 0 ? attr->tipo : tipo)));
    Emitir(static_cast<std::uint8_t>(attr->valor));
    objeto_->AddUsoAttr(std::make_unique<AttrObj>(attr->nome, posicao, attr->tipo));
}

void Parser::OffsetAtributo() {
    Proximo();
    if (!Pontuacao('[')) {
        Reportar(EsperadoColcheteAbertoEndereco);
        return;
    }
    if (!EsperarIdentificador())
        return;
    const std::string nome = lexer_->TextoMinusculo();
    Proximo();
    if (!Pontuacao(']')) {
        Reportar(EsperadoColcheteFechadoOffsetAttr);
        return;
    }
    if (!EsperarFimDeLinha())
        return;
    const AttrObj* attr = objeto_->GetAttr(nome);
    if (!attr) {
        Reportar(AtributoOffsetNaoExiste, {win1252::ParaUtf8(nome)});
        return;
    }
    EmitirImediato(attr->valor, false);
}
