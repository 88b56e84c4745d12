/*
 * Assembles source into an Objeto one line at a time: the loop in Compilar takes a line's first
 * token, runs the statement it selects and moves to the next line. Operand readers leave what they
 * read in the shared diretiva_ and report their own errors, so a statement chains them with || in
 * the order of the text and gives up at the first false. Data lines collect their bytes in a local
 * buffer and reach program memory once the whole line is accepted. Included files are inserted
 * into the lexer and read by the same loop, while exports wait in lists until the source ends.
 * Errors are counted in erros_, and a single one discards the object.
 */
#include "Parser.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "CaminhoSemCaixa.h"
#include "DecodificacaoFonte.h"
#include "MensagensCompilador.h"
#include "MotivoSistema.h"
#include "Windows1252.h"

using namespace mensagens;

namespace {

// Kept as 64-bit values so that comparisons with wider numbers do not wrap. The upper one also
// bounds array sizes and the total data memory.
constexpr std::int64_t kMinS32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// A decimal literal is a 32-bit number, signed or not; one that fits neither cannot be read.
std::int64_t ConverterDecimal(const std::string& texto) {
    std::int64_t v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    // On overflow from_chars leaves v at 0, which would pass the range test, so the error code is
    // checked too. 4294967295 is accepted and 4294967296 throws; Compilar catches that and reads
    // no further lines.
    if (r.ec == std::errc::result_out_of_range || v < kMinS32 || v > kMaxU32)
        throw LiteralIlegivel{NumeroAlemDe32Bits, texto};
    return v;
}

// Skips the two-character prefix and takes the digits as a 32-bit pattern, not as a magnitude:
// FFFFFFFF gives -1, whereas the decimal 4294967295 stays positive in ConverterDecimal.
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
    // Reading the text again as a single rounds it once. Narrowing d would round a second time and
    // could change the last bit.
    const auto rf = std::from_chars(texto.data(), texto.data() + texto.size(), f);
    // A value that a double holds but that is too small for a single, such as 1e-60, may be
    // refused here; the narrowed double then supplies the result. The magnitude test above keeps
    // this conversion within range.
    if (rf.ec != std::errc())
        f = static_cast<float>(d);
    // Copies the representation, not the value: 1.0 becomes 0x3F800000.
    std::memcpy(&bits, &f, sizeof bits);
    return true;
}

// What includes may bring into one compilation: each file, and all of them together (files that
// include each other twice would otherwise double the source at every level).
constexpr std::uintmax_t kMaxBytesArquivo = std::uintmax_t{64} << 20;
// The totals are charged per inclusion, so a file included twice counts twice. They come to 256
// MiB of source, 1,048,576 lines and 4,096 inclusions in one compilation.
constexpr std::uintmax_t kMaxBytesIncluidos = std::uintmax_t{256} << 20;
constexpr std::size_t kMaxLinhasIncluidas = std::size_t{1} << 20;
constexpr std::size_t kMaxInclusoes = std::size_t{1} << 12;

using arquivo::Leitura;
using arquivo::LerArquivoComum;
using arquivo::OQueHa;

std::string Numero(std::int64_t v) {
    return std::to_string(v);
}

} // namespace

// A reference that a data line records once the whole line is accepted.
struct RefPendente {
    // Set by EnderecoDados for a variable; for a label it stays null until DadosInteiros points it
    // at the label.
    DiretivaReferenciasObj* simbolo = nullptr;
    LabelObj* label = nullptr; // set when the symbol is a label (its line is recorded too)
    // True when the name is neither a variable nor a label yet. Creation waits for the line to be
    // accepted, so a rejected line adds no label to the object.
    bool criarLabel = false;
    std::string nome;
    std::uint32_t deslocamento = 0; // position in the line's buffer
    std::uint8_t modo = 0;
    // Index inside the array for the bracketed form, 0 for a plain name.
    std::uint32_t adicional = 0;
};

// The pointers are stored, not what they point to, so their targets must outlive the parser. The
// project path, the reserved words and the message list may each be null; the code tests them
// before use.
Parser::Parser(const std::string* caminhoProjeto, std::string pastaInclude,
               const std::vector<std::string>* palavrasReservadas, ListaMensagensGenerica* mensagens,
               Projeto* projeto)
    : mensagens_(mensagens), projeto_(projeto), pastaInclude_(std::move(pastaInclude)),
      caminhoProjeto_(caminhoProjeto), palavrasReservadas_(palavrasReservadas) {}

Parser::~Parser() = default;

// ---------------------------------------------------------------------------------------------
// Driver

std::unique_ptr<Objeto> Parser::Parse(std::vector<std::string>& linhas) {
    // Capturing by reference is enough because Compilar calls the lambda before it returns.
    return Compilar([&linhas] { return std::make_unique<Lexer>(linhas); });
}

std::unique_ptr<Objeto> Parser::Parse(std::string_view texto) {
    return Compilar([texto] { return std::make_unique<Lexer>(texto); });
}

// Shared by both Parse overloads. The lexer comes from a callable so that a failure while building
// it falls inside the try below and is reported like other errors.
std::unique_ptr<Objeto> Parser::Compilar(const std::function<std::unique_ptr<Lexer>()>& criarLexer) {
    // State of the previous run is cleared here rather than at the end, which lets one parser
    // compile repeatedly and keeps Lidos() readable after a compilation.
    lexer_.reset();
    objeto_.reset();
    erros_ = 0;
    labelsExportados_.clear();
    varsExportadas_.clear();
    inclusoes_.clear();
    lidos_.clear();
    bytesIncluidos_ = 0;
    linhasIncluidas_ = 0;
    // Stored in lower case because LerNomeDiretiva looks names up by the lexer's lower-case text.
    // The list is read afresh on each compilation.
    reservadas_.clear();
    if (palavrasReservadas_)
        for (const auto& p : *palavrasReservadas_)
            reservadas_.insert(win1252::Minusculas(p));

    try {
        lexer_ = criarLexer();
        objeto_ = std::make_unique<Objeto>();

        // A statement may stop in the middle of a line after an error. ProximaLinha drops whatever
        // is left, so the following lines are still checked and one run can report errors from
        // several of them.
        while (!lexer_->Fim()) {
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
                // The argument is the size of each element in bytes.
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

        // Exports are settled here because the exported name may be declared further down than its
        // export line.
        for (const auto& nome : labelsExportados_)
            if (!objeto_->ExportarLabel(nome, true))
                Reportar(LabelNaoExiste, {win1252::ParaUtf8(nome)});
        labelsExportados_.clear();
        for (const auto& nome : varsExportadas_)
            if (!objeto_->ExportarVar(nome, true))
                Reportar(VariavelNaoExiste, {win1252::ParaUtf8(nome)});
        varsExportadas_.clear();

        // By now a label that was referenced ahead of its definition has had its chance to be
        // defined. The message carries the line stored in the label, since the current line is
        // already the end of the source.
        for (const auto& nome : objeto_->GetLabelsNaoDeclarados()) {
            const LabelObj* l = objeto_->GetLabel(nome);
            ReportarTexto(std::string(Texto(LabelNaoDeclarado)) + win1252::ParaUtf8(nome), l ? l->linha : -1);
        }
    } catch (const LiteralIlegivel& e) {
        // The rest of the source is not read: later lines and the end-of-source checks say nothing.
        Reportar(e.mensagem, {win1252::ParaUtf8(e.texto)});
    } catch (...) {
        // Nothing the statements check should get here (memory exhaustion, say); the compilation
        // still fails visibly.
        Reportar(ErroAoCompilar);
    }

    if (erros_ > 0)
        objeto_.reset();
    // The lexer is null here when criarLexer itself threw.
    if (lexer_)
        lexer_->Concluir();
    lexer_.reset();
    // A member is not moved implicitly on return, so std::move is required; it also leaves objeto_
    // null. The caller gets null if an error dropped the object above.
    return std::move(objeto_);
}

void Parser::Reportar(int id, const std::vector<std::string>& argumentos, int linha) {
    ReportarTexto(Formatar(id, argumentos), linha);
}

// Both reporting methods end here, so the error count is complete. It rises even without a message
// list, which keeps a compilation with nowhere to report from passing as successful.
void Parser::ReportarTexto(const std::string& texto, int linha) {
    // Stays -1 when there is no lexer to ask for the current line.
    if (linha == -1)
        linha = lexer_ ? static_cast<int>(lexer_->Linha()) : -1;
    if (mensagens_)
        mensagens_->AddMensagem(tmErroCompilador, texto, linha, nullptr, projeto_);
    ++erros_;
}

// Remembers the token type for Pontuacao. The lexer's Voltar does not restore ultimoTipo_, so
// Pontuacao must be asked right after Proximo, before any step back.
int Parser::Proximo() {
    ultimoTipo_ = lexer_->ProximoToken();
    return ultimoTipo_;
}

// Converts to UTF-8 for messages. Names kept in the object and used for look-ups remain the
// lexer's Windows-1252 bytes.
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

// Refuses reserved words and names already taken by a variable or a define. Labels are not looked
// at here, which is why Import checks for them itself.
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
    // Copied because the readers that follow in the chain move the lexer on to other tokens.
    diretiva_.nome = nome;
    return true;
}

// Expects lower-case text and returns tvInvalido for an unknown word. tvDynArray has no entry, so
// source text cannot name it.
int Parser::LerNomeTipo(const std::string& texto) {
    static const std::unordered_map<std::string, int> kTipos = {
        {"bit", tvBit}, {"u8", tvU8},   {"s8", tvS8},       {"u16", tvU16},    {"s16", tvS16},
        {"u32", tvU32}, {"s32", tvS32}, {"float", tvFloat}, {"array", tvArray}};
    const auto it = kTipos.find(texto);
    return it == kTipos.end() ? tvInvalido : it->second;
}

// With `arrays` true, the word array must be followed by its size in parentheses. With false, as
// for attributes, array is accepted as a bare type and tamanhoArray is left as it was.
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

// Reads "(n)", where n may be a number or an integer define.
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
    // Zero and negatives are refused. The decimal 4294967295 is the largest size accepted, while
    // the same bits written in hexadecimal arrive as -1 and fail.
    if (diretiva_.inteiro < 1 || diretiva_.inteiro > kMaxU32) {
        Reportar(TamanhoArrayEntre);
        return false;
    }
    diretiva_.tamanhoArray = static_cast<std::uint32_t>(diretiva_.inteiro);
    return true;
}

// Leaves a 64-bit value in diretiva_.inteiro, from -2147483648 to 4294967295; narrower limits are
// up to the caller.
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
        // A float define is refused because its valor holds a bit pattern, which would read as a
        // meaningless integer. Defines keep 32 signed bits, so one written as 4294967295 comes
        // back as -1, unlike the literal itself.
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
    // Thrown rather than reported, so the compilation stops here instead of going on to the next
    // line.
    if (tipo == tkHexadecimal)
        throw LiteralIlegivel{HexadecimalParaFloat, lexer_->TextoEscrito()};
    // Whole numbers are welcome too: 1 gives the same bits as 1.0. A number out of
    // single-precision range falls through to the same message as a wrong token.
    if ((tipo == tkDecimal || tipo == tkFracao) && ConverterFloat(lexer_->TextoMinusculo(), diretiva_.valor))
        return true;
    Reportar(NumeroParaFloat);
    return false;
}

// Lets the token decide the type: whole numbers and true/false give tvS32, fractions give tvFloat,
// and a define passes on its own type and value.
bool Parser::LerValor() {
    const int tipo = Proximo();
    const std::string& texto = lexer_->TextoMinusculo();
    switch (tipo) {
    case tkDecimal:
        diretiva_.tipo = tvS32;
        // Folds the unsigned upper half onto the same 32 bits: 3000000000 is stored as -1294967296
        // and 4294967295 as -1.
        diretiva_.valor = static_cast<std::int32_t>(static_cast<std::uint32_t>(ConverterDecimal(texto)));
        return true;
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
            // True has every bit set, so a bitwise complement turns one truth value into the
            // other.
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

// Accepts a decimal literal alone, not hexadecimal or a define. The upper limit needs no test here
// because ConverterDecimal throws above 4294967295, which just fits the field.
bool Parser::LerOffset() {
    if (Proximo() != tkDecimal) {
        Reportar(InteiroParaOffset);
        return false;
    }
    const std::int64_t v = ConverterDecimal(lexer_->TextoMinusculo());
    if (v < 0) {
        Reportar(OffsetAtributoEntre);
        return false;
    }
    diretiva_.offsetAtributo = static_cast<std::uint32_t>(v);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Directives

void Parser::Define() {
    // The end of the line is checked before anything is added, so trailing text leaves no define
    // behind.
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
    const std::uint64_t tamanho = diretiva_.tipo == tvArray
                                      ? diretiva_.tamanhoArray
                                      : static_cast<std::uint64_t>(TamanhoTipoVar(diretiva_.tipo));
    // The sum is made in 64 bits and cannot wrap: with 4294967295 bytes taken, one more gives
    // 4294967296 and is refused, where 32 bits would give 0.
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
    // A label first seen in a reference already exists undefined. Reusing it keeps the references
    // it has collected.
    if (label)
        label->definido = 1;
    else
        label = objeto_->AddLabel(nome, false, true);
    // Program memory size before the rest of the line is assembled, hence the address of the
    // instruction that follows, on this line or a later one.
    label->valor = objeto_->GetPosicao();

    const int tipo = Proximo();
    if (tipo == tkFimLinha)
        return;
    // An instruction may share the line with its label; tokens of data statements and directives
    // are reported instead.
    if (tipo == tkIdentificador)
        Instrucao();
    else
        Reportar(InstrucaoNaoReconhecida, {Escrito()});
}

// Checks the form of the line and queues the name. Whether the name exists is settled by Compilar
// at the end of the source.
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
        // No memory limit test as in Variavel, because GetTamanhoVars counts the object's own
        // variables.
        objeto_->AddVar(diretiva_.nome, static_cast<TipoVar>(diretiva_.tipo), true,
                        diretiva_.tipo == tvArray ? diretiva_.tamanhoArray : 0xFFFFFFFFu);
    } else if (palavra == "label") {
        if (!LerNomeDiretiva() || !EsperarFimDeLinha())
            return;
        LabelObj* label = objeto_->GetLabel(diretiva_.nome);
        // A label defined in this source cannot also be imported, but importing the same label
        // twice passes.
        if (label && label->definido && !label->importado) {
            Reportar(LabelJaDeclarado, {win1252::ParaUtf8(diretiva_.nome)});
            return;
        }
        // A label already referenced by a forward jump becomes the imported one: one symbol.
        if (label) {
            // From here on, Label refuses a definition of this name.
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
        // A parameter line has no type word, so tvInvalido is stored in its place.
        objeto_->AddAttr(diretiva_.nome, diretiva_.offsetAtributo, tvInvalido);
    }
    // Any other word: the line is ignored.
}

// Finds the file, first in the include folder and then beside the project, refuses cycles and
// oversized expansions, and hands the decoded text to the lexer. Each refusal is reported and
// leaves the totals unchanged.
void Parser::Include() {
    if (Proximo() != tkTexto) {
        Reportar(NomeArquivoEsperado);
        return;
    }
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;

    // The name is Windows-1252 bytes; the file system's names are UTF-8.
    const std::string nomeUtf8 = win1252::ParaUtf8(nome);
    namespace fs = std::filesystem;
    std::optional<fs::path> arquivo;
    if (!pastaInclude_.empty())
        arquivo = caminho::ProcurarSemCaixa(fs::path(pastaInclude_), nomeUtf8);
    // With an error_code, a folder test that fails answers false instead of throwing, which would
    // end the whole compilation in the catch-all of Compilar.
    std::error_code ec;
    if (!arquivo || fs::is_directory(*arquivo, ec)) {
        std::string pasta;
        if (caminhoProjeto_) {
            // Either separator counts: "x/y/p" gives "x/y/". A path without one leaves pasta
            // empty, and the current directory is searched.
            const auto barra = caminhoProjeto_->find_last_of("/\\");
            if (barra != std::string::npos)
                pasta = caminhoProjeto_->substr(0, barra + 1);
        }
        // A folder of that name among the includes is named as no regular file, not as missing.
        const std::optional<fs::path> pastaIncluida = arquivo;
        arquivo = caminho::ProcurarSemCaixa(pasta.empty() ? fs::path(".") : fs::path(pasta), nomeUtf8);
        if (!arquivo)
            arquivo = pastaIncluida;
    }
    if (!arquivo) {
        Reportar(ArquivoNaoEncontrado, {nomeUtf8});
        return;
    }
    if (fs::is_directory(*arquivo, ec)) {
        Reportar(ArquivoNaoComum, {nomeUtf8, OQueHa(*arquivo)});
        return;
    }

    // Resolves links and dot segments so that two spellings of one file compare equal. If that
    // fails, the path as found serves as the key.
    const fs::path canonico = fs::weakly_canonical(*arquivo, ec);
    const std::string chave = ec ? arquivo->string() : canonico.string();
    // Climbs from the file holding this line through its includers until the index turns negative.
    // Since ancestors alone are compared, a file may be included twice side by side, but not from
    // within itself: with a including b, an include of a inside b is caught at the second step.
    for (int i = lexer_->Origem(); i >= 0; i = inclusoes_[i].pai) {
        if (inclusoes_[i].arquivo == chave) {
            Reportar(InclusaoRecursiva, {nomeUtf8});
            return;
        }
    }

    if (inclusoes_.size() >= kMaxInclusoes) {
        Reportar(InclusaoExcedeExpansao, {nomeUtf8});
        return;
    }
    // Recorded before the read, so a file that was found but could not be read is listed as well.
    lidos_.push_back(arquivo->string());
    std::string bytes;
    // Cleared first so that a value left by an earlier call is not taken for this read's failure,
    // and saved right after the read before other calls can change it.
    errno = 0;
    const Leitura leitura =
        LerArquivoComum(*arquivo, kMaxBytesArquivo, kMaxBytesIncluidos - bytesIncluidos_, bytes);
    const int recusa = errno;
    switch (leitura) {
    case Leitura::Lido:
        break;
    case Leitura::NaoEncontrado:
        Reportar(ArquivoNaoEncontrado, {nomeUtf8});
        return;
    case Leitura::NaoComum:
        Reportar(ArquivoNaoComum, {nomeUtf8, OQueHa(*arquivo)});
        return;
    case Leitura::ArquivoGrande:
        Reportar(ArquivoExcedeTamanho, {nomeUtf8, std::to_string(kMaxBytesArquivo)});
        return;
    case Leitura::ExpansaoGrande:
        Reportar(InclusaoExcedeExpansao, {nomeUtf8});
        return;
    case Leitura::Erro:
        // The system refused it (no right, a failing disk): its reason, in the program's words.
        Reportar(ErroLeituraArquivo, {nomeUtf8, sistema::Motivo(recusa != 0 ? recusa : EIO)});
        return;
    }
    // Taken before decoding, which may change the length; the byte total is charged with the size
    // as read.
    const std::size_t tamanhoArquivo = bytes.size();
    DecodificarFonte(bytes);
    const std::size_t novas = Lexer::ContarLinhas(bytes);
    // Comparing with the remaining allowance avoids an overflowing sum. The total never passes the
    // limit, so the subtraction cannot wrap; a file that fills the allowance exactly is accepted.
    if (novas > kMaxLinhasIncluidas - linhasIncluidas_) {
        Reportar(InclusaoExcedeExpansao, {nomeUtf8});
        return;
    }

    bytesIncluidos_ += tamanhoArquivo;
    linhasIncluidas_ += novas;
    // The entry goes in first because the inserted lines are tagged with its index. Its parent is
    // the origin of the include line, the chain that the cycle check climbs.
    inclusoes_.push_back(Inclusao{chave, lexer_->Origem()});
    lexer_->InserirTexto(std::move(bytes), static_cast<int>(inclusoes_.size() - 1));
}

// ---------------------------------------------------------------------------------------------
// Data statements

bool Parser::EnderecoDados(std::vector<std::uint8_t>& buffer, RefPendente& ref) {
    // Reads what follows "&": a name, or a name with an index in brackets. Both forms must end the
    // line. The result goes into ref, and the object is not changed here.
    if (!EsperarIdentificador())
        return false;
    ref.nome = lexer_->TextoMinusculo();
    const int tipo = Proximo();
    if (tipo == tkFimLinha) {
        // A variable takes precedence over a label of the same name. A name that is neither is
        // assumed to be a label defined later.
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
        // Valid indices run from 0 to the size minus one, so an array of 10 accepts 0 to 9.
        if (indice < 0 || indice >= static_cast<std::int64_t>(v->tamanho)) {
            Reportar(IndiceExtrapola, {nome});
            return false;
        }
        ref.simbolo = v;
        ref.modo = mrEnderecoVar;
        ref.adicional = static_cast<std::uint32_t>(indice);
    } else {
        // The token is known not to end the line, so rereading it through EsperarFimDeLinha serves
        // to report it.
        lexer_->Voltar();
        EsperarFimDeLinha();
        return false;
    }
    // Marks where the address goes and holds its place with four zero bytes. After one 4-byte
    // number on the same line, the offset is 4.
    ref.deslocamento = static_cast<std::uint32_t>(buffer.size());
    buffer.insert(buffer.end(), 4, 0);
    return true;
}

// After a data element: 1 when a comma follows, 0 at the end of the line, -1 (reported) otherwise.
int Parser::FimDoElemento() {
    // A token other than a comma is given back so that EsperarFimDeLinha can judge it.
    Proximo();
    if (Pontuacao(','))
        return 1;
    lexer_->Voltar();
    return EsperarFimDeLinha() ? 0 : -1;
}

void Parser::DadosInteiros(int bytes) {
    // Spans the signed and unsigned readings of the size: -128 to 255 for one byte, -32768 to
    // 65535 for two, -2147483648 to 4294967295 for four.
    const std::int64_t minimo = -(std::int64_t{1} << (8 * bytes - 1));
    const std::int64_t maximo = (std::int64_t{1} << (8 * bytes)) - 1;
    std::vector<std::uint8_t> buffer;
    RefPendente ref;
    bool temRef = false;
    for (;;) {
        if (bytes == 4) {
            // Looks ahead for "&" in four-byte data alone, as an address takes four bytes. A token
            // that is not punctuation is returned for LerInteiro.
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
        // Most significant byte first: 258 in two bytes is stored as 01 02, and -2 as FF FE.
        for (int i = bytes - 1; i >= 0; --i)
            buffer.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        const int fim = FimDoElemento();
        if (fim < 0)
            return;
        if (fim == 0)
            break;
    }
    // Taken before the buffer is written, as offsets in ref count from the start of this line's
    // data.
    const std::uint32_t inicio = objeto_->GetPosicao();
    if (temRef) {
        LabelObj* label = ref.label;
        if (ref.criarLabel)
            label = objeto_->AddLabel(ref.nome, false, false);
        DiretivaReferenciasObj* simbolo = ref.simbolo;
        if (label) {
            // Kept for the end-of-source message in case the label is never defined.
            label->linha = static_cast<std::int32_t>(lexer_->Linha());
            simbolo = label;
        }
        // The buffer offset becomes a program memory position: a line starting at 100 with one
        // number before the address gives 104.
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
        // Same byte order as the integers: 1.0 is stored as 3F 80 00 00.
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
            // Uses the text as written, since the lower-case form would alter the data. No
            // terminator is added; a closing zero has to be listed as an element of its own.
            buffer.insert(buffer.end(), texto.begin(), texto.end());
        } else if (tipo == tkDecimal || tipo == tkHexadecimal) {
            // Rereads the token through LerInteiro to share its conversions. The token is already
            // known to be a number, so the result needs no test.
            lexer_->Voltar();
            LerInteiro();
            // Elements here are signed bytes: -1 is stored as FF, but 200 is refused, although a
            // one-byte integer line accepts it.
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
