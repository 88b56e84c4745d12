#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

class InterfaceConfig;
class ListaGlobalEquips;
class Licenca;
class ProjetoExe;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// An equipment project's settings: name, version, description, controller model, configuration
// version and block, interface package and controller address. Works on copies; the project is
// changed only by AplicarOpcoes, after OK.
class TFormOpcoesProjetoExe : public QDialog {
public:
    TFormOpcoesProjetoExe(QWidget* dono, const ProjetoExe* projeto);
    ~TFormOpcoesProjetoExe() override;

    unsigned GetEndereco() const { return endereco_; }
    bool GetEnderecoDefinido() const { return enderecoDefinido_; }
    int GetVersaoConfig() const { return versaoConfig_; }
    const std::vector<std::uint8_t>& GetConfig() const { return config_; }

    // Copies the dialog's values into the project (the name through the group), with the gate's
    // licence.
    void AplicarOpcoes(ProjetoExe& projeto, const Licenca& licenca) const;

    void btOKClick();
    void cboxEquipsChange();
    void cboxVersaoConfigChange();
    void cboxIFaceChange();
    void pfEnderecoClick();

    QLineEdit* edNome = nullptr;
    QLineEdit* edVersao = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    QComboBox* cboxEquips = nullptr;
    QComboBox* cboxVersaoConfig = nullptr;
    QComboBox* cboxIFace = nullptr;
    QPushButton* pfEndereco = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancelar = nullptr;

private:
    void CarregarInterfaces();
    void CarregarEquipamentos();
    void CarregarVersoes();
    InterfaceConfig* InterfaceSelecionada() const;
    QString FormatarEndereco(const InterfaceConfig& item, bool* temFormato) const;

    const ProjetoExe* projeto_;
    ListaGlobalEquips* equipamentos_;
    unsigned endereco_ = 0;
    bool enderecoDefinido_ = false;
    // The interface the working address was chosen for; none: the project's.
    std::optional<QString> interfaceDoEndereco_;
    int versaoConfig_ = 0;
    std::vector<std::uint8_t> config_;
};

// The project's options operation: the dialog, modal, and its values applied on OK.
bool EditarOpcoesProjetoExe(ProjetoExe& projeto);
