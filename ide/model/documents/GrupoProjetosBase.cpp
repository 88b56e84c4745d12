/*
 * Puts the state gate and the naming rule behind one set of calls, which either return the reason,
 * show it in a box, or show it and return a Pedido. The state is asked first, so a name is judged
 * only when the act itself may happen.
 */
#include "GrupoProjetosBase.h"

#include "Diagrama.h"
#include "Projeto.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"

QString GrupoProjetosBase::RecusaNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                                      const ComponenteProjeto* excluido) const {
    if (QString r = Recusa(ato, projeto); !r.isEmpty())
        return r;
    // Here `projeto` is the project being renamed, not the one that holds the name, and `excluido`
    // plays no part.
    if (tipo == TipoNome::Projeto)
        return RecusaNomeProjeto(this, nome, projeto);
    return RecusaNomeDocumento(tipo, projeto, nome, excluido);
}

bool GrupoProjetosBase::Recusar(Ato ato, const Projeto* projeto) const {
    const QString r = Recusa(ato, projeto);
    if (!r.isEmpty())
        MostrarDialogo(TipoDialogo::Erro, r);
    return !r.isEmpty();
}

bool GrupoProjetosBase::RecusarNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                                    const ComponenteProjeto* excluido) const {
    const QString r = RecusaNome(ato, tipo, projeto, nome, excluido);
    if (!r.isEmpty())
        MostrarDialogo(TipoDialogo::Erro, r);
    return !r.isEmpty();
}

Pedido GrupoProjetosBase::Licenciar(Ato ato, const Projeto* projeto) const {
    QString r = Recusa(ato, projeto);
    if (!r.isEmpty())
        MostrarDialogo(TipoDialogo::Erro, r);
    // The reason moves only after the box has shown it; when not empty, it makes the answer false.
    return Pedido(ato, projeto, &GetEstado(), std::move(r));
}

Pedido GrupoProjetosBase::LicenciarNome(Ato ato, TipoNome tipo, const Projeto* projeto, const QString& nome,
                                        const ComponenteProjeto* excluido) const {
    QString r = RecusaNome(ato, tipo, projeto, nome, excluido);
    if (!r.isEmpty())
        MostrarDialogo(TipoDialogo::Erro, r);
    return Pedido(ato, projeto, &GetEstado(), std::move(r));
}

bool GrupoProjetosBase::RenomearDiagrama(Projeto* projeto, Diagrama* diagrama, const QString& nome) {
    // An unchanged name succeeds before the gate is asked, so it shows no box even during a build.
    if (nome == diagrama->GetNome())
        return true;
    const Pedido pedido = LicenciarNome(Ato::Renomear, TipoNome::Diagrama, projeto, nome, diagrama);
    // The && matters: dereferencing a refused Pedido throws.
    return pedido && projeto->RenomearDiagrama(*pedido, diagrama, nome);
}
