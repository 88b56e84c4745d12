/*
 * Supplies the program's user-visible texts by number and fills in their placeholders. Texto finds
 * the stored UTF-8 literal and converts it to a QString; Formatar then replaces the markers of
 * such a model, from left to right, with values the caller has already turned into text. The two
 * are independent, so Formatar also works on a model from elsewhere. Neither reports an error: an
 * unknown id gives an empty text, and a marker without a value stays visible in the result.
 */
#include "Textos.h"

#include <unordered_map>

namespace {

// The map is keyed by plain numbers, and not all callers use the named constants:
// Mensagem::Prefixo computes 203 plus the distance of the message kind from tmErro. The ids of the
// prefix texts must therefore stay consecutive from 203 and in the order of the message kinds, or
// messages get the wrong prefix. An id should appear once here, since the map keeps a single entry
// per key. The order of the lines has no effect on lookup.
const std::unordered_map<int, const char*>& Tabela() {
    // Markers are filled by position, so rewording a text must keep their number and order.
    // "Módulo '%s' (versão %d)" takes the name first and the version second; swapping the two
    // markers would show the version as the name. Several entries are fragments to be joined to
    // other text, such as "Variáveis (" or " ciclos/s", so their outer spaces, brackets and line
    // breaks are content and must not be trimmed.
    static const std::unordered_map<int, const char*> t = {
        {textos::kBiblioteca, "Biblioteca"},
        {textos::kBlocoSemCodigo, "Bloco '%s' não tem um código associado e não será carregado."},
        {textos::kBlocoInvalido, "O bloco '%s' não é válido."},
        {textos::kBlocoDiferenteDaBiblioteca, "Bloco '%s' não corresponde ao da biblioteca."},
        {textos::kErroCarregarCodigo, "Erro ao carregar o código."},
        {textos::kNaoFoiPossivelCarregar, "Não foi possível carregar '%s'."},
        {textos::kErroAoCarregar, "Erro ao carregar '%s'."},
        {textos::kSemCreateInterface, "Erro: __CreateInterface  inexistente em '%s'."},
        {textos::kInterfaceNaoCriada, "Erro: interface '%s' não foi criada."},
        {textos::kExecutavelInvalido, "Arquivo não é um executável válido."},
        {textos::kConectadoA, "Conectado a %s | FW: %s"},
        {textos::kLendoModulosSuportados, "Lendo módulos suportados pelo equipamento"},
        {textos::kModuloNaoSuportado, "Módulo '%s' (versão %d) não é suportado pelo equipamento!"},
        {textos::kRodando, "Rodando..."},
        {textos::kParado, "Parado"},
        {textos::kBreakpoint, "Breakpoint"},
        {textos::kExcecao, "Exceção"},
        {textos::kErroCodigo, "Erro [%d]"},
        {textos::kCarregandoDiagrama, "Carregando diagrama '%s'..."},
        {textos::kArquivoNaoEncontradoAspas, "Arquivo '%s' não encontrado."},
        {textos::kBlocoDaBibliotecaNaoCarregado, "Não foi possível carregar o bloco '%s' da biblioteca."},
        {textos::kDiagramaNaoCarregado, "O diagrama '%s' não foi carregado"},
        {textos::kErroDoisPontos, "Erro:\n"},
        {textos::kSemNome, "(Sem nome)"},
        {textos::kErroCarregarDiagramaNomeado, "Erro ao carregar diagrama '%s'."},
        {textos::kErroCarregarDiagrama, "Erro ao carregar diagrama."},
        {textos::kNaoFoiPossivelCarregarDiagrama, "Não foi possível carregar o diagrama '%s'."},
        {textos::kBlocosDesatualizados, "Um ou mais blocos estão desatualizados no diagrama '%s':\r\n"},
        {textos::kSubstituirBlocosAtualizados,
         "\r\nDeseja substituir os blocos pelas suas versões atualizadas? O diagrama será salvo com os novos "
         "blocos. Continuar?"},
        {textos::kMemoriaDadosExcedida, "Memória de dados excedeu o limite"},
        {textos::kVerificandoModulos, "Verificando suporte aos módulos..."},
        {textos::kResetandoLogica, "Resetando lógica..."},
        {textos::kErroResetandoLogica, "Erro resetando lógica"},
        {textos::kApagandoMemoria, "Apagando memória..."},
        {textos::kErroApagandoMemoria, "Erro apagando memória"},
        {textos::kDescarregandoPrograma, "Descarregando programa..."},
        {textos::kErroDescarregandoPrograma, "Erro descarregando programa"},
        {textos::kEscrevendoConfiguracoes, "Escrevendo configurações..."},
        {textos::kErroEscrevendoConfiguracoes, "Erro escrevendo configurações"},
        {textos::kAplicandoConfiguracoes, "Aplicando configurações..."},
        {textos::kErroAplicandoConfiguracoes, "Erro aplicando configurações"},
        {textos::kAtualizandoRelogio, "Atualizando relógio..."},
        {textos::kReiniciandoLogica, "Reiniciando lógica..."},
        {textos::kErroReiniciandoLogica, "Erro reiniciando lógica"},
        {textos::kOk, "OK"},
        {textos::kErroCarregarModuloEquip, "Erro ao carregar módulo do equipamento: "},
        {textos::kErroCarregarConfigEquip, "Erro ao carregar a configuração do equipamento:"},
        {textos::kConfigSizeVersaoNaoSuportada,
         "Erro ao obter tamanho das configurações do equipamento: versão %d não suportada."},
        {textos::kDefaultsVersaoNaoSuportada,
         "Erro ao carregar configurações do equipamento: versão %d não suportada."},
        {textos::kDefaultsTamanhoInvalido,
         "Erro ao carregar configurações do equipamento: tamanho inválido."},
        {textos::kDefaultsErroCrc, "Erro ao carregar configurações do equipamento: erro de CRC."},
        {textos::kErroDialogoConfigEquip, "Erro ao carregar diálogo de configuração do equipamento."},
        {textos::kErroModificacaoConfigEquip, "Erro na modificação da configuração do equipamento."},
        {textos::kErroAlterarConfigEquip, "Erro ao alterar configurações do equipamento."},
        {textos::kEditar, "Editar"},
        {textos::kDigiteNome, "Por favor, digite um nome."},
        {textos::kEscolhaTipo, "Por favor, escolha o tipo"},
        {textos::kSelecioneValorPadrao, "Por favor, selecione o valor padrão."},
        {textos::kDigiteValorPadrao, "Por favor, digite um valor padrão."},
        {textos::kInteiroInvalidoDefault, "Por favor, digite um inteiro válido para o valor default"},
        {textos::kRealInvalidoDefault, "Por favor, digite um real válido para o valor default"},
        {textos::kInteiroInvalidoMinimo, "- Inteiro inválido para o valor mínimo\r\n"},
        {textos::kInteiroInvalidoMaximo, "- Inteiro inválido para o valor máximo\r\n"},
        {textos::kMinimoMaiorQueMaximo, "- O valor mínimo deve ser igual ou menor do que o máximo\r\n"},
        {textos::kDefaultForaDoIntervalo, "- O valor default deve estar entre o mínimo e o máximo\r\n"},
        {textos::kRealInvalidoMinimo, "- Real inválido para o valor mínimo\r\n"},
        {textos::kRealInvalidoMaximo, "- Real inválido para o valor máximo\r\n"},
        {textos::kNomeSemEspaco, "Não é permitido espaço no nome."},
        {textos::kAviso, "Aviso"},
        {textos::kArquivosAlteradosSalvar, "Um ou mais arquivos do projeto '%s' foram alterados. Salvar?"},
        {textos::kErroPalavrasReservadas, "Erro ao ler arquivo de palavras reservadas."},
        {textos::kModulosNaoSuportados,
         "O bloco utiliza os seguintes módulos que não são suportados pelo equipamento selecionado:\r\n\r\n"},
        {textos::kFormatoImagemIncompativel, "Formato de imagem incompatível"},
        {textos::kBlocoSemParametrosOnline, "O bloco não contém parâmetros online."},
        {textos::kBlocoSemVariaveisNemParametros, "O bloco não contém variáveis nem parâmetros."},
        {textos::kBlocoSemAjuda, "Este bloco não contém ajuda."},
        {textos::kSalvarAlteracoesDiagrama, "Deseja salvar as alterações no diagrama?"},
        {textos::kSalvarAlteracoes, "Deseja salvar as alterações?"},
        {textos::kNomeModuloQuatroCaracteres, "O nome do módulo deve ter 4 caracteres."},
        {textos::kModuloJaExiste, "Já existe um módulo com este nome."},
        {textos::kParametroJaExiste, "Já existe um parâmetro com este nome."},
        {textos::kDescricaoProjetoBloco, "Cria um bloco da biblioteca gráfica."},
        {textos::kDescricaoProjetoEquipamento,
         "Cria um equipamento para ser executado em um dos controladores programáveis."},
        {textos::kEscolhaEquipamento, "Por favor, escolha um equipamento."},
        {textos::kInterfaceSemCreateInterface, "A interface '%s' não contém o método 'CreateInterface'."},
        {textos::kInterfaceSemGetDefaultConfigs, "A interface '%s' não contém o método 'GetDefaultConfigs'."},
        {textos::kInterfaceSemShowConfigDialog, "A interface '%s' não contém o método 'ShowConfigDialog'."},
        {textos::kArquivoImagemInvalido, "Arquivo de imagem inválido."},
        {textos::kSemPastaInterfaces,
         "O diretório 'Interfaces' não existe, portanto não será carregada qualquer interface."},
        {textos::kPropriedadesDoBloco, "Propriedades do bloco "},
        {textos::kFalso, "Falso"},
        {textos::kVerdadeiro, "Verdadeiro"},
        {textos::kErroPropriedadesModulo, "Erro ao abrir as propriedades do módulo: '%s'."},
        {textos::kVariavelSemValor, "A variável '%s' está sem valor definido."},
        {textos::kVariavelInteiroInvalido, "A variável '%s' não tem um valor inteiro válido."},
        {textos::kVariavelRealInvalido, "A variável '%s' não tem um valor real válido."},
        {textos::kParametroSemValor, "O parâmetro '%s' está sem valor definido."},
        {textos::kParametroInteiroInvalido, "O parâmetro '%s' não tem um valor inteiro válido."},
        {textos::kParametroMaiorOuIgual, "O parâmetro '%s' deve ser maior ou igual a %s."},
        {textos::kParametroMenorOuIgual, "O parâmetro '%s' deve ser menor ou igual a %s."},
        {textos::kParametroNoIntervalo, "O parâmetro '%s' deve estar no intervalo entre %s e %s."},
        {textos::kParametroRealInvalido, "O parâmetro '%s' não tem um valor real válido."},
        {textos::kConfiguracaoSemValor, "A configuração '%s' está sem valor definido."},
        {textos::kConfiguracaoInteiroInvalido, "A configuração '%s' não tem um valor inteiro válido."},
        {textos::kConfiguracaoMaiorOuIgual, "A configuração '%s' deve ser maior ou igual a %s."},
        {textos::kConfiguracaoMenorOuIgual, "A configuração '%s' deve ser menor ou igual a %s."},
        {textos::kConfiguracaoNoIntervalo, "A configuração '%s' deve estar no intervalo entre %s e %s."},
        {textos::kConfiguracaoRealInvalido, "A configuração '%s' não tem um valor real válido."},
        {textos::kDigiteNomeGrupo, "Por favor, digite um nome para o grupo."},
        {textos::kDigiteNomeLabel, "Por favor, digite um nome para o label."},
        {textos::kLinkSemVariavel, "Não há variável associada ao link."},
        {textos::kVersao, "Versao"},
        {textos::kVariaveisAbre, "Variáveis ("},
        {textos::kVariavelJaExiste, "Já existe uma variável com esse nome."},
        {textos::kConfirmaRemoverVariavel, "Tem certeza que deseja remover a variável selecionada?"},
        {textos::kModuloNaoEncontrado, "Módulo '%s' não encontrado."},
        {textos::kCiclosPorSegundo, " ciclos/s"},
        {textos::kSemCiclosPorSegundo, "- ciclos/s"},
        {textos::kModuloNaoCarregado,
         "Não foi possível carregar %s%s. Os projetos que dependem deste módulo não serão compilados."},
        {textos::kArquivoEquipamentoInvalido, "Arquivo inválido de equipamento:\r\n"},
        {textos::kDesenhoDoBloco, "Desenho do bloco"},
        {textos::kPrefixoErro, "[ERRO] "},
        {textos::kPrefixoErroGrafico, "[ERRO GRÁFICO] "},
        {textos::kPrefixoErroCompilador, "[ERRO COMPILADOR] "},
        {textos::kPrefixoErroLinker, "[ERRO LINKER] "},
        {textos::kBlocoNoEnderecoNaoEncontrado, "Bloco no endereço '%s' não encontrado."},
        {textos::kDiagramaDoisPontos, "Diagrama: "},
        {textos::kTextoPadrao, "Texto"},
        {textos::kErroCarregarDiagramaBloco, "Erro ao carregar o diagrama do bloco."},
        {textos::kErroCarregarCodigoNomeado, "Erro ao carregar o código '%s'."},
        {textos::kNaoFoiPossivelSalvarBloco, "Não foi possível salvar o bloco '%s'."},
        {textos::kNaoFoiPossivelCarregarProjetoBloco, "Não foi possível carregar o projeto do bloco."},
        {textos::kCompilando, "Compilando '%s'"},
        {textos::kBlocoCompilado, "] Bloco compilado com sucesso"},
        {textos::kBlocoSemCategoria, "O bloco '%s' não tem uma categoria definida."},
        {textos::kBlocoInstalado, "] Bloco instalado com sucesso"},
        {textos::kFalhaInstalarProjeto, "Falha ao instalar projeto"},
        {textos::kLimpando, "Limpando '%s'"},
        {textos::kArquivosRemovidos, "] Arquivos removidos"},
        {textos::kErroLimpeza, "Erro na limpeza dos arquivos"},
        {textos::kErroCompilacao, "Erro na compilação"},
        {textos::kSemDesenhoNoDiagrama, "Não há desenho no diagrama do bloco"},
        {textos::kSemCodigoExec, "Não há código no método 'exec'"},
        {textos::kLinkSemVariavelAssociada, "Link sem variável associada"},
        {textos::kConfiguracoesExcederam, "Configurações excederam o limite do equipamento."},
        {textos::kAcumuladoresExcederam, "Acumuladores excederam o limite do equipamento."},
        {textos::kErroCriarTabelaAcumuladores, "Erro ao criar __acumul_table.kyobj"},
        {textos::kCompilandoModulo, "Compilando módulo '%s'"},
        {textos::kErroCompilarNomeado, "Erro ao compilar '%s'"},
        {textos::kLinhaDesconectada, "Linha desconectada."},
        {textos::kLinkDesconectadoSemDefault, "Link está desconectado e não contém valor default."},
        {textos::kSalvarAntesDeCopiar, "É preciso salvar o diagrama antes de copiá-lo"},
        {textos::kSufixoCopia, " - Copia"},
        {textos::kEquipamentoNaoExiste, "Equipamento '%s' não existe."},
        {textos::kErroInicializandoModulo, "Erro inicializando módulo %s"},
        {textos::kArquivoNaoEncontrado, "O arquivo '%s' não foi encontrado."},
        {textos::kErroLeituraExecutavel, "Erro na leitura do arquivo executável:\n"},
        {textos::kErroLeituraMemoriaPrograma, "Erro na leitura de memória do programa do equipamento."},
        {textos::kExecutavelDiferente, "Executável do equipamento não é o mesmo que o do projeto"},
        {textos::kNaoFoiPossivelConectar, "Não foi possível conectar ao equipamento."},
        {textos::kConfigurarInterface, "Necessário configurar interface nas opções do projeto!"},
        {textos::kIdentificandoEquipamento, "Identificando equipamento..."},
        {textos::kSemComunicacao, "Sem comunicação com o equipamento!"},
        {textos::kEquipamentoNaoConfigurado, "Equipamento não é o configurado no projeto"},
        {textos::kVersaoConfigDiferente, "Versão das configurações não é a configurada no projeto"},
        {textos::kTamanhoConfigErrado, "Tamanho das configurações errada"},
        {textos::kMemoriaProgramaExcedida, "Memória de programa excedeu o limite"},
        {textos::kDownload, "Download: "},
        {textos::kErroTabelaConfiguracoes,
         "Erro ao criar tabela de configurações. Valor de '%s' (%s) inválido."},
        {textos::kInteiro, "Inteiro"},
        {textos::kInvalido, "Inválido"},
    };
    // The table is built on the first call, and C++ makes that initialisation safe between
    // threads. Nothing changes it afterwards, so later lookups need no lock. It stores only
    // pointers, which stay valid because string literals last as long as the program.
    return t;
}

} // namespace

// Each call makes a new QString, so the caller may change the result without touching the table.
QString Texto(textos::Id id) {
    // Bound by reference; without the ampersand each lookup would copy the whole map.
    const auto& t = Tabela();
    const auto it = t.find(id);
    // An id missing from the table gives a null QString, which the caller cannot tell from an
    // empty text. The conversion must name UTF-8 because the literals hold accented letters: "ã"
    // takes two bytes, and reading them as Latin-1 would show two wrong characters.
    return it == t.end() ? QString() : QString::fromUtf8(it->second);
}

// Makes a single pass over the model with one cursor over the values. Inserted values go straight
// to the result and are not scanned again, so a file named "a%s.xml" appears as it is and takes no
// later value, which repeated replacement over the whole text could not promise. With the model
// "'%s' (%s)" and the values "x" and "7" the result is "'x' (7)". Values left over at the end are
// ignored.
QString Formatar(const QString& modelo, std::initializer_list<QString> valores) {
    QString r;
    // Only a starting size: the result still grows when the values are longer than their markers.
    r.reserve(modelo.size());
    // Moves forward by one for each marker filled and is compared with the end before each use, so
    // an empty list is fine.
    auto prox = valores.begin();
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        // A percent sign in last position has no partner, so it is copied as an ordinary
        // character; the length test also keeps the next index inside the text.
        if (c == u'%' && i + 1 < modelo.size()) {
            const QChar d = modelo[i + 1];
            // Tested before the value markers, so a doubled percent gives one sign and uses no
            // value: "%%s" becomes "%s" even when values remain.
            if (d == u'%') {
                r += u'%';
                // Steps over the second character of the pair; the loop's own increment steps over
                // the first. Without it the second percent would be read again as the start of a
                // new marker.
                ++i;
                continue;
            }
            // Both letters do the same, because the values arrive as text: "%d" neither checks nor
            // formats a number. Widths, precisions and other letters are not understood, so "%5d"
            // or "%x" is copied as written. When the values have run out the marker is kept too:
            // "%s, %s" with the single value "A" gives "A, %s".
            if ((d == u's' || d == u'd') && prox != valores.end()) {
                r += *prox++;
                ++i;
                continue;
            }
        }
        // Reached by ordinary characters and by a percent that starts no usable marker. In the
        // second case only the percent is copied here, and the next turn of the loop treats the
        // character after it on its own, so "5% a" comes out unchanged.
        r += c;
    }
    return r;
}
