#include "RegraNomes.h"

#include <QDir>
#include <QFileInfo>

#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoProjetosBase.h"
#include "Projeto.h"
#include "Textos.h"

namespace {

// Room for the longest extension the build adds, within the 255 bytes of a file name.
constexpr int kMaxBytesNome = 200;

bool CaractereProibido(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

// Names other systems give to devices, whatever extension follows.
bool NomeDeDispositivo(const QString& nome) {
    const QString base = nome.section(u'.', 0, 0).trimmed().toUpper();
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL")
        return true;
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) && base[3] >= u'1' &&
           base[3] <= u'9';
}

bool LetraSimbolo(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// The build's labels take the name with "_" for " " (CompiladorGrafico): ASCII letters, digits
// and "_", no leading digit.
bool SimboloValido(const QString& nome) {
    const QString s = QString(nome).replace(u' ', u'_');
    if (s.isEmpty() || !LetraSimbolo(s.front()))
        return false;
    for (QChar c : s)
        if (!LetraSimbolo(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

QString ChaveDiagrama(const QString& nome) {
    return nome.toLower().replace(u' ', u'_');
}

bool MesmoCaminho(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto limpo = [](const QString& c) { return QDir::cleanPath(QFileInfo(c).absoluteFilePath()); };
    // Case aside: the group's files travel to systems that do not tell it apart.
    return limpo(a).compare(limpo(b), Qt::CaseInsensitive) == 0;
}

// `projeto` first, then the other projects of its group (it may not be listed yet while it loads).
template <typename F>
const ComponenteProjeto* ProcurarNoGrupo(const Projeto* projeto, bool outrosProjetos, F achar) {
    if (const ComponenteProjeto* c = achar(projeto))
        return c;
    const GrupoProjetosBase* g = projeto->GetGrupo();
    if (!outrosProjetos || !g)
        return nullptr;
    for (int i = 0; i < g->GetNumProjetos(); ++i) {
        const Projeto* p = g->GetProjeto(i);
        if (p && p != projeto && p->GetTipo() == Projeto::kProjetoExe)
            if (const ComponenteProjeto* c = achar(p))
                return c;
    }
    return nullptr;
}

// The file that holds a document: its own, or its project's (a block project's documents).
QString ArquivoDe(const ComponenteProjeto& c, const Projeto* projeto) {
    const QString a = !c.GetArquivo().isEmpty() ? c.GetArquivo()
                      : projeto                 ? projeto->GetArquivo()
                                                : QString();
    return QDir::toNativeSeparators(a);
}

// Two documents of one name: while a file is read (`lido` is the document read), both files are named, so the
// user finds the two documents on disk; otherwise the name is enough.
QString Choque(TipoNome tipo, const QString& nome, const Projeto* projeto, const ComponenteProjeto* lido,
               const ComponenteProjeto& outro) {
    const bool diagrama = tipo == TipoNome::Diagrama;
    if (!lido)
        return TextoF(diagrama ? textos::kDiagramaNomeIgual : textos::kCodigoNomeIgual,
                      {nome, outro.GetNome(), outro.GetProjeto()->GetNome()});
    return TextoF(diagrama ? textos::kDiagramaNomeIgualArquivos : textos::kCodigoNomeIgualArquivos,
                  {nome, projeto->GetNome(), ArquivoDe(*lido, projeto), outro.GetNome(),
                   outro.GetProjeto()->GetNome(), ArquivoDe(outro, outro.GetProjeto())});
}

} // namespace

bool FormaDeArquivoValida(const QString& nome) {
    if (nome.isEmpty() || nome.endsWith(u'.') || nome.endsWith(u' ') || NomeDeDispositivo(nome) ||
        nome.toUtf8().size() > kMaxBytesNome)
        return false;
    for (QChar c : nome)
        if (CaractereProibido(c))
            return false;
    return true;
}

namespace {

QString RecusaForma(TipoNome tipo, const QString& nome, const Projeto* projeto, bool simbolos) {
    if (nome.trimmed().isEmpty())
        return Texto(textos::kDigiteNome);
    for (QChar c : nome)
        if (CaractereProibido(c))
            return TextoF(textos::kNomeCaracteresInvalidos, {nome});
    if (nome.endsWith(u'.') || nome.endsWith(u' '))
        return TextoF(textos::kNomeTerminacaoInvalida, {nome});
    if (NomeDeDispositivo(nome))
        return TextoF(textos::kNomeReservadoSistema, {nome});
    if (nome.toUtf8().size() > kMaxBytesNome)
        return TextoF(textos::kNomeLongoDemais, {nome, QString::number(kMaxBytesNome)});
    if (tipo != TipoNome::Diagrama || !projeto || projeto->GetTipo() != Projeto::kProjetoExe)
        return QString();
    if (simbolos && !SimboloValido(nome))
        return TextoF(textos::kNomeDiagramaCaracteres, {nome});
    // The objects the build writes beside the diagrams' own in "OBJ".
    const QString minusculo = nome.toLower();
    if (minusculo == QLatin1String("main") ||
        (minusculo.startsWith(QLatin1String("__")) && minusculo.endsWith(QLatin1String("_table"))))
        return TextoF(textos::kNomeReservadoDiagrama,
                      {nome, minusculo + QStringLiteral(".kyobj"), projeto->GetNome()});
    return QString();
}

} // namespace

QString RecusaFormaNome(TipoNome tipo, const QString& nome, const Projeto* projeto) {
    return RecusaForma(tipo, nome, projeto, true);
}

QString NomeAceitoProximo(const QString& nome, const QString& padrao) {
    QString r;
    for (QChar c : nome)
        r += CaractereProibido(c) ? QChar(u'_') : c;
    while (r.toUtf8().size() > kMaxBytesNome)
        r.chop(1);
    while (r.endsWith(u'.') || r.endsWith(u' '))
        r.chop(1);
    if (NomeDeDispositivo(r))
        r = r.section(u'.', 0, 0).trimmed() + u'_' + r.mid(r.section(u'.', 0, 0).size());
    return r.trimmed().isEmpty() || !RecusaFormaNome(TipoNome::Projeto, r, nullptr).isEmpty() ? padrao : r;
}

QString RecusaNomeProjeto(const GrupoProjetosBase* grupo, const QString& nome, const Projeto* excluido) {
    if (QString forma = RecusaFormaNome(TipoNome::Projeto, nome, nullptr); !forma.isEmpty())
        return forma;
    for (int i = 0; grupo && i < grupo->GetNumProjetos(); ++i) {
        const Projeto* p = grupo->GetProjeto(i);
        if (p && p != excluido && p->GetNome().compare(nome, Qt::CaseInsensitive) == 0)
            return TextoF(textos::kProjetoMesmoNome, {p->GetNome()});
        // A renamed project keeps its file until the group's save: the name of that file is taken
        // too, or a new or imported project would be written over it.
        const QString arquivo =
            p && p != excluido ? QFileInfo(p->GetArquivo()).completeBaseName() : QString();
        if (!arquivo.isEmpty() && arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return TextoF(textos::kArquivoJaExisteNaPasta, {QDir::toNativeSeparators(p->GetArquivo())});
    }
    return QString();
}

QString RecusaNomeDocumento(TipoNome tipo, const Projeto* projeto, const QString& nome,
                            const ComponenteProjeto* excluido, bool leitura) {
    if (!projeto)
        return QString();
    if (QString forma = RecusaForma(tipo, nome, projeto, !leitura); !forma.isEmpty())
        return forma;
    // Only an equipment project's documents have files of their own in the group's folder.
    const bool grupo = projeto->GetTipo() == Projeto::kProjetoExe;
    if (tipo == TipoNome::Diagrama) {
        const QString chave = ChaveDiagrama(nome);
        const ComponenteProjeto* outro = ProcurarNoGrupo(projeto, grupo, [&](const Projeto* p) {
            for (int i = 0; i < p->GetNumDiagramas(); ++i) {
                const Diagrama* d = p->GetDiagrama(i);
                if (d != excluido && ChaveDiagrama(d->GetNome()) == chave)
                    return static_cast<const ComponenteProjeto*>(d);
            }
            return static_cast<const ComponenteProjeto*>(nullptr);
        });
        return outro ? Choque(tipo, nome, projeto, leitura ? excluido : nullptr, *outro) : QString();
    }
    if (tipo == TipoNome::Codigo) {
        const ComponenteProjeto* outro = ProcurarNoGrupo(projeto, grupo, [&](const Projeto* p) {
            for (int i = 0; i < p->GetNumCodigos(); ++i) {
                const Codigo* c = p->GetCodigo(i);
                if (c != excluido && c->GetNome().compare(nome, Qt::CaseInsensitive) == 0)
                    return static_cast<const ComponenteProjeto*>(c);
            }
            return static_cast<const ComponenteProjeto*>(nullptr);
        });
        return outro ? Choque(tipo, nome, projeto, leitura ? excluido : nullptr, *outro) : QString();
    }
    return QString();
}

const ComponenteProjeto* DonoDoArquivo(const Projeto* projeto, const ComponenteProjeto* documento,
                                       const QString& caminho) {
    if (!projeto)
        return nullptr;
    return ProcurarNoGrupo(projeto, true, [&](const Projeto* p) {
        if (p->GetTipo() != Projeto::kProjetoExe)
            return static_cast<const ComponenteProjeto*>(nullptr);
        for (int i = 0; i < p->GetNumDiagramas(); ++i)
            if (p->GetDiagrama(i) != documento && MesmoCaminho(p->GetDiagrama(i)->GetArquivo(), caminho))
                return static_cast<const ComponenteProjeto*>(p->GetDiagrama(i));
        for (int i = 0; i < p->GetNumCodigos(); ++i)
            if (p->GetCodigo(i) != documento && MesmoCaminho(p->GetCodigo(i)->GetArquivo(), caminho))
                return static_cast<const ComponenteProjeto*>(p->GetCodigo(i));
        return static_cast<const ComponenteProjeto*>(nullptr);
    });
}
