#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "GlobaisModulosProjeto.h"
#include "Projeto.h"

class Equipamento;
enum class EscritaPacote;
class QWidget;
class ListaGlobalBPLs;
class ListaGlobalEquips;

// A build step that cannot go on; the compile turns its text into an error message.
class ErroProjetoExe : public std::runtime_error {
public:
    explicit ErroProjetoExe(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& Texto() const { return texto_; }

private:
    QString texto_;
};

struct ValorGlobalModulo {
    QString nome;
    QString valor;
};

struct ValoresGlobaisModulo {
    QString nome;
    std::vector<ValorGlobalModulo> valores;
};

// An equipment project: diagrams and codes for one controller model, its configuration block, the
// interface and address of the controller, the module globals and what its build fills. Stored as
// one ".dvequip" that names its documents by relative path; builds "<name>.kyexe" beside it.
class ProjetoExe : public Projeto, public GlobaisModulosProjeto {
public:
    ProjetoExe(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao, const QString& versao,
               Opcoes* opcoes = nullptr);
    ~ProjetoExe() override;
    // Makes the group create equipment projects of this class.
    static void Registrar();

    // Registries the project looks its equipment and modules up in; null: the process's.
    void SetEquipamentos(ListaGlobalEquips* equipamentos) { equipamentos_ = equipamentos; }
    void SetModulos(const ListaGlobalBPLs* modulos) { modulos_ = modulos; }
    ListaGlobalEquips* GetEquipamentos() const;
    const ListaGlobalBPLs* GetModulos() const;
    // The project's equipment in the registry; null when the registry lacks its key.
    Equipamento* GetEquipamento() const;

    bool Salvar(const QString& pasta) override;
    bool Carregar(pugi::xml_document& projeto) override;
    // The options dialog belongs to the shell, which installs it; false without one.
    bool EditarOpcoes() override;
    static void DefinirEditorOpcoes(std::function<bool(ProjetoExe&)> editor);
    // The main editor window of a module: opened, or the open one raised. The shell installs
    // how; nothing happens without it.
    void AbrirEditorModulo(const QString& modulo);
    // Its window closed.
    void FecharEditorModulo(const QString& modulo) { editoresModulos.removeAll(modulo); }
    static void DefinirAbridorEditorModulo(std::function<void(ProjetoExe&, const QString&)> abridor);
    bool Compilar() override;
    bool Limpar(bool informar) override;
    bool Instalar() override { return false; }
    // The image, everything of OBJ's kinds in OBJ, the diagrams' and tables' sources in src and
    // the diagrams' debug descriptions.
    QStringList Saidas() const override;
    QStringList SaidasDoNome(const QString& nome) const override;

    QString EscreverValoresPadrao(BlocoProjetoExe& bloco) override;
    // While the group's session debugs this project.
    bool GetModoDebug() const override;
    QString GetArquivoEquipamento() const override { return equipamento_; }

    bool GetValorGlobalModulo(const QString& modulo, const QString& nome, QString& valor) const override;
    void SetValorGlobalModulo(const QString& modulo, const QString& nome, const QString& valor) override;
    QString RecusaEdicao() const override;
    void MarcarModificado() override { SetModificado(true); }
    QString GetArquivoProjeto() const override { return GetArquivo(); }

    // Copies the diagram's file to "<name> - Copia <n>.dvdgr" (first free n) and imports it
    // through the group. The copy that was added, or null.
    Diagrama* DuplicarDiagrama(Diagrama* diagrama);

    // The controller's interface and address, which the download and the session connect with.
    const QString& GetNomeInterface() const { return nomeInterface_; }
    std::uint32_t GetEndereco() const { return endereco_; }
    // False: no address was ever chosen (GetEndereco is then no controller's).
    bool EnderecoDefinido() const { return enderecoDefinido_; }
    // The interface and its address, together, as the options dialog applies them.
    void SetInterface(const Licenca& licenca, const QString& nomeInterface, std::uint32_t endereco,
                      bool enderecoDefinido);
    // Takes the equipment key and fills in a missing configuration version, size and bytes.
    // Raises ErroProjetoExe (empty text, after its box) when no description has the key.
    void SetEquipamento(const Licenca& licenca, const QString& arquivo);
    // The key alone: the options dialog sets the configuration block that goes with it (SetConfig).
    void SetArquivoEquipamento(const Licenca& licenca, const QString& arquivo) {
        licenca.Exigir(this);
        equipamento_ = arquivo;
    }
    // The configuration block as the options dialog or the package's editor applies it, with the
    // gate's licence: the build writes it into the image.
    void SetConfig(const Licenca& licenca, std::uint32_t versao, const std::vector<std::uint8_t>& bytes);
    // The model's package edits the configuration block in its own dialog, owned by `dono`; the
    // gate's licence applies what it changed. True when it changed the block. What keeps the dialog
    // from opening (the model or its package missing, a package that cannot be loaded, no block)
    // is said in one box that names the file and why.
    bool EditarConfiguracao(QWidget* dono);
    std::uint32_t GetVersaoConfig() const { return versaoConfig_; }
    std::uint32_t GetTamanhoConfig() const { return tamanhoConfig_; }
    // Empty: none.
    const std::vector<std::uint8_t>& GetConfig() const { return config_; }

    // Build steps, on the build thread.
    bool VerificarLinhas();
    bool VerificarLinks();
    bool PreCompilarModulos();
    bool GerarMain();
    // Raise ErroProjetoExe.
    void GerarTabelaConfig();
    void GerarConfigsBloco(const BlocoProjetoExe& bloco, QStringList& linhas, QStringList& imports,
                           unsigned& totalBytes, int& entradas);
    void GerarTabelaAcumuladores();
    bool CompilarTabelasModulos();
    bool LinkarProjeto();
    // One block object for every instance of every diagram (diagrams loaded first) whose module
    // list names `modulo` exactly; `escrita` says who writes through them.
    std::unique_ptr<ListaBlocosModulo> CriarListaLeituraEscritaModulo(const QString& modulo,
                                                                      EscritaPacote escrita);

    // The folder of the project file with a trailing "/"; empty while never saved.
    QString GetPastaProjeto() const;
    QString GetArquivoExe() const;

    QStringList fonteMain;
    QStringList labelsInit;
    QStringList labelsLoop;
    std::map<QString, std::uint8_t> modulosUsados;
    QStringList editoresModulos;
    bool tabelaConfigLigada = false;
    bool tabelaAcumulLigada = false;
    // The generated sources of the last build (tables and main), for the build's copies.
    QStringList fonteConfig;
    QStringList fonteAcumuladores;
    // The build options the running build started with: a change meanwhile waits for the next.
    bool criarSrc = false;
    bool criarTxt = false;

protected:
    // The labels follow the diagrams added and removed.
    bool IncluirDiagrama(std::unique_ptr<Diagrama> diagrama, bool semAtualizar) override;
    void TirarDiagrama(Diagrama* diagrama) override;

private:
    // The module packages' globals, which the build reads: written by the file's reading and by a
    // package through SetValorGlobalModulo, whose host asks the gate for the user's writes.
    std::vector<ValoresGlobaisModulo> globaisModulos;
    // SetEquipamento without the licence: reading the project file.
    void AdotarEquipamento(const QString& arquivo);
    // Assembles `fonte` into `objeto` (folder made when missing); false when it does not
    // assemble; raises when the object cannot be written.
    bool Montar(const QStringList& fonte, const QString& objeto);
    // Writes a text file of the build (folder made when missing); raises when it cannot.
    void GravarTexto(const QString& caminho, const QStringList& linhas);
    // Writes an output of the build; throws, naming the file and why, when it was not written.
    void GravarSaida(const QString& caminho, const QByteArray& bytes);
    // Raises when its clean kept what lies where the build writes `caminho`, saying what lies there.
    void VerificarSaida(const QString& caminho);
    // The names of the packages' copies of their tables, noted by name after a build.
    QStringList CopiasDePacotes() const;
    bool CompilarDiagramas();
    // Asks each module package that checks blocks about every block of `d` using it; each block it
    // refuses is marked and reported. False when any was refused.
    bool VerificarBlocosModulos(Diagrama* d);
    // An error marker at the middle of the block on `d`; its index.
    static int MarcarBloco(Diagrama* d, const BlocoProjetoExe* bloco);
    // A stored configuration text that does not hold the size it announces, made whole.
    void CompletarConfig(std::uint32_t tamanhoArquivo, const QString& hex);
    // A stored block of another size than the model's version uses, completed or trimmed from
    // the model's defaults and reported once.
    void AjustarConfigAoModelo();

    ListaGlobalEquips* equipamentos_ = nullptr;
    const ListaGlobalBPLs* modulos_ = nullptr;
    QString nomeInterface_;
    std::uint32_t endereco_ = 0;
    bool enderecoDefinido_ = false;
    QString equipamento_;
    std::uint32_t versaoConfig_ = 0;
    std::uint32_t tamanhoConfig_ = 0;
    std::vector<std::uint8_t> config_;
    // The outputs the build's own writers were asked for since it began (written or not).
    QStringList escritas_;
};
