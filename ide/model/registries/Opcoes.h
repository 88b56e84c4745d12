#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ArquivoComum.h"

class QLibrary;
class QVariant;
class QSettings;
class QWidget;

namespace configuracao {
struct Copias;
}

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
// program's folder is not writable), in the same format. A file that cannot be read is said once;
// every setting that cannot be written is said, and holds for the session (also when the file is
// read again later).
class Opcoes {
public:
    // Settings written as one act (the options dialog's OK): while it lives, what the setters could
    // not write is gathered instead of said by each, and Terminar says it all in one box.
    class Lote {
    public:
        explicit Lote(Opcoes& opcoes);
        ~Lote(); // Terminar, when not called
        Lote(const Lote&) = delete;
        Lote& operator=(const Lote&) = delete;
        // Ends the act: one box says every reason gathered, and `mais` (another write of the act
        // that failed, in words), and that the changes hold for this session only; no box when
        // there is none.
        void Terminar(const QString& mais = QString());

    private:
        Opcoes& opcoes_;
        bool terminado_ = false;
    };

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

    // Writes "conexoes.dvcon": one "interface" per loaded package, in order. A file there that the
    // start could not read (no regular file, refused by the system, no connections in it), or that
    // cannot be read now, is kept as it lies while no connection changed in this session, and
    // replaced only when the user says so when one did. False when the file was not written (what
    // lay there then stays whole, byte for byte); `erro` (when given) then says what was kept, or
    // why nothing could be written.
    bool SalvarConexoes(QString* erro = nullptr);

private:
    static void AoSair();
    QVariant Ler(const QString& chave) const; // the user's value, else the program folder's
    bool LerBool(const char* chave, bool padrao) const;
    int LerInt(const char* chave, int padrao) const;
    void Escrever(const char* chave, const QString& valor);
    // The user's settings as the file holds them now (read again when it changed), with the
    // settings held for the session over them. A file that cannot be read reads as no settings;
    // `aviso` then says why, the first time only.
    QSettings& Configuracoes(QString& aviso) const;
    // Says `motivos` in one box, with what became of the changed settings.
    static void Avisar(const QStringList& motivos);
    // The copies' folder, or why none could be made (tried again while there is none).
    const configuracao::Copias& PastaCopias() const;
    void CarregarInterfaces();
    void CarregarConexoes(const QString& arquivo);
    // Whether a package's block differs from what the connections file held when last read or
    // written.
    bool ConexoesAlteradas() const;
    // The connections file as it was read or written last (`validas`: it held connections, which
    // are the blocks now).
    void MarcarConexoes(const QString& arquivo, arquivo::Leitura leitura, bool validas);

    QString pastaPrograma_;
    QString pastaBiblioteca_;
    QString pastaLIBs_;
    QString pastaIncludes_;
    QString pastaUsuario_;
    // The settings are parsed and written by QSettings on copies in a folder of this program's
    // alone: the files themselves are read and written as the user's settings are
    // (ConfiguracaoUsuario.h). Without such a folder (no temporary folder, or a full one) nothing
    // is written.
    std::unique_ptr<configuracao::Copias> copias_;
    mutable std::mutex mutexIni_;
    mutable std::unique_ptr<QSettings> ini_;
    mutable QByteArray lidoIni_;                   // the file's bytes the copy holds
    mutable arquivo::Leitura leituraIni_{};        // and how the file read
    mutable std::atomic<bool> naoLidoDito_{false}; // a file not read, told once
    std::map<QString, QString> sessao_;            // settings not written: they hold until the end
    bool emLote_ = false;                          // a Lote gathers what is not written
    QStringList doLote_;                           // and this is it
    std::unique_ptr<QSettings> padroes_;
    std::vector<std::unique_ptr<InterfaceConfig>> interfaces_;
    // The connections file as the start read it, or as it was written last: which file (empty:
    // none lay there), how the read went, whether it held connections, and each package's block as
    // it came from it.
    QString conexoesLidas_;
    arquivo::Leitura leituraConexoes_ = arquivo::Leitura::NaoEncontrado;
    bool conexoesValidas_ = false;
    std::vector<std::vector<std::uint8_t>> blocosLidos_;
};
