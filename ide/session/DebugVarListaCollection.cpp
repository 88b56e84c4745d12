/*
 * Keeps a shared set of watch lists behind GetInstancia, which creates it empty on first use, so
 * values come back untranslated until Carregar has read a folder.
 */
#include "DebugVarListaCollection.h"

#include <Caminhos.h>

#include <QDir>
#include <QFileInfo>

namespace {

std::unique_ptr<DebugVarListaCollection>& Instancia() {
    static std::unique_ptr<DebugVarListaCollection> i;
    return i;
}

} // namespace

DebugVarListaCollection* DebugVarListaCollection::GetInstancia() {
    auto& i = Instancia();
    if (!i)
        i = std::make_unique<DebugVarListaCollection>();
    return i.get();
}

// Pointers obtained from GetInstancia dangle after this; the next GetInstancia builds a new, empty
// collection.
void DebugVarListaCollection::Destruir() {
    Instancia().reset();
}

void DebugVarListaCollection::Carregar() {
    const QString pasta = ProcurarSemCaixa(PastaPrograma(), "ListasDebug");
    Carregar(pasta.isEmpty() ? PastaPrograma() + "/ListasDebug" : pasta);
}

void DebugVarListaCollection::Carregar(const QString& pasta) {
    const QDir dir(pasta);
    if (!dir.exists())
        return;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (f.suffix().compare("list", Qt::CaseInsensitive) != 0)
            continue;
        // Only the last suffix is dropped: "a.b.list" gives a list named "a.b".
        auto lista = std::make_unique<DebugVarLista>(f.completeBaseName());
        if (lista->Carregar(f.filePath()))
            listas_.push_back(std::move(lista));
    }
}

QString DebugVarListaCollection::GetTexto(const QString& nomeLista, const QString& valor) const {
    // Names compare case-sensitively and the first list loaded wins; an unknown name gives the
    // value back unchanged.
    for (const auto& l : listas_)
        if (l->GetNome() == nomeLista)
            return l->Traduzir(valor);
    return valor;
}

void DebugVarListaCollection::GetNomes(QStringList& nomes) const {
    nomes.clear();
    nomes.append(QString());
    for (const auto& l : listas_)
        nomes.append(l->GetNome());
}
