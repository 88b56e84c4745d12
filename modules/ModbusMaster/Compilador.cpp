/*
 * Turns the blocks of a build into the module's table. AddBloco makes one request per block;
 * GerarTabela then emits the variable imports, the exported label, the request count and each
 * request's entry, in block order. The caller's code is replaced only when every request
 * succeeded.
 */
#include "Compilador.h"

#include "EmissorTabela.h"

namespace mdbm {

bool Compilador::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    // The request gets the error list so that it can report its own faults. A faulty one is kept
    // too, and its erro flag later stops GerarTabela.
    auto* r = new KyBlocoMDBM(bloco, &erros_);
    requisicoes_.Add(r);
    return true;
}

bool Compilador::GerarTabela(QStringList& codigo) {
    for (const KyBlocoMDBM* r : requisicoes_.itens)
        if (r->erro)
            return false;
    // Lines are gathered apart, so a failure halfway leaves no partial table in codigo.
    QStringList linhas;
    kit::EmissorTabela e(linhas);
    for (const KyBlocoMDBM* r : requisicoes_.itens)
        e.ImportVar(r->nomeVar, QStringLiteral("u8"));
    e.ExportLabel(QStringLiteral("__module_mdbm_table"));
    e.Label(QStringLiteral("__module_mdbm_table"));
    e.Dd(static_cast<qint64>(requisicoes_.Count()));
    bool ok = true;
    for (const KyBlocoMDBM* r : requisicoes_.itens) {
        // A hand-edited value that does not fit its field is put on its own block.
        try {
            r->EscreverTabela(e);
        } catch (const kit::ErroTabela& x) {
            erros_.push_back(
                LinhaErroModulo{QStringLiteral("MDBM: ") + QString::fromUtf8(x.what()), r->objetoErro});
            // The loop goes on, so one build reports every block with a value that does not fit.
            ok = false;
        }
    }
    if (ok)
        codigo = linhas;
    return ok;
}

} // namespace mdbm
