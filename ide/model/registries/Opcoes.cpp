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

// Why `arquivo`, read as `lido`, holds no connections: empty when its bytes parse (into `doc`),
// decoded as every text file is; else the system's reason or what is wrong in it, naming the file.
QString SemConexoes(const QString& arquivo, const configuracao::Lido& lido, pugi::xml_document& doc) {
    if (lido.leitura != arquivo::Leitura::Lido)
        return configuracao::MotivoLeitura(arquivo, lido.leitura, true, lido.erro);
    const std::string texto = win1252::DecodificarArquivo(
        std::string_view(lido.bytes.constData(), static_cast<std::size_t>(lido.bytes.size())));
    if (doc.load_buffer(texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration,
                        pugi::encoding_utf8) &&
        doc.document_element())
        return {};
    // What is wrong in it, as every XML file is said (read again only to word it).
    QString porque = MotivoXmlInvalido(arquivo);
    if (porque.isEmpty())
        porque = QStringLiteral("O arquivo não contém um documento XML.");
    return QStringLiteral("O arquivo de conexões '%1' é inválido: %2").arg(arquivo, porque);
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

void Opcoes::Lote::Terminar(const QString& mais) {
    terminado_ = true;
    QStringList motivos;
    {
        std::lock_guard<std::mutex> trava(opcoes_.mutexIni_);
        opcoes_.emLote_ = false;
        motivos.swap(opcoes_.doLote_);
    }
    if (!mais.isEmpty() && !motivos.contains(mais))
        motivos << mais;
    Avisar(motivos);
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

void Opcoes::Avisar(const QStringList& motivos) {
    if (motivos.isEmpty())
        return;
    MostrarDialogo(TipoDialogo::Erro, motivos.join(u'\n') + (motivos.size() == 1 ? u' ' : u'\n') +
                                          Texto(textos::kConfiguracaoMantida));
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
        MarcarConexoes(QString(), arquivo::Leitura::NaoEncontrado, false);
}

void Opcoes::CarregarConexoes(const QString& arquivo) {
    const configuracao::Lido lido = configuracao::Ler(arquivo);
    pugi::xml_document doc;
    // A file that holds no connections is kept as it lies, said as the settings file is: the
    // packages start from their defaults, and nothing replaces it unasked (SalvarConexoes).
    if (const QString porque = SemConexoes(arquivo, lido, doc); !porque.isEmpty()) {
        MarcarConexoes(arquivo, lido.leitura, false);
        Avisar({configuracao::Mantido(arquivo, Frase(porque))});
        return;
    }
    for (const pugi::xml_node no : doc.document_element().children()) {
        if (no.type() != pugi::node_element)
            continue;
        InterfaceConfig* cfg = GetInterfaceConfig(QString::fromUtf8(no.attribute("nome").value()));
        if (!cfg)
            continue;
        const QString hex = QString::fromUtf8(no.attribute("configs").value());
        const QString textoTamanho = QString::fromUtf8(no.attribute("tamanho").value()).trimmed();
        int tamanho = 0;
        bool ok = textoTamanho.isEmpty() || (TextoParaInteiro(textoTamanho, tamanho) && tamanho >= 0);
        std::vector<std::uint8_t> bloco;
        // The size is trusted only as far as the hex text really holds that many bytes.
        if (ok && tamanho > 0)
            ok = BytesDeHex(hex, static_cast<std::size_t>(tamanho), bloco);
        if (!ok) {
            MostrarDialogo(TipoDialogo::Erro,
                           QStringLiteral("A configuração salva da interface '%1' é inválida e foi ignorada.")
                               .arg(cfg->nome));
            continue;
        }
        cfg->dados = std::move(bloco);
    }
    MarcarConexoes(arquivo, lido.leitura, true);
}

void Opcoes::MarcarConexoes(const QString& arquivo, arquivo::Leitura leitura, bool validas) {
    conexoesLidas_ = arquivo;
    leituraConexoes_ = leitura;
    conexoesValidas_ = validas;
    blocosLidos_.clear();
    for (const auto& i : interfaces_)
        blocosLidos_.push_back(i->dados);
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
    const std::unique_ptr<KyInterface, std::function<void(KyInterface*)>> transporte(criar(), [destruir](KyInterface* t) {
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

bool Opcoes::SalvarConexoes(QString* erro) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node raiz = doc.append_child("interfaces");
    for (const auto& i : interfaces_) {
        pugi::xml_node no = raiz.append_child("interface");
        no.append_attribute("nome") = i->nome.toUtf8().constData();
        no.append_attribute("configs") = HexDeBytes(i->dados).toUtf8().constData();
        no.append_attribute("tamanho") = QString::number(i->Tamanho()).toUtf8().constData();
    }
    struct Escritor : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* dados, std::size_t n) override {
            bytes.append(static_cast<const char*>(dados), static_cast<qsizetype>(n));
        }
    } escritor;
    doc.save(escritor, "  ");
    const auto dizer = [erro](const QString& texto) {
        if (erro)
            *erro = texto;
    };
    // The file already says so: nothing to write.
    const QString arquivo = GetArquivoConexoes();
    const configuracao::Lido lido = configuracao::Ler(arquivo);
    if (lido.leitura == arquivo::Leitura::Lido && lido.bytes == escritor.bytes) {
        MarcarConexoes(arquivo, lido.leitura, true);
        return true;
    }
    // A file at that name the start could not read (it held no connections it could take), or one
    // that cannot be read now, is kept: only the user's word replaces it.
    const bool naoLidoNoInicio =
        conexoesLidas_ == arquivo && !conexoesValidas_ && leituraConexoes_ != arquivo::Leitura::NaoEncontrado;
    const bool ilegivel =
        lido.leitura != arquivo::Leitura::Lido && lido.leitura != arquivo::Leitura::NaoEncontrado;
    if (naoLidoNoInicio || ilegivel) {
        pugi::xml_document lidoAgora;
        QString porque = SemConexoes(arquivo, lido, lidoAgora);
        if (porque.isEmpty())
            porque = QStringLiteral("O arquivo '%1' não foi lido por este programa.").arg(arquivo);
        porque = Frase(porque);
        // Kept as it lies while nothing of the connections changed here; a change replaces it only
        // with the user's word.
        if (!ConexoesAlteradas() ||
            MostrarDialogo(TipoDialogo::Confirmacao,
                           porque + QStringLiteral(" Substituí-lo pelas conexões configuradas agora? O que "
                                                   "ele contém será perdido.")) != mrSim) {
            dizer(configuracao::Mantido(arquivo, porque));
            return false;
        }
    }
    QString motivo = SemPasta(arquivo, pastaUsuario_);
    if (motivo.isEmpty()) {
        errno = 0;
        const arquivo::Gravacao g = GravarArquivo(arquivo, escritor.bytes);
        if (g == arquivo::Gravacao::Gravado) {
            MarcarConexoes(arquivo, arquivo::Leitura::Lido, true);
            return true;
        }
        motivo = Frase(MotivoNaoGravado(arquivo, g, errno));
        // Only the system's refusal leaves a file the reason does not speak of.
        if (g == arquivo::Gravacao::Erro)
            motivo = configuracao::Mantido(arquivo, motivo);
    }
    dizer(Frase(motivo));
    return false;
}
