/*
 * Collects the server's objects, marking duplicates as they arrive, and then writes them out as
 * one table in assembler-like source. AdicionarObjeto has to run for each object before
 * GerarTabela, which refuses the whole table if one of them carries an error.
 */
#include "CompiladorBACS.h"

#include "EmissorTabela.h"

namespace bacs {

bool CompiladorBACS::ExisteInstancia(std::uint8_t tipoObjeto, std::uint16_t instancia) const {
    for (const KyBlocoBACS* o : objetos_.itens)
        if (o->tipoObjeto == tipoObjeto && o->instancia == instancia)
            return true;
    return false;
}

bool CompiladorBACS::ExisteNome(const QString& nome) const {
    for (const KyBlocoBACS* o : objetos_.itens)
        if (o->nome == nome)
            return true;
    return false;
}

// Returns the object's error flag, so true means trouble. Both checks come before Add, or the
// object would match itself; a duplicate is still added, and it is the later one that gets marked.
bool CompiladorBACS::AdicionarObjeto(KyBlocoBACS* objeto) {
    if (ExisteInstancia(objeto->tipoObjeto, objeto->instancia))
        objeto->MarcarErro(QStringLiteral("BACS: bloco com instância duplicada (%1)").arg(objeto->instancia));
    if (ExisteNome(objeto->nome))
        objeto->MarcarErro(QStringLiteral("BACS: bloco com nome duplicado (%1)").arg(objeto->nome));
    objetos_.Add(objeto);
    return objeto->erro;
}

bool CompiladorBACS::GerarTabela(QStringList& codigo) const {
    // On this exit codigo is left untouched.
    for (const KyBlocoBACS* o : objetos_.itens)
        if (o->erro)
            return false;
    // Each object writes to both lists in one pass; the strings are appended after the last table
    // entry.
    QStringList linhas, textos;
    kit::EmissorTabela tabela(linhas), strings(textos);
    for (const KyBlocoBACS* o : objetos_.itens)
        tabela.ImportVar(o->nomeVar, QStringLiteral("float"));
    tabela.ExportLabel(QStringLiteral("__module_bacs_table"));
    tabela.Label(QStringLiteral("__module_bacs_table"));
    tabela.Dd(static_cast<qint64>(objetos_.Count()));
    for (KyBlocoBACS* o : objetos_.itens)
        o->EscreverTabela(tabela, strings);
    tabela.Comentario(QStringLiteral("----- String list ") + QString(36, u'-'));
    linhas += textos;
    codigo = linhas;
    return true;
}

} // namespace bacs
