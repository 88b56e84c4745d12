/*
 * Names the compiler's diagnostics and declares the lookup and the formatting that turn one into
 * readable text. Code that detects a problem can carry just the id and the argument strings, as
 * Lexer does with LiteralIlegivel, while the wording stays in one table in the matching source
 * file.
 */
#pragma once

#include <string>
#include <vector>

// The compiler's numbered texts (UTF-8).
namespace mensagens {

// Each value must match an id in kTabela; nothing checks this at compile time, and a number
// without an entry yields an empty text. The enum is unscoped, so its names pass as the int
// parameter of Texto and Formatar without a cast.
enum : int {
    ErroAoCompilar = 1000,
    ExpressaoNaoReconhecida = 1001,
    LabelNaoExiste = 1002,
    VariavelNaoExiste = 1003,
    LabelNaoDeclarado = 1004,
    ErroDiretivaExportacao = 1005,
    ErroDiretivaExterna = 1006,
    NomeArquivoEsperado = 1007,
    ArquivoNaoEncontrado = 1008,
    ExpressaoInvalidaNomeada = 1009,
    EsperadoColcheteAbertoEndereco = 1010,
    EsperadoColcheteFechadoOffset = 1011,
    VariavelNaoArray = 1012,
    IndiceExtrapola = 1013,
    NumeroEntre = 1014,
    NumeroEntreCaractere = 1015,
    InstrucaoNaoReconhecida = 1016,
    FimDeLinhaEsperado = 1017,
    ExpressaoInvalida = 1018,
    NomeDiretivaEsperado = 1019,
    PalavraReservada = 1020,
    DiretivaJaExiste = 1021,
    NumeroOuDefineEsperado = 1022,
    TipoVariavelEsperado = 1023,
    InteiroEntreParenteses = 1024,
    NumeroOuDefineInteiro = 1025,
    NumeroParaFloat = 1026,
    InteiroParaOffset = 1027,
    ContagemEntre1e264 = 1028,
    NumeroEntre0e263 = 1029,
    AtributoNaoExiste = 1030,
    AtributoEhVariavel = 1031,
    CondicaoJumpi = 1032,
    TipoInvalidoVariavel = 1033,
    EsperadoColcheteAberto = 1034,
    EsperadoColcheteFechado = 1035,
    ExpressaoDesconhecida = 1036,
    EsperadoColcheteDepoisThis = 1037,
    AtributoEhParametro = 1038,
    EsperadoColcheteFechadoOffsetAttr = 1039,
    AtributoOffsetNaoExiste = 1040,
    ShiftEntre1e8 = 1041,
    TrapEntre0e254 = 1042,
    TamanhoArrayEntre = 1047,
    MemoriaDadosExcedida = 1048,
    OffsetAtributoEntre = 1049,
    OffsetUsoAtributoEntre = 1050,
    LabelJaDeclarado = 1051,
    InclusaoRecursiva = 1052,
    // Takes two arguments, in this order: the file, then the reason.
    ErroLeituraArquivo = 1053,
    ArquivoNaoComum = 1054,
    ArquivoExcedeTamanho = 1055,
    InclusaoExcedeExpansao = 1056,
    NumeroAlemDe32Bits = 1057,
    AspasSemFechamento = 1058,
    HexadecimalParaFloat = 1059,
};

// The text of a number; an empty text for an unknown number.
const char* Texto(int id);

// Fills each "%s" or "%d" of the text, in order, with the next argument.
std::string Formatar(int id, const std::vector<std::string>& argumentos);

} // namespace mensagens
