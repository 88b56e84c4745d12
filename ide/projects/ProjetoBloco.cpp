/*
 * Keeps the definition of one library block in memory and moves it to and from its XML project
 * file. Definitions sit in four lists (variables, parameters, configurations, accumulators), and
 * the drawing's links refer to them both by name and by bound pointer, so lists and links have to
 * change together. Methods that change the block's data for an editor take a licence and call
 * Exigir on it before touching anything. Salvar loads every document, builds a fresh XML tree,
 * writes it and only then makes that tree the project's own. Carregar reads the same tree back
 * into the lists and includes the drawing last. Errors inside either one are thrown, then turned
 * into a box and a false result at its end.
 */
#include "ProjetoBloco.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "BlocoLib.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "FuncoesFormas.h"
#include "GrupoProjetos.h"
#include "Numeros.h"
#include "OziLink.h"
#include "ServicoDialogos.h"
#include "TextoHex.h"
#include "Textos.h"
#include "VarObj.h"
#include "diagram/Desenho.h"

namespace {

// One editor shared by all block projects. It is returned by reference so that DefinirEditorOpcoes
// can assign it and EditarOpcoes can test and call it; until something is installed it is an empty
// function.
std::function<bool(ProjetoBloco&)>& EditorOpcoes() {
    static std::function<bool(ProjetoBloco&)> e;
    return e;
}

// Raised inside load and save; the caller shows its own box.
class ErroBloco : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray Utf8(const QString& s) {
    return s.toUtf8();
}

// Gives the type name that goes into the file. TipoDe is its inverse, and both pass true to
// VarObj, so change that argument in both or saved names may no longer be found on load.
QString Tipo(std::uint8_t tipo) {
    return QString::fromStdString(VarObj::GetNomePorTipo(static_cast<TipoVar>(tipo), true));
}

// Hex as the project file stores it: two digits a byte; an odd last digit is ignored, and the
// bytes after the first character that is no hex digit stay zero.
QByteArray HexParaBytes(const char* texto) {
    const QByteArray hex(texto);
    // The length is fixed up front, so bad input shortens the data but not the array: "4A4" gives
    // the one byte 4A, and "41ZZ42" gives 41 00 00, because the loop stops at the first bad pair.
    QByteArray bytes(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        const int v = hex.mid(i * 2, 2).toInt(&ok, 16);
        // toInt alone is too lenient: it takes a sign or a blank, so a pair such as "+5" would
        // pass as 5. Both characters are therefore tested as hex digits as well.
        if (!ok || !std::isxdigit(static_cast<unsigned char>(hex[i * 2])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[i * 2 + 1])))
            break;
        bytes[i] = static_cast<char>(v);
    }
    return bytes;
}

QString Hex(const QByteArray& b) {
    return HexDeBytes(std::vector<std::uint8_t>(b.begin(), b.end()));
}

// Only a missing attribute is an error; one that is present but empty passes. The exception
// carries just the attribute's name, which Carregar puts into its "invalid value" message.
pugi::xml_attribute Requerido(const pugi::xml_node& n, const char* nome) {
    pugi::xml_attribute a = n.attribute(nome);
    if (!a)
        throw ErroBloco(nome);
    return a;
}

QString Valor(const pugi::xml_node& n, const char* nome) {
    return QString::fromUtf8(Requerido(n, nome).value());
}

// A type name that VarObj does not know stops the load, again with the attribute's name as the
// error text.
std::uint8_t TipoDe(const pugi::xml_node& n, const char* nome) {
    const TipoVar t = VarObj::GetTipoPorNome(Requerido(n, nome).value(), true);
    if (t == tvInvalido)
        throw ErroBloco(nome);
    return t;
}

// An array size the file holds that the variables editor could never have given.
class ErroTamanhoArray : public ErroBloco {
public:
    using ErroBloco::ErroBloco;
};

// Returns -1 for a type that is no array, without looking at "tam_array". For the two array types
// the attribute must be there and hold a number from 0 up: "12" gives 12, while "-1" throws. The
// exception text is a whole message naming project, variable and value, unlike the bare attribute
// name of a plain ErroBloco.
int TamanhoDe(const pugi::xml_node& n, std::uint8_t tipo, const QString& projeto) {
    if (tipo != tvArray && tipo != tvDynArray)
        return -1;
    int v = 0;
    const QString texto = Valor(n, "tam_array");
    if (!TextoParaInteiro(texto, v) || v < 0)
        throw ErroTamanhoArray(
            TextoF(textos::kTamanhoArrayForaDosLimites, {projeto, Valor(n, "nome"), texto}).toStdString());
    return v;
}

// The node is passed by value, but it is only a handle, so the attribute lands in the document
// itself. Each call appends; writing the same name twice would leave two attributes.
void Escrever(pugi::xml_node n, const char* nome, const QString& valor) {
    n.append_attribute(nome) = Utf8(valor).constData();
}

} // namespace

ProjetoBloco::ProjetoBloco(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao,
                           const QString& versao, Opcoes* opcoes)
    : Projeto(grupo, nome, descricao, versao, opcoes) {
    SetTipo(kProjetoBloco);
    RegistrarFormas(); // the drawing's links are shapes of ours
    // Splits at the first separator: with "2", separator, "5" the logic version is "2" and the
    // graphic version "5". A text without a separator is all logic version, and the graphic
    // version becomes "0", as it does when nothing follows the separator.
    const qsizetype sep = versao.indexOf(QChar(kSeparadorVersao));
    versaoLogica_ = sep < 0 ? versao : versao.left(sep);
    versaoGrafica_ = sep < 0 ? QString() : versao.mid(sep + 1);
    if (versaoGrafica_.isEmpty())
        versaoGrafica_ = QStringLiteral("0");
}

// The lists are members of this class and are destroyed before the base class part, which holds
// the diagrams. Dropping the diagrams in this body keeps links from outliving the definitions they
// point to.
ProjetoBloco::~ProjetoBloco() {
    // The drawing's links point into the lists.
    while (GetNumDiagramas() > 0)
        TirarDiagrama(GetDiagrama(0));
}

// Kept apart from the constructor because Carregar includes the drawing and the routines itself; a
// project that is loaded must not get them from here too.
void ProjetoBloco::CriarDocumentosNovos() {
    SetModificado(true);
    IncluirDiagrama(std::make_unique<Diagrama>(this, ::Texto(textos::kDesenhoDoBloco), QString()), false);
    for (const char* n : {"init", "exec"})
        IncluirCodigo(std::make_unique<Codigo>(this, QString::fromLatin1(n), QString()));
    SetModificado(true);
}

// Keeps the two halves and the base class's joined version text in step: "3" and "7" are stored
// apart and also as "3", separator, "7". Change the versions here rather than in one place alone.
void ProjetoBloco::SetVersoes(const Licenca& licenca, const QString& logica, const QString& grafica) {
    licenca.Exigir(this);
    versaoLogica_ = logica;
    versaoGrafica_ = grafica;
    SetVersao(licenca, logica + QChar(kSeparadorVersao) + grafica);
}

bool ProjetoBloco::EditarOpcoes() {
    return EditorOpcoes() ? EditorOpcoes()(*this) : false;
}

// Replaces the editor for every block project. Installing an empty function makes EditarOpcoes
// answer false again.
void ProjetoBloco::DefinirEditorOpcoes(std::function<bool(ProjetoBloco&)> editor) {
    EditorOpcoes() = std::move(editor);
}

// Applies each option in turn. A name the group refuses does not stop the rest: versions,
// description, icon and category are still set.
void ProjetoBloco::AplicarOpcoes(const Licenca& licenca, const QString& nome, const QString& logica,
                                 int grafica, const QString& descricao, const QByteArray& iconePng,
                                 const QString& novaCategoria) {
    licenca.Exigir(this);
    // The cast also yields null when there is no group at all; the name is then set directly, with
    // no group to ask.
    if (auto* g = dynamic_cast<GrupoProjetos*>(GetGrupo())) {
        g->RenomearProjeto(this, nome); // a refusal shows its own box
    } else {
        SetNome(licenca, nome);
    }
    SetVersoes(licenca, logica, QString::number(grafica));
    SetDescricao(licenca, descricao);
    SetIcone(licenca, iconePng);
    SetCategoria(licenca, novaCategoria);
}

// Any index other than 1 or 2 selects the Portuguese text. SetAjuda chooses in the same way, so a
// new language needs a branch in both.
const QByteArray& ProjetoBloco::GetAjuda(int idioma) const {
    return idioma == 1 ? ajudaEN_ : idioma == 2 ? ajudaES_ : ajuda_;
}

void ProjetoBloco::SetCategoria(const Licenca& licenca, const QString& nova) {
    licenca.Exigir(this);
    categoria_ = nova;
}

void ProjetoBloco::SetIcone(const Licenca& licenca, const QByteArray& png) {
    licenca.Exigir(this);
    icone_ = png;
}

void ProjetoBloco::SetAjuda(const Licenca& licenca, int idioma, const QByteArray& rtf) {
    licenca.Exigir(this);
    (idioma == 1 ? ajudaEN_ : idioma == 2 ? ajudaES_ : ajuda_) = rtf;
}

// The read-only member `modulos` refers to this same list, so whatever is changed through the
// returned reference shows there at once. The four methods that follow work alike for their lists.
ListaModulos& ProjetoBloco::MudarModulos(const Licenca& licenca) {
    licenca.Exigir(this);
    return modulos_;
}

ListaVarsBloco& ProjetoBloco::MudarVars(const Licenca& licenca) {
    licenca.Exigir(this);
    return vars_;
}

ListaParamsBloco& ProjetoBloco::MudarParams(const Licenca& licenca) {
    licenca.Exigir(this);
    return params_;
}

ListaConfigsBloco& ProjetoBloco::MudarConfigs(const Licenca& licenca) {
    licenca.Exigir(this);
    return configs_;
}

ListaAcumuladoresBloco& ProjetoBloco::MudarAcumuladores(const Licenca& licenca) {
    licenca.Exigir(this);
    return acumuladores_;
}

// The first list with a match wins, so a variable hides a parameter of the same name. Only the
// name asked for is trimmed; the stored names are compared as they stand.
const VarBloco* ProjetoBloco::GetVarPorNome(const QString& nome) const {
    const QString n = nome.trimmed();
    const auto igual = [&](const VarBloco* v) { return v->nome.compare(n, Qt::CaseInsensitive) == 0; };
    for (const VarBloco* v : vars.Itens())
        if (igual(v))
            return v;
    for (const ParamBloco* v : params.Itens())
        if (igual(v))
            return v;
    for (const ConfigBloco* v : configs.Itens())
        if (igual(v))
            return v;
    for (const AcumuladorBloco* v : acumuladores.Itens())
        if (igual(v))
            return v;
    return nullptr;
}

// Trades a read-only pointer for one that may be changed, by finding the same address in the
// lists. The argument is compared but never dereferenced, and an equal name is not enough: a copy
// of a definition gives null.
VarBloco* ProjetoBloco::MudarDefinicao(const Licenca& licenca, const VarBloco* definicao) {
    licenca.Exigir(this);
    const auto achar = [definicao](const auto& itens) -> VarBloco* {
        const auto it = std::find(itens.begin(), itens.end(), definicao);
        return it == itens.end() ? nullptr : *it;
    };
    if (!definicao)
        return nullptr;
    if (VarBloco* v = achar(vars_.Itens()))
        return v;
    if (VarBloco* v = achar(params_.Itens()))
        return v;
    if (VarBloco* v = achar(configs_.Itens()))
        return v;
    return achar(acumuladores_.Itens());
}

// Parameters are left out, so a name that only a parameter has gives null here although
// GetVarPorNome would find it. Among the other lists the order is variables, configurations,
// accumulators.
const VarBloco* ProjetoBloco::ProcurarVarParaLink(const QString& nome) const {
    if (const VarBloco* v = vars.GetVar(nome))
        return v;
    if (const VarBloco* v = configs.GetConfig(nome))
        return v;
    return acumuladores.GetAcumulador(nome);
}

// Matches on the name the link carries, with letter case counting, and not on the pointer it is
// bound to, so a link that is still unbound is found too. When several links carry the name, the
// first is returned.
const OziLink* ProjetoBloco::GetLinkPorVar(const VarBloco* var) const {
    if (!var || !GetDesenho())
        return nullptr;
    for (const OziLink* l : GetDesenho()->GetLinks())
        if (l->nomeVar() == var->nome)
            return l;
    return nullptr;
}

OziLink* ProjetoBloco::MudarLinkPorVar(const Licenca& licenca, const VarBloco* var) {
    licenca.Exigir(this);
    if (!var || !GetDesenho())
        return nullptr;
    for (OziLink* l : GetDesenho()->MudarLinks(licenca))
        if (l->nomeVar() == var->nome)
            return l;
    return nullptr;
}

// Matches on the bound pointer, not on the name, so links that merely carry the same name are left
// alone. Use it before a definition is destroyed, or its links would keep a pointer to it.
void ProjetoBloco::RemoverVarDosLinks(const Licenca& licenca, const VarBloco* var) {
    licenca.Exigir(this);
    if (Diagrama* d = GetDesenho()) {
        bool algum = false;
        for (OziLink* l : d->MudarLinks(licenca))
            if (l->GetVar() == var) {
                l->SetVar(nullptr);
                algum = true;
            }
        // The drawing counts as modified only if a link was really unbound; the repaint below
        // happens either way.
        if (algum)
            d->SetModificado(true);
    }
    RepintarDiagramas();
}

// Binds by exact name, letter case included, and looks at `vars` alone: links that name a
// configuration or an accumulator are not touched here.
void ProjetoBloco::AssociarLinks(const Licenca& licenca) {
    licenca.Exigir(this);
    Diagrama* d = GetDesenho();
    if (!d)
        return;
    for (OziLink* l : d->MudarLinks(licenca))
        for (const VarBloco* v : vars.Itens())
            if (l->nomeVar() == v->nome)
                l->AssociarVar(v);
}

// Writes the project into `pasta`, or where it already lives when that is empty. Up to the
// successful write the project's XML and modified flags are not replaced or cleared here, so after
// a failure the user can simply save again.
bool ProjetoBloco::Salvar(const QString& pasta) {
    const QString atual = GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath();
    // An unmodified project is still written when another folder is asked for; only a save onto
    // its own place is skipped.
    if (!GetModificado() && (pasta.isEmpty() || QDir(pasta) == QDir(atual)))
        return true;
    try {
        // The documents read their contents from the current file: load them before the path
        // moves to a folder where that file does not exist yet.
        Diagrama* desenho = GetDesenho();
        // Carregar runs only if the drawing is not loaded yet. If it fails the save stops, since
        // going on would write a file without the stored drawing.
        if (!desenho || (!desenho->GetCarregado() && !desenho->Carregar()))
            throw ErroBloco(::Texto(textos::kErroCarregarDiagramaBloco).toStdString());
        for (int i = 0; i < GetNumCodigos(); ++i) {
            Codigo* c = GetCodigo(i);
            // A routine that is loaded but had a read error is refused as well; its lines in
            // memory may not be the stored ones, and saving would replace those.
            if ((!c->GetCarregado() && !c->Carregar()) || c->GetErroLeitura())
                throw ErroBloco(TextoF(textos::kErroCarregarCodigoNomeado, {c->GetNome()}).toStdString());
        }
        // The folder given comes first, then the one of the current file, then the group's for a
        // project that has never been saved.
        const QString dir = pasta.isEmpty() ? (atual.isEmpty() ? GetPastaGrupo() : atual) : pasta;
        const QString arquivo = QDir::cleanPath(dir) + u'/' + GetNome() + QStringLiteral(".dvbloco");
        // With no folder, the path above would be "/" plus the file name, in the root of the file
        // system. The path is built before this test so that the message can name it.
        if (dir.isEmpty())
            throw ErroBloco(TextoF(textos::kErroGravarArquivo, {arquivo}).toStdString());

        // A separate tree, so the project's current XML stays in place until the new file has been
        // written.
        auto xml = std::make_unique<pugi::xml_document>();
        auto decl = xml->append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        pugi::xml_node raiz = xml->append_child("projeto");
        Escrever(raiz, "tipo", QStringLiteral("bloco"));
        Escrever(raiz, "descricao", GetDescricao());
        Escrever(raiz, "versao", versaoLogica + QChar(kSeparadorVersao) + versaoGrafica);
        Escrever(raiz, "categoria", categoria);
        Escrever(raiz, "ajuda", Hex(ajuda_));
        Escrever(raiz, "ajudaEN", Hex(ajudaEN_));
        Escrever(raiz, "ajudaES", Hex(ajudaES_));
        pugi::xml_node bloco = raiz.append_child("bloco");
        // The links are bound as the drawing is written, unless a build or a session reads them:
        // the gate is asked without a box, since a save is no edit.
        if (const Pedido edicao = Pedir(Ato::Editar))
            AssociarLinks(*edicao);
        // The attribute copies the text, so the temporary that ParaTexto returns need only last
        // for this statement.
        bloco.append_attribute("desenho") =
            desenho->GetDesenho() ? desenho->GetDesenho()->ParaTexto().constData() : "";
        Escrever(bloco, "icone", Hex(icone));

        pugi::xml_node nv = bloco.append_child("vars");
        for (const VarBloco* v : vars.Itens()) {
            pugi::xml_node n = nv.append_child("var");
            Escrever(n, "nome", v->nome);
            Escrever(n, "tipo_var", Tipo(v->tipo_var));
            // Only these two marks are written; Carregar accepts more of them.
            Escrever(n, "tipo_var_bloco",
                     v->tipo_var_bloco == tvbInterna ? QStringLiteral("v") : QStringLiteral("e"));
            Escrever(n, "vdefault", v->vdefault);
            // Written for arrays alone, which matches TamanhoDe: it asks for the attribute only
            // when the type is an array.
            if (v->EhArray())
                Escrever(n, "tam_array", QString::number(v->tam_array));
            Escrever(n, "debug_as", v->debug_as);
        }
        // Shared by parameters and configurations. A bit has no limits, yet both attributes are
        // written, left empty; Carregar does not read them for a bit.
        const auto limites = [](pugi::xml_node n, const ParamBloco* p) {
            const bool bit = p->tipo_var == tvBit;
            Escrever(n, "min", bit ? QString() : p->min);
            Escrever(n, "max", bit ? QString() : p->max);
        };
        pugi::xml_node np = bloco.append_child("params");
        for (const ParamBloco* p : params.Itens()) {
            pugi::xml_node n = np.append_child("param");
            Escrever(n, "nome", p->nome);
            Escrever(n, "tipo_param", Tipo(p->tipo_var));
            limites(n, p);
            Escrever(n, "v_def", p->vdefault);
        }
        pugi::xml_node nc = bloco.append_child("configs");
        for (const ConfigBloco* c : configs.Itens()) {
            pugi::xml_node n = nc.append_child("config");
            Escrever(n, "nome", c->nome);
            Escrever(n, "tipo_config", Tipo(c->tipo_var));
            limites(n, c);
            Escrever(n, "v_def", c->vdefault);
            if (c->EhArray())
                Escrever(n, "tam_array", QString::number(c->tam_array));
            Escrever(n, "debug_as", c->debug_as);
        }
        pugi::xml_node na = bloco.append_child("acumuladores");
        for (const AcumuladorBloco* a : acumuladores.Itens()) {
            pugi::xml_node n = na.append_child("acumulador");
            Escrever(n, "nome", a->nome);
            Escrever(n, "tipo_acumulador", Tipo(a->tipo_var));
            if (a->EhArray())
                Escrever(n, "tam_array", QString::number(a->tam_array));
        }
        pugi::xml_node ncod = bloco.append_child("codigos");
        for (int i = 0; i < GetNumCodigos(); ++i) {
            const Codigo* c = GetCodigo(i);
            QString src;
            // Each line gets its own CR LF, the last one too: lines "a" and "b" become
            // "a\r\nb\r\n", and a routine without lines gives an empty text.
            for (const QString& l : c->GetLinhas())
                src += l + QStringLiteral("\r\n");
            pugi::xml_node n = ncod.append_child("codigo");
            Escrever(n, "nome", c->GetNome());
            Escrever(n, "src", src);
        }
        pugi::xml_node nm = bloco.append_child("modulos");
        for (const ModuloProjeto* m : modulos_.Itens()) {
            pugi::xml_node n = nm.append_child("modulo");
            Escrever(n, "nome", m->GetNome());
            pugi::xml_node ps = n.append_child("parametros");
            for (const ParamModulo& pm : m->GetParametros()) {
                pugi::xml_node x = ps.append_child("parametro");
                Escrever(x, "nome", pm.nome);
                Escrever(x, "valor", pm.valor);
            }
        }
        QString erro;
        if (!GravarArquivoProjeto(*xml, arquivo, erro))
            throw ErroBloco(erro.toStdString());
        // From here on the file is written, so the project may take over the new path and tree and
        // clear the flags. Doing any of this earlier would let a failed write pass for a saved
        // project, and the next Salvar might skip it.
        ArquivoGravado(arquivo);
        SetXml(std::move(xml));
        desenho->SetModificado(false);
        for (int i = 0; i < GetNumCodigos(); ++i)
            GetCodigo(i)->SetModificado(false);
        SetModificado(false);
        return true;
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelSalvarBloco, {GetNome()}) +
                                              QStringLiteral("\r\n") + QString::fromStdString(e.what()));
        return false;
    }
}

// Appends to the lists without clearing them, so it is meant for a project just constructed. A
// failure returns false and leaves in place what was read up to then.
bool ProjetoBloco::Carregar(pugi::xml_document& projeto) {
    try {
        auto copia = std::make_unique<pugi::xml_document>();
        // A deep copy, so the project does not depend on how long the caller keeps its document.
        // The nodes used below are handles into this copy, which has to stay in place while they
        // are read.
        copia->reset(projeto);
        SetXml(std::move(copia));
        const pugi::xml_node raiz = GetXml().document_element();
        categoria_ = Valor(raiz, "categoria");
        // The help texts are optional: a missing attribute reads as an empty text and gives no
        // bytes. The category and the icon attribute, in contrast, must be present.
        ajuda_ = HexParaBytes(raiz.attribute("ajuda").value());
        ajudaEN_ = HexParaBytes(raiz.attribute("ajudaEN").value());
        ajudaES_ = HexParaBytes(raiz.attribute("ajudaES").value());
        const pugi::xml_node bloco = raiz.child("bloco");
        if (!bloco)
            throw ErroBloco("bloco");
        icone_ = HexParaBytes(Requerido(bloco, "icone").value());
        // An empty icon is allowed, but bytes that do not decode as PNG stop the load. This also
        // catches hex text that was cut short by a bad digit and no longer forms an image.
        if (!icone_.isEmpty() && QImage::fromData(icone_, "PNG").isNull())
            throw ErroBloco("icone");

        for (pugi::xml_node n : bloco.child("codigos").children()) {
            // Comments and other nodes that are not elements are passed over, here and in the
            // loops below. Only the routine's name is taken; its "src" is not read at this point.
            if (n.type() == pugi::node_element)
                IncluirCodigo(std::make_unique<Codigo>(this, Valor(n, "nome"), QString()));
        }
        for (pugi::xml_node n : bloco.child("vars").children()) {
            if (n.type() != pugi::node_element)
                continue;
            const std::uint8_t tipo = TipoDe(n, "tipo_var");
            const QString debugAs = QString::fromUtf8(n.attribute("debug_as").value());
            // Type and size are checked before the variable is added, so a bad value throws
            // without leaving a half-read entry in the list.
            const int tam = TamanhoDe(n, tipo, GetNome());
            vars_.AddVar(Valor(n, "nome"), tipo, tvbEntrada, Valor(n, "vdefault"), tam, debugAs);
            const std::string_view k = n.attribute("tipo_var_bloco").value();
            // AddVar was given the input kind as a placeholder; the real one is set on the entry
            // just added. "v", "i" and "s" all mean internal, and anything else, a missing
            // attribute included, means input. A file holding "i" is thus saved again with "v".
            vars_.Itens().back()->tipo_var_bloco = k == "v" || k == "i" || k == "s" ? tvbInterna : tvbEntrada;
        }
        for (pugi::xml_node n : bloco.child("params").children()) {
            if (n.type() != pugi::node_element)
                continue;
            const std::uint8_t tipo = TipoDe(n, "tipo_param");
            // Added with blank limits and default, which are then filled in from the file. A bit
            // keeps its blank limits, the counterpart of what Salvar writes.
            params_.AddParam(Valor(n, "nome"), tipo, QString(), QString(), QString());
            ParamBloco* p = params_.Itens().back();
            if (tipo != tvBit)
                p->SetLimites(Valor(n, "min"), Valor(n, "max"));
            // "v_def" is required for each type, bits included, though it may be empty.
            p->vdefault = Valor(n, "v_def");
        }
        for (pugi::xml_node n : bloco.child("configs").children()) {
            if (n.type() != pugi::node_element)
                continue;
            const std::uint8_t tipo = TipoDe(n, "tipo_config");
            const QString debugAs = QString::fromUtf8(n.attribute("debug_as").value());
            const int tam = TamanhoDe(n, tipo, GetNome());
            // Same steps as for a parameter, plus the array size and "debug_as", of which the
            // latter may be missing.
            configs_.AddConfig(Valor(n, "nome"), tipo, QString(), QString(), QString(), tam, debugAs);
            ConfigBloco* c = configs_.Itens().back();
            if (tipo != tvBit)
                c->SetLimites(Valor(n, "min"), Valor(n, "max"));
            c->vdefault = Valor(n, "v_def");
        }
        for (pugi::xml_node n : bloco.child("acumuladores").children()) {
            if (n.type() != pugi::node_element)
                continue;
            const std::uint8_t tipo = TipoDe(n, "tipo_acumulador");
            const int tam = TamanhoDe(n, tipo, GetNome());
            acumuladores_.AddAcumulador(Valor(n, "nome"), tipo, tam);
        }
        for (pugi::xml_node n : bloco.child("modulos").children()) {
            if (n.type() != pugi::node_element)
                continue;
            // The parameters go to the module just added, in the order of the file, so a save
            // writes them back in that order.
            ModuloProjeto* m = modulos_.AddModulo(Valor(n, "nome"));
            for (pugi::xml_node x : n.child("parametros").children())
                if (x.type() == pugi::node_element)
                    m->AddParam(Valor(x, "nome"), Valor(x, "valor"));
        }
        // Without its drawing the project is of no use, and saving it would lose the stored one.
        if (!IncluirDiagrama(std::make_unique<Diagrama>(this, ::Texto(textos::kDesenhoDoBloco), QString()),
                             false))
            throw ErroBloco("desenho");
        // Comes after all lists and documents are filled, so that a mark left by adding them does
        // not make a freshly loaded project look edited.
        SetModificado(false);
        return true;
    } catch (const ErroTamanhoArray& e) {
        // This handler has to stand before the one for ErroBloco, its base class, which would
        // otherwise catch the exception and wrap an already complete message in the "invalid
        // value" text.
        MostrarDialogo(TipoDialogo::Erro, ::Texto(textos::kNaoFoiPossivelCarregarProjetoBloco) + u'\n' +
                                              QDir::toNativeSeparators(GetArquivo()) + u'\n' +
                                              QString::fromStdString(e.what()));
        return false;
    } catch (const ErroBloco& e) {
        // The file, and the value that could not be used.
        MostrarDialogo(TipoDialogo::Erro,
                       ::Texto(textos::kNaoFoiPossivelCarregarProjetoBloco) + u'\n' +
                           QDir::toNativeSeparators(GetArquivo()) + u'\n' +
                           TextoF(textos::kValorInvalidoProjeto, {QString::fromStdString(e.what())}));
        return false;
    } catch (const std::exception& e) {
        // Any other exception is not about a named value, so its text is shown as it is.
        MostrarDialogo(TipoDialogo::Erro, ::Texto(textos::kNaoFoiPossivelCarregarProjetoBloco) + u'\n' +
                                              QDir::toNativeSeparators(GetArquivo()) + u'\n' +
                                              QString::fromStdString(e.what()));
        return false;
    }
}
