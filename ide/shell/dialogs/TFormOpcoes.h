#pragma once

#include <QDialog>

class Opcoes;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The options dialog: diagram and code editor settings, interface connections, build settings.
// OK writes every setting and the connections file; Cancel writes nothing (a connection confirmed
// with "Configurar" stays in memory for the session and is written by the next OK).
class TFormOpcoes : public QDialog {
public:
    explicit TFormOpcoes(QWidget* dono = nullptr, Opcoes* opcoes = nullptr);

    // The pages: 0 "Interface", 1 "Conexões", 2 "Compilação".
    void MostrarPagina(int pagina);
    int PaginaAtual() const;
    // "Configurar" for the selected row; nothing when no row is selected.
    void ConfigurarSelecionada();
    // OK: writes everything; false (dialog kept open) when the connections file could not be
    // written. One box says what was not written or was kept.
    bool Aplicar();

    void accept() override;

    // The controls, by the names the settings know them.
    QPushButton* btInterface;
    QPushButton* btConexoes;
    QPushButton* btCompilacao;
    QStackedWidget* paginas;
    QPushButton* cbCorFundo;
    QCheckBox* cboxMostrarPagina;
    QCheckBox* cboxMostrarGrade;
    QCheckBox* cboxMostrarMapa;
    QCheckBox* cboxAlinharGrade;
    QComboBox* cbTipoGrade;
    QPushButton* cbCorGrade;
    QSpinBox* seEscalaGrade;
    QComboBox* cboxLibGrafica;
    QPushButton* cbCorFundoSrc;
    QFontComboBox* cbFonteSrc;
    QPushButton* cbCorFonteSrc;
    QSpinBox* seTamanhoSrc;
    QPushButton* cbComandosSrc;
    QCheckBox* cbDebugCriarSrc;
    QCheckBox* cbDebugCriarDebugTXT;
    QListWidget* lboxIFaces;
    QPushButton* btConfigInterface;

private:
    QPushButton* BotaoCor(int valor);
    static int Cor(const QPushButton* botao);
    static void DefinirCor(QPushButton* botao, int valor);
    void EscolherCor(QPushButton* botao);
    void PintarBotoesPagina();

    Opcoes* opcoes_;
};
