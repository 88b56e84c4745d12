#pragma once

#include <memory>
#include <vector>

#include <QDialog>

class BlocoProjetoExe;
class LeituraEscritaModulo;
class LeituraEscritaModuloGlobais;
class ProjetoExe;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;
class TFrameModuloGenerico;
class VarBloco;

// "Propriedades do Bloco": the default values of a placed block's inputs, its parameters and its
// configurations, with editors built from the library block's definitions, and one first tab per
// module package that offers a property page. Nothing of the dialog's own values is stored unless
// every value is valid.
class TFormPropBlocoLib : public QDialog {
public:
    // One row of a tab: its check box (inputs) or label, its editor and the definition it edits.
    struct Linha {
        QWidget* rotulo = nullptr;
        QWidget* editor = nullptr;
        const VarBloco* def = nullptr;
    };

    TFormPropBlocoLib(QWidget* dono, BlocoProjetoExe* bloco, ProjetoExe* projeto);
    // The module frames go before the block objects they were given.
    ~TFormPropBlocoLib() override;

    // -1: nothing to edit (no input, parameter, configuration or module page, and no tab hidden
    // by a module); the caller gives the dialog up.
    int Tag() const { return tag_; }

    // Validates everything, lets the module frames store theirs, then stores the dialog's own
    // values; false (after its message) leaves the dialog's values unstored.
    bool Validar();
    bool Aplicar();

    void btOKClick();
    void btAplicarClick();
    void btAjudaClick();
    void reject() override;

    // The integer text without its leading zeros ("007" -> "7", "00" -> "0"; "-07" unchanged).
    static QString RemoverZerosEsquerda(const QString& texto);

    QTabWidget* pageControl = nullptr;
    QWidget* tsParams = nullptr;
    QWidget* tsVars = nullptr;
    QWidget* tsConfigs = nullptr;
    QScrollArea* sboxParams = nullptr;
    QScrollArea* sboxVars = nullptr;
    QScrollArea* sboxConfigs = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btAplicar = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btAjuda = nullptr;

    std::vector<Linha> entradas;
    std::vector<Linha> parametros;
    std::vector<Linha> configuracoes;
    std::vector<TFrameModuloGenerico*> framesModulos;
    bool parametrosVisiveis = true;
    bool configuracoesVisiveis = true;

private:
    void CriarAbaEntradas();
    void OcultarAbasPorModulo();
    void CriarAbaParametros();
    void CriarAbaConfiguracoes();
    void CriarEditoresModulos();
    // A row's label or check box and its editor at row `i` of `conteudo`, showing `valor`
    // (none: nothing shown).
    QWidget* CriarEditor(QWidget* conteudo, const VarBloco* def, int i, const QString* valor,
                         bool vazioVerdadeiro);
    void RemoverAba(QWidget* aba);

    bool ValidarEntradas();
    // Parameters and configurations: the same checks, each with its own messages.
    bool ValidarValores(std::vector<Linha>& linhas, bool configuracao);

    BlocoProjetoExe* bloco_;
    ProjetoExe* projeto_;
    std::vector<std::unique_ptr<LeituraEscritaModulo>> leituras_;
    std::vector<std::unique_ptr<LeituraEscritaModuloGlobais>> globais_;
    int tag_ = 0;
};

// The property dialog of a placed block of an equipment project, for the diagram window's
// double-click: string 77 when there is nothing to edit, else the dialog modally. True when it
// closed with OK.
bool EditarPropriedadesBloco(QWidget* dono, BlocoProjetoExe* bloco);
