#include "Textos.h"

#include <unordered_map>

namespace {

const std::unordered_map<int, const char*>& Tabela() {
    static const std::unordered_map<int, const char*> t = {
        {1, "Biblioteca"},
        {2, "Bloco '%s' não tem um código associado e não será carregado."},
        {3, "O bloco '%s' não é válido."},
        {4, "Bloco '%s' não corresponde ao da biblioteca."},
        {5, "Erro ao carregar o código."},
        {7, "Não foi possível carregar '%s'."},
        {8, "Erro ao carregar '%s'."},
        {9, "Erro: __CreateInterface  inexistente em '%s'."},
        {10, "Erro: interface '%s' não foi criada."},
        {11, "Arquivo não é um executável válido."},
        {12, "Conectado a %s | FW: %s"},
        {13, "Lendo módulos suportados pelo equipamento"},
        {14, "Módulo '%s' (versão %d) não é suportado pelo equipamento!"},
        {15, "Rodando..."},
        {16, "Parado"},
        {17, "Breakpoint"},
        {18, "Exceção"},
        {19, "Erro [%d]"},
        {20, "Carregando diagrama '%s'..."},
        {21, "Arquivo '%s' não encontrado."},
        {23, "Não foi possível carregar o bloco '%s' da biblioteca."},
        {24, "O diagrama '%s' não foi carregado"},
        {25, "Erro:\n"},
        {26, "(Sem nome)"},
        {27, "Erro ao carregar diagrama '%s'."},
        {28, "Erro ao carregar diagrama."},
        {29, "Não foi possível carregar o diagrama '%s'."},
        {30, "Um ou mais blocos estão desatualizados no diagrama '%s':\r\n"},
        {31,
         "\r\nDeseja substituir os blocos pelas suas versões atualizadas? O diagrama será salvo com os novos "
         "blocos. Continuar?"},
        {32, "Memória de dados excedeu o limite"},
        {33, "Verificando suporte aos módulos..."},
        {34, "Resetando lógica..."},
        {35, "Erro resetando lógica"},
        {36, "Apagando memória..."},
        {37, "Erro apagando memória"},
        {38, "Descarregando programa..."},
        {39, "Erro descarregando programa"},
        {40, "Escrevendo configurações..."},
        {41, "Erro escrevendo configurações"},
        {42, "Aplicando configurações..."},
        {43, "Erro aplicando configurações"},
        {44, "Atualizando relógio..."},
        {45, "Reiniciando lógica..."},
        {46, "Erro reiniciando lógica"},
        {47, "OK"},
        {48, "Erro ao carregar módulo do equipamento: "},
        {49, "Erro ao carregar a configuração do equipamento:"},
        {50, "Erro ao obter tamanho das configurações do equipamento: versão %d não suportada."},
        {51, "Erro ao carregar configurações do equipamento: versão %d não suportada."},
        {52, "Erro ao carregar configurações do equipamento: tamanho inválido."},
        {53, "Erro ao carregar configurações do equipamento: erro de CRC."},
        {54, "Erro ao carregar diálogo de configuração do equipamento."},
        {55, "Erro na modificação da configuração do equipamento."},
        {56, "Erro ao alterar configurações do equipamento."},
        {57, "Editar"},
        {58, "Por favor, digite um nome."},
        {59, "Por favor, escolha o tipo"},
        {60, "Por favor, selecione o valor padrão."},
        {61, "Por favor, digite um valor padrão."},
        {62, "Por favor, digite um inteiro válido para o valor default"},
        {63, "Por favor, digite um real válido para o valor default"},
        {64, "- Inteiro inválido para o valor mínimo\r\n"},
        {65, "- Inteiro inválido para o valor máximo\r\n"},
        {66, "- O valor mínimo deve ser igual ou menor do que o máximo\r\n"},
        {67, "- O valor default deve estar entre o mínimo e o máximo\r\n"},
        {68, "- Real inválido para o valor mínimo\r\n"},
        {69, "- Real inválido para o valor máximo\r\n"},
        {70, "Não é permitido espaço no nome."},
        {71, "Aviso"},
        {72, "Um ou mais arquivos do projeto '%s' foram alterados. Salvar?"},
        {73, "Erro ao ler arquivo de palavras reservadas."},
        {74,
         "O bloco utiliza os seguintes módulos que não são suportados pelo equipamento selecionado:\r\n\r\n"},
        {75, "Formato de imagem incompatível"},
        {76, "O bloco não contém parâmetros online."},
        {77, "O bloco não contém variáveis nem parâmetros."},
        {78, "Este bloco não contém ajuda."},
        {79, "Deseja salvar as alterações no diagrama?"},
        {93, "Deseja salvar as alterações?"},
        {94, "O nome do módulo deve ter 4 caracteres."},
        {95, "Já existe um módulo com este nome."},
        {96, "Já existe um parâmetro com este nome."},
        {97, "Cria um bloco da biblioteca gráfica."},
        {98, "Cria um equipamento para ser executado em um dos controladores programáveis."},
        {99, "Por favor, escolha um equipamento."},
        {100, "A interface '%s' não contém o método 'CreateInterface'."},
        {101, "A interface '%s' não contém o método 'GetDefaultConfigs'."},
        {102, "A interface '%s' não contém o método 'ShowConfigDialog'."},
        {103, "Arquivo de imagem inválido."},
        {104, "O diretório 'Interfaces' não existe, portanto não será carregada qualquer interface."},
        {111, "Propriedades do bloco "},
        {112, "Falso"},
        {113, "Verdadeiro"},
        {114, "Erro ao abrir as propriedades do módulo: '%s'."},
        {115, "A variável '%s' está sem valor definido."},
        {116, "A variável '%s' não tem um valor inteiro válido."},
        {117, "A variável '%s' não tem um valor real válido."},
        {118, "O parâmetro '%s' está sem valor definido."},
        {119, "O parâmetro '%s' não tem um valor inteiro válido."},
        {120, "O parâmetro '%s' deve ser maior ou igual a %s."},
        {121, "O parâmetro '%s' deve ser menor ou igual a %s."},
        {122, "O parâmetro '%s' deve estar no intervalo entre %s e %s."},
        {123, "O parâmetro '%s' não tem um valor real válido."},
        {124, "A configuração '%s' está sem valor definido."},
        {125, "A configuração '%s' não tem um valor inteiro válido."},
        {126, "A configuração '%s' deve ser maior ou igual a %s."},
        {127, "A configuração '%s' deve ser menor ou igual a %s."},
        {128, "A configuração '%s' deve estar no intervalo entre %s e %s."},
        {129, "A configuração '%s' não tem um valor real válido."},
        {130, "Por favor, digite um nome para o grupo."},
        {131, "Por favor, digite um nome para o label."},
        {132, "Não há variável associada ao link."},
        {139, "Versao"},
        {142, "Variáveis ("},
        {143, "Já existe uma variável com esse nome."},
        {144, "Tem certeza que deseja remover a variável selecionada?"},
        {146, "Módulo '%s' não encontrado."},
        {178, " ciclos/s"},
        {179, "- ciclos/s"},
        {185, "Não foi possível carregar %s%s. Os projetos que dependem deste módulo não serão compilados."},
        {186, "Arquivo inválido de equipamento:\r\n"},
        {196, "Desenho do bloco"},
        {203, "[ERRO] "},
        {204, "[ERRO GRÁFICO] "},
        {205, "[ERRO COMPILADOR] "},
        {206, "[ERRO LINKER] "},
        {207, "Bloco no endereço '%s' não encontrado."},
        {208, "Diagrama: "},
        {209, "Texto"},
        {211, "Erro ao carregar o diagrama do bloco."},
        {212, "Erro ao carregar o código '%s'."},
        {213, "Não foi possível salvar o bloco '%s'."},
        {214, "Não foi possível carregar o projeto do bloco."},
        {215, "Compilando '%s'"},
        {216, "] Bloco compilado com sucesso"},
        {217, "O bloco '%s' não tem uma categoria definida."},
        {218, "] Bloco instalado com sucesso"},
        {219, "Falha ao instalar projeto"},
        {220, "Limpando '%s'"},
        {221, "] Arquivos removidos"},
        {222, "Erro na limpeza dos arquivos"},
        {223, "Erro na compilação"},
        {224, "Não há desenho no diagrama do bloco"},
        {225, "Não há código no método 'exec'"},
        {226, "Link sem variável associada"},
        {227, "Configurações excederam o limite do equipamento."},
        {228, "Acumuladores excederam o limite do equipamento."},
        {229, "Erro ao criar __acumul_table.kyobj"},
        {230, "Compilando módulo '%s'"},
        {231, "Erro ao compilar '%s'"},
        {232, "Linha desconectada."},
        {233, "Link está desconectado e não contém valor default."},
        {234, "É preciso salvar o diagrama antes de copiá-lo"},
        {235, " - Copia"},
        {238, "Equipamento '%s' não existe."},
        {239, "Erro inicializando módulo %s"},
        {240, "O arquivo '%s' não foi encontrado."},
        {241, "Erro na leitura do arquivo executável:\n"},
        {242, "Erro na leitura de memória do programa do equipamento."},
        {243, "Executável do equipamento não é o mesmo que o do projeto"},
        {244, "Não foi possível conectar ao equipamento."},
        {245, "Necessário configurar interface nas opções do projeto!"},
        {246, "Identificando equipamento..."},
        {247, "Sem comunicação com o equipamento!"},
        {248, "Equipamento não é o configurado no projeto"},
        {250, "Versão das configurações não é a configurada no projeto"},
        {251, "Tamanho das configurações errada"},
        {252, "Memória de programa excedeu o limite"},
        {273, "Download: "},
        {274, "Erro ao criar tabela de configurações. Valor de '%s' (%s) inválido."},
        {1043, "Inteiro"},
        {1044, "Inválido"},
    };
    return t;
}

} // namespace

QString Texto(int id) {
    const auto& t = Tabela();
    const auto it = t.find(id);
    return it == t.end() ? QString() : QString::fromUtf8(it->second);
}

QString Formatar(const QString& modelo, std::initializer_list<QString> valores) {
    QString r;
    r.reserve(modelo.size());
    auto prox = valores.begin();
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        if (c == u'%' && i + 1 < modelo.size()) {
            const QChar d = modelo[i + 1];
            if (d == u'%') {
                r += u'%';
                ++i;
                continue;
            }
            if ((d == u's' || d == u'd') && prox != valores.end()) {
                r += *prox++;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}
