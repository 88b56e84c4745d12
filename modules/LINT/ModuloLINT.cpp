/*
 * Numbers new linearization blocks from a counter kept in the project, and turns the points stored
 * in each block into the module's assembly table. A block's points live in one text, "values",
 * with a line "IN=OUT" for each. The page and Compilar both read it through LinhasPontos, so they
 * agree on which lines count. PosicaoNovoPonto keeps that order ascending while the user adds
 * points, and Compilar emits the lines as they stand without sorting them.
 */
#include "ModuloLINT.h"

#include <stdexcept>

#include <QRegularExpression>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "NumerosModulo.h"

namespace lint {

namespace {

const QString kModulo = QStringLiteral("lint");

} // namespace

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    QString texto = QStringLiteral("0");
    // A missing global counts as 0, as do absent globals, so the first block gets number 1. The
    // text is set again in case the failed look-up changed it.
    if (globais != nullptr && !globais->GetGlobal(kModulo, QStringLiteral("table_id"), texto))
        texto = QStringLiteral("0");
    qint64 ultimo;
    // The upper limit leaves room for the increment: 2147483646 still gives 2147483647, the
    // largest signed 32-bit number. The check comes before the first write, so a throw leaves
    // block and project unchanged.
    if (!kit::TextoParaInteiroEntre(texto, 0, 0x7FFFFFFE, ultimo))
        throw std::runtime_error("Linearization: valor inválido no global 'table_id': '" +
                                 texto.toStdString() + "'");
    const QString numero = QString::number(ultimo + 1);
    if (globais != nullptr)
        globais->SetGlobal(kModulo, QStringLiteral("table_id"), numero);
    bloco.SetValorParamModulo(kModulo, QStringLiteral("id"), numero);
    bloco.SetValorParamModulo(kModulo, QStringLiteral("size"), QStringLiteral("0"));
    // No points yet, as the page stores an empty table.
    bloco.SetValorParamModulo(kModulo, QStringLiteral("values"), QString());
    bloco.SetValorParam(QStringLiteral("TABLE_INDEX"), numero);
}

QStringList LinhasPontos(const QString& valores) {
    static const QRegularExpression kQuebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas;
    for (const QString& l : valores.split(kQuebra))
        if (!kit::EmissorTabela::Aparar(l).isEmpty())
            linhas.append(l);
    return linhas;
}

int PosicaoNovoPonto(const QStringList& linhas, const QString& entrada) {
    float novo = 0;
    kit::TextoParaFloat(entrada.trimmed(), novo);
    for (int i = 0; i < linhas.size(); ++i) {
        float in;
        // Only a strictly greater IN stops the search, so a point with an equal IN goes after the
        // existing one. With lines at 0 and 100, a new 100 gets position 2. Lines whose IN can't
        // be read are passed over.
        if (kit::TextoParaFloat(linhas[i].section(u'=', 0, 0).trimmed(), in) && in > novo)
            return i;
    }
    return static_cast<int>(linhas.size());
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    kit::EmissorTabela tabela(codigo);
    tabela.ExportLabel(QStringLiteral("__module_lint_table"));
    tabela.Label(QStringLiteral("__module_lint_table"));
    for (std::size_t i = 0; i < blocos.Count(); ++i) {
        QString nomeVM;
        if (!blocos[i]->GetNomeVar(QStringLiteral("OUT"), nomeVM)) {
            kit::ErroBloco(&erros, QStringLiteral("Linearization: variável 'OUT' não existe no bloco"),
                           blocos[i]);
            return false;
        }
        tabela.ImportVar(nomeVM, QStringLiteral("u8"));
        tabela.Endereco(nomeVM);
        // The table label uses the block's position in the list, not its stored "id". The second
        // loop defines the labels with the same index, so both loops must walk the list in the
        // same order.
        tabela.Endereco(QStringLiteral("__lint_table_") + QString::number(i));
    }
    for (std::size_t i = 0; i < blocos.Count(); ++i) {
        // A block whose page was never applied has no points yet.
        QString valores;
        blocos[i]->GetValorParamModulo(kModulo, QStringLiteral("values"), valores);
        const QStringList linhas = LinhasPontos(valores);
        tabela.Label(QStringLiteral("__lint_table_") + QString::number(i));
        tabela.Dd(static_cast<qint64>(linhas.size()));
        for (const QString& linha : linhas) {
            const qsizetype igual = linha.indexOf(u'=');
            // The missing "=" has to be tested first, since QString::left(-1) returns the whole
            // line and would pass it off as an IN.
            if (igual < 0 || !tabela.Df(linha.left(igual)) || !tabela.Df(linha.mid(igual + 1))) {
                kit::ErroBloco(&erros,
                               QStringLiteral("Linearization: ponto inválido na tabela do bloco: '") + linha +
                                   u'\'',
                               blocos[i]);
                return false;
            }
        }
    }
    return true;
}

} // namespace lint
