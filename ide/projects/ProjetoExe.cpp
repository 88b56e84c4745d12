/*
 * Holds a project that targets one equipment model: its interface address, configuration block,
 * diagrams, codes and module values, loaded from and saved to an XML file. Loading reads the
 * address and the stored block first, fills or resizes the block from the model, and then brings
 * in the documents and module values. The configuration's version, size and bytes are shared by
 * all those steps and must change together. Setters for the interface, equipment and configuration
 * demand a licence before they alter anything, while loading sets the fields directly. Saving
 * writes the documents before the project file that names them. The options and module editors are
 * callbacks set from outside.
 */
#include "ProjetoExe.h"

#include <algorithm>
#include <system_error>

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "GrupoProjetos.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "PacotesCarregados.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "TextoHex.h"
#include "Textos.h"
#include "ValoresPadraoModulos.h"

namespace {

// A static inside the function exists from its first use, whatever the order in which other
// statics are initialised. The one callback serves all projects and is empty until
// DefinirEditorOpcoes sets it.
std::function<bool(ProjetoExe&)>& EditorOpcoes() {
    static std::function<bool(ProjetoExe&)> e;
    return e;
}

std::function<void(ProjetoExe&, const QString&)>& AbridorEditorModulo() {
    static std::function<void(ProjetoExe&, const QString&)> a;
    return a;
}

// Its text is just the name of the element or attribute at fault, which Carregar puts into its
// message. Its handler has to stand ahead of the one for std::exception, or that name would be
// shown without its explanation.
class ErroArquivoExe : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Only a missing attribute throws; one that is present but empty is returned, and callers that
// need text test for that themselves.
pugi::xml_attribute Requerido(const pugi::xml_node& n, const char* nome) {
    pugi::xml_attribute a = n.attribute(nome);
    if (!a)
        throw ErroArquivoExe(nome);
    return a;
}

QString Valor(const pugi::xml_node& n, const char* nome) {
    return QString::fromUtf8(Requerido(n, nome).value());
}

// Accepts decimal numbers up to 4294967295. 4294967296, an empty text or one with letters throws
// with the attribute's name, so no value is cut to 32 bits unnoticed.
std::uint32_t Numero32(const pugi::xml_node& n, const char* nome) {
    bool ok = false;
    const qulonglong v = QString::fromUtf8(Requerido(n, nome).value()).toULongLong(&ok, 10);
    if (!ok || v > 0xFFFFFFFFull)
        throw ErroArquivoExe(nome);
    return static_cast<std::uint32_t>(v);
}

void Escrever(pugi::xml_node n, const char* nome, const QString& valor) {
    // pugixml copies the text it is given, so the temporary UTF-8 buffer only has to last for this
    // statement.
    n.append_attribute(nome) = valor.toUtf8().constData();
}

// Stores a document's place relative to the project's folder, so the folder can be moved as a
// whole. Carregar undoes it with ChaveParaCaminho.
QString CaminhoRelativo(const QString& de, const QString& arquivo) {
    return CaminhoParaChave(QDir(de).relativeFilePath(arquivo));
}

// Hex digits two a byte; bytes the text does not cover, or after a bad digit, stay zero.
// The bytes of the hex text up to `limite`, as far as the text holds whole, valid pairs.
std::vector<std::uint8_t> LerHex(const QString& hex, std::size_t limite) {
    std::vector<std::uint8_t> bytes;
    // The bound asks for both digits of a pair, so "0A1" yields the single byte 10 and the odd
    // digit is dropped.
    for (std::size_t i = 0; i < limite && static_cast<qsizetype>(2 * i + 1) < hex.size(); ++i) {
        bool ok = false;
        const int v = hex.mid(static_cast<qsizetype>(2 * i), 2).toInt(&ok, 16);
        // toInt also takes a sign, so a pair like "+5" would pass as 5; the test of the first
        // character stops the reading there.
        if (!ok || !hex[static_cast<qsizetype>(2 * i)].isLetterOrNumber())
            break;
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

// Why the model's package cannot be loaded, its file named; empty when it loads.
QString FalhaPacote(const Equipamento& e) {
    // Tries three steps in turn, giving the package a file name, finding the file and loading it,
    // and words the failure of the first that does not succeed. Loading is really carried out, so
    // an empty answer means the package is loaded.
    const QString nome = NomeArquivoPacote(e.bpl);
    if (nome.isEmpty())
        return Texto(textos::kErroCarregarModuloEquip) + e.bpl + QStringLiteral("\r\n") +
               QDir::toNativeSeparators(e.PastaPacotes() + u'/' + e.arquivo);
    const QString caminho = ResolverPacote(e.PastaPacotes(), e.bpl);
    if (caminho.isEmpty())
        return TextoF(textos::kArquivoNaoPodeSerEncontrado,
                      {QDir::toNativeSeparators(e.PastaPacotes() + u'/' + nome)});
    QString erro;
    if (CarregarPacote(caminho, &erro))
        return {};
    return QDir::toNativeSeparators(caminho) + QStringLiteral("\r\n") + erro;
}

} // namespace

ProjetoExe::ProjetoExe(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao,
                       const QString& versao, Opcoes* opcoes)
    : Projeto(grupo, nome, descricao, versao, opcoes) {
    SetTipo(kProjetoExe);
}

// The base version is called by name to skip this class's TirarDiagrama, which would rebuild the
// labels after each removal. Index 0 is taken each time because the list shrinks.
ProjetoExe::~ProjetoExe() {
    // Diagrams first: their links point into the library blocks and labels into the groups.
    while (GetNumDiagramas() > 0)
        Projeto::TirarDiagrama(GetDiagrama(0));
}

// Gives the group a way to create this type without knowing it, so it must run before a group has
// to create such a project.
void ProjetoExe::Registrar() {
    GrupoProjetos::DefinirCriadorProjetoExe(
        [](GrupoProjetos* grupo, const QString& nome, const QString& descricao, const QString& versao) {
            return std::make_unique<ProjetoExe>(grupo, nome, descricao, versao);
        });
}

// Looks in the project's own list, then the group's, then the global one. A group of another type,
// or none, fails the cast and leads to the global list.
ListaGlobalEquips* ProjetoExe::GetEquipamentos() const {
    if (equipamentos_)
        return equipamentos_;
    if (const auto* g = dynamic_cast<const GrupoProjetos*>(GetGrupo()); g && g->GetEquipamentos())
        return g->GetEquipamentos();
    return ListaGlobalEquips::GetInstancia();
}

const ListaGlobalBPLs* ProjetoExe::GetModulos() const {
    return modulos_ ? modulos_ : ListaGlobalBPLs::GetInstancia();
}

// Looked up by file name on every call and not kept, so it follows the current list. It is null
// when there is no list or it does not hold the model, and callers must test for that.
Equipamento* ProjetoExe::GetEquipamento() const {
    ListaGlobalEquips* l = GetEquipamentos();
    return l ? l->GetEquipamentoPorArquivo(equipamento_) : nullptr;
}

// Unlike the block project's folder, this one ends in a slash, so a file name can be appended
// directly. It is empty while the project has no file.
QString ProjetoExe::GetPastaProjeto() const {
    return GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath() + u'/';
}

QString ProjetoExe::GetArquivoExe() const {
    return GetArquivo().isEmpty() ? QString() : GetPastaProjeto() + GetNome() + QStringLiteral(".kyexe");
}

bool ProjetoExe::EditarOpcoes() {
    // Without an editor set, nothing is shown and the answer is the same as for no change.
    return EditorOpcoes() ? EditorOpcoes()(*this) : false;
}

void ProjetoExe::DefinirEditorOpcoes(std::function<bool(ProjetoExe&)> editor) {
    EditorOpcoes() = std::move(editor);
}

void ProjetoExe::AbrirEditorModulo(const QString& modulo) {
    if (AbridorEditorModulo())
        AbridorEditorModulo()(*this, modulo);
}

void ProjetoExe::DefinirAbridorEditorModulo(std::function<void(ProjetoExe&, const QString&)> abridor) {
    AbridorEditorModulo() = std::move(abridor);
}

// An empty text means editing is allowed, which is also the answer for a project outside any
// group.
QString ProjetoExe::RecusaEdicao() const {
    return GetGrupo() ? GetGrupo()->Recusa(Ato::Editar, this) : QString();
}

// The gate's own state, so no other door can set or leave it behind.
bool ProjetoExe::GetModoDebug() const {
    return GetGrupo() && GetGrupo()->GetEstado().GetDepurado() == this;
}

QString ProjetoExe::EscreverValoresPadrao(BlocoProjetoExe& bloco) {
    return EscreverValoresPadraoModulos(bloco, GetEquipamento(), this, GetModulos());
}

// On false, `valor` is left untouched, so a caller can put its default there first. The search
// ends at the first module of that name, even when the value is not in it.
bool ProjetoExe::GetValorGlobalModulo(const QString& modulo, const QString& nome, QString& valor) const {
    for (const ValoresGlobaisModulo& m : globaisModulos)
        if (m.nome == modulo) {
            for (const ValorGlobalModulo& v : m.valores)
                if (v.nome == nome) {
                    valor = v.valor;
                    return true;
                }
            return false;
        }
    return false;
}

// Updates the value in place or adds whatever is missing, module or value, so it does not create a
// second entry for a name it finds.
void ProjetoExe::SetValorGlobalModulo(const QString& modulo, const QString& nome, const QString& valor) {
    auto m = std::find_if(globaisModulos.begin(), globaisModulos.end(),
                          [&](const ValoresGlobaisModulo& g) { return g.nome == modulo; });
    if (m == globaisModulos.end()) {
        globaisModulos.push_back({modulo, {}});
        // push_back may move the elements, so the iterator is taken again from the new end.
        m = std::prev(globaisModulos.end());
    }
    for (ValorGlobalModulo& v : m->valores)
        if (v.nome == nome) {
            v.valor = valor;
            return;
        }
    m->valores.push_back({nome, valor});
}

// Ownership of the diagram passes to the base class. With `semAtualizar` the labels are not
// rebuilt, which lets several diagrams be added before one call to RefazerLabels.
bool ProjetoExe::IncluirDiagrama(std::unique_ptr<Diagrama> diagrama, bool semAtualizar) {
    const bool ok = Projeto::IncluirDiagrama(std::move(diagrama), semAtualizar);
    if (!ok)
        SetModificado(true);
    else if (!semAtualizar)
        RefazerLabels(nullptr, nullptr);
    return ok;
}

void ProjetoExe::TirarDiagrama(Diagrama* diagrama) {
    Projeto::TirarDiagrama(diagrama);
    // Rebuilt after the removal, so the labels are worked out from the diagrams that remain.
    RefazerLabels(nullptr, nullptr);
}

Diagrama* ProjetoExe::DuplicarDiagrama(Diagrama* diagrama) {
    auto* g = dynamic_cast<GrupoProjetos*>(GetGrupo());
    return g ? g->DuplicarDiagrama(this, diagrama) : nullptr;
}

void ProjetoExe::SetInterface(const Licenca& licenca, const QString& nomeInterface, std::uint32_t endereco,
                              bool enderecoDefinido) {
    // The demand comes ahead of the first assignment, so a refusal that throws leaves all three
    // fields as they were.
    licenca.Exigir(this);
    nomeInterface_ = nomeInterface;
    endereco_ = endereco;
    enderecoDefinido_ = enderecoDefinido;
}

void ProjetoExe::SetEquipamento(const Licenca& licenca, const QString& arquivo) {
    licenca.Exigir(this);
    AdotarEquipamento(arquivo);
}

// Fills only what is missing, in an order that matters: the size is asked for the version and the
// defaults for both. A version, size or block that is already there is kept, so changing the model
// does not by itself replace the configuration.
void ProjetoExe::AdotarEquipamento(const QString& arquivo) {
    // Set before the lookup because GetEquipamento searches by this field. When the model is not
    // found, the new name stays in place as the exception leaves.
    equipamento_ = arquivo;
    Equipamento* e = GetEquipamento();
    if (!e) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kEquipamentoNaoExiste, {arquivo}));
        // The text is empty because the dialog has already explained; Carregar then leaves out its
        // second line.
        throw ErroProjetoExe(QString());
    }
    if (versaoConfig_ == 0) {
        // A negative answer becomes 0; converted directly, -1 would turn into 4294967295.
        versaoConfig_ = static_cast<std::uint32_t>(std::max(0, e->GetVersaoEquip()));
        SetModificado(true);
    }
    if (tamanhoConfig_ == 0) {
        tamanhoConfig_ =
            static_cast<std::uint32_t>(std::max(0, e->GetTamanhoConfig(static_cast<int>(versaoConfig_))));
        SetModificado(true);
    }
    if (config_.empty() && tamanhoConfig_ > 0) {
        config_.assign(tamanhoConfig_, 0);
        if (e->GetDefaults(static_cast<int>(versaoConfig_), config_.data(), static_cast<int>(tamanhoConfig_)))
            SetModificado(true);
    }
}

// If the file announces 8 bytes, the text holds 3 valid pairs and the model wants 6, the result
// has 6 bytes: the first 3 from the file and the last 3 from the defaults.
void ProjetoExe::CompletarConfig(std::uint32_t tamanhoArquivo, const QString& hex) {
    // The text does not hold the block it announces: what it holds is kept over the model's
    // defaults for that version, at the model's size.
    const std::vector<std::uint8_t> lidos =
        LerHex(hex, std::min<std::size_t>(tamanhoArquivo, static_cast<std::size_t>(hex.size()) / 2));
    Equipamento* e = GetEquipamento();
    const int modelo = e && versaoConfig_ != 0 ? e->GetTamanhoConfig(static_cast<int>(versaoConfig_)) : 0;
    std::vector<std::uint8_t> bloco;
    if (modelo > 0) {
        bloco.assign(static_cast<std::size_t>(modelo), 0);
        // A failure has shown its own message; the bytes not read stay zero then.
        e->GetDefaults(static_cast<int>(versaoConfig_), bloco.data(), modelo);
    } else {
        // With no size from the model, the text's own length sets the limit. An announced
        // 4000000000 over six hex digits gives 3 bytes, not an allocation of that size.
        bloco.assign(std::min<std::size_t>(tamanhoArquivo, static_cast<std::size_t>(hex.size()) / 2), 0);
    }
    // The smaller count wins, so stored bytes beyond the model's size are dropped and nothing is
    // written past the block.
    std::copy_n(lidos.begin(), std::min(lidos.size(), bloco.size()), bloco.begin());
    if (GetMensagens())
        GetMensagens()->AddMensagem(
            tmErro, TextoF(textos::kTamanhoConfigAjustado,
                           {GetNome(), QString::number(lidos.size()), QString::number(bloco.size())}));
    SetModificado(true);
    tamanhoConfig_ = static_cast<std::uint32_t>(bloco.size());
    config_ = std::move(bloco);
}

void ProjetoExe::AjustarConfigAoModelo() {
    // A block of another size than the model's opens no dialog, changes no version and is refused
    // by the download: what it holds is kept over the model's defaults, at the model's size.
    Equipamento* e = GetEquipamento();
    // Without the package the model's size cannot be asked for, so the stored block is left alone,
    // as it is when there is no version or no bytes.
    if (!e || versaoConfig_ == 0 || config_.empty() || ResolverPacote(e->PastaPacotes(), e->bpl).isEmpty())
        return;
    const int modelo = e->GetTamanhoConfig(static_cast<int>(versaoConfig_));
    // A size of zero or less is no answer to act on. An equal size ends here too, which spares a
    // block CompletarConfig has just fitted to the model from a second message.
    if (modelo <= 0 || static_cast<std::size_t>(modelo) == config_.size())
        return;
    std::vector<std::uint8_t> bloco(static_cast<std::size_t>(modelo), 0);
    e->GetDefaults(static_cast<int>(versaoConfig_), bloco.data(), modelo);
    // From 10 stored bytes, a model of 12 keeps all ten and takes the last two from the defaults;
    // a model of 8 drops the last two.
    std::copy_n(config_.begin(), std::min(config_.size(), bloco.size()), bloco.begin());
    if (GetMensagens())
        GetMensagens()->AddMensagem(
            tmErro,
            TextoF(textos::kTamanhoConfigModelo, {GetNome(), QString::number(config_.size()),
                                                  QString::number(versaoConfig_), QString::number(modelo)}));
    SetModificado(true);
    tamanhoConfig_ = static_cast<std::uint32_t>(bloco.size());
    config_ = std::move(bloco);
}

// Replaces version, size and bytes in one go, with the size taken from the bytes so that the two
// cannot differ.
void ProjetoExe::SetConfig(const Licenca& licenca, std::uint32_t versao,
                           const std::vector<std::uint8_t>& bytes) {
    licenca.Exigir(this);
    versaoConfig_ = versao;
    tamanhoConfig_ = static_cast<std::uint32_t>(bytes.size());
    config_ = bytes;
}

bool ProjetoExe::EditarConfiguracao(QWidget* dono) {
    Equipamento* e = GetEquipamento();
    // The tests build on each other: the package can be tried only once the model is known, and
    // the empty block is reported only when the dialog could otherwise have opened.
    QString recusa;
    if (!e)
        recusa = TextoF(textos::kEquipamentoNaoEncontradoSistema, {equipamento_});
    else if (const QString falha = FalhaPacote(*e); !falha.isEmpty())
        recusa = ::Texto(textos::kErroDialogoConfigEquip) + QStringLiteral("\r\n") + falha;
    else if (config_.empty())
        recusa = TextoF(textos::kSemConfiguracaoEquip, {GetNome(), QDir::toNativeSeparators(GetArquivo())});
    if (!recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return false;
    }
    // The package edits a copy: a cancelled dialog leaves the project's block as it was.
    std::vector<std::uint8_t> bytes;
    // The first function names the project, the second asks the user and the third stores the
    // result under a licence. The dialog edits the buffer in place, so its length stays the same,
    // and the version is passed back unchanged.
    return PerguntarComLicenca(
        Ato::Editar, [this] { return this; },
        [&] {
            bytes = config_;
            return e->EditarConfigs(dono, static_cast<int>(versaoConfig_), bytes.data(),
                                    static_cast<int>(bytes.size()));
        },
        [&](const Licenca& licenca) { SetConfig(licenca, versaoConfig_, bytes); });
}

bool ProjetoExe::Salvar(const QString& pasta) {
    // The documents first: the project file names only documents that are on disk, so the first
    // document that cannot be written ends the save, the documents after it and the project file
    // as they were.
    QStringList falhas;
    // One index runs over the diagrams and then the codes: with 2 diagrams, i = 3 is code 1. The
    // test on `falhas` stops the loop at the first failure.
    for (int i = 0; falhas.isEmpty() && i < GetNumDiagramas() + GetNumCodigos(); ++i) {
        ComponenteProjeto& c = i < GetNumDiagramas() ? static_cast<ComponenteProjeto&>(*GetDiagrama(i))
                                                     : *GetCodigo(i - GetNumDiagramas());
        if (!c.Salvar(pasta))
            falhas << (c.GetErroGravacao().isEmpty() ? TextoF(textos::kErroGravarArquivo, {c.GetArquivo()})
                                                     : c.GetErroGravacao());
    }
    const QString atual = GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath();
    // The project file is skipped when nothing in it changed and the target is the folder it
    // already lies in. The documents have had their own save above by then.
    if (falhas.isEmpty() && !GetModificado() && !atual.isEmpty() &&
        (pasta.isEmpty() || QDir(pasta) == QDir(atual)))
        return true;
    // A given folder comes first, then the project's current one, then the group's.
    const QString dir =
        QDir::cleanPath(pasta.isEmpty() ? (atual.isEmpty() ? GetPastaGrupo() : atual) : pasta);
    const QString arquivo = dir + u'/' + GetNome() + QStringLiteral(".dvequip");
    // With no folder from any of them the path would depend on the working directory, so this
    // counts as a failure.
    if (dir.isEmpty() || dir == QLatin1String("."))
        falhas << TextoF(textos::kErroGravarArquivo, {arquivo});
    if (!falhas.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelSalvarEquipamento, {GetNome()}) +
                                              QStringLiteral("\r\n") + falhas.join(QStringLiteral("\r\n")));
        return false;
    }

    auto xml = std::make_unique<pugi::xml_document>();
    auto decl = xml->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    pugi::xml_node raiz = xml->append_child("projeto");
    Escrever(raiz, "nome", GetNome());
    Escrever(raiz, "tipo", QStringLiteral("exe"));
    Escrever(raiz, "descricao", GetDescricao());
    Escrever(raiz, "versao", GetVersao());
    Escrever(raiz, "nomeInterface", nomeInterface_);
    // An undefined address is written as empty text, which Carregar reads back as undefined.
    // Address 0 thus remains a real value.
    Escrever(raiz, "endereco", enderecoDefinido_ ? QString::number(endereco_) : QString());
    Escrever(raiz, "equipamento", equipamento_);
    pugi::xml_node exe = raiz.append_child("exe");
    pugi::xml_node ce = exe.append_child("config_equip");
    Escrever(ce, "versao", QString::number(versaoConfig_));
    // Taken from the bytes themselves, so it agrees with the hex text beside it: 3 bytes go out as
    // "3" and six digits.
    Escrever(ce, "tamanho", QString::number(config_.size()));
    Escrever(ce, "config", HexDeBytes(config_));
    pugi::xml_node ds = exe.append_child("diagramas");
    for (int i = 0; i < GetNumDiagramas(); ++i) {
        pugi::xml_node n = ds.append_child("diagrama");
        Escrever(n, "nome", GetDiagrama(i)->GetNome());
        // Relative to the folder being written to, which may not be the one the project was loaded
        // from.
        Escrever(n, "path", CaminhoRelativo(dir, GetDiagrama(i)->GetArquivoEscrito()));
    }
    pugi::xml_node cs = exe.append_child("codigos");
    for (int i = 0; i < GetNumCodigos(); ++i) {
        pugi::xml_node n = cs.append_child("codigo");
        Escrever(n, "nome", GetCodigo(i)->GetNome());
        Escrever(n, "path", CaminhoRelativo(dir, GetCodigo(i)->GetArquivoEscrito()));
    }
    pugi::xml_node ms = exe.append_child("modulos");
    for (const ValoresGlobaisModulo& m : globaisModulos) {
        pugi::xml_node n = ms.append_child("modulo");
        Escrever(n, "nome", m.nome);
        for (const ValorGlobalModulo& v : m.valores) {
            pugi::xml_node g = n.append_child("global");
            Escrever(g, "nome", v.nome);
            Escrever(g, "valor", v.valor);
        }
    }
    QString erro;
    // The project takes on the new file, XML and unmodified state only after the write succeeds;
    // after a failure it is still modified and can be saved again.
    if (!GravarArquivoProjeto(*xml, arquivo, erro)) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelSalvarEquipamento, {GetNome()}) +
                                              QStringLiteral("\r\n") + erro);
        return false;
    }
    ArquivoGravado(arquivo);
    SetXml(std::move(xml));
    SetModificado(false);
    return true;
}

// The order counts: the equipment and configuration are settled before the documents are loaded.
// When it returns false, fields read up to that point keep their new values, so the object should
// not be used as a loaded project.
bool ProjetoExe::Carregar(pugi::xml_document& projeto) {
    const QString arquivo = GetArquivo();
    try {
        auto copia = std::make_unique<pugi::xml_document>();
        // A deep copy, so the project's XML does not depend on how long the caller keeps its
        // document. The nodes read below come from this copy.
        copia->reset(projeto);
        SetXml(std::move(copia));
        const QString pasta = QFileInfo(arquivo).absolutePath();
        const pugi::xml_node raiz = GetXml().document_element();
        nomeInterface_ = QString::fromUtf8(raiz.attribute("nomeInterface").value());
        const QString end = QString::fromUtf8(raiz.attribute("endereco").value());
        // A missing attribute and an empty one both mean that no address is set.
        enderecoDefinido_ = !end.isEmpty();
        if (enderecoDefinido_) {
            const QString digitos = end.trimmed();
            const bool negativo = digitos.startsWith(u'-');
            const QStringView absoluto = QStringView(digitos).mid(negativo ? 1 : 0);
            // Text that is no number, such as "12a" or a lone "-", makes the whole load fail. A
            // number out of range, such as "-5" or "4294967296", only loses the address, with a
            // message.
            if (absoluto.isEmpty() || !std::all_of(absoluto.begin(), absoluto.end(),
                                                   [](QChar c) { return c >= u'0' && c <= u'9'; }))
                throw ErroArquivoExe("endereco");
            bool ok = false;
            const qulonglong v = absoluto.toULongLong(&ok, 10);
            if (negativo || !ok || v > 0xFFFFFFFFull) {
                // Another controller's address must never come out of a number that does not fit.
                MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kEnderecoForaDoIntervalo, {GetNome(), end}));
                enderecoDefinido_ = false;
                endereco_ = 0;
                // Marked as modified so that the next save stores the address as undefined.
                SetModificado(true);
            } else {
                endereco_ = static_cast<std::uint32_t>(v);
            }
        }
        const QString equip = QString::fromUtf8(raiz.attribute("equipamento").value());
        const pugi::xml_node exe = raiz.child("exe");
        if (!exe)
            throw ErroArquivoExe("exe");
        QString hex;
        std::uint32_t tamanhoArquivo = 0;
        if (const pugi::xml_node ce = exe.child("config_equip")) {
            versaoConfig_ = Numero32(ce, "versao");
            tamanhoArquivo = Numero32(ce, "tamanho");
            // The hex text is required only when a size is announced; a project without a
            // configuration may lack the attribute.
            if (tamanhoArquivo != 0)
                hex = Valor(ce, "config");
        }
        equipamento_ = equip;
        if (tamanhoArquivo != 0) {
            if (BytesDeHex(hex, tamanhoArquivo, config_))
                tamanhoConfig_ = tamanhoArquivo; // whole as stored: the equipment package is not asked
            else
                CompletarConfig(tamanhoArquivo, hex);
        }
        // An equipment that is not installed: the group that opens the project says so, once;
        // the project keeps what it read. One whose package is missing where the configuration
        // would need it: said once, and the configuration stays as read.
        const Equipamento* e = equipamento_.isEmpty() ? nullptr : GetEquipamento();
        // Decides what may be asked of the model. A gap with no package to fill it is only
        // reported; otherwise AdotarEquipamento fills the gaps of a model that was found. A named
        // model that is not found is passed over, while an empty name without a configuration
        // still goes to AdotarEquipamento, which throws if no model answers to it.
        const bool semConfig = versaoConfig_ == 0 || tamanhoConfig_ == 0;
        if (e && semConfig && ResolverPacote(e->PastaPacotes(), e->bpl).isEmpty())
            MostrarDialogo(TipoDialogo::Erro, Texto(textos::kErroCarregarModuloEquip) + e->NomePacote());
        else if (e || (equipamento_.isEmpty() && semConfig))
            AdotarEquipamento(equipamento_);
        AjustarConfigAoModelo();

        // Shared by the diagrams and the codes. Nodes that are not elements, such as comments, are
        // skipped, and a missing list is simply empty. A missing attribute or an empty name ends
        // the load.
        const auto documentos = [&](const char* lista, const char* item, auto adicionar) {
            for (pugi::xml_node n : exe.child(lista).children()) {
                if (n.type() != pugi::node_element)
                    continue;
                const QString nome = Valor(n, "nome");
                const QString path = Valor(n, "path");
                if (nome.isEmpty())
                    throw ErroArquivoExe(item);
                adicionar(nome, QDir::cleanPath(pasta + u'/' + ChaveParaCaminho(path)));
            }
        };
        // Read after the configuration steps, so a correction made by them is still remembered as
        // a change.
        const bool modificado = GetModificado();
        // A document that cannot be loaded (its file, or a name the group's rule refuses: it tells
        // which and why) stays, marked: a save keeps its file as it is, a build names it.
        documentos("diagramas", "diagrama", [&](const QString& nome, const QString& caminho) {
            auto d = std::make_unique<Diagrama>(this, nome, caminho);
            // A name the generated code cannot use builds nothing: said now, not at the build.
            const QString simbolo = RecusaFormaNome(TipoNome::Diagrama, nome, this);
            // Carregar stands first so that it always runs. The name is reported only for a
            // diagram that loaded, since one that did not has given its own reason.
            if (d->Carregar() && !simbolo.isEmpty() && GetMensagens())
                GetMensagens()->AddMensagem(tmErro, simbolo);
            ManterDiagrama(std::move(d));
        });
        RefazerLabels(nullptr, nullptr);
        documentos("codigos", "codigo", [&](const QString& nome, const QString& caminho) {
            // Like a diagram: one that cannot be read stays, unloaded, and keeps its file.
            auto c = std::make_unique<Codigo>(this, nome, caminho);
            c->Carregar();
            ManterCodigo(std::move(c));
        });
        // Entries are added to the list without clearing it, so a second load into the same object
        // would repeat the modules.
        for (pugi::xml_node n : exe.child("modulos").children()) {
            if (n.type() != pugi::node_element)
                continue;
            ValoresGlobaisModulo m{Valor(n, "nome"), {}};
            for (pugi::xml_node g : n.children())
                if (g.type() == pugi::node_element)
                    m.valores.push_back({Valor(g, "nome"), Valor(g, "valor")});
            globaisModulos.push_back(std::move(m));
        }
        // Adding documents while loading is no edit by the user, so the flag goes back to what it
        // was before them.
        SetModificado(modificado);
        DefinirArquivo(arquivo);
        return true;
    } catch (const ErroArquivoExe& e) {
        MostrarDialogo(TipoDialogo::Erro,
                       TextoF(textos::kNaoFoiPossivelCarregarProjetoNomeado, {arquivo}) +
                           QStringLiteral("\r\n") +
                           TextoF(textos::kValorInvalidoProjeto, {QString::fromUtf8(e.what())}));
        return false;
    } catch (const ErroProjetoExe& e) {
        // Its own box has told why.
        MostrarDialogo(TipoDialogo::Erro,
                       TextoF(textos::kNaoFoiPossivelCarregarProjetoNomeado, {arquivo}) +
                           (e.Texto().isEmpty() ? QString() : QStringLiteral("\r\n") + e.Texto()));
        return false;
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelCarregarProjetoNomeado, {arquivo}) +
                                              QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}
