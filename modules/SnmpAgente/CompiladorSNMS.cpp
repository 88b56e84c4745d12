/*
 * Gathers the project's blocks one at a time and turns them into the assembler lines of the module
 * table. The equipment block leaves its name and OID in members, and each other block becomes an
 * SNMS_Bloco that reads itself. Faults add lines to erros_ and set a flag, which is looked at once
 * GerarTabela runs, so one build can report several faulty blocks. The table needs the blocks
 * gathered first, since it opens with their count and lists them in OID order.
 */
#include "CompiladorSNMS.h"

#include <algorithm>

#include "EmissorTabela.h"
#include "NumerosModulo.h"

namespace snms {

bool CompiladorSNMS::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    if (TipoDoBloco(*bloco) == QLatin1String("equip")) {
        if (temEquipamento_) {
            equipamentoRepetido_ = true;
            erros_.push_back(
                LinhaErroModulo{QStringLiteral("Só pode existir um bloco SNMPS_EQUIP"), bloco->GetBloco()});
            return true;
        }
        temEquipamento_ = true;
        nomeEquipamento_ = ValorModulo(*bloco, "NAME");
        const QString texto = ValorModulo(*bloco, "OID");
        qint64 v = 0;
        if (!kit::TextoParaInteiroEntre(texto, 0, 0xFFFFFFFFLL, v)) {
            equipamentoRepetido_ = true; // fails the build like any faulty block
            erros_.push_back(
                LinhaErroModulo{QStringLiteral("SNMS: OID '%1' inválido!").arg(texto), bloco->GetBloco()});
            return true;
        }
        oidEquipamento_ = static_cast<quint32>(v);
        return true;
    }
    auto novo = std::make_unique<SNMS_Bloco>(*bloco, erros_);
    // Faulty blocks stay out of the comparison, as their oid may still be the default 0. With
    // three blocks on OID 5, the second and third are both reported, each against the first.
    if (!novo->erro && std::any_of(blocos_.begin(), blocos_.end(),
                                   [&](const auto& b) { return !b->erro && b->oid == novo->oid; }))
        novo->Erro(QStringLiteral("SNMS: bloco com OID duplicado!"));
    blocos_.push_back(std::move(novo));
    return true;
}

bool CompiladorSNMS::GerarTabela(QStringList& saida) {
    if (equipamentoRepetido_ ||
        std::any_of(blocos_.begin(), blocos_.end(), [](const auto& b) { return b->erro; }))
        return false;
    // A project with no blocks at all passes and yields a table with count 0 and OID 0.
    if (!temEquipamento_ && !blocos_.empty()) {
        erros_.push_back(LinhaErroModulo{QStringLiteral("Necessário criar bloco SNMPS_EQUIP"), nullptr});
        return false;
    }
    std::stable_sort(blocos_.begin(), blocos_.end(),
                     [](const auto& a, const auto& b) { return a->oid < b->oid; });
    saida.clear();
    kit::EmissorTabela tabela(saida);
    for (const auto& b : blocos_) {
        tabela.ImportVar(b->simboloValor, QString::fromLatin1(TipoDeclarado(b->tipo->familia)));
        if (!b->simboloUpdate.isEmpty())
            tabela.ImportVar(b->simboloUpdate, QStringLiteral("bit"));
    }
    tabela.ExportLabel(QStringLiteral("__module_snms_table"));
    tabela.Label(QStringLiteral("__module_snms_table"));
    tabela.Dd(static_cast<qint64>(blocos_.size()));
    tabela.Dd(oidEquipamento_);
    // Record length varies: an in_int record (code 1) ends with two range values, an out_int
    // record (code 7) stops after the update address.
    for (const auto& b : blocos_) {
        tabela.Db(b->versao);
        tabela.Db(b->tipo->codigo);
        tabela.Dd(b->oid);
        tabela.Endereco(b->simboloValor);
        // The zero fills the address field, so the fields after it keep their place.
        if (b->simboloUpdate.isEmpty())
            tabela.Dd(0);
        else
            tabela.Endereco(b->simboloUpdate);
        if (!TemFaixa(*b->tipo))
            continue;
        if (b->tipo->familia == Familia::Int) {
            tabela.Dd(b->minimo.toLongLong());
            tabela.Dd(b->maximo.toLongLong());
        } else {
            if (!tabela.Df(b->minimo) || !tabela.Df(b->maximo))
                throw kit::ErroTabela("SNMS: faixa inválida");
        }
    }
    return true;
}

} // namespace snms
