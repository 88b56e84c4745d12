#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QString>

#include "ArquivoComum.h"

class QLibrary;
class QVariant;
class QSettings;
class QTemporaryDir;
class QWidget;

// One interface (transport) package of the folder "Interfaces" and its saved configuration block.
class InterfaceConfig {
public:
    QLibrary* pacote = nullptr;      // loaded for the program's life (PacotesCarregados)
    QString nome;                    // file name without extension
    std::vector<std::uint8_t> dados; // empty: no saved block

    int Tamanho() const { return static_cast<int>(dados.size()); }
};

// The program's settings: "DravikConfig.ini" (every getter reads the file, every setter writes it
// at once), the data folders, the interface packages (loaded at start-up, kept for the program's
// life) and their saved connections "conexoes.dvcon". The files beside the program are the
// defaults; the user's own are read and written in the user's configuration folder (an installed
// program's folder is not writable), in the same format.
class Opcoes {
public:
    static Opcoes* GetInstancia(); // created on first use: the program's folder and the user's
    static void Destruir();        // shut-down
    // The user's configuration folder of this program.
    static QString PastaConfiguracaoUsuario();

    // `pastaUsuario` empty: the user's files are the program folder's own.
    explicit Opcoes(const QString& pastaPrograma, const QString& pastaUsuario = QString());
    ~Opcoes();
    Opcoes(const Opcoes&) = delete;
    Opcoes& operator=(const Opcoes&) = delete;

    // "INTERFACE"
    bool GetMostrarAbas() const;
    void SetMostrarAbas(bool v);
    int GetCorFundo() const;
    void SetCorFundo(int v);
    bool GetMostrarPagina() const;
    void SetMostrarPagina(bool v);
    bool GetMostrarGrade() const;
    void SetMostrarGrade(bool v);
    bool GetMostrarMapa() const;
    void SetMostrarMapa(bool v);
    bool GetAlinharGrade() const;
    void SetAlinharGrade(bool v);
    int GetTipoGrade() const;
    void SetTipoGrade(int v);
    int GetCorGrade() const;
    void SetCorGrade(int v);
    int GetEscalaGrade() const;
    void SetEscalaGrade(int v);
    int GetLibGrafica() const;
    void SetLibGrafica(int v);
    int GetCorFundoSrc() const;
    void SetCorFundoSrc(int v);
    QString GetFonteSrc() const;
    void SetFonteSrc(const QString& v);
    int GetCorFonteSrc() const;
    void SetCorFonteSrc(int v);
    int GetTamanhoSrc() const;
    void SetTamanhoSrc(int v);
    int GetComandosSrc() const;
    void SetComandosSrc(int v);
    // "COMPILACAO"
    bool GetCriarSrc() const;
    void SetCriarSrc(bool v);
    bool GetCriarTXT() const;
    void SetCriarTXT(bool v);
    // "GERAL"
    int GetLanguage() const;
    void SetLanguage(int v);

    const QString& GetPastaPrograma() const { return pastaPrograma_; }
    const QString& GetPastaBiblioteca() const { return pastaBiblioteca_; }
    const QString& GetPastaLIBs() const { return pastaLIBs_; }
    const QString& GetPastaIncludes() const { return pastaIncludes_; }
    // The user's files, where the settings and connections are written.
    QString GetArquivoIni() const;
    QString GetArquivoConexoes() const;

    int GetNumInterfaces() const { return static_cast<int>(interfaces_.size()); }
    InterfaceConfig* GetInterface(int i) const;
    // The loaded package of that name (exact); null when none. A name holding a path never matches.
    InterfaceConfig* GetInterfaceConfig(const QString& nome) const;

    // "Configurar" of the options dialog for one package: its configuration dialog over the saved
    // block (or the package's defaults); on confirmation the block is kept in memory (written by
    // SalvarConexoes). A package without _CreateInterface, _GetDefaultConfigs or _ShowConfigDialog
    // is reported (strings 100 to 102). Answers whether the user confirmed.
    bool ConfigurarInterface(InterfaceConfig* cfg, QWidget* dono);

    // Writes "conexoes.dvcon": one "interface" per loaded package, in order. False when the file
    // could not be written (the old file then stays whole).
    bool SalvarConexoes() const;

private:
    static void AoSair();
    QVariant Ler(const QString& chave) const; // the user's value, else the program folder's
    bool LerBool(const char* chave, bool padrao) const;
    int LerInt(const char* chave, int padrao) const;
    void Escrever(const char* chave, const QString& valor);
    // The user's settings as the file holds them now (read again when it changed). A file that
    // cannot be read reads as no settings; `aviso` then says why, the first time only.
    QSettings& Configuracoes(QString& aviso) const;
    void Avisar(const QString& aviso) const;
    QString Copias() const; // the copies' folder; empty when none could be made
    void CarregarInterfaces();
    void CarregarConexoes(const QString& arquivo);

    QString pastaPrograma_;
    QString pastaBiblioteca_;
    QString pastaLIBs_;
    QString pastaIncludes_;
    QString pastaUsuario_;
    // The settings are parsed and written by QSettings on copies in a folder of this program's
    // alone: the files themselves are read and written as the user's settings are
    // (ConfiguracaoUsuario.h). Null when no such folder can be made (no temporary folder): nothing
    // is written then.
    std::unique_ptr<QTemporaryDir> copias_;
    mutable std::mutex mutexIni_;
    mutable std::unique_ptr<QSettings> ini_;
    mutable QByteArray lidoIni_;               // the file's bytes the copy holds
    mutable arquivo::Leitura leituraIni_{};    // and how the file read
    mutable std::atomic<bool> avisado_{false}; // a file not read, or a setting not written, told once
    std::unique_ptr<QSettings> padroes_;
    std::vector<std::unique_ptr<InterfaceConfig>> interfaces_;
};
