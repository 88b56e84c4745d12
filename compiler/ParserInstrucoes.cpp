// The instruction half of the parser: mnemonics and their operand forms.

#include <string>
#include <unordered_map>

#include "MensagensCompilador.h"
#include "Parser.h"
#include "Windows1252.h"

using namespace mensagens;

namespace {

// Largest count of the counted forms: the extension byte holds n - 7 up to 255.
constexpr std::int64_t kMaxContado = 255 + 7;

// Width code of a memory access.
std::uint8_t Largura(int tipo) {
    // The narrow signed types take the unsigned code plus 4 (u8 1 and s8 5, u16 2 and s16 6),
    // while the three 32-bit types share 3. Any type not listed gives 0, which leaves the caller's
    // base opcode without a width.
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

// The result is added straight to the opcode base in Teste, so codes must stay within 0 to 7:
// `test` starts at 0xA0 and `testf` at 0xA8. An unknown word gives -1.
int Condicao(const std::string& texto) {
    static const std::unordered_map<std::string, int> kCondicoes = {
        {"eq", 0}, {"neq", 1}, {"gt", 2}, {"gte", 3}, {"lt", 4}, {"lte", 5}, {"z", 6}, {"nz", 7}};
    const auto it = kCondicoes.find(texto);
    return it == kCondicoes.end() ? -1 : it->second;
}

// Operand shape of a mnemonic; Instrucao picks the handler by it, so a new shape needs a case
// there as well.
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

// For most shapes `base` is the lowest opcode of a block, and the handler adds a count, condition
// or width to it. Load, Store, Jumpi and Trap pick their opcodes inside their handlers.
struct Mnemonico {
    Forma forma;
    std::uint8_t base;
};

// Built on the first call and shared afterwards. Keys must be lower case because Instrucao looks
// up the lower-cased token. The counted, shift and test entries need eight free opcodes from their
// base: `dup` takes 0xC0 to 0xC7 and `drop` begins at 0xC8.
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

// Expects the mnemonic to be the lexer's current token. The handlers called here read the operands
// themselves, and they emit after their checks pass, so a rejected operand leaves no half-written
// instruction.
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
        // The whole instruction is this one byte, and no further token is read here.
        Emitir(m.base);
        break;
    case Forma::Call:
    case Forma::Jump:
        JumpCall(m.base);
        break;
    case Forma::Contado1:
        // A missing operand means 1 and counting starts at 1, so a bare `dup` emits 0xC0, the same
        // as `dup 1`.
        Contado(m.base, 1, 1);
        break;
    case Forma::Contado0:
        // A missing operand means 0, so a bare `retf` emits 0x90.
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

// Here `n` is already reduced by the first valid count, and callers keep it within 0 to
// kMaxContado. Values 0 to 6 fit in the opcode; from 7 on, base + 7 announces an extra byte. `dup
// 3` has n = 2 and gives C2, while `drop 9` has n = 8 and gives CF 01.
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
    // With a required count the test stops before Proximo, so no token has been consumed and there
    // is none to give back. With a default, one token is read ahead to see whether the line ends
    // there.
    if (padrao < 0 || Proximo() != tkFimLinha) {
        if (padrao >= 0)
            lexer_->Voltar();
        if (!LerInteiro())
            return;
        contagem = diretiva_.inteiro;
        const std::int64_t n = contagem - primeiro;
        // Checked in 64 bits before the narrowing cast below; past this limit the extension byte
        // would wrap.
        if (n < 0 || n > kMaxContado) {
            Reportar(primeiro == 1 ? ContagemEntre1e264 : NumeroEntre0e263);
            return;
        }
        if (!EsperarFimDeLinha())
            return;
    }
    EmitirContado(base, static_cast<int>(contagem - primeiro));
}

// Accepts a decimal number, `this`, or the name of a parameter attribute, all ending in the same
// counted encoding.
void Parser::GetSave(std::uint8_t base) {
    if (Proximo() == tkDecimal) {
        lexer_->Voltar();
        Contado(base, -1, 0);
        return;
    }
    lexer_->Voltar();
    if (!EsperarIdentificador())
        return;
    // Taken before anything is emitted, so the recorded use points at the opcode and not past it.
    const std::uint32_t posicao = objeto_->GetPosicao();
    const std::string nome = lexer_->TextoMinusculo();
    if (nome == "this") {
        // `this` is count 0, so `get this` is the single byte 0x88.
        if (EsperarFimDeLinha())
            Emitir(base);
        return;
    }
    const AttrObj* attr = objeto_->GetAttr(nome);
    if (!attr) {
        Reportar(AtributoNaoExiste, {Escrito()});
        return;
    }
    // tvInvalido marks a parameter attribute. Variable attributes are reached through `this[...]`,
    // where AcessoAtributo makes the opposite check.
    if (attr->tipo != tvInvalido) {
        Reportar(AtributoEhVariavel, {Escrito()});
        return;
    }
    // Copied now because checking the end of the line moves the lexer on, and the message below
    // must quote the name.
    const std::string escrito = Escrito();
    if (!EsperarFimDeLinha())
        return;
    if (attr->valor > kMaxContado) {
        Reportar(OffsetUsoAtributoEntre, {escrito, std::to_string(kMaxContado)});
        return;
    }
    // With an attribute value of 9, `get` gives 8F 02.
    EmitirContado(base, static_cast<int>(attr->valor));
    // The use is stored with tvInvalido as its type, which is what routes it into the "debugap"
    // table instead of "debugav".
    objeto_->AddUsoAttr(std::make_unique<AttrObj>(attr->nome, posicao, tvInvalido));
}

// Reads an optional condition word and then a label, and emits the opcode with a two-byte field
// for the linker.
void Parser::JumpCall(std::uint8_t base) {
    if (!EsperarIdentificador())
        return;
    std::uint8_t op = base;
    const std::string& palavra = lexer_->TextoMinusculo();
    // These words are taken as conditions before any label lookup, so none of them can stand alone
    // as a target. From base 0x41 the opcodes are 0x41 unconditional, 0x49 for `false` and 0x4D
    // for `true`. `op` is settled before the next token replaces the word.
    if (palavra == "false" || palavra == "true" || palavra == "always") {
        op = static_cast<std::uint8_t>(base + (palavra == "false" ? 8 : palavra == "true" ? 12 : 0));
        if (!EsperarIdentificador())
            return;
    }
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;
    // A label not met yet is added on the spot, which lets code refer to labels defined further
    // down; the references gather on that one object.
    LabelObj* label = objeto_->GetLabel(nome);
    if (!label)
        label = objeto_->AddLabel(nome, false, false);
    Emitir(op);
    // Must follow the opcode: the current position is then the first byte of the operand. The two
    // zeros after it reserve the field.
    label->AddReferencia(objeto_->GetPosicao(), 2, 0, mrLabelRelativo, 0, 0);
    Emitir(0);
    Emitir(0);
}

void Parser::Jumpi() {
    std::uint8_t op = 0x30;
    // A missing operand means the same as `always` and keeps 0x30.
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

// The operand is a type name alone; its width code completes the opcode, so `loadi s16` gives 0x60
// + 6 = 0x66.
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

// Shifts of 1 to 8 map onto base to base + 7, with 1 as the default: `shiftl 2` gives 0xB1.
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

// The condition code is the offset from the base: `test gte` gives 0xA3 and `testf gte` 0xAB.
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

// Two bytes, the opcode and the number: `trap 7` gives F7 07. The number is required.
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

// The first token decides between an immediate, an attribute offset, an attribute, a variable in
// memory and an address.
void Parser::Load() {
    const int tipo = Proximo();
    if (tipo == tkIdentificador) {
        const std::string& palavra = lexer_->TextoMinusculo();
        // Defines are tested before `offset`, `this` and the type names, so a define with one of
        // those names wins. The token is put back because Imediato reads the value from its start.
        if (palavra == "true" || palavra == "false" || objeto_->GetDefine(palavra)) {
            lexer_->Voltar();
            Imediato();
        } else if (palavra == "offset") {
            OffsetAtributo();
        } else if (palavra == "this") {
            // -1 asks for the width of the attribute's own declared type.
            AcessoAtributo(0x70, -1);
        } else if (const int t = LerNomeTipo(palavra); t != tvInvalido && t != tvArray) {
            AcessoTipado(0x70, 0x00, t);
        } else {
            Reportar(ExpressaoInvalidaNomeada, {Escrito()});
        }
    } else if (tipo == tkPontuacao) {
        if (Pontuacao('[')) {
            // AcessoMemoria reads the opening bracket itself, so it goes back; Endereco instead
            // starts at the name after `&`.
            lexer_->Voltar();
            AcessoMemoria(0x00, -1);
        } else if (Pontuacao('&')) {
            Endereco();
        } else {
            Reportar(ExpressaoDesconhecida, {Escrito()});
        }
    } else {
        // Numbers and whatever else remains, an empty operand included, are left for LerValor to
        // accept or refuse.
        lexer_->Voltar();
        Imediato();
    }
}

// Mirrors Load with bases 0x80 for attributes and 0x20 for memory, but takes neither immediates
// nor addresses.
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
        // Separate from the case below because at the end of the line there is no operand text to
        // quote.
        Reportar(ExpressaoInvalida);
    } else {
        Reportar(ExpressaoInvalidaNomeada, {Escrito()});
    }
}

// A type name before the operand: `this[...]` or a bracketed variable, with that width.
void Parser::AcessoTipado(std::uint8_t baseAtributo, std::uint8_t baseMemoria, int tipo) {
    // Any identifier goes to AcessoAtributo, which itself insists on `this`; other tokens are put
    // back for AcessoMemoria to check the bracket.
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
    // The sign is passed apart from the 32 bits, since a negative number and a large positive one
    // can share the same bits.
    EmitirImediato(static_cast<std::uint32_t>(diretiva_.valor), diretiva_.valor < 0);
}

// D0 + (4 when the omitted upper bytes are ones) + (size - 1), then the bytes that differ from them.
void Parser::EmitirImediato(std::uint32_t v, bool negativo) {
    // Finds the highest bit that differs from the fill. For -70000 (FFFEEE90) that is bit 16, so
    // three bytes follow: D6 FE EE 90. For 0 and -1 no bit differs, `bit` ends at -1 and one byte
    // is still written.
    int bit = 31;
    while (bit >= 0 && (((v >> bit) & 1u) != 0) == negativo)
        --bit;
    const int tamanho = bit < 8 ? 1 : bit < 16 ? 2 : bit < 24 ? 3 : 4;
    Emitir(static_cast<std::uint8_t>(0xD0 + (negativo ? 4 : 0) + tamanho - 1));
    // Most significant byte first.
    for (int i = tamanho - 1; i >= 0; --i)
        Emitir(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Parser::Endereco() {
    if (!EsperarIdentificador())
        return;
    const std::string nome = lexer_->TextoMinusculo();
    if (!EsperarFimDeLinha())
        return;
    // One past the current position, because the opcode is emitted only after the reference is
    // recorded.
    const std::uint32_t posicao = objeto_->GetPosicao() + 1;
    // Variables take precedence over labels of the same name. A name that is not a known variable
    // at this point becomes a label reference, created if needed.
    if (VarObj* v = objeto_->GetVar(nome)) {
        v->AddReferencia(posicao, 2, 0, mrEnderecoVar, 0, 0);
    } else {
        LabelObj* label = objeto_->GetLabel(nome);
        if (!label)
            label = objeto_->AddLabel(nome, false, false);
        label->AddReferencia(posicao, 2, 0, mrLabelAbsoluto, 0, 0);
    }
    // 0xD1 is the two-byte immediate of EmitirImediato with zero upper bytes; the linker supplies
    // the value.
    Emitir(0xD1);
    Emitir(0);
    Emitir(0);
}

// Reads `[name]` with the bracket still unread; a negative `tipo` selects the variable's declared
// type.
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
    // Unlike labels, a variable must already be known here, because its type may decide the
    // opcode.
    VarObj* v = objeto_->GetVar(nome);
    if (!v) {
        Reportar(VariavelNaoExiste, {win1252::ParaUtf8(nome)});
        return;
    }
    // Loading a u16 gives 0x00 + 2 * 4 + 1 = 0x09 and storing a float 0x20 + 3 * 4 + 1 = 0x2D. The
    // largest width code, 6, adds 25, so loads stay below the store base.
    Emitir(static_cast<std::uint8_t>(base + Largura(tipo < 0 ? v->tipo : tipo) * 4 + 1));
    v->AddReferencia(objeto_->GetPosicao(), 2, 0, mrEnderecoVar, 0, 0);
    Emitir(0);
    Emitir(0);
}

// The current token must be `this`; reads `[name]` after it and emits the opcode and a one-byte
// offset.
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
    // The offset has a single byte, hence a tighter limit than in GetSave.
    if (attr->valor > 255) {
        Reportar(OffsetUsoAtributoEntre, {escrito, "255"});
        return;
    }
    const std::uint32_t posicao = objeto_->GetPosicao();
    // Loading a u8 attribute at offset 3 gives 71 03.
    Emitir(static_cast<std::uint8_t>(base + Largura(tipo < 0 ? attr->tipo : tipo)));
    Emitir(static_cast<std::uint8_t>(attr->valor));
    // Records the declared type even when a type name in the source changed the access width.
    objeto_->AddUsoAttr(std::make_unique<AttrObj>(attr->nome, posicao, attr->tipo));
}

// Loads the attribute's value as a constant, for parameters and variables alike: a value of 3
// gives D0 03. No use is recorded.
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
