#include "ListaGlobalBPLs.h"

#include <mutex>

#include <QDir>
#include <QLibrary>

#include "Caminhos.h"
#include "ContratoModulo.h"
#include "ExportacaoPacote.h"
#include "PacotesCarregados.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

ListaGlobalBPLs* instancia = nullptr;
std::mutex mutexInstancia;

} // namespace

ListaGlobalBPLs* ListaGlobalBPLs::GetInstancia() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    if (!instancia) {
        QString pasta = ProcurarSemCaixa(PastaPrograma(), QStringLiteral("Modulos"));
        if (pasta.isEmpty())
            pasta = PastaPrograma() + QStringLiteral("/Modulos");
        instancia = new ListaGlobalBPLs(pasta);
        instancia->Carregar();
    }
    return instancia;
}

void ListaGlobalBPLs::Destruir() {
    std::lock_guard<std::mutex> trava(mutexInstancia);
    delete instancia;
    instancia = nullptr;
}

ListaGlobalBPLs::ListaGlobalBPLs(const QString& pasta) : pasta_(pasta) {}

ListaGlobalBPLs::~ListaGlobalBPLs() {
    if (instancia == this)
        instancia = nullptr;
    // The packages stay loaded (PacotesCarregados): only the entries go.
    Limpar();
}

void ListaGlobalBPLs::Carregar() {
    const QString pastaMsg = QDir::toNativeSeparators(pasta_) + QDir::separator();
    for (const QFileInfo& f : ArquivosDePacote(pasta_)) {
        auto* m = new ModuloInfo;
        m->arquivo = f.filePath();
        QString motivo;
        m->pacote = CarregarPacote(f.filePath(), &motivo);
        bool ok = m->pacote != nullptr;
        if (ok) {
            try {
                // Start code, under the module's mark only while it runs: a box after it is no
                // package's.
                if (const ExportacaoPacote<FnModuleInfo> fn(m->pacote, contrato_modulo::kModuleInfo); fn) {
                    int flags = 0;
                    fn(&m->nome, &m->descricao, &flags);
                    m->DefinirFlags(static_cast<std::uint32_t>(flags));
                    // Without an id no block, build or window can reach the module: one that
                    // answers none is refused here, by its file, not later by a name it lacks.
                    if (!ModuloInfo::IdValido(m->nome)) {
                        ok = false;
                        motivo = QStringLiteral("%1: %2 não deu um id de módulo válido")
                                     .arg(f.fileName(), contrato_modulo::kModuleInfo);
                    }
                }
            } catch (...) {
                ok = false;
                motivo = QStringLiteral("%1: o pacote falhou em %2")
                             .arg(f.fileName(), contrato_modulo::kModuleInfo);
            }
        }
        if (!ok) {
            // The reason on a line of its own: what the probe saw, or what the loader refused.
            MostrarDialogo(TipoDialogo::Erro,
                           TextoF(textos::kModuloNaoCarregado, {pastaMsg, f.fileName()}) + u'\n' + motivo);
            delete m;
            continue;
        }
        Add(m);
    }
}

ModuloInfo* ListaGlobalBPLs::GetModulo(const QString& nome) const {
    for (ModuloInfo* m : itens)
        if (m->nome == nome)
            return m;
    return nullptr;
}
