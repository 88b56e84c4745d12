// A module package of the equipment build tests, id "tstm": an init and a cycle entry on the
// controller side, a table built from its blocks, the project's globals and a pre-compile step.
// Built with SO_EXEC it is "tsex", a module with only a cycle entry that no block uses; built with
// SEM_USA_GLOBAIS it is "tsgl", the table module without the flag that asks for the globals.
//
// Its table lists, for every block, the address of the block's variable "v" and the block's
// module value "canal" (a byte). The globals steer it: "passo" is set by _Precompile (and must be
// there for _Compile), "recusar" = "sim" makes _Precompile refuse, "estranho" = "sim" makes
// _Compile report an error about an object that is no block of the project, "lixo" = "sim" makes
// it hand back a table that does not assemble. Like the shipped packages it leaves a copy of its
// table in the project's OBJ folder ("<id>.txt").
#include <cstdint>

#include <QDir>
#include <QFile>

#include "ContratoModulo.h"

namespace {

#ifdef SO_EXEC
const QString kId = QStringLiteral("tsex");
#elif defined(SEM_USA_GLOBAIS)
const QString kId = QStringLiteral("tsgl");
#else
const QString kId = QStringLiteral("tstm");
#endif

bool Byte(const QString& texto) {
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok && v >= 0 && v <= 255;
}

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = kId;
#ifdef SO_EXEC
    *descricao = QStringLiteral("Ciclo de teste");
    *flags = static_cast<int>(fmTemExec);
#elif defined(SEM_USA_GLOBAIS)
    *descricao = QStringLiteral("Tabela sem globais");
    *flags = static_cast<int>(fmTemExec | fmTemTabela);
#else
    *descricao = QStringLiteral("Tabela de teste");
    *flags = static_cast<int>(fmTemInit | fmTemExec | fmTemTabela | fmUsaGlobais | fmTemPrecompile);
#endif
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "2.0";
}

DRAVIK_EXPORTA bool _Precompile(ListaBlocosModulo* blocos, LeituraEscritaModuloGlobaisGenerica* globais) {
    try {
        QString recusar;
        if (globais->GetGlobal(kId, QStringLiteral("recusar"), recusar) && recusar == u"sim")
            return false;
        globais->SetGlobal(kId, QStringLiteral("passo"), QString::number(blocos->Count()));
        return true;
    } catch (...) {
        return false;
    }
}

DRAVIK_EXPORTA bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
                             LeituraEscritaModuloGlobaisGenerica* globais) {
    try {
        QString passo, estranho;
        if (globais == nullptr || !globais->GetGlobal(kId, QStringLiteral("passo"), passo)) {
            erros->push_back({QStringLiteral("tstm: sem pré-compilação"), nullptr});
            return false;
        }
        if (globais->GetGlobal(kId, QStringLiteral("estranho"), estranho) && estranho == u"sim") {
            // An object the program never handed out: it must not be taken for a block.
            erros->push_back({QStringLiteral("tstm: objeto estranho"),
                              reinterpret_cast<BlocoProjetoExe*>(static_cast<std::uintptr_t>(0x10))});
            return false;
        }
        QStringList imports, linhas;
        bool ok = true;
        for (LeituraEscritaModuloGenerica* b : blocos->itens) {
            QString canal, var;
            if (!b->GetValorParamModulo(kId, QStringLiteral("canal"), canal) || !Byte(canal)) {
                erros->push_back(
                    {QStringLiteral("tstm: canal inválido em ") + b->GetNomeDiagrama(), b->GetBloco()});
                if (canal == u"dois") // a second line about the same block
                    erros->push_back({QStringLiteral("tstm: canal sem número"), b->GetBloco()});
                ok = false;
                continue;
            }
            if (!b->GetNomeVar(QStringLiteral("v"), var)) {
                erros->push_back({QStringLiteral("tstm: bloco sem v"), b->GetBloco()});
                ok = false;
                continue;
            }
            imports << QStringLiteral(".import var ") + var + QStringLiteral(" Float");
            linhas << QStringLiteral(".dd &") + var << QStringLiteral(".db ") + canal;
        }
        if (!ok)
            return false;
        QString lixo;
        if (globais->GetGlobal(kId, QStringLiteral("lixo"), lixo) && lixo == u"sim")
            *codigo << QStringLiteral("isto nao monta");
        *codigo << imports << QStringLiteral(".export label __module_") + kId + QStringLiteral("_table")
                << QStringLiteral("__module_") + kId + QStringLiteral("_table:")
                << QStringLiteral(".dd ") + passo << QStringLiteral(".dd ") + QString::number(blocos->Count())
                << linhas;
        const QString pasta = globais->GetDiretorioProjeto() + QStringLiteral("/OBJ");
        QDir().mkpath(pasta);
        QFile copia(pasta + u'/' + kId + QStringLiteral(".txt"));
        if (copia.open(QIODevice::WriteOnly))
            copia.write(codigo->join(u'\n').toUtf8());
        return true;
    } catch (...) {
        return false;
    }
}
