/*
 * Collects the WebIO points of a build and writes them as an assembler table. AddBloco makes a
 * KyBlocoWIO of each block, which reads itself on creation, and compares its id with the earlier
 * ones. GerarTabela sorts the points and writes their count, their records and then the texts that
 * the records point to. Faults wait in the points' faulty flag, and a single one stops the whole
 * table.
 */
#include "CompiladorWIO.h"

#include <algorithm>

#include "EmissorTabela.h"

namespace wio {

bool CompiladorWIO::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    auto ponto = std::make_unique<KyBlocoWIO>(*bloco, erros_);
    for (const auto& outro : pontos_)
        if (outro->id == ponto->id) {
            ponto->Erro(QStringLiteral("WebIO: bloco com ID duplicado (%1)").arg(ponto->id));
            break;
        }
    pontos_.push_back(std::move(ponto));
    // True even for a faulty point: the refusal comes later, in GerarTabela.
    return true;
}

bool CompiladorWIO::GerarTabela(QStringList& codigo) {
    std::stable_sort(pontos_.begin(), pontos_.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
    if (std::any_of(pontos_.begin(), pontos_.end(), [](const auto& p) { return p->faulty; }))
        return false;
    codigo.clear();
    kit::EmissorTabela tabela(codigo);
    // The texts gather in a list of their own, because a text written at once would land in the
    // middle of its record.
    QStringList textos;
    kit::EmissorTabela strings(textos);
    for (const auto& p : pontos_)
        tabela.ImportVar(p->variavel, QString::fromLatin1(p->tipo->tipoVar));
    tabela.ExportLabel(QStringLiteral("__module_wio__table"));
    tabela.Label(QStringLiteral("__module_wio__table"));
    tabela.Dd(static_cast<qint64>(pontos_.size()));
    for (const auto& p : pontos_) {
        p->numeroString = 1;
        const auto entrada = [&](const QString& texto) {
            // Point 7 gets wio_7_string_1 for its tag and, in the BO family, 2 and 3 for its
            // texts. Labels stay unique because repeated ids have already stopped the table.
            const QString label = QStringLiteral("wio_%1_string_%2").arg(p->id).arg(p->numeroString++);
            tabela.Endereco(label);
            strings.EntradaTexto(label, texto);
        };
        tabela.Comentario(QString(50, u'-'));
        // This size must match the fields written below: three bytes, the id and two addresses
        // make 3 + 4 + 8 = 15, as for "aoi". "aif" adds 1 + 4 + 4, giving 24.
        tabela.Db(p->tipo->tamanho);
        tabela.Db(p->versao);
        tabela.Db(p->tipo->codigo);
        tabela.Dd(p->id);
        tabela.Endereco(p->variavel);
        entrada(p->tag);
        switch (FamiliaDe(*p->tipo)) {
        case Familia::BI:
            tabela.Db(p->modo);
            break;
        case Familia::AIF:
            tabela.Db(p->decimais);
            tabela.Df(static_cast<double>(p->floatMin));
            tabela.Df(static_cast<double>(p->floatMax));
            break;
        case Familia::AII:
            tabela.Dd(p->intMin);
            tabela.Dd(p->intMax);
            break;
        case Familia::BO:
            entrada(p->textoOn);
            entrada(p->textoOff);
            break;
        case Familia::AOF:
            tabela.Db(p->decimais);
            break;
        case Familia::AOI:
            break;
        }
    }
    tabela.Comentario(QStringLiteral("----- String list ------------------------------------"));
    codigo << textos;
    return true;
}

} // namespace wio
