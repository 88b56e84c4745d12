/*
 * Loads and saves a diagram and keeps three things in step: the drawing in desenho_, the blocks in
 * blocos_ and lists of pointers to the drawing's controls. In an equipment project a diagram has
 * its own .dvdgr file; otherwise it lives inside the project file. Loading an equipment diagram
 * matches its outermost groups to saved values and library blocks, then orders the blocks and
 * rebuilds the line connections. A group's tag equals its block's id, which ties the two together.
 * As the drawing's observer, the class updates its lists on insertions and removals. A null
 * desenho_ marks an unread diagram, whose file Salvar carries over as it is.
 */
#include "Diagrama.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "GeradorGuid.h"
#include "Numeros.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

// A file or a library block that is not there, in words for the user; `nomeiaArquivo`: they name the
// diagram's file already.
class Diagrama::ErroArquivo : public std::runtime_error {
public:
    ErroArquivo(const QString& texto, bool nomeiaArquivo)
        : std::runtime_error(texto.toStdString()), nomeiaArquivo(nomeiaArquivo) {}
    bool nomeiaArquivo;
};

namespace {

// The user declined to replace the outdated blocks.
class ErroRecusado : public std::runtime_error {
public:
    ErroRecusado() : std::runtime_error("recusado") {}
};

// The file is damaged: why, in words for the user.
class ErroDanificado : public std::runtime_error {
public:
    explicit ErroDanificado(const QString& motivo) : std::runtime_error("danificado"), motivo(motivo) {}
    QString motivo;
};

// Texts of a diagram file beyond this are no values of a block.
constexpr qsizetype kTamanhoMaximoTexto = 4096;
// Array sizes beyond this cannot fit any controller's data memory.
constexpr int kTamanhoMaximoArray = 1 << 20;

QString Atributo(const pugi::xml_node& no, const char* nome) {
    const pugi::char_t* v = no.attribute(nome).value();
    const std::size_t n = std::strlen(v);
    // Counted in bytes before decoding, so an oversized text is refused without converting it:
    // 4096 * 4 = 16384 bytes, as UTF-8 takes at most 4 bytes a character. The check after decoding
    // applies the exact limit of 4096 UTF-16 units.
    if (n > static_cast<std::size_t>(kTamanhoMaximoTexto) * 4)
        throw std::runtime_error("texto longo demais");
    QString t = QString::fromUtf8(v, static_cast<qsizetype>(n));
    if (t.size() > kTamanhoMaximoTexto)
        throw std::runtime_error("texto longo demais");
    return t;
}

// Values of scalar variables reach the generated assembler: they must be numbers (or empty).
void ExigirNumero(const VarBloco* def, const QString& valor) {
    // No number is asked of an unknown name, a type ordered after tvFloat or an empty value; "abc"
    // in a scalar throws, and Ler turns that into a refused load.
    if (!def || def->tipo_var > tvFloat || valor.isEmpty())
        return;
    int i;
    double d;
    if (!TextoParaInteiro(valor, i) && !TextoParaReal(valor, d))
        throw std::runtime_error("valor não numérico");
}

void Gravar(pugi::xml_node no, const char* nome, const QString& valor) {
    // pugixml copies the text on assignment, so the temporary UTF-8 buffer may go at the end of
    // the line.
    no.append_attribute(nome) = valor.toUtf8().constData();
}

// The layout mirrors LerValores: element and attribute names must change in both places together.
// The group's name is the key by which CarregarEquipamento finds the element; the id is written
// too, but loading gives the block a new one.
void EscreverBloco(pugi::xml_node blocos, const BlocoProjetoExe& b) {
    pugi::xml_node no = blocos.append_child("bloco");
    Gravar(no, "nome_grupo", b.GetGrupo() ? b.GetGrupo()->Nome() : QString());
    no.append_attribute("id") = b.GetId();
    Gravar(no, "versao", b.GetVersao());
    pugi::xml_node vars = no.append_child("vars_default");
    for (const auto& [nome, valor] : b.GetVarsDefault()) {
        pugi::xml_node v = vars.append_child("valor");
        Gravar(v, "nome_var", nome);
        Gravar(v, "v_def", valor);
    }
    for (const auto& [lista, valores] : {std::pair{"params_default", &b.GetParamsDefault()},
                                         std::pair{"configs_default", &b.GetConfigsDefault()}}) {
        pugi::xml_node l = no.append_child(lista);
        for (const auto& p : *valores) {
            pugi::xml_node v = l.append_child("valor");
            Gravar(v, "nome", p->nome);
            Gravar(v, "v_def", p->valor);
        }
    }
    pugi::xml_node modulos = no.append_child("modulos");
    for (const auto& m : b.GetModulosDefault()) {
        pugi::xml_node mn = modulos.append_child("modulo");
        Gravar(mn, "nome", m->nome);
        for (const auto& p : m->parametros) {
            pugi::xml_node pn = mn.append_child("param_modulo");
            Gravar(pn, "nome", p->nome);
            Gravar(pn, "valor", p->valor);
        }
    }
    pugi::xml_node arrays = no.append_child("arrays");
    for (const auto& [nome, tam] : b.GetArrays()) {
        pugi::xml_node a = arrays.append_child("array");
        Gravar(a, "nome", nome);
        a.append_attribute("tam") = tam;
    }
}

} // namespace

// What a file holds of a placed block: read, not changed by the user, so no licence is asked.
void Diagrama::LerValores(BlocoProjetoExe& b, const BlocoLib& lib, const pugi::xml_node& no) {
    // A missing list is a null node with no children, so its loop does not run and the block keeps
    // what it had.
    for (pugi::xml_node v : no.child("vars_default").children("valor")) {
        const QString nome = Atributo(v, "nome_var"), valor = Atributo(v, "v_def");
        ExigirNumero(lib.vars.GetVar(nome), valor);
        b.GravarVarDefault(nome, valor);
    }
    for (pugi::xml_node v : no.child("params_default").children("valor")) {
        const QString nome = Atributo(v, "nome"), valor = Atributo(v, "v_def");
        ExigirNumero(lib.params.GetParam(nome), valor);
        b.GravarParamDefault(nome, valor);
    }
    for (pugi::xml_node v : no.child("configs_default").children("valor")) {
        const QString nome = Atributo(v, "nome"), valor = Atributo(v, "v_def");
        ExigirNumero(lib.configs.GetConfig(nome), valor);
        b.GravarConfigDefault(nome, valor);
    }
    for (pugi::xml_node m : no.child("modulos").children("modulo")) {
        const QString modulo = Atributo(m, "nome");
        for (pugi::xml_node p : m.children("param_modulo"))
            b.GravarParamModulo(modulo, Atributo(p, "nome"), Atributo(p, "valor"));
    }
    for (pugi::xml_node a : no.child("arrays").children("array")) {
        // Text that is no integer counts as 0. Accepted sizes run from 0 to 1 << 20 = 1048576
        // inclusive; -1 or 1048577 throws.
        int tam = 0;
        if (!TextoParaInteiro(Atributo(a, "tam"), tam))
            tam = 0;
        if (tam < 0 || tam > kTamanhoMaximoArray)
            throw std::runtime_error("tamanho de array fora dos limites");
        b.GravarTamanhoArray(Atributo(a, "nome"), tam);
    }
}

Diagrama::Diagrama(Projeto* dono, const QString& nome, const QString& arquivo)
    : ComponenteProjeto(dono, nome, arquivo) {}

Diagrama::~Diagrama() {
    SetEditor(nullptr); // the window shows the drawing: it goes first
    // Unhooked before the drawing is destroyed, so no removal notice reaches a diagram half torn
    // down. The blocks go before the drawing because they point at its groups.
    if (desenho_)
        desenho_->RemoverObservador(this);
    blocos_.clear();
    desenho_.reset();
}

bool Diagrama::EhDeEquipamento() const {
    return GetProjeto() && GetProjeto()->GetTipo() == Projeto::kProjetoExe;
}

const BlocoProjetoExe* Diagrama::GetBlocoPorId(int id) const {
    for (const auto& b : blocos_)
        if (b->GetId() == id)
            return b.get();
    return nullptr;
}

BlocoProjetoExe* Diagrama::GetBlocoPorId(int id) {
    return const_cast<BlocoProjetoExe*>(std::as_const(*this).GetBlocoPorId(id));
}

const dgr::Grupo* Diagrama::GetGrupoPorId(int id) const {
    for (dgr::Grupo* g : grupos_)
        if (g->Tag() == id)
            return g;
    return nullptr;
}

std::unique_ptr<dgr::Desenho> Diagrama::NovoDesenho() {
    auto d = std::make_unique<dgr::Desenho>();
    d->AddObservador(this);
    return d;
}

// Gives each control a fresh name made of its class and a GUID. Saved blocks find their group by
// name, so two controls must not share one.
void Diagrama::RenomearTodos(dgr::Desenho& d) {
    for (int i = 0; i < d.NumControles(); ++i) {
        dgr::Controle* c = d.ControleIndice(i);
        QString nome = c->NomeClasse() + u'_' + NovoGuid();
        // The control's own hit does not count as a clash. Attempts 0 to 99 each draw another
        // name, so a clash on the 101st name ends in the exception rather than an endless loop.
        for (int tentativa = 0; d.PorNome(nome) && d.PorNome(nome) != c; ++tentativa) {
            if (tentativa == 100)
                throw std::runtime_error("gerador de nomes repetindo nomes");
            nome = c->NomeClasse() + u'_' + NovoGuid();
        }
        c->SetNome(nome);
    }
}

void Diagrama::Esvaziar(bool liberarIds) {
    // Ids are read from the blocks, so they go back before blocos_ is cleared. An id of -1 belongs
    // to a block whose loading stopped before it got one.
    if (liberarIds && GetProjeto())
        for (const auto& b : blocos_)
            if (b->GetId() >= 0)
                GetProjeto()->LiberarIdBloco(b->GetId());
    blocos_.clear();
    grupos_.clear();
    labels_.clear();
    linhas_.clear();
    links_.clear();
    linhasColadas_.clear();
}

bool Diagrama::Salvar(const QString& pasta) {
    SetErroGravacao(QString());
    const QString atual = GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath();
    // A rename waits for the group's save, which writes the file of the new name whatever the
    // window's answer was.
    const bool renomeado =
        !GetArquivo().isEmpty() && QFileInfo(GetArquivo()).fileName() != GetNome() + QStringLiteral(".dvdgr");
    // Unmodified, with file /g/Main.dvdgr and still named Main, Salvar("/g") writes nothing;
    // Salvar("/h"), or "/g" after a rename to Pump, goes on.
    if (!GetModificado() && (pasta.isEmpty() || (QDir(pasta) == QDir(atual) && !renomeado)))
        return true;
    const QString dir = SemBarraFinal(pasta.isEmpty() ? GetProjeto()->GetPastaGrupo() : pasta);
    if (!EhDeEquipamento()) {
        // A block's drawing is written inside its project file, with the rest of it, where that
        // file lives.
        Projeto* p = GetProjeto();
        if (!p)
            return false;
        if (!GetModificado() && !p->GetModificado())
            return true;
        p->SetModificado(true);
        return p->Salvar(QString());
    }
    // Saved alone (its window's save), it goes to the file the group's file names now; only the
    // group's save moves it to its new name.
    const QString caminho = pasta.isEmpty() && !GetArquivo().isEmpty()
                                ? GetArquivo()
                                : dir + u'/' + GetNome() + QStringLiteral(".dvdgr");
    if (dir.isEmpty()) {
        SetErroGravacao(TextoF(textos::kErroSalvarDiagrama, {GetNome(), caminho}));
        return false;
    }
    // Never over another document's file of the group (a name that collides), nor anywhere a name
    // that is no file name would lead; its own file it may write.
    const bool valido = NomeDeArquivoValido(GetNome());
    const bool livre = valido && (QFileInfo(GetArquivo()) == QFileInfo(caminho) ||
                                  !DonoDoArquivo(GetProjeto(), this, caminho));

    // Never loaded, or unreadable: the file is carried over as it is.
    if (!desenho_)
        return LevarNaoLido(caminho, livre, TextoF(textos::kErroSalvarDiagrama, {GetNome(), caminho}), true);

    if (!livre) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kArquivoJaExisteNaPasta, {caminho}));
        return false;
    }
    if (!valido) {
        SetErroGravacao(TextoF(textos::kErroSalvarDiagrama, {GetNome(), caminho}));
        return false;
    }
    if (!livre) {
        SetErroGravacao(TextoF(textos::kArquivoJaExisteNaPasta, {caminho}));
        return false;
    }
    // Blocks and groups are paired anew and the controls renamed before the XML is built: the
    // drawing's text and each block's nome_grupo must carry the same names. Renaming between the
    // two would leave blocks without their values at the next load.
    AtualizarGrupos();
    RenomearTodos(*desenho_);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node raiz = doc.append_child("diagrama");
    raiz.append_attribute("desenho") = desenho_->ParaTexto().constData();
    pugi::xml_node blocos = raiz.append_child("blocos");
    // Written in the order of blocos_, which loading restores from the elements' positions.
    for (const auto& b : blocos_)
        EscreverBloco(blocos, *b);
    if (!GravarDocumento(caminho, TextoXml(doc)))
        return false;
    // The date is taken from the file just written. During an export these three calls leave the
    // document's path, date and flag as they were, so a modified diagram still needs its own save.
    ArquivoGravado(caminho);
    SetDataAlteracao(QFileInfo(caminho).lastModified());
    SetModificado(false);
    return true;
}

void Diagrama::AtualizarGrupos() {
    grupos_.clear();
    if (!desenho_)
        return;
    QHash<int, BlocoProjetoExe*> porId;
    for (const auto& b : blocos_)
        porId.insert(b->GetId(), b.get());
    for (int i = 0; i < desenho_->NumControles(); ++i) {
        auto* g = dynamic_cast<dgr::Grupo*>(desenho_->ControleIndice(i));
        if (!g || g->GrupoMestre())
            continue;
        grupos_.push_back(g);
        // A tag without a block yields null and is passed over; a block still pointing at another
        // group is moved to this one.
        if (BlocoProjetoExe* b = porId.value(g->Tag()); b && b->GetGrupo() != g)
            b->SetGrupo(g);
    }
}

bool Diagrama::Carregar() {
    return GetCarregado() || Ler();
}

bool Diagrama::Ler() {
    Janelas().SetTextoCarregamento(TextoF(textos::kCarregandoDiagrama, {GetNome()}));
    Esvaziar(false);
    // The old drawing is destroyed by the assignment below; unhooked first, it cannot report its
    // controls to ControleRemovido.
    if (desenho_)
        desenho_->RemoverObservador(this);
    desenho_ = NovoDesenho();
    bool ok = true;
    if (EhDeEquipamento()) {
        // Two diagrams of one name (in the project or the group) would write one file and one
        // object; a generated object's name would overwrite that object; a name that is no file
        // name would write elsewhere.
        const QString conflito = RecusaNomeDocumento(TipoNome::Diagrama, GetProjeto(), GetNome(), this, true);
        if (!conflito.isEmpty()) {
            // Without a drawing, Salvar carries the file over untouched; an empty drawing left
            // here could be written over it.
            desenho_.reset();
            SetCarregado(false);
            SetErroCarga(conflito);
            MostrarDialogo(TipoDialogo::Erro, conflito);
            ok = false;
        } else if (!GetArquivo().isEmpty()) {
            // A diagram with no file yet skips this branch, keeps the empty drawing and counts as
            // loaded.
            QString erro;
            std::vector<BlocoProjetoExe*> desatualizados;
            // The diagram and its file are named once, then why it was refused when that is known.
            const auto motivado = [this](const QString& motivo, bool nomeiaArquivo) {
                QString texto = TextoF(textos::kErroCarregarDiagramaNomeado,
                                       {GetNome().isEmpty() ? Texto(textos::kSemNome) : GetNome()});
                if (!nomeiaArquivo)
                    texto += QStringLiteral("\r\n") + QDir::toNativeSeparators(GetArquivo());
                return motivo.isEmpty() ? texto : texto + QStringLiteral("\r\n") + motivo;
            };
            // ErroArquivo and ErroRecusado derive from std::exception, so their handlers must come
            // before the general one. What ends there without being ErroDanificado, such as "texto
            // longo demais", is reported without its internal text.
            try {
                CarregarEquipamento(desatualizados);
                if (!desatualizados.empty() && !SubstituirBlocosDesatualizados(desatualizados))
                    throw ErroRecusado();
            } catch (const ErroArquivo& e) {
                erro = motivado(QString::fromStdString(e.what()), e.nomeiaArquivo);
            } catch (const ErroNaoSuportado& e) {
                erro = motivado(QString::fromStdString(e.what()), false);
            } catch (const ErroRecusado&) {
                erro = TextoF(textos::kDiagramaNaoCarregado, {GetNome()});
            } catch (const std::exception& e) {
                const auto* d = dynamic_cast<const ErroDanificado*>(&e);
                erro = motivado(d ? d->motivo : QString(), false);
            }
            // Null means no handler ran. Otherwise the ids taken from the project are given back
            // first, while the blocks exist, and the drawing goes after the lists that point into
            // it. The loaded flag is reset because CarregarEquipamento may have set it already.
            if (!erro.isNull()) {
                Esvaziar(true);
                desenho_.reset();
                SetCarregado(false);
                SetErroCarga(erro);
                MostrarDialogo(TipoDialogo::Erro, erro);
                ok = false;
            }
        }
    } else {
        ok = CarregarBloco();
    }
    if (ok) {
        SetCarregado(true);
        SetErroCarga(QString());
    } else if (GetErroCarga().isEmpty()) {
        SetErroCarga(TextoF(textos::kErroCarregarDiagramaNomeado, {GetNome()}));
    }
    Janelas().SetTextoCarregamento(QString());
    return ok;
}

// Reports failure by throwing, leaving a half-built diagram for Ler to clear; outdated blocks are
// collected in `desatualizados`, not refused.
void Diagrama::CarregarEquipamento(std::vector<BlocoProjetoExe*>& desatualizados) {
    pugi::xml_document doc;
    QString erroLeitura;
    EstampaArquivo lida;
    if (!CarregarXmlEstampado(GetArquivo(), doc, lida, &erroLeitura)) {
        // A file that is missing or no file at all is named; one that does not parse is damaged.
        if (!erroLeitura.isEmpty())
            throw ErroArquivo(erroLeitura, true);
        throw ErroDanificado(MotivoXmlInvalido(GetArquivo()));
    }
    const pugi::xml_node raiz = doc.document_element();
    // The drawing's text is most of the file: read where it lies, not copied.
    const char* texto = raiz.attribute("desenho").value();
    // The byte array borrows memory of `doc`, which must outlive this call.
    if (!desenho_->CarregarTexto(QByteArray::fromRawData(texto, static_cast<qsizetype>(std::strlen(texto)))))
        throw ErroDanificado(QString::fromUtf8("O desenho do diagrama está danificado."));

    // The place of each "bloco" element by its group name; the first of a name counts.
    std::unordered_map<std::string, std::pair<int, pugi::xml_node>> elementos;
    // For elements A, B, A, C the places are A 0, B 1, C 3: emplace ignores the second A, but the
    // counter still moves on.
    int indice = 0;
    for (pugi::xml_node b : raiz.child("blocos").children("bloco"))
        elementos.emplace(b.attribute("nome_grupo").value(), std::pair{indice++, b});

    Projeto* projeto = GetProjeto();
    Biblioteca* bib = projeto->GetBiblioteca();
    std::vector<std::pair<int, dgr::Grupo*>> lugares;
    // Each library drawing is read and grouped once for all its blocks.
    std::unordered_map<const BlocoLib*, std::unique_ptr<dgr::Desenho>> desenhosLib;
    // Takes the library drawing's last control after grouping, or null when that control is no
    // group. The pointer belongs to a drawing in desenhosLib, so it is valid only until this
    // method ends.
    const auto grupoLib = [&](const BlocoLib* lib) -> const dgr::Grupo* {
        auto& d = desenhosLib[lib];
        if (!d) {
            d = std::make_unique<dgr::Desenho>();
            if (!lib->CarregarDesenho(*d))
                return nullptr;
            d->SelecionarTudo();
            d->AgruparSelecao();
        }
        const int n = d->NumControles();
        return n ? dynamic_cast<const dgr::Grupo*>(d->ControleIndice(n - 1)) : nullptr;
    };
    const int n = desenho_->NumControles();
    for (int i = 0; i < n; ++i) {
        dgr::Controle* c = desenho_->ControleIndice(i);
        if (auto* g = dynamic_cast<dgr::Grupo*>(c); g && !g->GrupoMestre()) {
            // Created with id -1, so that a throw before SetId leaves no id to give back.
            BlocoProjetoExe* b = NovoBloco(g->Dados(), -1);
            BlocoLib* lib = bib->GetBlocoPorArquivo(g->Dados());
            if (!lib)
                throw ErroArquivo(TextoF(textos::kBlocoDaBibliotecaNaoCarregado, {g->Dados()}), false);
            // A block without its element would silently lose its values and its version.
            const auto it = elementos.find(g->Nome().toStdString());
            if (it == elementos.end())
                throw ErroArquivo(TextoF(textos::kBlocoSemValores, {lib->nome, GetArquivo()}), true);
            const int lugar = it->second.first;
            const pugi::xml_node no = it->second.second;
            // The version is known before the drawing is matched: a block drawn from an older
            // version of its library block is replaced, not refused.
            b->SetVersao(no.attribute("versao") ? Atributo(no, "versao") : QStringLiteral("0"));
            // A difference either way counts, not just an older version: with the library at 4, a
            // block saved at 3 or at 5 is outdated.
            const bool desatualizado = b->GetVersao() != lib->versaoGrafica;
            lib->AssociarLinks(*g);
            b->SetVars(&lib->vars);
            b->SetParams(&lib->params);
            b->SetConfigs(&lib->configs);
            b->SetAcumuladores(&lib->acumuladores);
            b->SetModulos(&lib->modulos);
            b->SetBlocoLib(lib);
            b->SetGrupo(g, grupoLib(lib), !desatualizado);
            // The id in the file is not used: the project hands out a fresh one, and the tag
            // repeats it so that AtualizarGrupos and GetGrupoPorId can pair the two.
            b->SetId(projeto->NovoIdBloco());
            g->SetTag(b->GetId());
            if (desatualizado) {
                b->SetDesatualizado(true);
                desatualizados.push_back(b);
            }
            LerValores(*b, *lib, no);
            b->RefazerTextos();
            g->SetAlcasOcultas(true);
            lugares.emplace_back(lugar, g);
        } else if (auto* l = dynamic_cast<OziLabel*>(c)) {
            l->AtualizarLinkPoint();
            labels_.push_back(l);
        } else if (auto* l = dynamic_cast<OziLinha*>(c)) {
            linhas_.push_back(l);
        } else if (auto* l = dynamic_cast<OziLink*>(c)) {
            links_.push_back(l);
        }
    }
    // Renaming waits until here because the loop above finds each block's element by the name
    // saved in the file.
    RenomearTodos(*desenho_);
    SetDataAlteracao(QFileInfo(GetArquivo()).lastModified());
    MarcarLido(lida);
    SetCarregado(true);
    RemoverLinksDesatualizados();

    // Blocks with a place run in the saved order; any others after them, in drawing order.
    std::stable_sort(lugares.begin(), lugares.end(), [](const auto& a, const auto& b) {
        return (a.first < 0 ? INT_MAX : a.first) < (b.first < 0 ? INT_MAX : b.first);
    });
    grupos_.clear();
    for (const auto& [lugar, g] : lugares)
        grupos_.push_back(g);
    // With grupos_ in the saved order, OrdenarBlocos brings blocos_ into the same one.
    OrdenarBlocos();
    // Line ends are refreshed before the links list their neighbours, and both before the formats,
    // which rely on them.
    AtualizarLinhas();
    AtualizarLigacoesLinks();
    AtualizarFormatoLinhas();
}

bool Diagrama::CarregarBloco() {
    Projeto* p = GetProjeto();
    // With no project file yet, the empty drawing is a valid start.
    if (!p || p->GetArquivo().isEmpty() || !QFileInfo::exists(p->GetArquivo()))
        return true;
    bool ok = true;
    pugi::xml_document doc;
    const QString arquivo = p->GetArquivo();
    const bool lido = CarregarXml(arquivo, doc);
    const pugi::xml_node bloco = lido ? doc.document_element().child("bloco") : pugi::xml_node();
    const QByteArray texto = bloco ? QByteArray(bloco.attribute("desenho").value()) : QByteArray();
    // An empty drawing text is accepted as a drawing without controls; text that does not load is
    // an error.
    if (!bloco || (!texto.trimmed().isEmpty() && !desenho_->CarregarTexto(texto))) {
        // The diagram, its file and why.
        const QString motivo = !lido ? MotivoXmlInvalido(arquivo)
                               : !bloco
                                   ? Formatar(Texto(textos::kArquivoSemElemento), {QStringLiteral("bloco")})
                                   : QString::fromUtf8("O desenho do diagrama está danificado.");
        const QString erro = TextoF(textos::kErroCarregarDiagramaNomeado, {GetNome()}) +
                             QStringLiteral("\r\n") + QDir::toNativeSeparators(arquivo) +
                             QStringLiteral("\r\n") + motivo;
        SetErroCarga(erro);
        MostrarDialogo(TipoDialogo::Erro, erro);
        ok = false;
    }
    for (int i = 0; i < desenho_->NumControles(); ++i)
        if (auto* l = dynamic_cast<OziLink*>(desenho_->ControleIndice(i))) {
            links_.push_back(l);
            if (!l->nomeVar().isEmpty())
                if (const VarBloco* v = p->ProcurarVarParaLink(l->nomeVar()))
                    l->SetVar(v);
        }
    return ok;
}

void Diagrama::RemoverLinksDesatualizados() {
    for (const auto& b : blocos_) {
        if (!b->GetDesatualizado() || !b->GetGrupo())
            continue;
        std::vector<dgr::Controle*> membros;
        b->Grupo()->TodosMembros(membros);
        // Dropped from links_ only, not from the drawing: the later steps on connections and
        // formats then leave these links alone, as their block is up for replacement.
        std::erase_if(links_, [&](OziLink* l) {
            return std::find(membros.begin(), membros.end(), l) != membros.end();
        });
    }
}

// Swaps blocos_ into the order of grupos_. With blocks on groups B, C, A and the order A, B, C: at
// 0, A is found at 2 and swapped, giving A, C, B; at 1, B is found at 2 and swapped, giving A, B,
// C.
void Diagrama::OrdenarBlocos() {
    std::unordered_map<const dgr::Grupo*, std::size_t> posicao;
    for (std::size_t j = 0; j < blocos_.size(); ++j)
        posicao[blocos_[j]->GetGrupo()] = j;
    for (std::size_t i = 0; i < grupos_.size() && i < blocos_.size(); ++i) {
        if (blocos_[i]->GetGrupo() == grupos_[i])
            continue;
        const auto it = posicao.find(grupos_[i]);
        if (it == posicao.end())
            continue;
        const std::size_t j = it->second;
        std::swap(blocos_[i], blocos_[j]);
        // Both moved blocks are noted again; a stale position would make a later swap take the
        // wrong block.
        posicao[blocos_[i]->GetGrupo()] = i;
        posicao[blocos_[j]->GetGrupo()] = j;
    }
}

void Diagrama::AtualizarLinhas() {
    for (OziLinha* l : linhas_) {
        l->AtualizarConexoes();
        if (l->GetTipo(dgr::ExtremoOrigem) == 0 || l->GetTipo(dgr::ExtremoDestino) == 0)
            l->SetFormato(lktNenhum);
    }
}

void Diagrama::AtualizarLigacoesLinks() {
    for (OziLink* link : links_) {
        auto& conectados = link->GetLinksConectados();
        conectados.clear();
        for (dgr::LinhaAncorada a : link->GetLinkPoint()->Ancoradas()) {
            // The other end is the destination unless that is this link, then the origin. It is
            // stored whatever it is, null included, so entry j matches anchored line j in
            // AtualizarFormatoLinhas.
            dgr::Controle* outro = a.linha->ControleAncorado(dgr::ExtremoDestino);
            if (outro == link)
                outro = a.linha->ControleAncorado(dgr::ExtremoOrigem);
            conectados.push_back(outro);
        }
    }
}

void Diagrama::AtualizarFormatoLinhas() {
    for (OziLink* link : links_) {
        const VarBloco* v = link->GetVar();
        // Input variables decide the format, and only where the far end is a link too; the line
        // then takes the format of that input's type.
        if (!v || v->tipo_var_bloco != tvbEntrada)
            continue;
        const auto& conectados = link->GetLinksConectados();
        auto ancoradas = link->GetLinkPoint()->Ancoradas();
        // The shorter length bounds the walk, so a line anchored or freed after the connections
        // were listed cannot lead past either end.
        for (std::size_t j = 0; j < conectados.size() && j < ancoradas.size(); ++j)
            if (dynamic_cast<OziLink*>(conectados[j]))
                if (auto* linha = dynamic_cast<OziLinha*>(ancoradas[j].linha.get()))
                    linha->SetFormato(FormatoDoTipo(v->tipo_var));
    }
}

void Diagrama::ControleInserido(dgr::Controle* c) {
    // A control already listed is not listed again, so a repeated notice changes nothing. Groups
    // are left out here; AtualizarGrupos collects them.
    const auto juntar = [](auto& v, auto* x) {
        if (std::find(v.begin(), v.end(), x) == v.end())
            v.push_back(x);
    };
    if (auto* l = dynamic_cast<OziLabel*>(c))
        juntar(labels_, l);
    else if (auto* l = dynamic_cast<OziLinha*>(c))
        juntar(linhas_, l);
    else if (auto* l = dynamic_cast<OziLink*>(c))
        juntar(links_, l);
}

void Diagrama::ControleRemovido(dgr::Controle* c) {
    // The lists hold bare pointers, so each must drop `c` or keep a dangling one. A list without
    // it is unchanged.
    std::erase(labels_, c);
    std::erase(linhas_, c);
    std::erase(linhasColadas_, c);
    std::erase(links_, c);
    // A group found in grupos_ stands for a block, which goes with it by its tag; a nested group
    // is not listed there and removes nothing.
    if (auto* g = dynamic_cast<dgr::Grupo*>(c);
        g && std::find(grupos_.begin(), grupos_.end(), g) != grupos_.end())
        TirarBloco(g->Tag(), false);
}
