#include "Opcoes.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <ContratoInterface.h>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "ConfiguracaoUsuario.h"
#include "CriarPasta.h"
#include "ExportacaoPacote.h"
#include "Numeros.h"
#include "PacotesCarregados.h"
#include "ServicoDialogos.h"
#include "TextoHex.h"
#include "Textos.h"
#include "Windows1252.h"

namespace {

Opcoes* instancia = nullptr;
pid_t donoInstancia = 0;
std::mutex mutexInstancia;

const char* const kArquivoIni = "DravikConfig.ini";
const char* const kArquivoConexoes = "conexoes.dvcon";

// The bytes of the program folder's settings file: nothing when it is missing or unreadable, or no
// settings' text.
QByteArray LerIni(const QString& caminho) {
    const configuracao::Lido lido = configuracao::Ler(caminho);
    return lido.Usavel() ? lido.bytes : QByteArray();
}

// A sentence ends with its period.
QString Frase(QString texto) {
    if (!texto.isEmpty() && !texto.endsWith(u'.'))
        texto += u'.';
    return texto;
}

// The user's configuration folder made when missing; else why `arquivo`, which goes in it, cannot be
// written.
QString SemPasta(const QString& arquivo, const QString& pasta) {
    const int erro = arquivo::CriarPasta(configuracao::Caminho(pasta));
    return erro == 0 ? QString()
                     : QString::fromStdString(
                           arquivo::MotivoSemPasta(arquivo.toStdString(), pasta.toStdString(), erro));
}

// How the connections file is parsed: what the program does not read of it (comments, processing
// instructions) is still written back.
constexpr unsigned kLeituraConexoes =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;

// The decoded text of `lido`, as every text file is decoded.
std::string TextoDe(const configuracao::Lido& lido) {
    return win1252::DecodificarArquivo(
        std::string_view(lido.bytes.constData(), static_cast<std::size_t>(lido.bytes.size())));
}

bool CarregarXml(pugi::xml_document& doc, const std::string& texto) {
    return doc.load_buffer(texto.data(), texto.size(), kLeituraConexoes, pugi::encoding_utf8) &&
           doc.document_element();
}

// Why `arquivo`, read as `lido`, holds no connections: empty when its bytes parse (into `doc`),
// decoded as every text file is; else the system's reason or what is wrong in it, naming the file.
QString SemConexoes(const QString& arquivo, const configuracao::Lido& lido, pugi::xml_document& doc) {
    if (lido.leitura != arquivo::Leitura::Lido)
        return configuracao::MotivoLeitura(arquivo, lido.leitura, true, lido.erro);
    if (CarregarXml(doc, TextoDe(lido)))
        return {};
    doc.reset();
    // What is wrong in it, as every XML file is said (read again only to word it).
    QString porque = MotivoXmlInvalido(arquivo);
    if (porque.isEmpty())
        porque = QStringLiteral("O arquivo não contém um documento XML.");
    return QStringLiteral("O arquivo de conexões '%1' é inválido: %2").arg(arquivo, porque);
}

// The block an entry of the connections file holds; false when it cannot be used: a size that is
// no number, or more bytes than its hex text holds.
bool BlocoDaEntrada(const pugi::xml_node& no, std::vector<std::uint8_t>& bloco) {
    bloco.clear();
    const QString hex = QString::fromUtf8(no.attribute("configs").value());
    const QString textoTamanho = QString::fromUtf8(no.attribute("tamanho").value()).trimmed();
    int tamanho = 0;
    if (!textoTamanho.isEmpty() && (!TextoParaInteiro(textoTamanho, tamanho) || tamanho < 0))
        return false;
    return tamanho == 0 || BytesDeHex(hex, static_cast<std::size_t>(tamanho), bloco);
}

// The entry's block set to `bloco`, its other attributes as they are.
void DefinirBloco(pugi::xml_node no, const std::vector<std::uint8_t>& bloco) {
    const auto definir = [&no](const char* nome, const QString& valor) {
        pugi::xml_attribute a = no.attribute(nome);
        if (!a)
            a = no.append_attribute(nome);
        a.set_value(valor.toUtf8().constData());
    };
    definir("configs", HexDeBytes(bloco));
    definir("tamanho", QString::number(bloco.size()));
}

// The document's text as the program writes it: UTF-8, indented.
QByteArray TextoConexoes(pugi::xml_document& doc) {
    // Whatever the file was read from, it is written as UTF-8.
    for (pugi::xml_node no = doc.first_child(); no; no = no.next_sibling())
        if (no.type() == pugi::node_declaration && no.attribute("encoding"))
            no.attribute("encoding").set_value("UTF-8");
    return TextoXml(doc);
}

// Whether a write of `arquivo` can only fail: what lies there (at the end of the user's link) is no
// regular file, which the writer keeps as it is.
bool SoFalharia(const QString& arquivo) {
    struct stat st {};
    return ::lstat(configuracao::Destino(arquivo).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The entry of the program folder of that name, matched without regard to case; the exact name
// when none exists yet.
QString Entrada(const QString& pasta, const QString& nome) {
    const QString achado = ProcurarSemCaixa(pasta, nome);
    return achado.isEmpty() ? pasta + u'/' + nome : achado;
}

} // namespace

Opcoes* Opcoes::GetInstancia() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    if (!instancia) {
        instancia = new Opcoes(PastaPrograma(), PastaConfiguracaoUsuario());
        if (donoInstancia == 0)
            std::atexit(&Opcoes::AoSair);
        donoInstancia = ::getpid();
    }
    return instancia;
}

// An instance never destroyed (a test program's, a program ended by exit) still takes its scratch
// folder along; a forked child that exits leaves its parent's alone.
void Opcoes::AoSair() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    if (instancia && instancia->copias_->pasta && donoInstancia == ::getpid())
        instancia->copias_->pasta->remove();
}

QString Opcoes::PastaConfiguracaoUsuario() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void Opcoes::Destruir() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    delete instancia;
    instancia = nullptr;
}

Opcoes::Opcoes(const QString& pastaPrograma, const QString& pastaUsuario)
    : pastaPrograma_(pastaPrograma), pastaUsuario_(pastaUsuario.isEmpty() ? pastaPrograma : pastaUsuario) {
    for (QString* p : {&pastaPrograma_, &pastaUsuario_})
        while (p->size() > 1 && p->endsWith(u'/'))
            p->chop(1);
    copias_ = std::make_unique<configuracao::Copias>(configuracao::PastaDeCopias());
    // The program folder's file gives what the user has not set.
    if (QDir(pastaUsuario_) != QDir(pastaPrograma_))
        padroes_ = configuracao::SobreCopia(
            PastaCopias(), LerIni(Entrada(pastaPrograma_, QString::fromLatin1(kArquivoIni))));
    pastaBiblioteca_ = Entrada(pastaPrograma_, QStringLiteral("Biblioteca"));
    pastaLIBs_ = Entrada(pastaPrograma_, QStringLiteral("LIBs"));
    pastaIncludes_ = Entrada(pastaPrograma_, QStringLiteral("Includes"));
    CarregarInterfaces();
}

Opcoes::~Opcoes() {
    if (instancia == this)
        instancia = nullptr;
}

QString Opcoes::GetArquivoIni() const {
    return Entrada(pastaUsuario_, QString::fromLatin1(kArquivoIni));
}

QString Opcoes::GetArquivoConexoes() const {
    return Entrada(pastaUsuario_, QString::fromLatin1(kArquivoConexoes));
}

const configuracao::Copias& Opcoes::PastaCopias() const {
    // None could be made so far (a temporary folder full or missing): the room may be back.
    if (!copias_->pasta)
        *copias_ = configuracao::PastaDeCopias();
    return *copias_;
}

Opcoes::Lote::Lote(Opcoes& opcoes) : opcoes_(opcoes) {
    std::lock_guard<std::mutex> trava(opcoes_.mutexIni_);
    opcoes_.emLote_ = true;
    opcoes_.doLote_.clear();
}

Opcoes::Lote::~Lote() {
    if (!terminado_)
        Terminar();
}

void Opcoes::Lote::Terminar(const QString& mais, bool maisSoNaSessao) {
    terminado_ = true;
    QStringList motivos;
    {
        std::lock_guard<std::mutex> trava(opcoes_.mutexIni_);
        opcoes_.emLote_ = false;
        motivos.swap(opcoes_.doLote_);
    }
    // Only what did not reach its file holds for the session.
    const bool soNaSessao = !motivos.isEmpty() || maisSoNaSessao;
    if (!mais.isEmpty() && !motivos.contains(mais))
        motivos << mais;
    Avisar(motivos, soNaSessao);
}

QSettings& Opcoes::Configuracoes(QString& aviso) const {
    const QString arquivo = GetArquivoIni();
    configuracao::Lido lido = configuracao::Ler(arquivo);
    if (!ini_ || lido.bytes != lidoIni_ || lido.leitura != leituraIni_) {
        if (ini_) {
            const QString velha = ini_->fileName();
            ini_.reset();
            QFile::remove(velha);
        }
        // What cannot be read reads as no settings.
        ini_ = configuracao::SobreCopia(PastaCopias(), lido.Usavel() ? lido.bytes : QByteArray());
        // No copy can be made: the settings read as the defaults, said, and what is set holds in
        // memory (no folder can be made under /dev/null, so QSettings writes nothing anywhere).
        if (!ini_) {
            const int erro = errno;
            ini_ = std::make_unique<QSettings>(QStringLiteral("/dev/null/Dravik.ini"), QSettings::IniFormat);
            if (lido.Usavel() && !lido.bytes.isEmpty() && !naoLidoDito_.exchange(true))
                aviso = configuracao::Mantido(arquivo, configuracao::MotivoSemCopia(arquivo, true, erro));
        }
        // What this session set and could not write still holds over what the file says.
        for (const auto& [chave, valor] : sessao_)
            ini_->setValue(chave, valor);
        lidoIni_ = std::move(lido.bytes);
        leituraIni_ = lido.leitura;
        if (!lido.Usavel() && !naoLidoDito_.exchange(true))
            aviso = configuracao::Mantido(
                arquivo, configuracao::MotivoLeitura(arquivo, lido.leitura, lido.texto, lido.erro));
    }
    return *ini_;
}

void Opcoes::Avisar(const QStringList& motivos, bool soNaSessao) {
    if (motivos.isEmpty())
        return;
    QString texto = motivos.join(u'\n');
    if (soNaSessao)
        texto += (motivos.size() == 1 ? u' ' : u'\n') + Texto(textos::kConfiguracaoMantida);
    MostrarDialogo(TipoDialogo::Erro, texto);
}

QVariant Opcoes::Ler(const QString& chave) const {
    QString aviso;
    QVariant v;
    {
        std::lock_guard<std::mutex> trava(mutexIni_);
        v = Configuracoes(aviso).value(chave);
    }
    if (!aviso.isEmpty())
        Avisar({aviso});
    if (!v.isValid() && padroes_)
        v = padroes_->value(chave);
    return v;
}

bool Opcoes::LerBool(const char* chave, bool padrao) const {
    const QVariant v = Ler(QLatin1String(chave));
    if (!v.isValid())
        return padrao;
    const QString t = v.toString().trimmed();
    int n;
    if (TextoParaInteiro(t, n))
        return n != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return padrao;
}

int Opcoes::LerInt(const char* chave, int padrao) const {
    const QVariant v = Ler(QLatin1String(chave));
    int n;
    if (!v.isValid() || !TextoParaInteiro(v.toString().trimmed(), n))
        return padrao;
    return n;
}

void Opcoes::Escrever(const char* chave, const QString& valor) {
    QString aviso;
    {
        std::lock_guard<std::mutex> trava(mutexIni_);
        QString leitura;
        (void)Configuracoes(leitura);
        const QString arquivo = GetArquivoIni();
        const QString nome = QLatin1String(chave);
        // Why it was not written; empty when the file says it now.
        QString motivo = SemPasta(arquivo, pastaUsuario_);
        if (motivo.isEmpty()) {
            const configuracao::Escrita e = configuracao::Escrever(arquivo, PastaCopias(), nome, valor);
            switch (e.resultado) {
            case configuracao::Resultado::Gravado:
            case configuracao::Resultado::Inalterado:
                break;
            case configuracao::Resultado::NaoLido:
            case configuracao::Resultado::NaoCabe:
            case configuracao::Resultado::SemCopia:
                motivo = configuracao::Mantido(arquivo, configuracao::MotivoNaoEscrito(arquivo, e));
                break;
            case configuracao::Resultado::NaoGravado:
                // Only the system's refusal leaves a file the reason does not speak of.
                motivo = Frase(MotivoNaoGravado(arquivo, e.gravacao, e.erro));
                if (e.gravacao == arquivo::Gravacao::Erro)
                    motivo = configuracao::Mantido(arquivo, motivo);
                break;
            }
            if (e.resultado == configuracao::Resultado::Gravado) {
                sessao_.erase(nome);
                (void)Configuracoes(leitura);
            }
        }
        if (!motivo.isEmpty())
            sessao_[nome] = valor; // holds for the session, over whatever the file says
        else
            sessao_.erase(nome);
        ini_->setValue(nome, valor);
        aviso = motivo.isEmpty() ? leitura : motivo;
        if (emLote_) {
            if (!aviso.isEmpty() && !doLote_.contains(aviso))
                doLote_ << aviso;
            aviso.clear();
        }
    }
    if (!aviso.isEmpty())
        Avisar({aviso});
}

#define DRAVIK_OPCAO_BOOL(Nome, chave, padrao)                                                               \
    bool Opcoes::Get##Nome() const {                                                                         \
        return LerBool(chave, padrao);                                                                       \
    }                                                                                                        \
    void Opcoes::Set##Nome(bool v) {                                                                         \
        Escrever(chave, v ? QStringLiteral("1") : QStringLiteral("0"));                                      \
    }
#define DRAVIK_OPCAO_INT(Nome, chave, padrao)                                                                \
    int Opcoes::Get##Nome() const {                                                                          \
        return LerInt(chave, padrao);                                                                        \
    }                                                                                                        \
    void Opcoes::Set##Nome(int v) {                                                                          \
        Escrever(chave, QString::number(v));                                                                 \
    }

DRAVIK_OPCAO_BOOL(MostrarAbas, "INTERFACE/MostrarAbas", true)
DRAVIK_OPCAO_INT(CorFundo, "INTERFACE/CorFundo", 0xFFFFFF)
DRAVIK_OPCAO_BOOL(MostrarPagina, "INTERFACE/MostrarPagina", true)
DRAVIK_OPCAO_BOOL(MostrarGrade, "INTERFACE/MostrarGrade", true)
DRAVIK_OPCAO_BOOL(MostrarMapa, "INTERFACE/MostrarMapa", true)
DRAVIK_OPCAO_BOOL(AlinharGrade, "INTERFACE/AlinharGrade", true)
DRAVIK_OPCAO_INT(TipoGrade, "INTERFACE/TipoGrade", 0)
DRAVIK_OPCAO_INT(CorGrade, "INTERFACE/CorGrade", 0)
DRAVIK_OPCAO_INT(EscalaGrade, "INTERFACE/EscalaGrade", 8)
DRAVIK_OPCAO_INT(LibGrafica, "INTERFACE/LibGrafica", 0)
DRAVIK_OPCAO_INT(CorFundoSrc, "INTERFACE/CorFundoSrc", 0xFFFFFF)
DRAVIK_OPCAO_INT(CorFonteSrc, "INTERFACE/CorFonteSrc", 0)
DRAVIK_OPCAO_INT(TamanhoSrc, "INTERFACE/TamanhoSrc", 8)
DRAVIK_OPCAO_INT(ComandosSrc, "INTERFACE/ComandosSrc", 0xFF0000)
DRAVIK_OPCAO_BOOL(CriarSrc, "COMPILACAO/CriarSrc", false)
DRAVIK_OPCAO_BOOL(CriarTXT, "COMPILACAO/CriarTXT", false)
DRAVIK_OPCAO_INT(Language, "GERAL/Language", 1046)

#undef DRAVIK_OPCAO_BOOL
#undef DRAVIK_OPCAO_INT

QString Opcoes::GetFonteSrc() const {
    QVariant v = Ler(QStringLiteral("INTERFACE/FonteSrc"));
    if (!v.isValid())
        v = QStringLiteral("Courier New");
    // An INI value holding a comma reads back as a list.
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

void Opcoes::SetFonteSrc(const QString& v) {
    Escrever("INTERFACE/FonteSrc", v);
}

InterfaceConfig* Opcoes::GetInterface(int i) const {
    if (i < 0 || i >= GetNumInterfaces())
        return nullptr;
    return interfaces_[static_cast<std::size_t>(i)].get();
}

InterfaceConfig* Opcoes::GetInterfaceConfig(const QString& nome) const {
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\'))
        return nullptr;
    for (const auto& i : interfaces_)
        if (i->nome == nome)
            return i.get();
    return nullptr;
}

void Opcoes::CarregarInterfaces() {
    const QString pasta = ProcurarSemCaixa(pastaPrograma_, QStringLiteral("Interfaces"));
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kSemPastaInterfaces));
        return;
    }
    for (const QFileInfo& f : ArquivosDePacote(pasta)) {
        QString motivo;
        QLibrary* lib = CarregarPacote(f.filePath(), &motivo);
        if (!lib) {
            // One broken package must not keep the others (or the program) from starting.
            MostrarDialogo(TipoDialogo::Erro,
                           TextoF(textos::kNaoFoiPossivelCarregar, {f.fileName()}) + u'\n' + motivo);
            continue;
        }
        auto cfg = std::make_unique<InterfaceConfig>();
        cfg->pacote = lib;
        cfg->nome = f.completeBaseName();
        interfaces_.push_back(std::move(cfg));
    }
    // The user's saved connections, else the program folder's.
    QString conexoes = ProcurarSemCaixa(pastaUsuario_, QString::fromLatin1(kArquivoConexoes));
    if (conexoes.isEmpty())
        conexoes = ProcurarSemCaixa(pastaPrograma_, QString::fromLatin1(kArquivoConexoes));
    if (!conexoes.isEmpty())
        CarregarConexoes(conexoes);
    else
        MarcarConexoes({});
}

void Opcoes::CarregarConexoes(const QString& arquivo) {
    const configuracao::Lido lido = configuracao::Ler(arquivo);
    pugi::xml_document doc;
    // A file that holds no connections is kept as it lies, said: the packages start from their
    // defaults, and nothing replaces it unasked (SalvarConexoes).
    if (const QString porque = SemConexoes(arquivo, lido, doc); !porque.isEmpty()) {
        MarcarConexoes({});
        Avisar({configuracao::Mantido(arquivo, Frase(porque))}, false);
        return;
    }
    // An entry of a package not loaded, or one that cannot be used, stays in the file as it is.
    for (const pugi::xml_node no : doc.document_element().children()) {
        if (no.type() != pugi::node_element)
            continue;
        InterfaceConfig* cfg = GetInterfaceConfig(QString::fromUtf8(no.attribute("nome").value()));
        if (!cfg)
            continue;
        std::vector<std::uint8_t> bloco;
        if (!BlocoDaEntrada(no, bloco)) {
            MostrarDialogo(TipoDialogo::Erro,
                           QStringLiteral("A configuração salva da interface '%1' é inválida e foi ignorada.")
                               .arg(cfg->nome));
            continue;
        }
        cfg->dados = std::move(bloco);
    }
    const std::string texto = TextoDe(lido);
    MarcarConexoes(QByteArray(texto.data(), static_cast<qsizetype>(texto.size())));
}

void Opcoes::MarcarConexoes(const QByteArray& texto, const std::vector<bool>& mantidos) {
    textoConexoes_ = texto;
    blocosLidos_.resize(interfaces_.size());
    for (std::size_t i = 0; i < interfaces_.size(); ++i)
        if (i >= mantidos.size() || !mantidos[i])
            blocosLidos_[i] = interfaces_[i]->dados;
}

bool Opcoes::ConexoesAlteradas() const {
    for (std::size_t i = 0; i < interfaces_.size(); ++i)
        if (i >= blocosLidos_.size() || interfaces_[i]->dados != blocosLidos_[i])
            return true;
    return false;
}

bool Opcoes::ConfigurarInterface(InterfaceConfig* cfg, QWidget* dono) {
    if (!cfg || !cfg->pacote)
        return false;
    const ExportacaoPacote<FnCreateInterface> criar(cfg->pacote, contrato_interface::kCreateInterface);
    const ExportacaoPacote<FnGetDefaultConfigs> padrao(cfg->pacote, contrato_interface::kGetDefaultConfigs);
    const ExportacaoPacote<FnShowConfigDialog> dialogo(cfg->pacote, contrato_interface::kShowConfigDialog);
    if (!criar || !padrao || !dialogo) {
        const textos::Id faltando = !criar    ? textos::kInterfaceSemCreateInterface
                                    : !padrao ? textos::kInterfaceSemGetDefaultConfigs
                                              : textos::kInterfaceSemShowConfigDialog;
        MostrarDialogo(TipoDialogo::Erro, TextoF(faltando, {cfg->nome}));
        return false;
    }
    // A transport of the package holds the block while its dialog runs, and goes with it.
    const ExportacaoPacote<FnDestroyInterface> destruir(cfg->pacote, contrato_interface::kDestroyInterface);
    const std::unique_ptr<KyInterface, std::function<void(KyInterface*)>> transporte(
        criar(), [destruir](KyInterface* t) {
            if (destruir)
                destruir(t);
        });
    std::vector<std::uint8_t> bloco = cfg->dados;
    if (bloco.empty()) {
        int tamanho = 0;
        void* novo = padrao(&tamanho);
        if (novo && tamanho > 0)
            bloco.assign(static_cast<std::uint8_t*>(novo), static_cast<std::uint8_t*>(novo) + tamanho);
        std::free(novo);
    }
    int tamanho = static_cast<int>(bloco.size());
    if (transporte)
        transporte->SetConfig(bloco.empty() ? nullptr : bloco.data(), tamanho);
    if (!dialogo(dono, bloco.empty() ? nullptr : bloco.data(), &tamanho))
        return false;
    // The block cannot grow in place: a larger size from the package is not believed.
    if (tamanho >= 0 && static_cast<std::size_t>(tamanho) <= bloco.size())
        bloco.resize(static_cast<std::size_t>(tamanho));
    cfg->dados = std::move(bloco);
    return true;
}

Opcoes::Conexoes Opcoes::SalvarConexoes(QString* dito) {
    const auto dizer = [dito](const QString& texto) {
        if (dito)
            *dito = texto;
    };
    const QString arquivo = GetArquivoConexoes();
    const configuracao::Lido lido = configuracao::Ler(arquivo);
    pugi::xml_document doc;
    // Where no file lies, every loaded package gets an entry.
    bool novo = lido.leitura == arquivo::Leitura::NaoEncontrado;
    if (QString porque = novo ? QString() : SemConexoes(arquivo, lido, doc); !porque.isEmpty()) {
        // A file that holds no connections this program can read: kept as it lies while nothing
        // changed here, and where only a failure could follow; else replaced only with the
        // user's word.
        porque = Frase(porque);
        if (!ConexoesAlteradas() || SoFalharia(arquivo) ||
            MostrarDialogo(TipoDialogo::Confirmacao,
                           porque + QStringLiteral(" Substituí-lo pelas conexões configuradas agora? O que "
                                                   "ele contém será perdido.")) != mrSim) {
            dizer(configuracao::Mantido(arquivo, porque));
            return Conexoes::Mantidas;
        }
        novo = true;
    }
    // A new file starts from what the file held when last read or written.
    if (novo && !CarregarXml(doc, textoConexoes_.toStdString())) {
        doc.reset();
        auto decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        doc.append_child("interfaces");
    }
    pugi::xml_node raiz = doc.document_element();
    bool mudou = novo;
    std::vector<bool> mantidos(interfaces_.size(), false);
    QStringList entradasMantidas;
    for (std::size_t i = 0; i < interfaces_.size(); ++i) {
        const InterfaceConfig& cfg = *interfaces_[i];
        const bool alterado = i >= blocosLidos_.size() || cfg.dados != blocosLidos_[i];
        // The package's entries: the last usable one gives its block at the start.
        pugi::xml_node usada, invalida;
        std::vector<std::uint8_t> blocoUsado;
        const QByteArray nome = cfg.nome.toUtf8();
        for (pugi::xml_node no : raiz.children()) {
            if (no.type() != pugi::node_element || nome != no.attribute("nome").value())
                continue;
            std::vector<std::uint8_t> bloco;
            if (BlocoDaEntrada(no, bloco)) {
                usada = no;
                blocoUsado = std::move(bloco);
            } else {
                invalida = no;
            }
        }
        if (!alterado && (usada || invalida || !novo))
            continue;
        if (usada) {
            if (blocoUsado != cfg.dados) {
                DefinirBloco(usada, cfg.dados);
                mudou = true;
            }
        } else if (invalida) {
            if (MostrarDialogo(TipoDialogo::Confirmacao,
                               QStringLiteral("A configuração salva da interface '%1' no arquivo '%2' é "
                                              "inválida. Substituí-la pela configurada agora? A que está "
                                              "salva será perdida.")
                                   .arg(cfg.nome, arquivo)) == mrSim) {
                DefinirBloco(invalida, cfg.dados);
                mudou = true;
            } else {
                mantidos[i] = true;
                entradasMantidas << cfg.nome;
            }
        } else {
            pugi::xml_node no = raiz.append_child("interface");
            no.append_attribute("nome") = nome.constData();
            DefinirBloco(no, cfg.dados);
            mudou = true;
        }
    }
    const QString entradas = entradasMantidas.isEmpty() ? QString()
                             : entradasMantidas.size() == 1
                                 ? QStringLiteral("A configuração salva da interface '%1' no arquivo '%2' "
                                                  "foi mantida como está.")
                                       .arg(entradasMantidas[0], arquivo)
                                 : QStringLiteral("As configurações salvas das interfaces '%1' no arquivo "
                                                  "'%2' foram mantidas como estão.")
                                       .arg(entradasMantidas.join(QStringLiteral("', '")), arquivo);
    const QByteArray texto = TextoConexoes(doc);
    if (mudou) {
        // The user's link to a file of theirs is followed.
        QString motivo = SemPasta(arquivo, pastaUsuario_);
        if (motivo.isEmpty()) {
            errno = 0;
            const arquivo::Gravacao g = GravarArquivo(
                QFile::decodeName(QByteArray::fromStdString(configuracao::Destino(arquivo).string())), texto);
            motivo = Frase(MotivoNaoGravado(arquivo, g, errno));
            // Only the system's refusal leaves a file the reason does not speak of.
            if (g == arquivo::Gravacao::Erro)
                motivo = configuracao::Mantido(arquivo, motivo);
        }
        if (!motivo.isEmpty()) {
            dizer(motivo);
            return Conexoes::NaoGravadas;
        }
    }
    MarcarConexoes(texto, mantidos);
    if (!entradas.isEmpty()) {
        dizer(entradas);
        return Conexoes::Mantidas;
    }
    return Conexoes::Gravadas;
}
