/*
 * Turns a numeric id into a fixed Portuguese text and fills its placeholders with strings supplied
 * by the caller. Formatar gets its template from Texto, which searches a constant table, so both
 * functions see the same wording. Nothing here changes shared state, and an unknown id gives an
 * empty string rather than an error.
 */
#include "MensagensCompilador.h"

#include <utility>

namespace mensagens {

namespace {

struct Entrada {
    int id;
    const char* texto;
};

// Lookup compares the id field, not the position, so gaps such as 1043 to 1046 do not matter, but
// an id must stay unique because the first match wins. Text 1004 has no placeholder, so Formatar
// would drop an argument passed for it.
constexpr Entrada kTabela[] = {
    {1000, "Erro ao compilar."},
    {1001, "Expressão '%s' não reconhecida"},
    {1002, "O label '%s' não existe."},
    {1003, "A variável '%s' não existe."},
    {1004, "Label foi chamado mas não declarado: "},
    {1005, "Erro ao tratar diretiva para exportação."},
    {1006, "Erro ao criar diretiva externa."},
    {1007, "Nome de arquivo entre aspas esperado."},
    {1008, "Arquivo '%s' não encontrado."},
    {1009, "Expressão '%s' inválida."},
    {1010, "Esperado caracter '['."},
    {1011, "Esperado caracter ']' depois do offset."},
    {1012, "A variável '%s' não é um array."},
    {1013, "Índice extrapola limite da variável '%s'"},
    {1014, "O número deve estar entre %d e %d"},
    {1015, "O número deve estar entre -128 e 127"},
    {1016, "Expressão '%s' não reconhecida."},
    {1017, "Fim de linha esperado"},
    {1018, "Expressão inválida"},
    {1019, "Nome da diretiva esperado"},
    {1020, "A palavra '%s' não pode ser um nome de diretiva pois é reservada."},
    {1021, "Diretiva '%s' já existe."},
    {1022, "Número ou define esperado."},
    {1023, "Tipo de variável esperado."},
    {1024, "Esperado inteiro entre parênteses"},
    {1025, "Esperado número ou define tipo inteiro."},
    {1026, "Esperado número para conversão de float."},
    {1027, "Esperado número inteiro para offset."},
    {1028, "Inteiro deve estar entre 1 e 264"},
    {1029, "Inteiro deve estar entre 0 e 263"},
    {1030, "Atributo '%s' não existe."},
    {1031, "Atributo '%s' é do tipo variável. Deveria ser parâmetro."},
    {1032, "Condição inválida para jumpi."},
    {1033, "Tipo inválido de variável."},
    {1034, "Esperado caractere '['."},
    {1035, "Esperado caractere ']'."},
    {1036, "Expressão '%s' desconhecida."},
    {1037, "Esperado caracter '[' depois do 'this'."},
    {1038, "Atributo '%s' é do tipo parâmetro. Deveria ser variável."},
    {1039, "Esperado caracter ']'."},
    {1040, "O atributo '%s' não existe."},
    {1041, "A expressão deve ser um inteiro entre 1 e 8"},
    {1042, "A expressão deve ser um inteiro entre 0 e 254 após o comando TRAP"},
    // Checks the language never had: sizes and offsets that used to wrap, labels bound twice,
    // include cycles, include files that are unreadable, no regular file or too large.
    {1047, "O tamanho do array deve estar entre 1 e 4294967295"},
    {1048, "A memória de dados excede 4294967295 bytes."},
    {1049, "O offset do atributo deve estar entre 0 e 4294967295"},
    {1050, "O offset do atributo '%s' deve estar entre 0 e %d"},
    {1051, "O label '%s' já foi declarado."},
    {1052, "Inclusão recursiva do arquivo '%s'."},
    {1053, "Erro ao ler o arquivo '%s': %s."}, // the system's reason last
    {1054, "'%s' não é um arquivo comum: é %s."},
    {1055, "O arquivo '%s' excede o tamanho máximo de %d bytes."},
    {1056, "A inclusão do arquivo '%s' excede o tamanho máximo do código expandido."},
    // A literal that cannot be read stops the compilation; these say where it stopped.
    {1057, "O número '%s' não cabe em 32 bits. Compilação interrompida."},
    {1058, "Texto sem aspas de fechamento: %s. Compilação interrompida."},
    {1059, "O número hexadecimal '%s' não pode ser convertido para float. Compilação interrompida."},
};

} // namespace

const char* Texto(int id) {
    for (const auto& e : kTabela)
        if (e.id == id)
            return e.texto;
    // Never null, so Formatar can build a std::string from the result without a check.
    return "";
}

// Makes one pass over the text. Arguments arrive already as strings, and %s and %d are treated
// alike: Formatar(1014, {"0", "255"}) gives "O número deve estar entre 0 e 255". Inserted text is
// not scanned again, so a % inside a file name stays as it is.
std::string Formatar(int id, const std::vector<std::string>& argumentos) {
    const std::string modelo = Texto(id);
    std::string r;
    r.reserve(modelo.size() + 32);
    std::size_t arg = 0;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        // A % followed by another character, or ending the text, is copied like ordinary text.
        if (modelo[i] == '%' && i + 1 < modelo.size() && (modelo[i + 1] == 's' || modelo[i + 1] == 'd')) {
            // With too few arguments the placeholder is dropped, not printed; surplus arguments
            // are ignored.
            if (arg < argumentos.size())
                r += argumentos[arg++];
            ++i;
        } else {
            r += modelo[i];
        }
    }
    return r;
}

} // namespace mensagens
