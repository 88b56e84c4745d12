#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ListasBloco.h"
#include "Projeto.h"

class BlocoLib;
class OziLink;

// A block project: one library block with its inputs, internal variables, parameters,
// configurations, accumulators and module references, its drawing, help texts, icon, category and
// versions, and the code of its routines "init" and "exec". Everything lives in one ".dvbloco";
// building writes "<name>.kyobj" and "<name>.bin" beside it, installing copies both into the
// library's category folder.
class ProjetoBloco : public Projeto {
public:
    ProjetoBloco(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao,
                 const QString& versao, Opcoes* opcoes = nullptr);
    ~ProjetoBloco() override;

    // A project the user just created: the drawing and the two routines, modified.
    void CriarDocumentosNovos();

    bool Salvar(const QString& pasta) override;
    bool Carregar(pugi::xml_document& projeto) override;
    // The options dialog belongs to the shell, which installs it; false without one.
    bool EditarOpcoes() override;
    static void DefinirEditorOpcoes(std::function<bool(ProjetoBloco&)> editor);
    bool Compilar() override;
    bool Limpar(bool informar) override;
    // The object and the library definition beside the project file.
    QStringList Saidas() const override;
    bool Instalar() override;
    const VarBloco* ProcurarVarParaLink(const QString& nome) const override;

    // Each setter below takes the gate's licence for this project; one asked for another project
    // is a fault of the caller (std::logic_error, nothing changed).

    // What the options dialog applies on OK, with the gate's licence. The name goes through the
    // group (kept when taken).
    void AplicarOpcoes(const Licenca& licenca, const QString& nome, const QString& logica, int grafica,
                       const QString& descricao, const QByteArray& iconePng, const QString& categoria);

    // The library category the install copies into, and the block's icon (PNG bytes; empty: none).
    void SetCategoria(const Licenca& licenca, const QString& nova);
    void SetIcone(const Licenca& licenca, const QByteArray& png);

    // The help texts the build puts in the library block: RTF bytes per language (0 Portuguese,
    // 1 English, 2 Spanish).
    const QByteArray& GetAjuda(int idioma) const;
    void SetAjuda(const Licenca& licenca, int idioma, const QByteArray& rtf);
    // The block's module references, which the build reads; changed under the gate's licence.
    ListaModulos& MudarModulos(const Licenca& licenca);
    // The definitions the variables editor changes, which the build reads; under the licence.
    ListaVarsBloco& MudarVars(const Licenca& licenca);
    ListaParamsBloco& MudarParams(const Licenca& licenca);
    ListaConfigsBloco& MudarConfigs(const Licenca& licenca);
    ListaAcumuladoresBloco& MudarAcumuladores(const Licenca& licenca);
    // One of those definitions, to change under the licence; null when it is none of them.
    VarBloco* MudarDefinicao(const Licenca& licenca, const VarBloco* definicao);

    Diagrama* GetDesenho() const { return GetNumDiagramas() > 0 ? GetDiagrama(0) : nullptr; }
    // Blanks trimmed, letter case ignored; inputs and internal variables, then parameters,
    // configurations and accumulators.
    const VarBloco* GetVarPorNome(const QString& nome) const;
    const OziLink* GetLinkPorVar(const VarBloco* var) const;
    // The same link, to bind again, with the gate's licence for an edit of this project.
    OziLink* MudarLinkPorVar(const Licenca& licenca, const VarBloco* var);
    // The drawing's links, which the build reads: unbound from a definition, or bound to the
    // variable their name names; under the licence.
    void RemoverVarDosLinks(const Licenca& licenca, const VarBloco* var);
    void AssociarLinks(const Licenca& licenca);

    // The build's checks; each reports its own failure.
    bool VerificarDesenho();
    bool VerificarExec();
    bool VerificarLinks();
    // Array sizes within what the variables editor allows, and data that fits the offsets.
    bool VerificarTamanhos();
    // The block source; sets where its routines begin in it.
    QStringList GerarFonte();
    // Written by the build alone: whether the block has an "init" routine, and the generated
    // source's lines where "init" and "exec" begin (-1: none).
    bool GetTemInit() const { return temInit_; }
    int GetLinhaInit() const { return linhaInit_; }
    int GetLinhaExec() const { return linhaExec_; }
    // The library block as the library block file carries it (variables in their current order).
    void PreencherBlocoLib(BlocoLib& bloco);
    // A compiler error's line of the generated source, marked in its routine's document.
    void MostrarLinhaCodigo(int linha);

    // Copies "<origem>/<nome>.kyobj" and ".bin" into the category folder: both or neither (an
    // earlier install stays whole on any failure, `erro` then names the file and why).
    static bool CopiarParaBiblioteca(const QString& origem, const QString& nome,
                                     const QString& pastaCategoria, QString* erro = nullptr);

private:
    QByteArray ajuda_, ajudaEN_, ajudaES_;
    ListaModulos modulos_;
    QString categoria_;
    QByteArray icone_;
    QString versaoLogica_;
    QString versaoGrafica_ = QStringLiteral("0");
    ListaVarsBloco vars_;
    ListaParamsBloco params_;
    ListaConfigsBloco configs_;
    ListaAcumuladoresBloco acumuladores_;
    bool temInit_ = false;
    int linhaInit_ = -1;
    int linhaExec_ = -1;

public:
    // Read as the build reads them; written, the file's reading aside, only through the licensed
    // setters above (the versions through AplicarOpcoes).
    const QByteArray& ajuda = ajuda_;
    const QByteArray& ajudaEN = ajudaEN_;
    const QByteArray& ajudaES = ajudaES_;
    const ListaModulos& modulos = modulos_;
    const QString& categoria = categoria_;
    const QByteArray& icone = icone_; // PNG bytes; empty: none
    const QString& versaoLogica = versaoLogica_;
    const QString& versaoGrafica = versaoGrafica_;
    const ListaVarsBloco& vars = vars_;
    const ListaParamsBloco& params = params_;
    const ListaConfigsBloco& configs = configs_;
    const ListaAcumuladoresBloco& acumuladores = acumuladores_;

private:
    // The version text is always logic version, U+00BF, graphic version.
    void SetVersoes(const Licenca& licenca, const QString& logica, const QString& grafica);
    QString PastaProjeto() const;
    void GerarObjeto(const QByteArray& arquivoBin);
};
