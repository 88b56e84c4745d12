/*
 * Turns the room display blocks of a build into the lines of the module table. Each block is read
 * as it is added and kept even when faulty, so one pass gathers the errors of several blocks. The
 * table is written only if no block is flagged: first the entries, which collect their texts, then
 * those texts under numbered labels.
 */
#include "CompiladorZEB0.h"

#include "EmissorTabela.h"
#include "ModuloZEB0.h"

namespace zeb0 {

bool CompiladorZEB0::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    if (bloco == nullptr)
        return true;
    auto* lido = new KyBlocoZEB0(*bloco, erros_);
    // A block that stopped before its number, or whose number is refused, already has its line.
    if (!lido->Erro() && ExisteInstancia(lido->Numero())) {
        lido->MarcarErro();
        erros_.push_back(LinhaErroModulo{Texto(kMsgNumeroRepetido).arg(lido->Numero()), lido->Bloco()});
    }
    blocos_.Add(lido);
    // True even for a faulty block: its flag is what stops GerarTabela later.
    return true;
}

bool CompiladorZEB0::ExisteInstancia(std::int32_t numero) const {
    // A block that failed after its number was read, for instance on INT_VAR1, still occupies that
    // number.
    for (const KyBlocoZEB0* b : blocos_.itens)
        if (b->TemNumero() && b->Numero() == numero)
            return true;
    return false;
}

bool CompiladorZEB0::GerarTabela(QStringList& codigo) {
    for (const KyBlocoZEB0* b : blocos_.itens)
        if (b->Erro())
            return false;
    // Built apart, so codigo changes only on success.
    QStringList linhas;
    kit::EmissorTabela e(linhas);
    for (const KyBlocoZEB0* b : blocos_.itens)
        e.ImportVar(b->SimboloIntVar1(), QStringLiteral("float"));
    e.ExportLabel(QStringLiteral("__module_zeb0_table"));
    e.Label(QStringLiteral("__module_zeb0_table"));
    e.Dd(static_cast<qint64>(blocos_.Count()));
    QStringList textos;
    for (const KyBlocoZEB0* b : blocos_.itens)
        b->GerarEntrada(e, textos);
    linhas.append(QStringLiteral("//----- String list ------------------------------------"));
    for (qsizetype i = 0; i < textos.size(); ++i) {
        // Must match the labels that GerarEntrada refers to. With 22 texts per block, the second
        // block starts at zeb0_string_22.
        e.Label(QStringLiteral("zeb0_string_%1").arg(i));
        const QString& t = textos[i];
        if (t.isEmpty())
            e.Db(0);
        else if (kit::EmissorTabela::CabeEmDc(t))
            linhas.append(QStringLiteral(".dc '") + t + QStringLiteral("', 0"));
        else
            e.Texto(t); // the same bytes as `.db` lines, so a quote or line break cannot break the source
    }
    codigo = linhas;
    return true;
}

} // namespace zeb0
