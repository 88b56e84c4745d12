#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Biblioteca;
class BlocoLib;
class BlocoProjetoExe;
class LigacaoCompilacao;
class ListaGlobalBPLs;
class ObjCompilacao;

// Turns one diagram's compile object into assembler text: the `.var` lines of every block instance,
// the init routine "<D>_dgrinit" and the cycle routine "<D>_dgrloop" that call each block in
// execution order, and the modules the blocks use. Reads no file and writes none.
//
// Nothing from the diagram reaches a generated line unchecked: names must be assembler
// identifiers and values numbers the assembler reads as written; otherwise the run fails and
// GetErro names the block.
class CompiladorGrafico {
public:
    // Not owned. Null library or registry: the process's own.
    explicit CompiladorGrafico(const ObjCompilacao* obj, const Biblioteca* biblioteca = nullptr,
                               const ListaGlobalBPLs* modulos = nullptr);
    CompiladorGrafico(const CompiladorGrafico&) = delete;
    CompiladorGrafico& operator=(const CompiladorGrafico&) = delete;

    // Declarations, init routine, cycle routine; each pass only after the previous one succeeded.
    bool Compilar();
    // The generated lines; after a failure, what was written so far.
    const QStringList& GetCodigo() const { return codigo; }
    // Why the last run failed; empty when it did not.
    const QString& GetErro() const { return erro_; }
    // The block the failure is about; null when it is about none (or there was none).
    const BlocoProjetoExe* GetBlocoErro() const { return blocoErro_; }

    // A block as its diagram shows it: the texts of its drawing, else its library block's name.
    // Instance ids change from one load to the next and are never shown.
    static QString NomeExibido(const BlocoProjetoExe* bloco);

    QString labelInit; // empty when no block has init code
    QString labelLoop;
    std::map<QString, std::uint8_t> modulosUsados; // module id -> highest version required

private:
    bool GerarVariaveis();
    bool GerarInit();
    bool GerarLoop();
    void GerarImportsExports();
    // The loads and the call of one block; `init` gives wired inputs the value 0.
    void GerarChamada(QStringList& destino, int indice, bool init, const QString& rotina);
    const BlocoProjetoExe* BlocoDaInstancia(const QString& instancia) const;
    void GerarDeclaracao(const QString& instancia, const BlocoProjetoExe* bloco, const class VarBloco* v,
                         bool minusculo);

    const ObjCompilacao* obj;
    QStringList codigo;
    QSet<QString> varsImportadas; // lower case: look-ups ignore case
    const Biblioteca* biblioteca_;
    const ListaGlobalBPLs* modulos_;
    std::vector<const BlocoLib*> libs_; // resolved in the first pass, one per instance
    std::vector<QString> instancias_;
    QHash<QString, const LigacaoCompilacao*> ligacoes_; // block "\n" input -> the first connection
    QString erro_;
    const BlocoProjetoExe* blocoErro_ = nullptr;
};
