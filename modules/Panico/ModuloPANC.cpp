/*
 * Fills in a panic block's starting values and builds the module's table from the placed blocks.
 * Compilar sends the address entries straight to the code list and gathers the texts in a second
 * list, which is added only after the last block. The two are tied together by numbered labels.
 */
#include "ModuloPANC.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"

namespace panico {

namespace {

const QString kModulo = QStringLiteral("panc");

} // namespace

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    // Both parameters are written even though they are empty, because Compilar rejects a block
    // when the lookup of either one fails.
    bloco.SetValorParamModulo(kModulo, QStringLiteral("location"), QString());
    bloco.SetValorParamModulo(kModulo, QStringLiteral("message"), QString());
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    kit::EmissorTabela tabela(codigo);
    QStringList textos;
    kit::EmissorTabela listaTextos(textos);
    int numero = 0;
    // The counter runs across blocks, which keeps the labels unique: the first block uses
    // panc_string_0 and panc_string_1, the second starts at panc_string_2.
    const auto entrada = [&](const QString& texto) {
        const QString label = QStringLiteral("panc_string_") + QString::number(numero++);
        tabela.Endereco(label);
        listaTextos.EntradaTexto(label, texto);
    };

    tabela.ExportLabel(QStringLiteral("__module_panc_table"));
    tabela.Label(QStringLiteral("__module_panc_table"));
    tabela.Dd(static_cast<qint64>(blocos.Count()));
    for (LeituraEscritaModuloGenerica* b : blocos.itens) {
        QString var, nomeVM, local, mensagem;
        if (!b->GetDefaultParamModulo(kModulo, QStringLiteral("var"), var)) {
            kit::ErroBloco(&erros, QStringLiteral("PANICO: parâmetro 'var' não definido no bloco"), b);
            return false;
        }
        if (!b->GetNomeVar(var, nomeVM)) {
            kit::ErroBloco(&erros,
                           QStringLiteral("PANC: variável '") + var + QStringLiteral("' não existe no bloco"),
                           b);
            return false;
        }
        tabela.ImportVar(nomeVM, QStringLiteral("float"));
        tabela.Endereco(nomeVM);
        if (!b->GetValorParamModulo(kModulo, QStringLiteral("location"), local)) {
            kit::ErroBloco(&erros, QStringLiteral("PANC: parâmetro 'location' não existe no bloco"), b);
            return false;
        }
        entrada(local);
        if (!b->GetValorParamModulo(kModulo, QStringLiteral("message"), mensagem)) {
            kit::ErroBloco(&erros, QStringLiteral("PANC: parâmetro 'message' não existe no bloco"), b);
            return false;
        }
        entrada(mensagem);
    }
    // Reached only when every block was accepted, so a faulty block leaves the texts out.
    codigo += textos;
    return true;
}

} // namespace panico
