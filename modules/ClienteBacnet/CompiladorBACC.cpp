/*
 * Collects one request per block, gives each distinct device an index, and writes table rows that
 * refer to a device by that index. AddBloco has to see every block before GerarTabela runs,
 * because the size of the device storage comes from the finished device list. A single faulty
 * request prevents the table, and the rows are gathered in a local list so that `codigo` changes
 * only once all of them were written.
 */
#include "CompiladorBACC.h"

#include <algorithm>

#include "EmissorTabela.h"

namespace bacc {

bool Compilador::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    auto* r = new KyBlocoBACC(bloco, &erros_);
    requisicoes_.Add(r);
    if (!r->erro) {
        const std::uint32_t chave = r->ChaveDevice();
        auto i = std::find(devices_.begin(), devices_.end(), chave);
        if (i == devices_.end())
            i = devices_.insert(devices_.end(), chave);
        // Requests with the same service and device share an index: keys A, B, A give 0, 1, 0.
        r->indiceDevice = static_cast<std::int32_t>(i - devices_.begin());
    }
    return true;
}

bool Compilador::GerarTabela(QStringList& codigo) {
    for (const KyBlocoBACC* r : requisicoes_.itens)
        if (r->erro)
            return false;
    QStringList linhas;
    kit::EmissorTabela e(linhas);
    for (const KyBlocoBACC* r : requisicoes_.itens)
        e.ImportVar(r->variavel, QStringLiteral("u8"));
    e.ExportLabel(QStringLiteral("__module_bacc_table"));
    // The assembler takes no empty array: a table without requests keeps one unused byte.
    linhas << QStringLiteral(".var __module_bacc_mactable array(%1)")
                  .arg(std::max<std::size_t>(17 * devices_.size(), 1));
    e.Label(QStringLiteral("__module_bacc_table"));
    e.Dd(static_cast<qint64>(requisicoes_.Count()));
    e.Endereco(QStringLiteral("__module_bacc_mactable"));
    bool ok = true;
    for (const KyBlocoBACC* r : requisicoes_.itens) {
        // A hand-edited value that does not fit its field is put on its own block.
        try {
            r->EscreverTabela(e);
        } catch (const kit::ErroTabela& x) {
            erros_.push_back(
                LinhaErroModulo{QStringLiteral("BACC: ") + QString::fromUtf8(x.what()), r->objetoBloco});
            // The loop goes on, so one build reports every row that does not fit.
            ok = false;
        }
    }
    if (ok)
        codigo = linhas;
    return ok;
}

} // namespace bacc
