#include "EstadoGrupo.h"

#include <algorithm>
#include <stdexcept>

#include "GrupoProjetosBase.h"
#include "Projeto.h"
#include "Textos.h"

namespace {

// The act as the refusal names it: "Aguarde o fim da compilação ou cancele-a antes de <verbo>."
const char* Verbo(Ato ato) {
    switch (ato) {
    case Ato::Abrir:
        return "carregar outro projeto";
    case Ato::NovoProjeto:
    case Ato::ImportarProjeto:
    case Ato::NovoDiagrama:
    case Ato::NovoCodigo:
        return "adicionar";
    case Ato::Remover:
    case Ato::RemoverProjeto:
        return "remover";
    case Ato::Renomear:
        return "renomear";
    case Ato::Ordenar:
        return "alterar a ordem";
    case Ato::Opcoes:
        return "alterar as opções";
    case Ato::Variaveis:
        return "alterar as variáveis";
    case Ato::Editar:
        return "alterar";
    case Ato::Recarregar:
        return "descartar as alterações";
    case Ato::Compilar:
        return "compilar";
    case Ato::Limpar:
        return "limpar";
    case Ato::Instalar:
        return "instalar";
    case Ato::SalvarComo:
        return "salvar como";
    case Ato::Download:
        return "fazer o download";
    case Ato::Conectar:
        return "conectar";
    default:
        return "";
    }
}

// A build reads the projects it builds until it ends: whatever changes what it reads waits.
bool RecusadoNaCompilacao(Ato ato) {
    switch (ato) {
    case Ato::Ativar:
    case Ato::Depurar:
    case Ato::Consultar:
    case Ato::CompilarOuCancelar:
        return false;
    default:
        return true;
    }
}

// Acts on the group's list of projects: any build reads it.
bool DoGrupo(Ato ato) {
    switch (ato) {
    case Ato::Fechar:
    case Ato::Abrir:
    case Ato::NovoGrupo:
    case Ato::NovoProjeto:
    case Ato::ImportarProjeto:
    case Ato::RemoverProjeto:
    case Ato::Compilar:
    case Ato::Limpar:
    case Ato::Instalar:
    case Ato::Download:
    case Ato::Conectar:
    case Ato::SalvarComo:
        return true;
    default:
        return false;
    }
}

// Acts that change what the session reads of the project it debugs, or the names it shows: the
// controller runs the block order it was given, under the project's name at connect.
bool MudaDepurado(Ato ato) {
    switch (ato) {
    case Ato::RemoverProjeto:
    case Ato::Remover:
    case Ato::Renomear:
    case Ato::Ordenar:
    case Ato::Editar:
    case Ato::Recarregar:
    case Ato::Variaveis:
    case Ato::NovoCodigo:
        return true;
    default:
        return false;
    }
}

QString U8(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

unsigned EstadoGrupo::Estados() const {
    const unsigned e = (Compilando() ? kCompilando : 0u) | (depurando_ ? kDepurando : 0u);
    return e ? e : static_cast<unsigned>(kOcioso);
}

bool EstadoGrupo::Compilando(const Projeto* projeto) const {
    return compilandoTodos_ ||
           std::find(compilados_.begin(), compilados_.end(), projeto) != compilados_.end();
}

void EstadoGrupo::IniciarCompilacao(std::vector<const Projeto*> projetos) {
    compilados_ = std::move(projetos);
    compilandoTodos_ = false;
    emit Mudou();
}

void EstadoGrupo::IniciarCompilacaoTodos() {
    compilados_.clear();
    compilandoTodos_ = true;
    emit Mudou();
}

void EstadoGrupo::TerminarCompilacao() {
    if (!Compilando())
        return;
    compilados_.clear();
    compilandoTodos_ = false;
    emit Mudou();
}

void EstadoGrupo::SetDepurado(Projeto* projeto, bool rodando) {
    rodando = projeto && rodando;
    if (depurando_ == (projeto != nullptr) && depurado_ == projeto && rodando_ == rodando)
        return;
    depurando_ = projeto != nullptr;
    depurado_ = projeto;
    rodando_ = rodando;
    emit Mudou();
}

void EstadoGrupo::SetRodando(bool rodando) {
    if (!depurando_ || rodando_ == rodando)
        return;
    rodando_ = rodando;
    emit Mudou();
}

QString EstadoGrupo::Recusa(Ato ato, const Projeto* projeto) const {
    if (Compilando() && RecusadoNaCompilacao(ato) && (DoGrupo(ato) || !projeto || Compilando(projeto)))
        return ato == Ato::Fechar || ato == Ato::NovoGrupo
                   ? Texto(textos::kAguardeCompilacao)
                   : TextoF(textos::kAguardeCompilacaoAntes, {U8(Verbo(ato))});
    if (!depurando_)
        return {};
    switch (ato) {
    case Ato::Abrir:
        return U8("Desconecte o equipamento antes de carregar outro projeto.");
    case Ato::NovoGrupo:
    case Ato::NovoProjeto:
        return U8("Não é possível criar novo projeto enquanto um equipamento estiver em modo de debug.");
    case Ato::NovoDiagrama:
        return Texto(textos::kDiagramaDuranteDebug);
    case Ato::Opcoes:
        return U8("Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.");
    case Ato::Ativar:
        return Texto(textos::kAtivarDuranteDebug);
    default:
        break;
    }
    if (projeto && projeto == depurado_.Get() && MudaDepurado(ato))
        return TextoF(textos::kDesconecteAntes, {U8(Verbo(ato))});
    return {};
}

const Licenca& Pedido::operator*() const {
    if (!razao_.isEmpty())
        throw std::logic_error("a refused change has no licence");
    return licenca_;
}

Pedido EstadoGrupo::Pedir(Ato ato, const Projeto* projeto, const std::function<QString()>& regra) const {
    QString razao = Recusa(ato, projeto);
    if (razao.isEmpty() && regra)
        razao = regra();
    return Pedido(ato, projeto, this, std::move(razao));
}

namespace {

// A project its group does not list yet: one being made, filled in before it joins the list.
bool ForaDaLista(const Projeto& projeto) {
    const GrupoProjetosBase* g = projeto.GetGrupo();
    if (!g)
        return true;
    for (int i = 0; i < g->GetNumProjetos(); ++i)
        if (g->GetProjeto(i) == &projeto)
            return false;
    return true;
}

} // namespace

void Licenca::Exigir(const Projeto* projeto) const {
    // A project of a group takes only its own gate's licences: a gate made on the side would
    // allow anything.
    const bool dePortao = projeto && (!projeto->GetGrupo() || &projeto->GetGrupo()->GetEstado() == portao_);
    if (projeto && projeto == projeto_ && dePortao)
        return;
    // The licence that adds a project to a group's list also fills in the new project.
    if (projeto && !projeto_ && ForaDaLista(*projeto) && dePortao)
        return;
    throw std::logic_error("a licence used on another project than the one it was asked for");
}

void Licenca::ExigirLista(const EstadoGrupo& portao) const {
    if (projeto_ || &portao != portao_)
        throw std::logic_error("a licence used on another list than the group's it was asked for");
}

bool PerguntarComLicenca(Ato ato, const std::function<const Projeto*()>& projeto,
                         const std::function<bool()>& perguntar,
                         const std::function<void(const Licenca&)>& aplicar) {
    const Projeto* antes = projeto();
    if (!antes || !antes->Licenciar(ato) || !perguntar())
        return false;
    const Projeto* p = projeto();
    if (!p)
        return false;
    const Pedido pedido = p->Licenciar(ato);
    if (!pedido)
        return false;
    aplicar(*pedido);
    return true;
}
