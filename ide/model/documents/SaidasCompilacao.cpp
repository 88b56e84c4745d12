#include "SaidasCompilacao.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArquivoNaoComum.h"
#include "ArquivoXml.h"
#include "CriarPasta.h"
#include "GuardaArquivos.h"
#include "PastaDadosUsuario.h"
#include "Textos.h"

namespace {

// The second form writes each path as a field (see CampoDoRegistro); the first wrote it as it is,
// so that a path holding a line break or a tab was never read back.
constexpr char kCabecalho[] = "saidas 2";
constexpr char kCabecalhoSemCampos[] = "saidas 1";
// A record names a build's few outputs; anything larger is no record of ours.
constexpr qint64 kTamanhoMaximo = 4 * 1024 * 1024;

// One build thread and the interface thread may update the same record.
std::mutex& Trava() {
    static std::mutex m;
    return m;
}

// The records that could not be written, by folder, held for as long as the program runs; and the
// folders whose record's failure was said (until it is written again).
struct Memoria {
    std::mutex trava;
    std::map<QString, std::map<QString, EstampaArquivo>> registros;
    std::set<QString> ditos;
};

Memoria& NaMemoria() {
    static Memoria m;
    return m;
}

QString Absoluto(const QString& caminho) {
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

// The folder as the system resolves it: two spellings of one folder share one record.
QString Chave(const QString& pasta) {
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    return canonica.isEmpty() ? Absoluto(pasta) : canonica;
}

// A path as one field of a line: '%', the tab, the line break and every other control byte as
// "%XX", the rest as its UTF-8 bytes. Read back whole by TextoDoCampo.
QByteArray CampoDoRegistro(const QString& caminho) {
    QByteArray r;
    for (const char ch : caminho.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F || b == '%')
            r += '%' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
        else
            r += ch;
    }
    return r;
}

QString TextoDoCampo(const QByteArray& campo, bool semCampos) {
    return QString::fromUtf8(semCampos ? campo : QByteArray::fromPercentEncoding(campo));
}

} // namespace

SaidasCompilacao::SaidasCompilacao(const QString& pasta) : pasta_(Absoluto(pasta)) {}

QString SaidasCompilacao::ArquivoRegistro(const QString& pasta) {
    const QString dados = PastaDadosUsuario();
    if (dados.isEmpty() || pasta.isEmpty())
        return {};
    return dados + QStringLiteral("/saidas/") +
           QString::fromLatin1(
               QCryptographicHash::hash(Chave(pasta).toUtf8(), QCryptographicHash::Sha1).toHex());
}

SaidasCompilacao::Registro SaidasCompilacao::Ler() const {
    {
        // Newer than whatever the file holds: it could not be written.
        Memoria& m = NaMemoria();
        const std::lock_guard<std::mutex> trava(m.trava);
        if (const auto it = m.registros.find(Chave(pasta_)); it != m.registros.end())
            return it->second;
    }
    Registro r;
    QByteArray bytes;
    const QString arquivo = ArquivoRegistro(pasta_);
    if (arquivo.isEmpty() || !LerArquivoDocumento(arquivo, bytes, nullptr, kTamanhoMaximo))
        return r;
    QList<QByteArray> linhas = bytes.split('\n');
    // The first line names the folder: a record of another folder claims nothing here.
    const QByteArray primeira = linhas.takeFirst();
    const qsizetype tab = primeira.indexOf('\t');
    if (tab < 0)
        return r;
    const QByteArray forma = primeira.left(tab);
    const bool semCampos = forma == kCabecalhoSemCampos;
    if ((forma != kCabecalho && !semCampos) ||
        TextoDoCampo(primeira.mid(tab + 1), semCampos) != Chave(pasta_))
        return r;
    const QDir pasta(pasta_);
    for (const QByteArray& l : std::as_const(linhas)) {
        if (l.isEmpty())
            continue;
        QList<QByteArray> campos = l.split('\t');
        const QString relativo = TextoDoCampo(campos.takeFirst(), semCampos);
        QStringList estampa;
        for (const QByteArray& c : std::as_const(campos))
            estampa << QString::fromLatin1(c);
        const EstampaArquivo e = EstampaArquivo::DosCampos(estampa);
        if (e.existe && !relativo.isEmpty() && QDir::isRelativePath(relativo))
            r[QDir::cleanPath(pasta.absoluteFilePath(relativo))] = e;
    }
    return r;
}

QString SaidasCompilacao::Gravar(const Registro& registro) const {
    const QString chave = Chave(pasta_);
    const QString registroEm = ArquivoRegistro(pasta_);
    Memoria& m = NaMemoria();
    const auto naMemoria = [&] {
        const std::lock_guard<std::mutex> trava(m.trava);
        return m.registros.contains(chave);
    };
    if (registroEm.isEmpty() || (registro.empty() && !GuardaArquivos::Existe(registroEm) && !naMemoria())) {
        if (registroEm.isEmpty()) {
            const std::lock_guard<std::mutex> trava(m.trava);
            m.registros[chave] = registro;
        }
        return {};
    }
    QByteArray texto = QByteArray(kCabecalho) + '\t' + CampoDoRegistro(chave) + '\n';
    const QDir pasta(pasta_);
    for (const auto& [caminho, e] : registro)
        texto += CampoDoRegistro(pasta.relativeFilePath(caminho)) + '\t' + e.Campos().toLatin1() + '\n';
    // Anything but a regular file at its name (a link too) stays as it is.
    const QString dados = QFileInfo(registroEm).absolutePath();
    int erro = arquivo::CriarPasta(QFile::encodeName(dados).toStdString());
    const bool pastaFeita = erro == 0;
    arquivo::Gravacao g = arquivo::Gravacao::Erro;
    if (pastaFeita) {
        g = GravarArquivo(registroEm, texto);
        erro = errno;
    }
    const std::lock_guard<std::mutex> trava(m.trava);
    if (g == arquivo::Gravacao::Gravado) {
        m.registros.erase(chave);
        m.ditos.erase(chave);
        return {};
    }
    // Lost, the record would turn the builds' own outputs into strangers: held here instead, and
    // said once.
    m.registros[chave] = registro;
    if (!m.ditos.insert(chave).second)
        return {};
    QString motivo = MotivoDoSistema(erro != 0 ? erro : EIO);
    if (g == arquivo::Gravacao::NaoComum)
        motivo = QString::fromUtf8("no lugar dele há ") +
                 QString::fromStdString(arquivo::OQueHa(QFile::encodeName(registroEm).toStdString()));
    else if (!pastaFeita)
        motivo = QString::fromUtf8("a pasta não pôde ser criada (%1)").arg(motivo);
    return TextoF(textos::kRegistroSaidasNaoGravado,
                  {QDir::toNativeSeparators(QFileInfo(registroEm).fileName()),
                   QDir::toNativeSeparators(dados), motivo});
}

QStringList SaidasCompilacao::Alheias(const QStringList& caminhos) const {
    const Registro r = Ler();
    QStringList alheias;
    for (const QString& c : caminhos) {
        const auto it = r.find(Absoluto(c));
        if (GuardaArquivos::Existe(c) && (it == r.end() || !GuardaArquivos::Mesmo(c, it->second)) &&
            !alheias.contains(c))
            alheias << c;
    }
    return alheias;
}

QString SaidasCompilacao::Aceitar(const QStringList& caminhos) {
    const std::lock_guard<std::mutex> trava(Trava());
    Registro r = Ler();
    for (const QString& c : caminhos)
        if (GuardaArquivos::Comum(c))
            r[Absoluto(c)] = EstampaArquivo::De(c);
    return Gravar(r);
}

bool SaidasCompilacao::Remover(const QStringList& caminhos, GuardaArquivos& guarda) const {
    const Registro r = Ler();
    bool ok = true;
    for (const QString& c : caminhos) {
        const auto it = r.find(Absoluto(c));
        const EstampaArquivo estampa = it == r.end() ? EstampaArquivo{} : it->second;
        ok = (guarda.Remover(c, estampa) || !GuardaArquivos::Mesmo(c, estampa)) && ok;
    }
    return ok;
}

QString SaidasCompilacao::Anotar(const QStringList& porNome, const QStringList& mantidos,
                                 const std::vector<EstampaArquivo>& gravadas) {
    const std::lock_guard<std::mutex> trava(Trava());
    Registro r = Ler();
    std::erase_if(r, [](const auto& e) { return !GuardaArquivos::Mesmo(e.first, e.second); });
    for (const EstampaArquivo& e : gravadas)
        r[Absoluto(e.caminho)] = e;
    const auto gravada = [&gravadas](const QString& c) {
        return std::any_of(gravadas.begin(), gravadas.end(),
                           [a = Absoluto(c)](const EstampaArquivo& e) { return Absoluto(e.caminho) == a; });
    };
    for (const QString& c : porNome)
        if (!mantidos.contains(c) && !gravada(c) && GuardaArquivos::Comum(c))
            r[Absoluto(c)] = EstampaArquivo::De(c);
    return Gravar(r);
}
