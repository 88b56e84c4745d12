/*
 * Turns a message number into the linker's Portuguese text and fills the places in it with the
 * caller's strings. Formatar fetches the template through Texto and copies it byte by byte,
 * putting one argument at each "%s". Neither function keeps state, so they can be called in any
 * order.
 */
#include "TextosLinker.h"

namespace kylinker {

// The result points to a string literal, so callers neither copy nor free it. An unknown id gives
// an empty string, not null, which lets Formatar build a std::string from it unchecked.
const char* Texto(int id) {
    switch (id) {
    case kNaoCarregado:
        return "Não foi possível carregar '%s'.";
    case kErroMD5:
        return "Erro ao criar o MD5";
    case kErroIndices:
        return "Erro ao criar índices";
    case kErroHeader:
        return "Erro ao criar header";
    case kErroEscreverIndices:
        return "Erro ao escrever índices";
    case kErroTabelaVetores:
        return "Erro ao criar tabela de vetores";
    case kErroSecoes:
        return "Erro ao escrever seções";
    case kMemoriaPrograma:
        return " Memória de programa: ";
    case kMemoriaDados:
        return " Memória de dados: ";
    case kConfiguracoes:
        return " Configurações: ";
    case kAcumuladores:
        return " Acumuladores: ";
    case kEspacosOcupados:
        return "Espaços ocupados:";
    case kErroTamanhoSecoes:
        return "Erro ao obter tamanho das seções";
    case kLibNaoEncontrada:
        return "Lib '%s' não encontrada no sistema.";
    case kPmemExcedida:
        return "A memória de programa (PMEM) excedeu o tamanho suportado pelo equipamento";
    case kDmemExcedida:
        return "A memória de dados (DMEM) excedeu o tamanho suportado pelo equipamento";
    case kVarNaoEncontrada:
        return "Variável '%s' não é exportada por nenhum objeto.";
    case kLibNaoExporta:
        return "Lib '%s' não exporta o label '%s'.";
    case kExportRepetido:
        return "Aviso: '%s' exportado por '%s' e por '%s'; vale o primeiro.";
    case kObjetoInvalido:
        return "Objeto inválido: %s.";
    case kSemEquipamento:
        return "Equipamento do projeto não encontrado.";
    case kSemProjeto:
        return "Projeto não informado ao linker.";
    case kRefForaDoCodigo:
        return "Referência a '%s' fora do código de '%s'.";
    case kRefInvalida:
        return "Referência inválida a '%s' em '%s'.";
    case kSemEntrada:
        return "Aviso: programa sem main_init e sem main_loop; não há ponto de entrada.";
    case kNaoLinkado:
        return "Executável não gerado: a linkagem não foi concluída.";
    case kNaoGravado:
        return "Não foi possível gravar '%s': %s.";
    case kUmaLinkagem:
        return "O linker já foi usado para uma linkagem.";
    case kLabelNaoEncontrado:
        return "Label '%s' não é exportado por nenhum objeto.";
    default:
        return "";
    }
}

// With kLibNaoExporta and {"a", "f"} the result is "Lib 'a' não exporta o label 'f'.". Inserted
// text is not scanned again, so a "%s" inside a file name stays as it is.
std::string Formatar(int id, const std::vector<std::string>& args) {
    const std::string modelo = Texto(id);
    std::string r;
    std::size_t proximo = 0;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's') {
            // A place with no argument left is dropped from the result; surplus arguments are
            // ignored.
            if (proximo < args.size())
                r += args[proximo];
            ++proximo;
            // Moves onto the 's'; the loop's own increment then passes it.
            ++i;
        } else {
            // A '%' without an 's' after it, even as the last byte, is copied like other text.
            r += modelo[i];
        }
    }
    return r;
}

} // namespace kylinker
