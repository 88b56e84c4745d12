#pragma once

#include <QString>

class ComponenteProjeto;
class GrupoProjetosBase;
class Projeto;

// The one rule for the names that become files of the group's folder ("<folder>/<name>.<ext>"),
// asked at every door: new, rename, options, import and open. Each answer is the text for the
// user, empty when the name may be taken.
enum class TipoNome { Projeto, Diagrama, Codigo };

// The name alone: one file name on every system the files travel to (no separator, no control
// character, none of the characters or device names other systems refuse, no trailing dot or
// blank, not too long). An equipment diagram's name must also make the build's symbols
// ("<name>_dgrinit") and must not be the name of an object the build itself writes into "OBJ".
// `projeto` is the document's project (null for a project name).
QString RecusaFormaNome(TipoNome tipo, const QString& nome, const Projeto* projeto);
// Only the file-name part of the rule: a stored name that fails it never names a file we write.
bool FormaDeArquivoValida(const QString& nome);

// The name nearest `nome` whose form the rule takes for a project (or the group's file): each
// character it refuses made "_", the trailing dots and blanks dropped, "_" after a device's name,
// cut to the length it takes; `padrao` when nothing of it is left.
QString NomeAceitoProximo(const QString& nome, const QString& padrao);

// A project named `nome` in `grupo`: its form, then no other project of the group of that name
// (case aside: the projects' files share one folder). `excluido` is the project being renamed.
QString RecusaNomeProjeto(const GrupoProjetosBase* grupo, const QString& nome, const Projeto* excluido);
// A diagram or code named `nome` in `projeto`: its form, then no other document of that kind in the
// project nor, for an equipment project, in another equipment project of the group (their files
// share the group's folder). Diagram names are compared as the build's labels are (case aside,
// " " as "_"), code names case aside. `excluido` is the document being renamed or read. `leitura`:
// a name read from a file, which the build's symbols are not asked of here (the build reports it).
QString RecusaNomeDocumento(TipoNome tipo, const Projeto* projeto, const QString& nome,
                            const ComponenteProjeto* excluido, bool leitura = false);
// A document of the group (of `projeto` or another project of its group), other than `documento`,
// whose file is `caminho`; null when there is none.
const ComponenteProjeto* DonoDoArquivo(const Projeto* projeto, const ComponenteProjeto* documento,
                                       const QString& caminho);
