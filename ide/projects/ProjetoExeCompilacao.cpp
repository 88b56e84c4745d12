// The build of an equipment project: checks, diagrams, main program, configuration, accumulator
// and module tables, link; cleaning.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "ArquivoXml.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Caminhos.h"
#include "Compilador.h"
#include "CompiladorGrafico.h"
#include "CriarPasta.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "ExportsModulo.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "Linker.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "Numeros.h"
#include "ObjCompilacao.h"
#include "Opcoes.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "ProjetoExe.h"
#include "RegraNomes.h"
#include "TextoAnsi.h"
#include "Textos.h"
#include "VarObj.h"
#include "diagram/Grupo.h"

namespace {

// The count of a run goes out in a ".db" like its data bytes, and 255 is the largest number a byte
// holds. An array of 300 elements that opens a run is therefore split into 255 and 45.
constexpr int kMaxRun = 255;

// Fills the type position of the ".import var" lines, so the name returned has to be one the
// assembler reads there.
QString NomeTipo(std::uint8_t tipo) {
    return QString::fromStdString(VarObj::GetNomePorTipo(static_cast<TipoVar>(tipo), false));
}

// The last line ends in a newline too, and an empty list gives an empty text.
QByteArray Texto(const QStringList& linhas) {
    QByteArray b;
    for (const QString& l : linhas)
        b += l.toUtf8() + '\n';
    return b;
}

// The bytes of one value, most significant first; empty when the text is not a value of the type.
std::vector<std::uint8_t> BytesValor(std::uint8_t tipo, const QString& texto) {
    // Both array kinds are sized by their element, one byte, and not by the whole array; the
    // caller repeats that byte as often as the array is long.
    const int tamanho = tipo == tvArray || tipo == tvDynArray ? 1 : TamanhoTipoVar(tipo);
    std::uint32_t bits = 0;
    // A float travels as its raw 32-bit pattern: "1" becomes 3F800000, written out as 63, 128, 0,
    // 0. Infinities and NaN are refused like text that is no number.
    if (tipo == tvFloat) {
        float f = 0;
        if (!TextoParaFloat(texto, f) || !std::isfinite(f))
            return {};
        std::memcpy(&bits, &f, sizeof bits);
    } else {
        // Read as the property dialog reads it; an array element is a byte.
        const auto v = ValorInteiroTipo(texto, tipo);
        if (!v)
            return {};
        // The conversion wraps modulo 2^32, so a negative value keeps its two's complement bytes:
        // -2 in a two-byte type comes out as 255, 254.
        bits = static_cast<std::uint32_t>(*v);
    }
    std::vector<std::uint8_t> b;
    // Counts down from the highest byte of the type: 258 in a two-byte type gives 1, 2. Bits above
    // the type's size are dropped.
    for (int i = tamanho - 1; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return b;
}

// The runs of one block's configurations: one reference, count and data line each.
class Empacotador {
public:
    // Completes the open run with its count and data. Its reference was added when the run was
    // opened, so the three lists have equal lengths only once the last run is closed. Closing with
    // nothing in the run would emit a ".db 0" followed by a ".db " without values.
    void Fechar() {
        contagens << QStringLiteral(".db ") + QString::number(n);
        dados << QStringLiteral(".db ") + valores.join(u',');
        valores.clear();
        n = 0;
    }
    // Index i of `referencias`, `contagens` and `dados` belongs to the same run; `valores` and `n`
    // describe the run still open, `n` being its bytes so far.
    QStringList referencias, contagens, dados, valores;
    int n = 0;
};

} // namespace

// The two kinds of failure leave by different ways: source that does not assemble returns false
// with a message in the list, while an object that cannot be written raises from GravarSaida.
bool ProjetoExe::Montar(const QStringList& fonte, const QString& objeto) {
    std::vector<std::string> linhas;
    linhas.reserve(static_cast<std::size_t>(fonte.size()));
    for (const QString& l : fonte)
        linhas.push_back(ParaAnsi(l).toStdString());
    ListaMensagens* m = GetMensagens();
    // Comparing this count with the one after the assembler ran tells whether it already explained
    // its failure, so the general message is added only when nothing else was said.
    const int antes = m ? m->Quantidade() : 0;
    const auto obj = GetCompilador()->GetCodigoCompilado(linhas);
    if (!obj) {
        // The assembler answers null without a word when it failed inside; the build must not
        // stop in silence.
        if (m && m->Quantidade() == antes)
            m->AddMensagem(tmErro, TextoF(textos::kErroCompilarNomeado, {QFileInfo(objeto).fileName()}));
        return false;
    }
    GravarSaida(objeto,
                QByteArray(reinterpret_cast<const char*>(obj->data()), static_cast<qsizetype>(obj->size())));
    return true;
}

void ProjetoExe::VerificarSaida(const QString& caminho) {
    // Never noted by name afterwards: whatever lies there once the build ends is either what the
    // writer put there (stamped as it told it) or no file of the build's.
    escritas_ << caminho;
    // The path is noted before this check, so a refused one is in `escritas_` as well and
    // CopiasDePacotes passes over it.
    if (!SaidaLivre(caminho))
        throw ErroProjetoExe(SaidaRecusada(caminho));
}

// The order matters: the name is checked before a folder is made or a byte written, and the stamp
// is recorded only after the write succeeded. Each failure raises, so a caller that gets control
// back has its file on disk.
void ProjetoExe::GravarSaida(const QString& caminho, const QByteArray& bytes) {
    VerificarSaida(caminho);
    const QString pasta = QFileInfo(caminho).absolutePath();
    // CriarPasta answers zero on success; another value is the reason, which MotivoSemPasta turns
    // into text.
    if (const int falha = arquivo::CriarPasta(QFile::encodeName(pasta).toStdString()); falha != 0)
        throw ErroProjetoExe(QString::fromStdString(
            arquivo::MotivoSemPasta(QDir::toNativeSeparators(caminho).toStdString(),
                                    QDir::toNativeSeparators(pasta).toStdString(), falha)));
    // Only over what the clean left to this build; what it kept, or no regular file, stays.
    QString erro;
    struct stat escrito {};
    // The predicate lets the writer put VerificarSaida's question again, since what lies at the
    // name can change between the two. `escrito` brings back the file's state as written, from
    // which the stamp is made.
    if (!GravarArquivoDocumento(
            caminho, bytes, &erro, [this, caminho](const struct stat&) { return SaidaLivre(caminho); },
            std::nullopt, &escrito))
        throw ErroProjetoExe(erro);
    // As the writer put it there: what another program puts at the name since is no output of the
    // build's, and the next build asks before it goes.
    SaidaGravada(EstampaArquivo::Escrito(caminho, escrito));
}

// Runs when the build ends, by success or failure, and depends on `escritas_` holding the paths
// the build's own writers were asked for. A module's "_table.src" written by
// CompilarTabelasModulos is in that list and stays out; another ".src" or ".txt" found in OBJ is
// returned. Objects are not returned, whoever left them.
QStringList ProjetoExe::CopiasDePacotes() const {
    // A module package leaves copies of its table's source in OBJ and tells no stamp of them:
    // what lies at such a name the build's own writer did not write is noted as it lies.
    QStringList r;
    const QString obj = GetPastaProjeto() + QStringLiteral("OBJ/");
    for (const QString& c : Saidas())
        if (c.startsWith(obj) && !escritas_.contains(c) &&
            (c.endsWith(QLatin1String(".src")) || c.endsWith(QLatin1String(".txt"))))
            r << c;
    return r;
}

// The file holds UTF-8, while Montar hands the same lines to the assembler in ANSI; the text on
// disk is a copy, not the assembler's input.
void ProjetoExe::GravarTexto(const QString& caminho, const QStringList& linhas) {
    GravarSaida(caminho, Texto(linhas));
}

// Joins names known beforehand, present or not, with files found on disk by pattern. The cleaning
// and the noting of package copies both rest on this list, so an output written under a new name
// has to be covered here.
QStringList ProjetoExe::Saidas() const {
    const QString f = GetPastaProjeto();
    // A project never saved has no folder; without this return the names below would be relative
    // and point into the working directory of the process.
    if (f.isEmpty())
        return {};
    QStringList r{GetArquivoExe()};
    // Everything in OBJ is a build's: objects, the linker's list, the tables' source copies and
    // the copies module packages leave there. Left behind by a build that then fails, any of them
    // would read as that build's output. The names a build writes are there whatever lies at them.
    r << f + QStringLiteral("OBJ/main.kyobj") << f + QStringLiteral("OBJ/linker.src")
      << f + QStringLiteral("OBJ/__config_table.kyobj") << f + QStringLiteral("OBJ/__acumul_table.kyobj")
      << f + QStringLiteral("src/__config_table.dvasm") << f + QStringLiteral("src/__acumul_table.dvasm");
    // These names follow the diagrams the project has now. The object of a diagram since removed
    // is still found by the "*.kyobj" pattern below.
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        const QString nome = GetDiagrama(i)->GetNome();
        r << f + QStringLiteral("OBJ/") + nome + QStringLiteral(".kyobj")
          << f + QStringLiteral("src/") + nome + QStringLiteral(".dvasm")
          << f + nome + QStringLiteral(".txt");
    }
    // Adds what lies in a folder under one of the filters, hidden files included and symbolic
    // links left out. A name already listed is not repeated.
    const auto padrao = [&](const QString& pasta, const QStringList& filtros) {
        for (const QString& n : QDir(pasta).entryList(filtros, QDir::Files | QDir::Hidden | QDir::NoSymLinks))
            if (!r.contains(pasta + n))
                r << pasta + n;
    };
    padrao(f + QStringLiteral("OBJ/"),
           {QStringLiteral("*.kyobj"), QStringLiteral("*.src"), QStringLiteral("*.txt")});
    // In src only table sources are searched by pattern. Another ".dvasm" there that bears no
    // current diagram's name is not listed, and so does not count as an output.
    padrao(f + QStringLiteral("src/"), {QStringLiteral("*_table.dvasm")});
    return r;
}

// With `informar` false, as Compilar calls it, the title and the closing line are left out, but a
// failure is still reported.
bool ProjetoExe::Limpar(bool informar) {
    ListaMensagens* m = GetMensagens();
    if (informar && m) {
        m->VoltarParaRaiz();
        m->AddMensagem(tmTitulo, TextoF(textos::kLimpando, {GetNome()}));
        m->EntrarNivel();
    }
    // The folder is tested first, so a project never saved fails here before RemoverSaidas is
    // asked.
    if (GetPastaProjeto().isEmpty() || !RemoverSaidas(informar)) {
        if (m)
            m->AddMensagem(tmErro, ::Texto(textos::kErroLimpeza));
        return false;
    }
    // The shared text closes the block build's time stamp ("] ..."); here it stands alone.
    if (informar && m)
        m->AddMensagem(tmInformacao, ::Texto(textos::kArquivosRemovidos).mid(2));
    return true;
}

// Only the image bears the project's name. The other outputs have fixed names or those of diagrams
// and modules, so one path is all that depends on `nome`.
QStringList ProjetoExe::SaidasDoNome(const QString& nome) const {
    // A name that is no single file name leads elsewhere than the project's folder.
    if (GetPastaProjeto().isEmpty() || !FormaDeArquivoValida(nome))
        return {};
    return {GetPastaProjeto() + nome + QStringLiteral(".kyexe")};
}

// Has to run before VerificarLinks and the other checks that mark blocks: it wipes the error
// circles of each diagram, and run later it would take their markers away.
bool ProjetoExe::VerificarLinhas() {
    bool ok = true;
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        Diagrama* d = GetDiagrama(i);
        d->LimparCirculosErro();
        for (const OziLinha* l : d->GetLinhas()) {
            // A line whose format is lktNenhum counts as disconnected. Its first point places the
            // marker, so one without points cannot be shown and is passed over.
            if (l->GetFormato() != lktNenhum || l->Pontos().isEmpty())
                continue;
            const QPointF p = l->Pontos().front();
            const int marca =
                d->AddCirculoErro(CirculoErro{0, static_cast<int>(p.x()), static_cast<int>(p.y()), false});
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErroGrafico, ::Texto(textos::kLinhaDesconectada), marca, d);
            // The loop goes on after an error, so one build shows the loose lines of the whole
            // project together.
            ok = false;
        }
    }
    return ok;
}

// Complains about a block input that has neither a line nor a default value, as nothing would feed
// it. Returns after going through all diagrams, so each such input gets its marker in one build.
bool ProjetoExe::VerificarLinks() {
    bool ok = true;
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        Diagrama* d = GetDiagrama(i);
        for (const OziLink* l : d->GetLinks()) {
            const VarBloco* v = l->GetVar();
            const dgr::Grupo* g = l->GrupoMestre();
            // The tag of the link's master group is the id of the block it belongs to, which leads
            // from the drawing back to the block.
            const BlocoProjetoExe* b = g ? d->GetBlocoPorId(g->Tag()) : nullptr;
            // Each condition excuses the link: no variable or block behind it, not an input, a
            // default to fall back on, or a line attached.
            if (!v || !b || v->tipo_var_bloco != tvbEntrada || !b->GetVarDefault(v->nome).isEmpty() ||
                l->temLinha())
                continue;
            const QRectF r = l->Limites();
            const int marca = d->AddCirculoErro(
                CirculoErro{40, static_cast<int>(r.left()), static_cast<int>(r.top()), true});
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErroGrafico, ::Texto(textos::kLinkDesconectadoSemDefault),
                                            marca, d);
            ok = false;
        }
    }
    return ok;
}

std::unique_ptr<ListaBlocosModulo> ProjetoExe::CriarListaLeituraEscritaModulo(const QString& modulo,
                                                                              EscritaPacote escrita) {
    auto lista = std::make_unique<ListaBlocosModulo>();
    Equipamento* e = GetEquipamento();
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        Diagrama* d = GetDiagrama(i);
        // Loads on demand, because PreCompilarModulos gets here before CompilarDiagramas has had
        // its turn to load the diagrams.
        if (!d->GetCarregado())
            d->Carregar();
        for (int j = 0; j < d->GetNumBlocos(); ++j) {
            BlocoProjetoExe* b = d->GetBloco(j);
            const ListaModulos* mods = b->GetDefModulos();
            // Asking whether any entry matches adds the block once, even when its module list
            // names the module twice. The comparison is case-sensitive.
            if (mods && std::ranges::any_of(mods->Itens(),
                                            [&](const ModuloProjeto* m) { return m->GetNome() == modulo; }))
                lista->Add(new LeituraEscritaModulo(b, e, escrita));
        }
    }
    return lista;
}

// Goes through the registry and not `modulosUsados`, which is still empty at this stage. A module
// that no block uses is called as well, with an empty block list.
bool ProjetoExe::PreCompilarModulos() {
    const ListaGlobalBPLs* registro = GetModulos();
    // No registry means no packages to prepare, which counts as success.
    if (!registro)
        return true;
    for (ModuloInfo* info : registro->itens) {
        if (!info->TemPrecompile)
            continue;
        if (GetMensagens())
            GetMensagens()->AddMensagem(tmInformacao, TextoF(textos::kModuloDescricao, {info->descricao}));
        const auto blocos = CriarListaLeituraEscritaModulo(info->nome, EscritaPacote::Programa);
        const ExportsModulo exports(*info);
        // The flag in the module's description is not enough: a package that does not export the
        // function is passed over without an error.
        if (!exports.precompile)
            continue;
        LeituraEscritaModuloGlobais globais(this, EscritaPacote::Programa, registro);
        // The first package that refuses ends the step, and with it the build; later ones are not
        // called.
        if (!exports.precompile(blocos.get(), &globais)) {
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErroCompilador,
                                            TextoF(textos::kErroInicializandoModulo, {info->descricao}));
            return false;
        }
    }
    return true;
}

// Takes each diagram through loading, code generation, module checks and assembly, and gathers on
// the way the labels and module versions that GerarMain and the linker need. A fault in one
// diagram skips to the next, so the user sees the errors of several at once; only source that does
// not assemble, or an output that cannot be written, stops the step immediately.
bool ProjetoExe::CompilarDiagramas() {
    ListaMensagens* m = GetMensagens();
    Equipamento* e = GetEquipamento();
    const QString f = GetPastaProjeto();
    bool ok = true;
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        Diagrama* d = GetDiagrama(i);
        if (m)
            m->AddMensagem(tmInformacao, TextoF(textos::kCompilandoDiagrama, {d->GetNome()}));
        if (!d->GetCarregado() && !d->Carregar()) {
            if (m)
                m->AddMensagem(tmErro, TextoF(textos::kNaoFoiPossivelCarregarDiagrama, {d->GetNome()}), -1,
                               d);
            ok = false;
            continue;
        }
        // Held in an optional because the constructor can throw and the object must outlive the
        // try block: `compilador` below works on a pointer to it.
        std::optional<ObjCompilacao> obj;
        try {
            obj.emplace(d);
        } catch (const ErroObjCompilacao& erro) {
            if (m)
                m->AddMensagem(tmErro, erro.Texto(), -1, d);
            ok = false;
            continue;
        }
        // Written before the code is generated, so the description exists even for a diagram whose
        // compilation then fails.
        if (criarTxt)
            GravarSaida(f + d->GetNome() + QStringLiteral(".txt"), obj->TextoTXT().toUtf8());
        CompiladorGrafico compilador(&*obj, GetBiblioteca(), GetModulos());
        if (!compilador.Compilar()) {
            // An error about a block is marked on it, as the wiring checks mark theirs.
            if (const BlocoProjetoExe* b = compilador.GetBlocoErro()) {
                const int marca = MarcarBloco(d, b);
                if (m)
                    m->AddMensagem(tmErroGrafico, compilador.GetErro(), marca, d);
                RepintarDiagramas();
            } else if (m) {
                m->AddMensagem(tmErro, compilador.GetErro(), -1, d);
            }
            ok = false;
            continue;
        }
        bool suportado = true;
        for (const auto& [id, versao] : compilador.modulosUsados) {
            // Without equipment no module counts as supported.
            if (!e || !e->SuportaModulo(id)) {
                if (m)
                    m->AddMensagem(tmErro, TextoF(textos::kModuloNaoSuportadoEquipamento, {id}));
                suportado = false;
                break;
            }
            // Keeps the highest version seen across the diagrams: if one brings version 2 of a
            // module and another version 3, the image is given 3.
            auto it = modulosUsados.find(id);
            if (it == modulosUsados.end())
                modulosUsados.emplace(id, versao);
            else
                it->second = std::max(it->second, versao);
        }
        // The packages are asked about the blocks only when the equipment supports every module
        // the diagram uses.
        if (!suportado || !VerificarBlocosModulos(d)) {
            ok = false;
            continue;
        }
        // A diagram may have no initialization, but its loop label is added regardless. The order
        // of the diagrams here becomes the order of the calls in main.
        if (!compilador.labelInit.isEmpty())
            labelsInit << compilador.labelInit;
        labelsLoop << compilador.labelLoop;
        // The source goes out before it is assembled, so it can be read when the assembly fails.
        if (criarSrc)
            GravarTexto(f + QStringLiteral("src/") + d->GetNome() + QStringLiteral(".dvasm"),
                        compilador.GetCodigo());
        if (!Montar(compilador.GetCodigo(),
                    f + QStringLiteral("OBJ/") + d->GetNome() + QStringLiteral(".kyobj")))
            return false;
    }
    return ok;
}

int ProjetoExe::MarcarBloco(Diagrama* d, const BlocoProjetoExe* bloco) {
    // A block without a drawn group gives an empty rectangle, which puts the marker by the
    // diagram's origin. Otherwise a block reaching from x 100 to 200 gets its marker at x 142, and
    // y at half its height.
    const QRectF r = bloco->GetGrupo() ? bloco->GetGrupo()->Limites() : QRectF();
    return d->AddCirculoErro(CirculoErro{100, static_cast<int>((r.left() + r.right()) / 2 - 8),
                                         static_cast<int>((r.top() + r.bottom()) / 2), true});
}

// Called once the diagram's code exists but before it is assembled, so a refused diagram adds no
// labels and leaves no object.
bool ProjetoExe::VerificarBlocosModulos(Diagrama* d) {
    const ListaGlobalBPLs* registro = GetModulos();
    if (!registro)
        return true;
    bool ok = true;
    for (int j = 0; j < d->GetNumBlocos(); ++j) {
        BlocoProjetoExe* b = d->GetBloco(j);
        const ListaModulos* mods = b->GetDefModulos();
        if (!mods)
            continue;
        for (const ModuloProjeto* mod : mods->Itens()) {
            const ModuloInfo* info = registro->GetModulo(mod->GetNome());
            // A module missing from the registry gives an empty export and is passed over, just
            // like a package that does not check blocks.
            const ExportacaoPacote<FnCheckBlock> verificar =
                info ? ExportsModulo(*info).checkBlock : ExportacaoPacote<FnCheckBlock>();
            if (!verificar)
                continue;
            LeituraEscritaModulo acesso(b, GetEquipamento(), EscritaPacote::Programa);
            LeituraEscritaModuloGlobais globais(this, EscritaPacote::Programa, registro);
            // An empty answer accepts the block; a text is the reason for refusing it. A block
            // refused by two modules gets two markers and two messages.
            const QString recusa = verificar(&acesso, &globais);
            if (recusa.isEmpty())
                continue;
            // Like a module's own build error on a block: marked, and found from the message.
            const int marca = MarcarBloco(d, b);
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErroCompilador, recusa, marca, d, this);
            ok = false;
        }
    }
    // One repaint after the loop shows all markers of the diagram together.
    if (!ok)
        RepintarDiagramas();
    return ok;
}

// Runs the steps in a fixed order: clean, wiring and equipment checks, module preparation,
// diagrams, main, tables, link. Each step leaves results in members that later ones read, and an
// error raised by a step from the module preparation on ends here as a message and a false result.
bool ProjetoExe::Compilar() {
    ListaMensagens* m = GetMensagens();
    if (m) {
        m->VoltarParaRaiz();
        m->AddMensagem(tmTitulo, TextoF(textos::kCompilando, {GetNome()}));
        m->EntrarNivel();
    }
    // Read once: the build writes the side files the options asked for when it started.
    criarSrc = GetOpcoes()->GetCriarSrc();
    criarTxt = GetOpcoes()->GetCriarTXT();
    // Must come before the first write, since VerificarSaida adds to this list; paths left from
    // the previous build would hide package copies from CopiasDePacotes.
    escritas_.clear();
    // Comes ahead of the checks, so a build they reject does not leave the previous image lying
    // there as if it were its result. If the clean fails, nothing is built over what it kept.
    if (!Limpar(false))
        return false;
    // Whatever happens below, what the build wrote is its own, as the writer put it there, and so
    // are the packages' copies of their tables.
    const auto anotar = qScopeGuard([this] { AnotarSaidas(CopiasDePacotes()); });
    bool ok = VerificarLinhas();
    // The call stands to the left of "&&" so that it runs even after VerificarLinhas failed, and
    // both kinds of wiring error are shown.
    ok = VerificarLinks() && ok;
    ListaGlobalEquips* equips = GetEquipamentos();
    // Two cases get different messages: the description's file is missing from the registry's
    // folder, or the file is there but the registry has no entry for its key.
    if (!equips || equipamento_.isEmpty() ||
        !QFileInfo(QDir(equips->pasta).filePath(equipamento_)).isFile()) {
        if (m)
            m->AddMensagem(tmErro, TextoF(textos::kEquipamentoNaoEncontradoSistema, {equipamento_}));
        ok = false;
    } else if (!GetEquipamento()) {
        if (m)
            m->AddMensagem(tmErro, TextoF(textos::kEquipamentoForaDoRegistro, {equipamento_}));
        ok = false;
    }
    if (!ok) {
        RepintarDiagramas();
        return false;
    }
    try {
        // The diagrams append to these lists and merge into the map. Without clearing, main would
        // import labels and modules of the previous build.
        labelsInit.clear();
        labelsLoop.clear();
        modulosUsados.clear();
        if (m)
            m->AddMensagem(tmInformacao, ::Texto(textos::kInicializandoModulos));
        if (!PreCompilarModulos())
            return false;
        ok = CompilarDiagramas();
        if (ok) {
            // GerarMain has to precede CompilarTabelasModulos: it adds to `modulosUsados` the
            // modules the equipment runs without any block, and their tables would otherwise not
            // be built.
            ok = GerarMain();
            if (ok) {
                // Both table steps raise on failure instead of returning false, so reaching the
                // next line means they succeeded. They also set the flags by which LinkarProjeto
                // takes their objects.
                GerarTabelaConfig();
                GerarTabelaAcumuladores();
                ok = CompilarTabelasModulos();
            }
            if (ok) {
                if (m)
                    m->AddMensagem(tmInformacao, ::Texto(textos::kLinkando));
                ok = LinkarProjeto();
            }
        }
        if (ok && m)
            m->AddMensagem(tmSucesso, ::Texto(textos::kProjetoCompilado));
    } catch (const ErroProjetoExe& erro) {
        if (m)
            m->AddMensagem(tmErro, erro.Texto());
        ok = false;
    } catch (const std::exception& erro) {
        if (m)
            m->AddMensagem(tmErro, QString::fromStdString(erro.what()));
        ok = false;
    }
    if (m)
        m->SairNivel();
    return ok;
}

// Writes the program that ties the parts together. With a module M that has both routines and one
// diagram, "main_init:" calls __module_M_init and then the diagram's init label; "main_loop:"
// calls the diagram's loop label, then __module_M_exec, and jumps back to itself. Nothing returns
// at the end of main_init: execution falls through into the loop.
bool ProjetoExe::GerarMain() {
    fonteMain.clear();
    const ListaGlobalBPLs* registro = GetModulos();
    Equipamento* e = GetEquipamento();
    fonteMain << QStringLiteral(".export label main_init");
    for (const QString& l : labelsInit)
        fonteMain << QStringLiteral(".import label ") + l;
    for (const QString& l : labelsLoop)
        fonteMain << QStringLiteral(".import label ") + l;
    QStringList inits, ciclos;
    // The map is walked in the order of its ids, which fixes the order of the module calls
    // whatever order the diagrams used them in.
    for (const auto& [id, versao] : modulosUsados) {
        const ModuloInfo* info = registro ? registro->GetModulo(id) : nullptr;
        // A module used by a block but absent from the registry ends the build, because without
        // its description it is unknown which routines to call.
        if (!info) {
            if (GetMensagens())
                GetMensagens()->AddMensagem(tmErro, TextoF(textos::kModuloNaoEncontrado, {id}));
            return false;
        }
        const QString base = QStringLiteral("__module_") + id;
        if (info->TemInit) {
            fonteMain << QStringLiteral(".import label ") + base + QStringLiteral("_init");
            inits << base + QStringLiteral("_init");
        }
        if (info->TemExec) {
            fonteMain << QStringLiteral(".import label ") + base + QStringLiteral("_exec");
            ciclos << base + QStringLiteral("_exec");
        }
    }
    // Modules the equipment runs whether or not a block uses them; a module already called for
    // the blocks is not imported nor called a second time.
    for (const ModuloInfo* info : registro ? registro->itens : std::vector<ModuloInfo*>{}) {
        if (!e || !e->SuportaModulo(info->nome) || !info->TemExec)
            continue;
        const QString rotina = QStringLiteral("__module_") + info->nome + QStringLiteral("_exec");
        // Entering the module here makes the later steps build its table and link its object.
        // try_emplace leaves the version found by the diagrams alone; a module no block uses gets
        // version 0.
        modulosUsados.try_emplace(info->nome, std::uint8_t{0});
        if (ciclos.contains(rotina))
            continue;
        fonteMain << QStringLiteral(".import label ") + rotina;
        ciclos << rotina;
    }
    fonteMain << QStringLiteral("main_init:");
    for (const QString& c : inits)
        fonteMain << QStringLiteral("call ") + c;
    for (const QString& l : labelsInit)
        fonteMain << QStringLiteral("call ") + l;
    fonteMain << QStringLiteral("main_loop:");
    for (const QString& l : labelsLoop)
        fonteMain << QStringLiteral("call ") + l;
    for (const QString& c : ciclos)
        fonteMain << QStringLiteral("call ") + c;
    fonteMain << QStringLiteral("jump main_loop");
    return Montar(fonteMain, GetPastaProjeto() + QStringLiteral("OBJ/main.kyobj"));
}

// Packs the configurations of one block, in the library's order, into runs of at most 255 bytes. A
// run names only its first variable, so the values after it depend on the next variables following
// in memory. A two-byte configuration of 258 and a byte of 7 become ".dd &" with the first name,
// ".db 3" and ".db 1,2,7". `linhas`, `imports`, `totalBytes` and `entradas` accumulate across
// blocks.
void ProjetoExe::GerarConfigsBloco(const BlocoProjetoExe& bloco, QStringList& linhas, QStringList& imports,
                                   unsigned& totalBytes, int& entradas) {
    const BlocoLib* lib = bloco.GetBlocoLib();
    const Equipamento* e = GetEquipamento();
    // A negative limit counts as zero, and so does missing equipment: the first configuration byte
    // then raises.
    const unsigned limite = e ? static_cast<unsigned>(std::max(0, e->configs)) : 0;
    const QString p = lib->nome + u'_' + QString::number(bloco.GetId());
    Empacotador run;
    bool novo = true;
    // Compares without regard to case, so a variable is imported once even when an array split
    // over several runs names it again.
    const auto importar = [&](const QString& linha) {
        const bool existe = std::any_of(imports.begin(), imports.end(), [&](const QString& i) {
            return i.compare(linha, Qt::CaseInsensitive) == 0;
        });
        if (!existe)
            imports << linha;
    };
    // `totalBytes` covers the whole project so far, not just this block, and is checked right
    // after each addition; reaching the limit exactly is still allowed.
    const auto verificarLimite = [&] {
        if (totalBytes > limite)
            throw ErroProjetoExe(::Texto(textos::kConfiguracoesExcederam));
    };
    // The value set on this block wins; when it is missing or empty, the library's default stands
    // in.
    const auto valorDe = [&](const ConfigBloco* c) {
        QString v;
        if (!bloco.GetConfigDefault(c->nome, v) || v.isEmpty())
            v = c->vdefault;
        return v;
    };
    // Returns the exception rather than throwing it, so the "throw" stays visible where the loop
    // ends.
    const auto invalido = [&](const ConfigBloco* c) {
        return ErroProjetoExe(TextoF(textos::kErroTabelaConfiguracoes, {c->nome, lib->nome}));
    };
    for (const ConfigBloco* c : lib->configs.Itens()) {
        if (c->EhArray()) {
            int tamanho = c->tam_array;
            // The length of a dynamic array belongs to the block instance and not to the library;
            // one without a length is treated as empty.
            if (c->tipo_var == tvDynArray && !bloco.GetTamanhoArray(c->nome, tamanho))
                tamanho = 0;
            if (tamanho <= 0)
                continue; // no bytes: no entry
            // One value fills the whole array, so it is converted once and its single byte
            // repeated.
            const std::vector<std::uint8_t> elemento = BytesValor(c->tipo_var, valorDe(c));
            if (elemento.empty())
                throw invalido(c);
            // Fills what is left of the open run and carries on in new ones. With 10 bytes already
            // in the run and an array of 300, the first 245 elements join it; the next run starts
            // at "[245]" and takes the remaining 55.
            for (int a = 0; a < tamanho;) {
                if (run.n == kMaxRun) {
                    run.Fechar();
                    novo = true;
                }
                if (novo) {
                    // The import states the size of the whole array, even where the run starts in
                    // the middle of it.
                    importar(QStringLiteral(".import var ") + p + u'_' + c->nome + QStringLiteral(" Array(") +
                             QString::number(tamanho) + u')');
                    run.referencias << QStringLiteral(".dd &") + p + u'_' + c->nome +
                                           (a > 0 ? u'[' + QString::number(a) + u']' : QString());
                    novo = false;
                }
                const int quantos = std::min(tamanho - a, kMaxRun - run.n);
                totalBytes += static_cast<unsigned>(quantos);
                verificarLimite();
                for (int i = 0; i < quantos; ++i)
                    run.valores << QString::number(elemento[0]);
                a += quantos;
                run.n += quantos;
            }
            continue;
        }
        const int s = TamanhoTipoVar(c->tipo_var);
        if (s <= 0)
            continue;
        // Unlike an array, a scalar is not split: with 254 bytes in the run, a two-byte value
        // closes it and opens the next.
        if (run.n + s > kMaxRun) {
            run.Fechar();
            novo = true;
        }
        if (novo) {
            importar(QStringLiteral(".import var ") + p + u'_' + c->nome + u' ' + NomeTipo(c->tipo_var));
            run.referencias << QStringLiteral(".dd &") + p + u'_' + c->nome;
            novo = false;
        }
        run.n += s;
        totalBytes += static_cast<unsigned>(s);
        verificarLimite();
        const std::vector<std::uint8_t> bytes = BytesValor(c->tipo_var, valorDe(c));
        if (bytes.empty())
            throw invalido(c);
        for (std::uint8_t b : bytes)
            run.valores << QString::number(b);
    }
    // The last run is still open here. A block whose configurations took no bytes has none, and
    // adds no entry.
    if (run.n > 0)
        run.Fechar();
    for (qsizetype i = 0; i < run.referencias.size(); ++i)
        linhas << run.referencias[i] << run.contagens[i] << run.dados[i];
    entradas += static_cast<int>(run.referencias.size());
}

// Builds the table from the blocks of all diagrams and raises when it does not assemble. Expects
// the diagrams to be loaded, which CompilarDiagramas has seen to.
void ProjetoExe::GerarTabelaConfig() {
    QStringList linhas, imports;
    unsigned total = 0;
    int entradas = 0;
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        const Diagrama* d = GetDiagrama(i);
        for (int j = 0; j < d->GetNumBlocos(); ++j) {
            const BlocoProjetoExe* b = d->GetBloco(j);
            if (b->GetBlocoLib() && !b->GetBlocoLib()->configs.Itens().empty())
                GerarConfigsBloco(*b, linhas, imports, total, entradas);
        }
    }
    // Stored even when zero, so the figure on the equipment does not stay that of an earlier
    // build. LinkarProjeto reads it from there.
    if (Equipamento* e = GetEquipamento())
        e->configsUsadas = static_cast<int>(total);
    // Cleared before the early return: with no entries there is no table object in this build, and
    // the linker must not be sent to look for one.
    tabelaConfigLigada = false;
    fonteConfig.clear();
    if (entradas == 0)
        return;
    tabelaConfigLigada = true;
    // Only the imports are sorted. The entries keep block and library order, since the reference,
    // count and data lines of a run must stay together.
    std::sort(imports.begin(), imports.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The label is followed by the number of runs, then by three lines for each of them.
    fonteConfig << imports << QStringLiteral(".export label __config_table")
                << QStringLiteral("__config_table:") << QStringLiteral(".dd ") + QString::number(entradas)
                << linhas;
    const QString f = GetPastaProjeto();
    if (criarSrc)
        GravarTexto(f + QStringLiteral("src/__config_table.dvasm"), fonteConfig);
    if (!Montar(fonteConfig, f + QStringLiteral("OBJ/__config_table.kyobj")))
        throw ErroProjetoExe(::Texto(textos::kErroCriarTabelaConfig));
}

// Unlike the configurations, accumulators carry no values: a block yields one entry, the reference
// to its first accumulator and the bytes of all of them together. Two four-byte accumulators give
// ".dd &" with the first name and ".db 8".
void ProjetoExe::GerarTabelaAcumuladores() {
    QStringList imports, linhas;
    unsigned total = 0;
    int entradas = 0;
    const Equipamento* e = GetEquipamento();
    const unsigned limite = e ? static_cast<unsigned>(std::max(0, e->acumuls)) : 0;
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        const Diagrama* d = GetDiagrama(i);
        for (int j = 0; j < d->GetNumBlocos(); ++j) {
            const BlocoProjetoExe* b = d->GetBloco(j);
            const BlocoLib* lib = b->GetBlocoLib();
            if (!lib || lib->acumuladores.Itens().empty())
                continue;
            ++entradas;
            // Arrays count by their length, as their elements are bytes: fixed ones from the
            // library, dynamic ones from the block, zero when it has no length. Negative sizes
            // count as zero.
            const auto tamanhoDe = [b](const AcumuladorBloco* a) {
                int t = 0;
                if (a->tipo_var == tvArray)
                    t = a->tam_array;
                else if (a->tipo_var == tvDynArray) {
                    if (!b->GetTamanhoArray(a->nome, t))
                        t = 0;
                } else
                    t = TamanhoTipoVar(a->tipo_var);
                return static_cast<unsigned>(std::max(0, t));
            };
            // There is a first element, because blocks without accumulators were passed over
            // above.
            const AcumuladorBloco* primeiro = lib->acumuladores.Itens().front();
            const QString ref = lib->nome + u'_' + QString::number(b->GetId()) + u'_' + primeiro->nome;
            // An array is imported with the size the diagram declared it with.
            imports << QStringLiteral(".import var ") + ref + u' ' +
                           (primeiro->EhArray()
                                ? QStringLiteral("Array(") + QString::number(tamanhoDe(primeiro)) + u')'
                                : NomeTipo(primeiro->tipo_var));
            unsigned tamanho = 0;
            // `tamanho` is what this block's entry states, while `total` runs across the project
            // and is what the equipment's limit applies to.
            for (const AcumuladorBloco* a : lib->acumuladores.Itens()) {
                const unsigned t = tamanhoDe(a);
                tamanho += t;
                total += t;
                if (total > limite)
                    throw ErroProjetoExe(::Texto(textos::kAcumuladoresExcederam));
            }
            linhas << QStringLiteral(".dd &") + ref << QStringLiteral(".db ") + QString::number(tamanho);
        }
    }
    if (Equipamento* eq = GetEquipamento())
        eq->acumulsUsados = static_cast<int>(total);
    // Reset before the early return for the same reason as the configuration flag: a project
    // without accumulators links no such table.
    tabelaAcumulLigada = false;
    fonteAcumuladores.clear();
    if (entradas == 0)
        return;
    tabelaAcumulLigada = true;
    fonteAcumuladores << imports << QStringLiteral(".export label __acumul_table")
                      << QStringLiteral("__acumul_table:")
                      << QStringLiteral(".dd ") + QString::number(entradas) << linhas;
    const QString f = GetPastaProjeto();
    if (!Montar(fonteAcumuladores, f + QStringLiteral("OBJ/__acumul_table.kyobj")))
        throw ErroProjetoExe(::Texto(textos::kErroCriarTabelaAcumuladores));
    if (criarSrc)
        GravarTexto(f + QStringLiteral("src/__acumul_table.dvasm"), fonteAcumuladores);
}

// Asks each module in `modulosUsados` that has a table to write its source, then assembles it into
// the project's OBJ folder, where LinkarProjeto looks for it. Stops at the first module that
// fails.
bool ProjetoExe::CompilarTabelasModulos() {
    const ListaGlobalBPLs* registro = GetModulos();
    ListaMensagens* m = GetMensagens();
    const QString f = GetPastaProjeto();
    for (const auto& [id, versao] : modulosUsados) {
        const ModuloInfo* info = registro ? registro->GetModulo(id) : nullptr;
        if (!info || !info->TemTabela)
            continue;
        if (m)
            m->AddMensagem(tmInformacao, TextoF(textos::kCompilandoModulo, {info->descricao}));
        const auto blocos = CriarListaLeituraEscritaModulo(id, EscritaPacote::Programa);
        const ExportsModulo exports(*info);
        if (!exports.compile)
            continue;
        QStringList codigo;
        ListaErrosModulo erros;
        // Every package gets the globals, whatever its flags say: it also finds the project's
        // folder through them, where it leaves the copy of its table.
        LeituraEscritaModuloGlobais globais(this, EscritaPacote::Programa, registro);
        // On refusal `erros` holds the reasons; after a success the same list holds mere notes.
        if (!exports.compile(blocos.get(), &codigo, &erros, &globais)) {
            for (const LinhaErroModulo& erro : erros) {
                // Only a block of this project's diagrams gets a marker; anything else is a plain line.
                Diagrama* dono = nullptr;
                // The block pointer comes from the package, so it is only compared with the
                // project's blocks until one matches; MarcarBloco uses it after that.
                for (int i = 0; erro.bloco && !dono && i < GetNumDiagramas(); ++i)
                    for (int j = 0; j < GetDiagrama(i)->GetNumBlocos(); ++j)
                        if (GetDiagrama(i)->GetBloco(j) == erro.bloco)
                            dono = GetDiagrama(i);
                if (!dono) {
                    if (m)
                        m->AddMensagem(tmErroCompilador, erro.texto, 0, nullptr, this);
                    continue;
                }
                const int marca = MarcarBloco(dono, erro.bloco);
                if (m)
                    m->AddMensagem(tmErroCompilador, erro.texto, marca, dono, this);
                RepintarDiagramas();
            }
            return false;
        }
        // A table taken may come with notes (a copy of it the package could not leave): said, and
        // the build goes on.
        for (const LinhaErroModulo& nota : erros)
            if (m)
                m->AddMensagem(tmInformacao, nota.texto, 0, nullptr, this);
        const QString base = f + QStringLiteral("OBJ/__") + id + QStringLiteral("_table");
        if (!Montar(codigo, base + QStringLiteral(".kyobj"))) {
            if (m)
                m->AddMensagem(tmErroCompilador, TextoF(textos::kErroCompilarNomeado, {info->descricao}));
            return false;
        }
        // This copy does not depend on the source option. Going through GravarTexto stamps it and
        // notes it in `escritas_`, which keeps it apart from the copies packages leave themselves.
        GravarTexto(base + QStringLiteral(".src"), codigo);
    }
    return true;
}

// Gathers the object paths, lets the linker join them and records the image. Needs the results of
// the earlier steps: `modulosUsados`, the two table flags and the usage figures on the equipment.
bool ProjetoExe::LinkarProjeto() {
    const QString f = GetPastaProjeto();
    std::vector<QString> objetos;
    // Keeps the list sorted and free of repeats, ignoring case. Ten blocks of the same library
    // type lead to one object, which must go to the linker once.
    const auto adicionar = [&](const QString& caminho) {
        const auto it =
            std::lower_bound(objetos.begin(), objetos.end(), caminho, [](const QString& a, const QString& b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
        if (it == objetos.end() || it->compare(caminho, Qt::CaseInsensitive) != 0)
            objetos.insert(it, caminho);
    };
    // The library in use decides the folder; the path from the options serves only when there is
    // none.
    const QString pastaBib =
        GetBiblioteca() ? GetBiblioteca()->GetPasta() : GetOpcoes()->GetPastaBiblioteca();
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        const Diagrama* d = GetDiagrama(i);
        for (int j = 0; j < d->GetNumBlocos(); ++j) {
            QString rel = ChaveParaCaminho(d->GetBloco(j)->GetCaminho());
            // Swaps the extension of the block's library path for that of its object. A path
            // without a dot is kept whole, as left() returns the entire string for a negative
            // length.
            rel = rel.left(rel.lastIndexOf(u'.')) + QStringLiteral(".kyobj");
            adicionar(QDir::cleanPath(pastaBib + u'/' + rel));
        }
        adicionar(f + QStringLiteral("OBJ/") + d->GetNome() + QStringLiteral(".kyobj"));
    }
    const ListaGlobalBPLs* registro = GetModulos();
    for (const auto& [id, versao] : modulosUsados) {
        const ModuloInfo* info = registro ? registro->GetModulo(id) : nullptr;
        if (!info)
            continue;
        // The module's routines come ready-made in an object beside its package file, whereas its
        // table was assembled for this project and lies in OBJ.
        if (info->TemInit || info->TemExec)
            adicionar(QFileInfo(info->arquivo).absolutePath() + u'/' + id + QStringLiteral(".kyobj"));
        if (info->TemTabela)
            adicionar(f + QStringLiteral("OBJ/__") + id + QStringLiteral("_table.kyobj"));
    }
    if (tabelaConfigLigada)
        adicionar(f + QStringLiteral("OBJ/__config_table.kyobj"));
    if (tabelaAcumulLigada)
        adicionar(f + QStringLiteral("OBJ/__acumul_table.kyobj"));
    adicionar(f + QStringLiteral("OBJ/main.kyobj"));
    Equipamento* e = GetEquipamento();
    if (!e)
        return false;
    GravarTexto(f + QStringLiteral("OBJ/linker.src"), QStringList(objetos.begin(), objetos.end()));
    const QString exe = GetArquivoExe();
    // Asked before linking, so a name that is not free raises with its reason instead of failing
    // after the work is done.
    VerificarSaida(exe);

    ProjetoLinker projeto;
    projeto.versaoConfig = static_cast<std::int32_t>(versaoConfig_);
    projeto.config = config_;
    for (const auto& [id, versao] : modulosUsados)
        projeto.modulos.emplace(id.toStdU16String(), versao);
    // The figures count only when their table is linked, so the header data agrees with the
    // objects in the list.
    projeto.configsUsadas = tabelaConfigLigada ? static_cast<std::uint32_t>(e->configsUsadas) : 0;
    projeto.acumulsUsados = tabelaAcumulLigada ? static_cast<std::uint32_t>(e->acumulsUsados) : 0;
    EquipamentoLinker equip;
    equip.id = static_cast<std::uint32_t>(e->id);
    equip.pmem = static_cast<std::uint32_t>(e->pmem);
    equip.dmem = static_cast<std::uint32_t>(e->dmem);
    equip.configs = static_cast<std::uint32_t>(e->configs);
    equip.acumuls = static_cast<std::uint32_t>(e->acumuls);
    std::vector<std::string> lista;
    for (const QString& o : objetos)
        lista.push_back(o.toStdString());
    // The linker is given pointers to `projeto`, `lista` and `equip`, so these locals have to live
    // until SalvarExe is done.
    Linker linker(&projeto, &lista, &equip, GetOpcoes()->GetPastaLIBs().toStdString(), GetMensagens());
    if (!linker.Linkar())
        return false;
    // Only over what the clean left to this build, and recorded as the linker's writer put it there.
    struct stat escrito {};
    if (!linker.SalvarExe(
            QFile::encodeName(exe).toStdString(), [this, exe](const struct stat&) { return SaidaLivre(exe); },
            &escrito))
        return false;
    SaidaGravada(EstampaArquivo::Escrito(exe, escrito));
    return true;
}
