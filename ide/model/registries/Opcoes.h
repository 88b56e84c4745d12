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
        // that failed or kept a file, in words), and that the changes hold for this session only
        // where some did not reach their file (a setting, or `maisSoNaSessao`); no box when there
        // is nothing to say.
        void Terminar(const QString& mais = QString(), bool maisSoNaSessao = false);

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

    // What became of the connections at SalvarConexoes.
    enum class Conexoes {
        Gravadas,   // the file holds every block of this session
        Mantidas,   // kept as it lies, by the user's word or since nothing can be written there
        NaoGravadas // the write failed: what lay there stays whole
    };
    // Writes "conexoes.dvcon" with what the user changed in this session. Every entry of the file
    // stays as it is (those of packages not loaded now, not installed, or that could not be used
    // too), but the one of a package whose block the user changed; a package without one gets a
    // new one, and where no file lies every loaded package has one. Nothing is written while
    // nothing changed. An entry the start could not use is replaced only with the user's word, and
    // so is a file that holds no connections this program can read (it is kept as it lies while
    // nothing changed, and where only a write's failure could follow nothing is asked). `dito`
    // (when given) says what was kept and why, or why nothing could be written.
    Conexoes SalvarConexoes(QString* dito = nullptr);
    // Whether a block changed in this session is not in the connections file: it holds until the
    // program ends.
    bool ConexoesAlteradas() const;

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
    // Says `motivos` in one box, and that the changed settings hold for this session only when
    // `soNaSessao`.
    static void Avisar(const QStringList& motivos, bool soNaSessao = true);
    // The copies' folder, or why none could be made (tried again while there is none).
    const configuracao::Copias& PastaCopias() const;
    void CarregarInterfaces();
    void CarregarConexoes(const QString& arquivo);
    // The connections file as read or written last: its text (empty when it held no connections
    // this program can read), and the blocks of the packages it holds as this session does (all
    // when `mantidos` is empty; else those not kept out of it).
    void MarcarConexoes(const QByteArray& texto, const std::vector<bool>& mantidos = {});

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
    // The connections file as the start read it, or as it was read or written last: its text, the
    // base of a file written where none lies (empty: none that held connections), and each
    // package's block as the file holds it.
    QByteArray textoConexoes_;
    std::vector<std::vector<std::uint8_t>> blocosLidos_;
};
