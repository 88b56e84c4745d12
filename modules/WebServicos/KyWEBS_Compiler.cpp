/*
 * Turns the blocks of a build into the text of one table. AddBloco makes a reader for each
 * accepted block; GerarTabela gives up if a reader is flagged, then writes the imports, the
 * exported label, the block count and the entries in block order.
 */
#include "KyWEBS_Compiler.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "KyWEBS_BlocoHTTPPOST.h"
#include "ModuloWEBS.h"

namespace webs {

bool KyWEBS_Compiler::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    QString tipo;
    if (!bloco->GetDefaultParamModulo(Modulo(), QStringLiteral("type"), tipo)) {
        kit::ErroBloco(&erros_, QStringLiteral("Bloco sem parâmetro 'type' definido!"), bloco);
        return false;
    }
    if (tipo != QLatin1String("http_post")) {
        kit::ErroBloco(&erros_, QStringLiteral("Tipo de bloco desconhecido (%1)!").arg(tipo), bloco);
        return false;
    }
    blocos_.push_back(std::make_unique<KyWEBS_BlocoHTTPPOST>(bloco, erros_));
    return true;
}

bool KyWEBS_Compiler::GerarTabela(QStringList& codigo) {
    for (const auto& b : blocos_)
        if (b->Erro())
            return false;
    // Strings and payloads wait in lists of their own, because they are produced between the
    // fields of an entry and their text there would break its layout.
    QStringList linhas, strings, payloads;
    ContadoresTabela contadores;
    kit::EmissorTabela t(linhas);
    for (const auto& b : blocos_)
        b->GerarImports(linhas);
    t.ExportLabel(QStringLiteral("__module_webs_table"));
    t.Label(QStringLiteral("__module_webs_table"));
    t.Dd(static_cast<qint64>(blocos_.size()));
    for (const auto& b : blocos_)
        b->GerarEntrada(linhas, strings, payloads, contadores);
    t.Comentario(QStringLiteral("----- String list"));
    linhas << strings;
    t.Comentario(QStringLiteral("----- Payloads"));
    linhas << payloads;
    codigo = linhas;
    return true;
}

} // namespace webs
