// Every message the compiler can report, with its 0-based line; a source with an error gives no image.

#include <gtest/gtest.h>

#include "Compilar.h"

using namespace teste;

namespace {

// Compiles small faulty sources and checks the exact messages that come back. Each test hands a
// table of sources and expected messages to one checking function, which compiles every source
// twice, from lines in memory and from a file, and requires that neither gives an image and that
// both report the same texts at the same lines. The tables are grouped by statement type, followed
// by errors that end the compilation and errors that let it go on. The last test builds the
// compiler directly to check the project pointer and the use without a message list.
struct Esperada {
    std::string texto;
    int linha;
};

struct Caso {
    Linhas fonte;
    // In the order in which they must be reported; the comparison goes by position, so the same
    // messages in another order fail.
    std::vector<Esperada> mensagens;
};

// Fit only for sources that must fail, since an image counts as an error here. The messages are
// compared whole, so even a missing final full stop is noticed.
void Verificar(const std::vector<Caso>& casos) {
    for (const auto& c : casos) {
        // The joined source is attached to the checks' output, because the table row that failed
        // could not be told otherwise.
        std::string fonte;
        for (const auto& l : c.fonte)
            fonte += l + " | ";
        auto r = Compilar(c.fonte);
        EXPECT_FALSE(r.imagem) << fonte;
        // Both lists are indexed together below, so unequal sizes must stop here. The assertion
        // returns from the whole function, which leaves the remaining sources of this call
        // unchecked.
        ASSERT_EQ(r.mensagens.size(), c.mensagens.size()) << fonte;
        for (std::size_t i = 0; i < c.mensagens.size(); ++i) {
            EXPECT_EQ(r.mensagens[i].texto, c.mensagens[i].texto) << fonte;
            EXPECT_EQ(r.mensagens[i].linha, c.mensagens[i].linha) << fonte;
            // These two hold for each message in the tables: it is a compiler error and is tied to
            // no component.
            EXPECT_EQ(r.mensagens[i].tipo, tmErroCompilador);
            EXPECT_EQ(r.mensagens[i].componente, nullptr);
        }
        // The build tool reads the same source from a file and must say the same.
        auto arquivo = CompilarArquivo(c.fonte);
        EXPECT_FALSE(arquivo.imagem) << fonte;
        // Compared with the in-memory result, which was already held against the table, so a
        // difference here points to the path through the file.
        ASSERT_EQ(arquivo.mensagens.size(), r.mensagens.size()) << fonte;
        for (std::size_t i = 0; i < r.mensagens.size(); ++i) {
            EXPECT_EQ(arquivo.mensagens[i].texto, r.mensagens[i].texto) << fonte;
            EXPECT_EQ(arquivo.mensagens[i].linha, r.mensagens[i].linha) << fonte;
        }
    }
}

TEST(Mensagens, StatementsAndNames) {
    Verificar({
        {{"5"}, {{"Expressão '5' não reconhecida", 0}}},
        {{"nop", "'Xy'"}, {{"Expressão 'Xy' não reconhecida", 1}}},
        {{"foo"}, {{"Expressão 'foo' não reconhecida.", 0}}},
        {{"Foo"}, {{"Expressão 'Foo' não reconhecida.", 0}}},
        {{"Foo\r"}, {{"Expressão 'Foo' não reconhecida.", 0}}},
        {{"l: 5"}, {{"Expressão '5' não reconhecida.", 0}}},
        {{"l: .db 1"}, {{"Expressão '.db' não reconhecida.", 0}}},
        {{".export label x"}, {{"O label 'x' não existe.", 1}}},
        {{".export var v", "nop"}, {{"A variável 'v' não existe.", 2}}},
        {{"jump fim"}, {{"Label foi chamado mas não declarado: fim", 1}}},
        {{"nop", ".dd &x", "nop"}, {{"Label foi chamado mas não declarado: x", 1}}},
        {{".export label x", "jump x"}, {{"Label foi chamado mas não declarado: x", 2}}},
        {{".export foo x"}, {{"Erro ao tratar diretiva para exportação.", 0}}},
        {{".import foo x"}, {{"Erro ao criar diretiva externa.", 0}}},
        {{".var 5 u8"}, {{"Nome da diretiva esperado", 0}}},
        {{".var ADD u8"}, {{"A palavra 'add' não pode ser um nome de diretiva pois é reservada.", 0}}},
        {{".define True 1"}, {{"A palavra 'true' não pode ser um nome de diretiva pois é reservada.", 0}}},
        {{".var x u8", ".var X u8"}, {{"Diretiva 'x' já existe.", 1}}},
        {{".define d 1", ".var d u8"}, {{"Diretiva 'd' já existe.", 1}}},
        {{".var x u8", ".import var x u8"}, {{"Diretiva 'x' já existe.", 1}}},
        {{".var x"}, {{"Tipo de variável esperado.", 0}}},
        {{".var x dynarray"}, {{"Tipo de variável esperado.", 0}}},
        {{".import var x 5"}, {{"Tipo de variável esperado.", 0}}},
        {{".var x array 4"}, {{"Esperado inteiro entre parênteses", 0}}},
        {{".var x array(4"}, {{"Esperado inteiro entre parênteses", 0}}},
        {{".var x array(y)"},
         {{"Esperado número ou define tipo inteiro.", 0}, {"Esperado inteiro entre parênteses", 0}}},
        {{".var x u8 y"}, {{"Fim de linha esperado", 0}}},
        {{".attr param p x"}, {{"Esperado número inteiro para offset.", 0}}},
        {{".attr param p 0x1"}, {{"Esperado número inteiro para offset.", 0}}},
        {{".attr var a array(2) 1"}, {{"Esperado número inteiro para offset.", 0}}},
        {{".define d"}, {{"Número ou define esperado.", 0}}},
        {{".define d 'c'"}, {{"Número ou define esperado.", 0}}},
        {{".include x"}, {{"Nome de arquivo entre aspas esperado.", 0}}},
        {{".include \"NADA.inc\""}, {{"Arquivo 'nada.inc' não encontrado.", 0}}},
        {{".include \"a.inc\" x"}, {{"Fim de linha esperado", 0}}},
    });
}

TEST(Mensagens, DataStatements) {
    Verificar({
        {{".db 256"}, {{"O número deve estar entre -128 e 255", 0}}},
        {{".db -129"}, {{"O número deve estar entre -128 e 255", 0}}},
        {{".dw 65536"}, {{"O número deve estar entre -32768 e 65535", 0}}},
        {{".db 1, x"}, {{"Esperado número ou define tipo inteiro.", 0}}},
        {{".db"}, {{"Esperado número ou define tipo inteiro.", 0}}},
        {{".define r 1.5", ".db r"}, {{"Esperado número ou define tipo inteiro.", 1}}},
        {{".db 1 2"}, {{"Fim de linha esperado", 0}}},
        {{".df x"}, {{"Esperado número para conversão de float.", 0}}},
        {{".dc 128"}, {{"O número deve estar entre -128 e 127", 0}}},
        {{".dc 'a', 0xFF"}, {{"O número deve estar entre -128 e 127", 0}}},
        {{".dc foo"}, {{"Expressão 'foo' inválida.", 0}}},
        {{".dc 'a' 'b'"}, {{"Fim de linha esperado", 0}}},
        {{".dd ,"}, {{"Expressão ',' inválida.", 0}}},
        {{".dd &5"}, {{"Expressão inválida", 0}}},
        {{".var v array(4)", ".dd &v("}, {{"Esperado caracter '['.", 1}}},
        {{".var v array(4)", ".dd &v[1"}, {{"Esperado caracter ']' depois do offset.", 1}}},
        {{".var v array(4)", ".dd &v x"}, {{"Fim de linha esperado", 1}}},
        {{".dd &q[1]"}, {{"A variável 'q' não existe.", 0}}},
        {{".var v u8", ".dd &V[0]"}, {{"A variável 'v' não é um array.", 1}}},
        {{".var v array(10)", ".dd &v[12]"}, {{"Índice extrapola limite da variável 'v'", 1}}},
        {{".var v array(10)", ".dd &v[10]"}, {{"Índice extrapola limite da variável 'v'", 1}}},
        {{".var v array(10)", ".dd &v[-1]"}, {{"Índice extrapola limite da variável 'v'", 1}}},
    });
}

TEST(Mensagens, Instructions) {
    // Rows that test trailing text keep the rest valid: `jump l x` is followed by `l:`, so the
    // undeclared label adds no second message. Limits are tried just outside, such as 0 and 9 for
    // a shift of 1 to 8, or -1 and 255 for a trap of 0 to 254. `get` accepts an attribute only if
    // it is a parameter, finds it whatever the letter case, and quotes it as the instruction wrote
    // it: `get P` finds `p` and reports `P`.
    Verificar({
        {{"jump 5"}, {{"Expressão inválida", 0}}},
        {{"jump l x", "l:"}, {{"Fim de linha esperado", 0}}},
        {{"call true"}, {{"Expressão inválida", 0}}},
        {{"drop 0"}, {{"Inteiro deve estar entre 1 e 264", 0}}},
        {{"dup 265"}, {{"Inteiro deve estar entre 1 e 264", 0}}},
        {{"cframe 264"}, {{"Inteiro deve estar entre 1 e 264", 0}}},
        {{"drop x"}, {{"Esperado número ou define tipo inteiro.", 0}}},
        {{"drop 1 2"}, {{"Fim de linha esperado", 0}}},
        {{"retf 263"}, {{"Inteiro deve estar entre 0 e 263", 0}}},
        {{"retf -1"}, {{"Inteiro deve estar entre 0 e 263", 0}}},
        {{"get 263"}, {{"Inteiro deve estar entre 0 e 263", 0}}},
        {{"save 264"}, {{"Inteiro deve estar entre 0 e 263", 0}}},
        {{"get"}, {{"Expressão inválida", 0}}},
        {{"get Nada"}, {{"Atributo 'Nada' não existe.", 0}}},
        {{".attr var a u8 1", "get a"}, {{"Atributo 'a' é do tipo variável. Deveria ser parâmetro.", 1}}},
        {{".attr param p 263", "get P"}, {{"O offset do atributo 'P' deve estar entre 0 e 262", 1}}},
        {{"jumpi maybe"}, {{"Condição inválida para jumpi.", 0}}},
        {{"jumpi true x"}, {{"Fim de linha esperado", 0}}},
        {{"loadi foo"}, {{"Tipo inválido de variável.", 0}}},
        {{"storei 5"}, {{"Expressão inválida", 0}}},
        {{"shiftl 9"}, {{"A expressão deve ser um inteiro entre 1 e 8", 0}}},
        {{"shiftr 0"}, {{"A expressão deve ser um inteiro entre 1 e 8", 0}}},
        {{"test foo"}, {{"Expressão 'foo' inválida.", 0}}},
        {{"testf 5"}, {{"Expressão inválida", 0}}},
        {{"test eq x"}, {{"Fim de linha esperado", 0}}},
        {{"trap 255"}, {{"A expressão deve ser um inteiro entre 0 e 254 após o comando TRAP", 0}}},
        {{"trap -1"}, {{"A expressão deve ser um inteiro entre 0 e 254 após o comando TRAP", 0}}},
        {{"trap"}, {{"Esperado número ou define tipo inteiro.", 0}}},
    });
}

TEST(Mensagens, LoadAndStore) {
    // `this[...]` is the counterpart of `get`: it wants a variable attribute and refuses a
    // parameter. Its offset must fit 0 to 255, so 256 is the first one refused. The quoted name
    // depends on the form: `this[Nada]` reports it as written, `offset[Nada]` and `[Nada]` in
    // lower case. `store` accepts neither a number nor `&`, which `load` does read further.
    Verificar({
        {{"load"}, {{"Número ou define esperado.", 0}}},
        {{"load 'c'"}, {{"Número ou define esperado.", 0}}},
        {{"load xyz"}, {{"Expressão 'xyz' inválida.", 0}}},
        {{"load Array"}, {{"Expressão 'Array' inválida.", 0}}},
        {{"load ("}, {{"Expressão '(' desconhecida.", 0}}},
        {{"load u8 x"}, {{"Expressão 'x' desconhecida.", 0}}},
        {{"load u8 5"}, {{"Esperado caractere '['.", 0}}},
        {{".var x u8", "load [x"}, {{"Esperado caractere ']'.", 1}}},
        {{".var x u8", "load [x] 1"}, {{"Fim de linha esperado", 1}}},
        {{"load [nada]"}, {{"A variável 'nada' não existe.", 0}}},
        {{"store [Nada]"}, {{"A variável 'nada' não existe.", 0}}},
        {{"load &5"}, {{"Expressão inválida", 0}}},
        {{"load this a"}, {{"Esperado caracter '[' depois do 'this'.", 0}}},
        {{"load this[Nada]"}, {{"Atributo 'Nada' não existe.", 0}}},
        {{".attr param p 1", "load this[p]"},
         {{"Atributo 'p' é do tipo parâmetro. Deveria ser variável.", 1}}},
        {{".attr var a u8 1", "load this[a"}, {{"Esperado caracter ']' depois do offset.", 1}}},
        {{".attr var a u8 256", "store this[a]"}, {{"O offset do atributo 'a' deve estar entre 0 e 255", 1}}},
        {{".attr var a u8 1", "load offset a"}, {{"Esperado caracter '['.", 1}}},
        {{".attr var a u8 1", "load offset[a"}, {{"Esperado caracter ']'.", 1}}},
        {{"load offset[Nada]"}, {{"O atributo 'nada' não existe.", 0}}},
        {{"store"}, {{"Expressão inválida", 0}}},
        {{"store 5"}, {{"Expressão '5' inválida.", 0}}},
        {{"store &x"}, {{"Expressão '&' inválida.", 0}}},
        {{"store foo"}, {{"Expressão 'foo' inválida.", 0}}},
    });
}

// Sizes, offsets and bindings that used to wrap or duplicate silently.
TEST(Mensagens, RangesAndBindings) {
    Verificar({
        {{".var x array(0)"}, {{"O tamanho do array deve estar entre 1 e 4294967295", 0}}},
        {{".var x array(-1)"}, {{"O tamanho do array deve estar entre 1 e 4294967295", 0}}},
        {{".var a array(4294967295)", ".var b u8"}, {{"A memória de dados excede 4294967295 bytes.", 1}}},
        {{".attr param p -1"}, {{"O offset do atributo deve estar entre 0 e 4294967295", 0}}},
        {{"x:", ".import label x"}, {{"O label 'x' já foi declarado.", 1}}},
        {{".import label x", "x:"}, {{"O label 'x' já foi declarado.", 1}}},
    });
}

// A literal that cannot be read stops the compilation at its line: what came before is reported,
// nothing after it (not even the end-of-source checks).
TEST(Mensagens, AnUnreadableLiteralEndsTheCompilation) {
    // Builds the expected text from the number exactly as the source spells it, minus sign
    // included, since the message repeats the digits without converting them.
    const auto Alem = [](const std::string& n) {
        return "O número '" + n + "' não cabe em 32 bits. Compilação interrompida.";
    };
    Verificar({
        {{"nop", ".db 99999999999", "foo", ".export label x"}, {{Alem("99999999999"), 1}}},
        {{"foo", ".dd 4294967296", "bar"},
         {{"Expressão 'foo' não reconhecida.", 0}, {Alem("4294967296"), 1}}},
        {{".dd -2147483649", "jump nada"}, {{Alem("-2147483649"), 0}}},
        {{".dd 99999999999999999999999"}, {{Alem("99999999999999999999999"), 0}}},
        {{"drop 99999999999", "foo"}, {{Alem("99999999999"), 0}}},
        {{"load 4294967296"}, {{Alem("4294967296"), 0}}},
        {{".define d 4294967296"}, {{Alem("4294967296"), 0}}},
        {{".var x array(4294967296)"}, {{Alem("4294967296"), 0}}},
        {{".attr param p 4294967296"}, {{Alem("4294967296"), 0}}},
        {{".dc 'a', 99999999999"}, {{Alem("99999999999"), 0}}},
        {{"nop", ".df 1.5, 0x10", "foo"},
         {{"O número hexadecimal '0x10' não pode ser convertido para float. Compilação interrompida.", 1}}},
        {{".dc 'abc", "foo"}, {{"Texto sem aspas de fechamento: 'abc. Compilação interrompida.", 0}}},
        {{".include \"a.inc", "foo"},
         {{"Texto sem aspas de fechamento: \"a.inc. Compilação interrompida.", 0}}},
        {{"jump fim", "'x"}, {{"Texto sem aspas de fechamento: 'x. Compilação interrompida.", 1}}},
    });
}

TEST(Mensagens, EveryErrorIsReportedAndTheCompilationGoesOn) {
    Linhas fonte = {"nop", "nop", "foo", "nop", "nop", "nop", "bar", ".db 1"};
    Verificar({{fonte, {{"Expressão 'foo' não reconhecida.", 2}, {"Expressão 'bar' não reconhecida.", 6}}}});
}

TEST(Mensagens, LongTokensGetTheirOwnMessageAndTheCompilationGoesOn) {
    // At 20,000 characters the tokens are long enough to upset a backtracking matcher, and the
    // messages must still quote them in full.
    const std::string um(20000, '1'), a(20000, 'a');
    Verificar({
        {{um + "x", "foo"},
         {{"Expressão '" + um + "x' não reconhecida", 0}, {"Expressão 'foo' não reconhecida.", 1}}},
        {{a + "$", "foo"},
         {{"Expressão '" + a + "$' não reconhecida", 0}, {"Expressão 'foo' não reconhecida.", 1}}},
        {{".db " + um + ".5x", "foo"},
         {{"Esperado número ou define tipo inteiro.", 0}, {"Expressão 'foo' não reconhecida.", 1}}},
        {{"jump " + a + "$:", "foo"}, {{"Expressão inválida", 0}, {"Expressão 'foo' não reconhecida.", 1}}},
    });
}

TEST(Mensagens, TheProjectIsPassedThroughAndANullListOnlyCounts) {
    // An arbitrary address that is only compared, never dereferenced here, so the class needs no
    // definition in this test.
    class Projeto* projeto = reinterpret_cast<class Projeto*>(0x1234);
    Mensagens m;
    Linhas fonte = {"foo"};
    // Built directly instead of through the helper, because the test has to choose the message
    // list and the project pointer itself.
    Compilador c(nullptr, "", &PalavrasReservadas(), &m, projeto);
    EXPECT_FALSE(c.GetCodigoCompilado(fonte));
    // An assertion, because the next check reads the first element and an empty list has none.
    ASSERT_EQ(m.lista.size(), 1u);
    // The pointer must come back unchanged in the message, as that is how a reader of the list can
    // tell which project it belongs to.
    EXPECT_EQ(m.lista[0].projeto, projeto);

    // Neither a message list nor reserved words are given here, so the result of the call is the
    // only sign of an error.
    Compilador semLista(nullptr, "", nullptr, nullptr, nullptr);
    // The failure must still be noticed although there is nowhere to store its message.
    EXPECT_FALSE(semLista.GetCodigoCompilado(fonte));
    Linhas boa = {"nop"};
    // The same object is used again after a failure: the earlier error must not count against a
    // source that is valid.
    EXPECT_TRUE(semLista.GetCodigoCompilado(boa));
}

} // namespace
