// The build of a block project: checks, generated source, object and library block file; cleaning;
// install into the library.
#include <sys/stat.h>

#include <optional>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "ArquivoBlocoLib.h"
#include "ArquivoXml.h"
#include "BlocoLib.h"
#include "Codigo.h"
#include "Compilador.h"
#include "CriarPasta.h"
#include "Diagrama.h"
#include "GuardaArquivos.h"
#include "ListaMensagens.h"
#include "Opcoes.h"
#include "OziLink.h"
#include "ProjetoBloco.h"
#include "QuadroBloco.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "TextoAnsi.h"
#include "Textos.h"
#include "VarObj.h"
#include "diagram/Desenho.h"

namespace {

// Raised by GerarObjeto to end a build. Compilar catches it as a std::exception and turns it into
// a false result without reading its text, so a cause the user should see has to reach the message
// list before the throw.
class ErroCompilacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The string table's success texts begin with the "] " that closed a time stamp of their own; the
// message list stamps every message already.
QString SemCarimbo(textos::Id id) {
    // Cuts two characters whatever they are, so it suits only texts that carry the "] " prefix;
    // another text would lose its first two letters.
    return Texto(id).mid(2);
}

// A null code, an empty one and one holding only blank lines all count as having no code.
bool TemCodigo(const Codigo* c) {
    return c && !c->GetLinhas().join(u'\n').trimmed().isEmpty();
}

QString NomeTipo(std::uint8_t tipo) {
    return tipo == tvDynArray
               ? QStringLiteral("Array")
               : QString::fromStdString(VarObj::GetNomePorTipo(static_cast<TipoVar>(tipo), false));
}

// An array's tam_array is taken as the whole size and not multiplied by an element size: an array
// of 100 moves the next offset on by 100. A negative one comes back as it is, which is why
// VerificarTamanhos tests for it before calling this.
int Tamanho(const VarBloco* v) {
    return v->EhArray() ? v->tam_array : TamanhoTipoVar(v->tipo_var);
}

// A category becomes a folder of the library: one path component, nothing else.
bool CategoriaValida(const QString& c) {
    // Instalar joins the category straight onto the library path, so a value such as "a/b" or ".."
    // would lead out of the one folder level expected. Outer blanks are refused too, by comparing
    // the text with its trimmed form.
    return !c.isEmpty() && c != QLatin1String(".") && c != QLatin1String("..") && !c.contains(u'/') &&
           !c.contains(u'\\') && !c.contains(QChar(0)) && c.trimmed() == c;
}

} // namespace

// Empty while the project has no file. Limpar fails on that, which stops Compilar before
// GerarObjeto builds a path from an empty folder.
QString ProjetoBloco::PastaProjeto() const {
    return GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath();
}

// These names must match the ones GerarObjeto writes, since both build them from the project's
// folder and name.
QStringList ProjetoBloco::Saidas() const {
    const QString pasta = PastaProjeto();
    if (pasta.isEmpty())
        return {};
    return {pasta + u'/' + GetNome() + QStringLiteral(".kyobj"),
            pasta + u'/' + GetNome() + QStringLiteral(".bin")};
}

// With `informar` false the title and the success message are left out, but a failure is still
// reported. Compilar calls it that way because it has already opened its own title, and going back
// to the root here would leave that level.
bool ProjetoBloco::Limpar(bool informar) {
    ListaMensagens* m = GetMensagens();
    if (informar && m) {
        m->VoltarParaRaiz();
        m->AddMensagem(tmTitulo, TextoF(textos::kLimpando, {GetNome()}));
        m->EntrarNivel();
    }
    const QString pasta = PastaProjeto();
    if (pasta.isEmpty() || !RemoverSaidas(informar)) {
        if (m)
            m->AddMensagem(tmErro, Texto(textos::kErroLimpeza));
        return false;
    }
    if (informar && m)
        m->AddMensagem(tmSucesso, SemCarimbo(textos::kArquivosRemovidos));
    return true;
}

bool ProjetoBloco::VerificarDesenho() {
    const Diagrama* d = GetDesenho();
    if (d && d->GetDesenho() && d->GetDesenho()->NumControles() > 0)
        return true;
    if (GetMensagens())
        GetMensagens()->AddMensagem(tmErro, Texto(textos::kSemDesenhoNoDiagrama));
    return false;
}

bool ProjetoBloco::VerificarExec() {
    if (TemCodigo(GetCodigoPorNome(QStringLiteral("exec"))))
        return true;
    if (GetMensagens())
        GetMensagens()->AddMensagem(tmErro, Texto(textos::kSemCodigoExec));
    return false;
}

// Adds up the same sizes GerarFonte later turns into offsets. Inputs and parameters are left out
// because they take numbered slots, not data space.
bool ProjetoBloco::VerificarTamanhos() {
    bool ok = true;
    // Held in 64 bits so that a sum of large arrays can pass the 32-bit limit and be noticed
    // instead of wrapping.
    std::int64_t dados = 0;
    const auto somar = [&](const VarBloco* v) {
        if (v->EhArray() && v->tam_array < 0) {
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErro,
                                            TextoF(textos::kTamanhoArrayForaDosLimites,
                                                   {GetNome(), v->nome, QString::number(v->tam_array)}));
            // The bad array is left out of the sum and the walk goes on, so each negative size
            // gets its own message. The total is then incomplete, and the limit test below is
            // skipped through `ok`.
            ok = false;
            return;
        }
        dados += Tamanho(v);
    };
    for (const VarBloco* v : vars.Itens())
        if (v->tipo_var_bloco != tvbEntrada)
            somar(v);
    for (const ConfigBloco* c : configs.Itens())
        somar(c);
    for (const AcumuladorBloco* a : acumuladores.Itens())
        somar(a);
    // Data offsets are unsigned 32-bit: the last one must still be one.
    if (ok && dados > std::int64_t{0xFFFFFFFF}) {
        if (GetMensagens())
            GetMensagens()->AddMensagem(tmErro, TextoF(textos::kDadosBlocoExcedem, {GetNome()}));
        ok = false;
    }
    return ok;
}

bool ProjetoBloco::VerificarLinks() {
    // A missing diagram passes here because VerificarDesenho already reports it.
    Diagrama* d = GetDesenho();
    if (!d)
        return true;
    // Circles from an earlier check go first; otherwise they would stay beside the new ones after
    // the links were corrected.
    d->LimparCirculosErro();
    std::vector<int> marcas;
    for (const OziLink* l : d->GetLinks())
        if (!l->GetVar()) {
            const QRectF r = l->Limites();
            marcas.push_back(d->AddCirculoErro(
                CirculoErro{40, static_cast<int>(r.left()), static_cast<int>(r.top()), true}));
        }
    if (marcas.empty())
        return true;
    // Each message carries its circle's mark and the diagram, which ties it to the place of the
    // link. Two unbound links give two circles and two messages.
    for (int marca : marcas)
        if (GetMensagens())
            GetMensagens()->AddMensagem(tmErroGrafico, Texto(textos::kLinkSemVariavelAssociada), marca, d);
    RepintarDiagramas();
    return false;
}

// Builds the source in a fixed order: declarations, exported labels, then the code bodies. Two
// counters run through it: `n` numbers the slots, inputs first and parameters after them, and `d`
// gives the data offsets. With a base, two inputs and one parameter take slots 1, 2 and 3; without
// a base they take 0, 1 and 2.
QStringList ProjetoBloco::GerarFonte() {
    QStringList f;
    linhaInit_ = -1;
    linhaExec_ = -1;
    // Slot 0 holds the base exactly when the diagram compiler loads one.
    int n = QuadroBloco::TemBase(vars, configs, acumuladores) ? 1 : 0;
    // Offsets run on across variables, configurations and accumulators: arrays of 10 and 4 get
    // offsets 0 and 10, and the next item starts at 14. Changing the order of these loops moves
    // the data of the block.
    std::int64_t d = 0;
    const auto dado = [&](const VarBloco* v) {
        f << QStringLiteral(".attr var %1 %2 %3").arg(v->nome, NomeTipo(v->tipo_var)).arg(d);
        d += Tamanho(v);
    };
    for (const VarBloco* v : vars.Itens()) {
        if (v->tipo_var_bloco == tvbEntrada)
            f << QStringLiteral(".attr param %1 %2").arg(v->nome).arg(n++);
        else
            dado(v);
    }
    for (const ParamBloco* p : params.Itens())
        f << QStringLiteral(".attr param %1 %2").arg(p->nome).arg(n++);
    for (const ConfigBloco* c : configs.Itens())
        dado(c);
    for (const AcumuladorBloco* a : acumuladores.Itens())
        dado(a);
    const QString b = GetNome();
    // Uses the same TemCodigo test as the loop that writes the bodies, so no label is exported
    // without being defined.
    for (int i = 0; i < GetNumCodigos(); ++i)
        if (TemCodigo(GetCodigo(i)))
            f << QStringLiteral(".export label ") + b + u'_' + GetCodigo(i)->GetNome();
    for (int i = 0; i < GetNumCodigos(); ++i) {
        const Codigo* c = GetCodigo(i);
        if (!TemCodigo(c))
            continue;
        f << b + u'_' + c->GetNome() + u':';
        // Taken after the label is appended, so the size is the zero-based index of the first body
        // line: if the label is the 21st line, 21 is stored. MostrarLinhaCodigo counts from this
        // value.
        if (c->GetNome() == QLatin1String("init"))
            linhaInit_ = static_cast<int>(f.size());
        else if (c->GetNome() == QLatin1String("exec"))
            linhaExec_ = static_cast<int>(f.size());
        f << c->GetLinhas();
    }
    return f;
}

void ProjetoBloco::PreencherBlocoLib(BlocoLib& b) {
    b.DefinirVersao(versaoLogica + QChar(kSeparadorVersao) + versaoGrafica);
    b.descricao = GetDescricao();
    b.ajuda = ajuda_;
    b.ajudaEN = ajudaEN_;
    b.ajudaES = ajudaES_;
    // temInit_ is worked out again only when the project has an "init" code; without one it keeps
    // the value it had.
    if (const Codigo* init = GetCodigoPorNome(QStringLiteral("init")))
        temInit_ = TemCodigo(init);
    b.temInit = temInit_;
    b.icone = icone;
    if (const Diagrama* d = GetDesenho(); d && d->GetDesenho()) {
        // The library shows the drawing on a white background: set in its text, as the build
        // thread only reads the drawing the window paints.
        QByteArray texto = d->GetDesenho()->ParaTexto();
        const QByteArray chave = "\"corFundo\":";
        if (const qsizetype i = texto.indexOf(chave); i >= 0) {
            const qsizetype inicio = i + chave.size();
            qsizetype fim = inicio;
            // Takes an optional minus sign and the digits right after the key, so `"corFundo":-5,`
            // becomes `"corFundo":16777215,`. Only the first occurrence is changed, and a text
            // without the key stays as it is.
            while (fim < texto.size() && (texto[fim] == '-' || (texto[fim] >= '0' && texto[fim] <= '9')))
                ++fim;
            texto.replace(inicio, fim - inicio, QByteArray::number(0xFFFFFF));
        }
        b.desenho = QString::fromUtf8(texto);
    }
    for (const VarBloco* v : vars.Itens())
        b.vars.AddVar(v->nome, v->tipo_var, v->tipo_var_bloco, v->vdefault, v->tam_array, v->debug_as);
    for (const ParamBloco* p : params.Itens())
        b.params.AddParam(p->nome, p->tipo_var, p->min, p->max, p->vdefault);
    for (const ConfigBloco* c : configs.Itens())
        b.configs.AddConfig(c->nome, c->tipo_var, c->min, c->max, c->vdefault, c->tam_array, c->debug_as);
    for (const AcumuladorBloco* a : acumuladores.Itens())
        b.acumuladores.AddAcumulador(a->nome, a->tipo_var, a->tam_array);
    // Each module entry is copied, so the library block does not hold the project's own objects.
    for (const ModuloProjeto* m : modulos_.Itens())
        b.modulos.Add(new ModuloProjeto(*m));
}

// Compiles first and writes last: without an object, or with either output name refused, it throws
// before touching a file. `arquivoBin` is the finished library block, which goes out beside the
// object as a pair.
void ProjetoBloco::GerarObjeto(const QByteArray& arquivoBin) {
    const QStringList fonte = GerarFonte();
    std::vector<std::string> linhas;
    linhas.reserve(static_cast<std::size_t>(fonte.size()));
    for (const QString& l : fonte)
        linhas.push_back(ParaAnsi(l).toStdString());
    const auto objeto = GetCompilador()->GetCodigoCompilado(linhas);
    if (!objeto)
        throw ErroCompilacao(Texto(textos::kErroCompilacao).toStdString());
    const QString base = PastaProjeto() + u'/' + GetNome();
    const QByteArray bytes(reinterpret_cast<const char*>(objeto->data()),
                           static_cast<qsizetype>(objeto->size()));
    const QString saidas[] = {base + QStringLiteral(".kyobj"), base + QStringLiteral(".bin")};
    // Both names are tested before either is written, so a refused .bin does not leave a new
    // .kyobj behind.
    for (const QString& c : saidas)
        if (!SaidaLivre(c)) {
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErro, SaidaRecusada(c));
            throw ErroCompilacao(Texto(textos::kErroCompilacao).toStdString());
        }
    // A file that could not be written is reported, and no half pair is left: what this build
    // wrote goes, while it is still that file. What lies at an output and is no build's stays.
    GuardaArquivos guarda;
    std::vector<std::pair<QString, EstampaArquivo>> gravados;
    for (const auto& [caminho, dados] : {std::pair{saidas[0], bytes}, std::pair{saidas[1], arquivoBin}}) {
        const QString c = caminho;
        QString erro;
        // The test is handed to the writer as well, because the name may have been taken since the
        // loop above. It ignores the file data it receives and asks again by path.
        const auto livre = [this, c](const struct stat&) { return SaidaLivre(c); };
        // As the writer put it there: what another program puts at the name since is not this
        // build's, to take back here or to remove at a clean.
        EstampaArquivo escrito;
        if (guarda.Gravar(c, dados, livre, &erro, &escrito)) {
            gravados.emplace_back(c, escrito);
            SaidaGravada(escrito);
            continue;
        }
        if (GetMensagens())
            GetMensagens()->AddMensagem(tmErro, erro);
        // When the .bin fails, `gravados` holds just the .kyobj, which is removed by the stamp
        // taken at its writing. When the .kyobj itself fails, the list is empty.
        for (const auto& [gravado, estampa] : gravados)
            guarda.Remover(gravado, estampa);
        throw ErroCompilacao(Texto(textos::kErroCompilacao).toStdString());
    }
}

bool ProjetoBloco::Compilar() {
    ListaMensagens* m = GetMensagens();
    if (m) {
        m->VoltarParaRaiz();
        m->AddMensagem(tmTitulo, TextoF(textos::kCompilando, {GetNome()}));
        m->EntrarNivel();
    }
    // Cleaning comes before the checks, so old outputs are not left to pass for the result of a
    // build that then fails.
    if (!Limpar(false))
        return false;
    // Whatever happens below, what it wrote is this build's output, as it wrote it.
    const auto anotar = qScopeGuard([this] { AnotarSaidas(); });
    // Until GerarFonte sets them again, -1 keeps MostrarLinhaCodigo from pointing into the code by
    // the positions of an earlier build.
    linhaInit_ = -1;
    linhaExec_ = -1;
    bool ok = VerificarDesenho();
    // The call stands to the left of `&&` so that it runs even after an earlier failure, and one
    // build reports the problems of all four checks.
    ok = VerificarExec() && ok;
    ok = VerificarLinks() && ok;
    ok = VerificarTamanhos() && ok;
    if (!ok)
        return false;
    try {
        // Sorting must come before the outputs are produced, since GerarFonte hands out slots and
        // offsets in list order.
        vars_.Ordenar();
        BlocoLib bloco;
        PreencherBlocoLib(bloco);
        const auto bin = ArquivoBlocoLib::Escrever(bloco);
        GerarObjeto(
            QByteArray(reinterpret_cast<const char*>(bin.data()), static_cast<qsizetype>(bin.size())));
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok && m)
        m->AddMensagem(tmSucesso, SemCarimbo(textos::kBlocoCompilado));
    if (m)
        m->SairNivel();
    return ok;
}

// Turns a line of the generated source back into a line of "init" or "exec" and shows it there. It
// relies on the positions the last GerarFonte left, and a line ahead of both bodies is ignored.
void ProjetoBloco::MostrarLinhaCodigo(int linha) {
    if (linhaInit_ < 0 && linhaExec_ < 0)
        return;
    const auto dono = [&](int inicio, int outro) {
        return inicio >= 0 && linha >= inicio && (outro <= inicio || linha < outro);
    };
    QString nome;
    int inicio = -1;
    if (dono(linhaInit_, linhaExec_)) {
        nome = QStringLiteral("init");
        inicio = linhaInit_;
    } else if (dono(linhaExec_, linhaInit_)) {
        nome = QStringLiteral("exec");
        inicio = linhaExec_;
    } else {
        return;
    }
    Codigo* c = GetCodigoPorNome(nome);
    if (!c)
        return;
    c->SetLinhaMarcada(linha - inicio + 1);
    Janelas().AbrirComponente(c);
    if (c->GetEditor())
        c->GetEditor()->Repintar();
}

bool ProjetoBloco::CopiarParaBiblioteca(const QString& origem, const QString& nome,
                                        const QString& pastaCategoria, QString* erro) {
    const QString exts[] = {QStringLiteral(".kyobj"), QStringLiteral(".bin")};
    QByteArray novos[2];
    // Both new files are read into memory before the library is touched, so a missing or
    // unreadable one changes nothing there.
    for (int i = 0; i < 2; ++i)
        if (!LerArquivoDocumento(origem + u'/' + nome + exts[i], novos[i], erro))
            return false;
    if (const int falha = arquivo::CriarPasta(QFile::encodeName(pastaCategoria).toStdString()); falha != 0) {
        if (erro)
            *erro = QString::fromStdString(arquivo::MotivoSemPasta(
                QDir::toNativeSeparators(pastaCategoria + u'/' + nome + exts[0]).toStdString(),
                QDir::toNativeSeparators(pastaCategoria).toStdString(), falha));
        return false;
    }
    // Each new file replaces its old one through the one writer; when the second cannot be
    // written, the first gets its old bytes back, or goes while it is still the file just written:
    // an earlier install stays whole.
    QString finais[2];
    QByteArray antigos[2];
    bool tinha[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        finais[i] = pastaCategoria + u'/' + nome + exts[i];
        // True only when the old bytes are in hand, since the restore below writes them back from
        // `antigos`.
        tinha[i] = GuardaArquivos::Comum(finais[i]) && LerArquivoDocumento(finais[i], antigos[i]);
    }
    struct stat colocado {};
    if (!GravarArquivoDocumento(finais[0], novos[0], erro, {}, std::nullopt, &colocado))
        return false;
    // As the writer put it there: what another program puts at the name since is not the
    // install's to take back.
    const EstampaArquivo primeiro = EstampaArquivo::Escrito(finais[0], colocado);
    if (GravarArquivoDocumento(finais[1], novos[1], erro))
        return true;
    GuardaArquivos guarda;
    // The restore gets no error text to fill, so `erro` still tells why the second file could not
    // be written.
    if (tinha[0])
        GravarArquivoDocumento(finais[0], antigos[0], nullptr, primeiro.SoEste());
    else
        guarda.Remover(finais[0], primeiro);
    return false;
}

// The category is settled before the build, as it names the target folder. The files are copied
// only after a successful Compilar, so what gets installed comes from the current project.
bool ProjetoBloco::Instalar() {
    if (categoria.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kBlocoSemCategoria, {GetNome()}));
        return false;
    }
    if (!CategoriaValida(categoria)) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kCategoriaInvalida, {categoria}));
        return false;
    }
    if (!Compilar())
        return false;
    ListaMensagens* m = GetMensagens();
    const QString pasta = GetOpcoes()->GetPastaBiblioteca() + u'/' + categoria;
    QString erro;
    const bool ok = CopiarParaBiblioteca(PastaProjeto(), GetNome(), pasta, &erro);
    if (m) {
        // A successful Compilar has left its message level, so it is entered again for the outcome
        // of the install.
        m->EntrarNivel();
        if (ok) {
            m->AddMensagem(tmSucesso, SemCarimbo(textos::kBlocoInstalado));
        } else {
            m->AddMensagem(tmErro, Texto(textos::kFalhaInstalarProjeto));
            if (!erro.isEmpty())
                m->AddMensagem(tmErro, erro);
        }
    }
    return ok;
}
