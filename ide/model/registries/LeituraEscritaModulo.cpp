/*
 * Lets a module package read and write the values of one placed block. Reads go to the block
 * itself, or to its library definition for defaults and names. Writes pass through Escrever, which
 * asks the project for permission when a user is editing and hands the setter a licence, or null
 * when the program itself writes. Refusals go through AvisoEscritaPacote, which keeps a window
 * that writes many values from opening a box for each.
 */
#include "LeituraEscritaModulo.h"

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "Projeto.h"
#include "ServicoDialogos.h"

#include <QCoreApplication>
#include <QTimer>

// An empty reason means permission. Otherwise the answer is true on every call, but the box opens
// only on the first: three refused writes in one action give one box and three refusals. Without
// an application object there is no event loop to wait for, so the flag is reset at once.
bool AvisoEscritaPacote::Recusar(const QString& razao) {
    if (razao.isEmpty())
        return false;
    // The flag is set before the box opens, because writes that arrive while the box runs its own
    // event loop must find it set.
    if (!*mostrado_) {
        *mostrado_ = true;
        MostrarDialogo(TipoDialogo::Erro, razao);
        // Armed after the box: its own event loop must not count as the next action.
        if (QCoreApplication* app = QCoreApplication::instance())
            QTimer::singleShot(0, app, [m = std::weak_ptr<bool>(mostrado_)] {
                // The timer may fire after this object is gone; the weak pointer is then empty and
                // nothing is written.
                if (const auto mostrado = m.lock())
                    *mostrado = false;
            });
        else
            *mostrado_ = false;
    }
    return true;
}

// A block without a diagram, or whose diagram has no project, is looked up in the global library
// instead.
const BlocoLib* LeituraEscritaModulo::Definicao() const {
    const Diagrama* d = bloco_->GetDono();
    const Biblioteca* bib = d != nullptr && d->GetProjeto() != nullptr ? d->GetProjeto()->GetBiblioteca()
                                                                       : Biblioteca::GetInstancia();
    return bib->GetBlocoPorArquivo(bloco_->GetCaminho());
}

template <class Escrita> void LeituraEscritaModulo::Escrever(Escrita escrever) {
    const Projeto* p = bloco_->GetProjeto();
    // A block no diagram holds is no project's: nothing builds it, nothing to ask.
    if (escrita_ == EscritaPacote::Programa || !p) {
        escrever(nullptr);
        return;
    }
    // A package's window writes value by value: the writes of one action share one box.
    const Pedido pedido = p->Pedir(Ato::Editar);
    // The licence is taken from `pedido`, which lives until this function returns, so `escrever`
    // must use it during the call and not keep it.
    if (!aviso_.Recusar(pedido.Razao()))
        escrever(&*pedido);
}

// Reads the library's default, not the value set in the placed block, which GetValorParamModulo
// gives. `valor` changes only when the result is true, and exceptions become false instead of
// reaching the package.
bool LeituraEscritaModulo::GetDefaultParamModulo(const QString& modulo, const QString& nome, QString& valor) {
    try {
        const BlocoLib* lib = Definicao();
        const ModuloProjeto* m = lib != nullptr ? lib->modulos.GetModulo(modulo) : nullptr;
        const ParamModulo* p = m != nullptr ? m->GetParam(nome) : nullptr;
        if (p == nullptr)
            return false;
        valor = p->valor;
        return true;
    } catch (...) {
        return false;
    }
}

bool LeituraEscritaModulo::GetValorParamModulo(const QString& modulo, const QString& nome, QString& valor) {
    return bloco_->GetParamModulo(modulo, nome, valor);
}

void LeituraEscritaModulo::SetValorParamModulo(const QString& modulo, const QString& nome,
                                               const QString& valor) {
    // A licence selects the block's checked setter, null its Gravar counterpart; the other writers
    // choose in the same way.
    Escrever([&](const Licenca* l) {
        if (l)
            bloco_->SetParamModulo(*l, modulo, nome, valor);
        else
            bloco_->GravarParamModulo(modulo, nome, valor);
    });
}

bool LeituraEscritaModulo::GetValorParam(const QString& nome, QString& valor) {
    return bloco_->GetParamDefault(nome, valor);
}

namespace {

// A package that writes what the block lacks would lose the user's value without a word.
void SemDestino(const BlocoLib* lib, const char* tipo, const QString& nome, const QString& valor) {
    // `tipo` carries its article ("o parâmetro", "a configuração") so that the sentence agrees in
    // gender. All four values are replaced in one arg call, so a "%2" inside the user's value
    // stays as typed.
    MostrarDialogo(TipoDialogo::Erro,
                   QString::fromUtf8("O bloco '%1' não tem %2 '%3': o valor '%4' não foi gravado.")
                       .arg(lib ? lib->nome : QString(), QString::fromUtf8(tipo), nome, valor));
}

} // namespace

void LeituraEscritaModulo::SetValorParam(const QString& nome, const QString& valor) {
    // The name is checked inside the callback, after the gate, so a refused write shows only the
    // refusal. When the library block is not found there is nothing to check against and the write
    // goes ahead.
    Escrever([&](const Licenca* l) {
        const BlocoLib* lib = Definicao();
        if (lib && !lib->params.GetParam(nome))
            SemDestino(lib, "o parâmetro", nome, valor);
        else if (l)
            bloco_->SetParamDefault(*l, nome, valor);
        else
            bloco_->GravarParamDefault(nome, valor);
    });
}

bool LeituraEscritaModulo::GetValorConfig(const QString& nome, QString& valor) {
    return bloco_->GetConfigDefault(nome, valor);
}

void LeituraEscritaModulo::SetValorConfig(const QString& nome, const QString& valor) {
    // The same order as for parameters, checked against the library's configurations.
    Escrever([&](const Licenca* l) {
        const BlocoLib* lib = Definicao();
        if (lib && !lib->configs.GetConfig(nome))
            SemDestino(lib, "a configuração", nome, valor);
        else if (l)
            bloco_->SetConfigDefault(*l, nome, valor);
        else
            bloco_->GravarConfigDefault(nome, valor);
    });
}

bool LeituraEscritaModulo::GetNomeVar(const QString& nome, QString& nomeVM) {
    const BlocoLib* lib = Definicao();
    if (lib == nullptr)
        return false;
    // Parameters are no variables of the program.
    if (lib->vars.GetVar(nome) == nullptr && lib->configs.GetConfig(nome) == nullptr &&
        lib->acumuladores.GetAcumulador(nome) == nullptr)
        return false;
    // Joins block name, instance id and variable name: block "pid" with id 7 and variable
    // "entrada" gives "pid_7_entrada". The id keeps two instances of one block apart.
    nomeVM = lib->nome + u'_' + QString::number(bloco_->GetId()) + u'_' + nome;
    return true;
}

// The search fills a local pointer, so the caller's `lista` keeps its value when there is no
// equipment or no such list.
bool LeituraEscritaModulo::GetListaEquipamento(const QString& nome, EquipLista*& lista) {
    EquipLista* l = nullptr;
    if (equipamento_ == nullptr || !equipamento_->GetLista(nome, &l))
        return false;
    lista = l;
    return true;
}

bool LeituraEscritaModulo::GetTamanhoArray(const QString& nome, int& tamanho) {
    return bloco_->GetTamanhoArray(nome, tamanho);
}

void LeituraEscritaModulo::SetTamanhoArray(const QString& nome, int tamanho) {
    // Unlike parameters and configurations, the name is not checked against the library here; it
    // goes to the block as given.
    Escrever([&](const Licenca* l) {
        if (l)
            bloco_->SetTamanhoArray(*l, nome, tamanho);
        else
            bloco_->GravarTamanhoArray(nome, tamanho);
    });
}

ComponenteProjeto* LeituraEscritaModulo::GetDiagrama() {
    // Null for a block that no diagram holds, so the package has to test it; GetNomeDiagrama
    // answers an empty name in that case.
    return bloco_->GetDono();
}

QString LeituraEscritaModulo::GetNomeDiagrama() {
    const Diagrama* d = bloco_->GetDono();
    return d != nullptr ? d->GetNome() : QString();
}
