/*
 * Names new tag blocks and turns the project's tag blocks into the source of the module's table.
 * Valor reads each block's parameters, CodigoTipo maps the type, and Compilar works in two passes:
 * it validates every block into a TagLida, then emits lines only if no error was found. The naming
 * counter lives in the project's globals, or in a function static without them.
 */
#include "ModuloTAGS.h"

#include <vector>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "NumerosModulo.h"

namespace tags {

namespace {

const QString kModulo = QString::fromLatin1(kId);
const QString kContador = QStringLiteral("next_tag");

struct TagLida {
    LeituraEscritaModuloGenerica* bloco = nullptr;
    QString nome;
    int tipo = -1;
    QString variavel;
};

} // namespace

// Null and empty stay distinct: null means the parameter is absent, while one present without text
// comes back as a non-null "".
QString Valor(LeituraEscritaModuloGenerica& bloco, const char* nome, bool biblioteca) {
    QString valor;
    const bool tem = biblioteca ? bloco.GetDefaultParamModulo(kModulo, QString::fromLatin1(nome), valor)
                                : bloco.GetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
    return tem ? (valor.isNull() ? QStringLiteral("") : valor) : QString();
}

int CodigoTipo(const QString& tipo) {
    static const QStringList kTipos = {"bool", "int", "float"};
    return static_cast<int>(kTipos.indexOf(tipo));
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    // Without a project the run's own count; with one, a counter that survives the session so
    // placed tags never meet an earlier default name.
    static qint64 contadorSessao = 1;
    qint64 n = contadorSessao;
    QString texto;
    if (globais != nullptr) {
        // An absent or out-of-range counter restarts at 1. A stored "7" gives Tag_7 and writes
        // back "8".
        n = 1;
        if (globais->GetGlobal(kModulo, kContador, texto) &&
            !kit::TextoParaInteiroEntre(texto, 1, INT32_MAX, n))
            n = 1;
    }
    bloco.SetValorParamModulo(kModulo, QStringLiteral("name"), QStringLiteral("Tag_%1").arg(n));
    if (globais != nullptr)
        globais->SetGlobal(kModulo, kContador, QString::number(n + 1));
    else
        contadorSessao = n + 1;
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    std::vector<TagLida> lidas;
    bool ok = true;
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
        TagLida t;
        t.bloco = bloco;
        t.nome = Valor(*bloco, "name");
        // Compares without case, so "Sala" and "SALA" collide, as do two blocks without a name.
        // The break keeps it to one such error per block.
        for (const TagLida& anterior : lidas)
            if (anterior.nome.compare(t.nome, Qt::CaseInsensitive) == 0) {
                kit::ErroBloco(&erros, QString::fromUtf8(kErroDuplicado), bloco);
                ok = false;
                break;
            }
        const QString tipo = Valor(*bloco, "type", true);
        t.tipo = CodigoTipo(tipo);
        if (t.tipo < 0) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroTipo).arg(tipo), bloco);
            ok = false;
        }
        const QString var = Valor(*bloco, "var", true);
        if (var.isEmpty() || !bloco->GetNomeVar(var, t.variavel) ||
            !kit::EmissorTabela::NomeValido(t.variavel)) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroVariavel).arg(var), bloco);
            ok = false;
        }
        // A faulty block is kept too, so later blocks are still checked against its name and one
        // run reports all errors.
        lidas.push_back(t);
    }
    if (!ok)
        return false;

    QStringList linhas;
    kit::EmissorTabela tabela(linhas);
    for (const TagLida& t : lidas)
        tabela.ImportVar(t.variavel, QStringLiteral("u8"));
    tabela.ExportLabel(QStringLiteral("__module_tags_table"));
    tabela.Label(QStringLiteral("__module_tags_table"));
    // Layout: the count, then per tag the name's address, the type code and the variable's
    // address; the names follow all records. Two tags give 2, two records, then strings_0 and
    // strings_1.
    tabela.Dd(static_cast<qint64>(lidas.size()));
    for (std::size_t i = 0; i < lidas.size(); ++i) {
        tabela.Endereco(QStringLiteral("__module_tags_strings_%1").arg(i));
        tabela.Db(lidas[i].tipo);
        tabela.Endereco(lidas[i].variavel);
    }
    for (std::size_t i = 0; i < lidas.size(); ++i) {
        tabela.Label(QStringLiteral("__module_tags_strings_%1").arg(i));
        tabela.Texto(lidas[i].nome);
    }
    // Appended only here, so a failed run leaves `codigo` untouched.
    codigo << linhas;
    return true;
}

} // namespace tags
