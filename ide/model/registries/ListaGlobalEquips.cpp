/*
 * Builds the list of equipment models from one folder's description files and looks them up by
 * file or by name. The shared instance is created and filled on the first GetInstancia call, under
 * the mutex that Destruir also takes. Lookups scan in list order and return the first match, or
 * null.
 */
#include "ListaGlobalEquips.h"

#include <algorithm>
#include <mutex>

#include <QDir>

#include "Caminhos.h"
#include "OrdemNatural.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

ListaGlobalEquips* instancia = nullptr;
std::mutex mutexInstancia;

} // namespace

ListaGlobalEquips* ListaGlobalEquips::GetInstancia() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    if (!instancia) {
        // The folder name is matched without regard to case; if none is found, the fixed path
        // below simply yields an empty list.
        QString pasta = ProcurarSemCaixa(PastaPrograma(), QStringLiteral("Equipamentos"));
        if (pasta.isEmpty())
            pasta = PastaPrograma() + QStringLiteral("/Equipamentos");
        instancia = new ListaGlobalEquips(pasta);
        instancia->Carregar();
    }
    return instancia;
}

void ListaGlobalEquips::Destruir() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    delete instancia;
    instancia = nullptr;
}

ListaGlobalEquips::ListaGlobalEquips(const QString& p) : pasta(p) {}

ListaGlobalEquips::~ListaGlobalEquips() {
    // Destruir already holds the mutex here, so locking it again would deadlock. An instance built
    // directly leaves the shared pointer alone.
    if (instancia == this)
        instancia = nullptr;
}

void ListaGlobalEquips::Carregar() {
    Limpar();
    QDir dir(pasta);
    QFileInfoList arquivos = dir.entryInfoList(QDir::Files, QDir::NoSort);
    // This order also decides which entry GetEquipamentoPorNome returns when two descriptions
    // share a name.
    std::sort(arquivos.begin(), arquivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return MenorNatural(a.fileName(), b.fileName());
    });
    for (const QFileInfo& f : arquivos) {
        if (!f.fileName().endsWith(QLatin1String(".equip"), Qt::CaseInsensitive))
            continue;
        auto* e = new Equipamento;
        e->DefinirPastaPacotes(pasta);
        try {
            // Add follows a successful read, so an entry whose read throws is in no list and the
            // handler can delete it.
            e->Carregar(f.filePath());
            Add(e);
        } catch (const std::exception&) {
            delete e;
            MostrarDialogo(TipoDialogo::Erro, Texto(textos::kArquivoEquipamentoInvalido) + f.fileName());
        }
    }
}

Equipamento* ListaGlobalEquips::GetEquipamentoPorArquivo(const QString& arquivo) const {
    for (Equipamento* e : itens)
        if (e->arquivo == arquivo)
            return e;
    return nullptr;
}

Equipamento* ListaGlobalEquips::GetEquipamentoPorNome(const QString& nome) const {
    for (Equipamento* e : itens)
        if (e->nome == nome)
            return e;
    return nullptr;
}
