/*
 * Carries trend log blocks from their creation to the module table. A new block takes its file id
 * from a counter kept in the project's globals and starts with six storage blocks. Before the
 * build, PreCompilar sizes the data arrays from `num_blocks`. Compilar then reads all blocks into
 * LogLido records, compares their total size with the equipment's storage, looks for repeated file
 * ids, and writes source once all of that has passed. A failed build therefore leaves `codigo`
 * empty and its reasons in `erros`.
 */
#include "ModuloTLOG.h"

#include <vector>

#include "EmissorTabela.h"
#include "EquipLista.h"
#include "ExportaProtegido.h"
#include "NumerosModulo.h"

namespace tlog {

namespace {

const QString kModulo = QString::fromLatin1(kId);

// One block's values as the table needs them. They may be used once LerLog has returned true for
// the block; after a failure some may still hold their initial values.
struct LogLido {
    LeituraEscritaModuloGenerica* bloco = nullptr;
    qint64 fileId = 0;
    qint64 numBlocos = 0;
    QString variavel; // VM symbol of the block variable the library names
    bool incluiNome = false;
    QString descricao;
};

// Reads one block; each fault is an error line on it.
bool LerLog(LeituraEscritaModuloGenerica& bloco, LogLido& log, ListaErrosModulo& erros) {
    // Faults are collected instead of returning at the first, so a block with a bad file id and a
    // bad size gets both lines in one build.
    bool ok = true;
    const QString fileId = ValorModulo(bloco, "file_id");
    if (!kit::TextoParaInteiroEntre(fileId, 0, 65535, log.fileId)) {
        kit::ErroBloco(&erros, QString::fromUtf8(kErroFileId).arg(fileId), &bloco);
        ok = false;
    }
    const QString numBlocos = ValorModulo(bloco, "num_blocks");
    if (!kit::TextoParaInteiroEntre(numBlocos, 0, 255, log.numBlocos)) {
        kit::ErroBloco(&erros, QString::fromUtf8(kErroNumBlocos).arg(numBlocos), &bloco);
        ok = false;
    }
    QString var;
    bloco.GetDefaultParamModulo(kModulo, QStringLiteral("var"), var);
    // The order matters: GetNomeVar fills `log.variavel`, and NomeValido then tests that symbol,
    // which goes into the source as it stands.
    if (var.isEmpty() || !bloco.GetNomeVar(var, log.variavel) ||
        !kit::EmissorTabela::NomeValido(log.variavel)) {
        kit::ErroBloco(&erros, QString::fromUtf8(kErroVariavel).arg(var), &bloco);
        ok = false;
    }
    log.incluiNome = IncluiNome(bloco);
    log.descricao = ValorModulo(bloco, "description");
    return ok;
}

// Blocks of the controller's trend log storage: (A - 1) x B from the equipment's list; false when
// the list does not give it.
bool Capacidade(LeituraEscritaModuloGenerica& bloco, qint64& capacidade) {
    EquipLista* lista = nullptr;
    if (!bloco.GetListaEquipamento(QStringLiteral("Trendlogs"), lista) || lista == nullptr ||
        lista->Count() < 2)
        return false;
    qint64 a = 0;
    qint64 b = 0;
    if (!kit::TextoParaInteiroEntre(lista->Item(0), INT32_MIN, INT32_MAX, a) ||
        !kit::TextoParaInteiroEntre(lista->Item(1), INT32_MIN, INT32_MAX, b))
        return false;
    // A list of "11" and "20" gives (11 - 1) * 20 = 200 blocks. Both factors were held to 32 bits,
    // so the 64-bit product cannot overflow.
    capacidade = (a - 1) * b;
    return true;
}

} // namespace

QString ValorModulo(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString valor;
    if (!bloco.GetValorParamModulo(kModulo, QString::fromLatin1(nome), valor))
        return {};
    return valor;
}

// Needs the exact text "true"; a missing default or another spelling counts as no.
bool IncluiNome(LeituraEscritaModuloGenerica& bloco) {
    QString valor;
    return bloco.GetDefaultParamModulo(kModulo, QStringLiteral("include_name"), valor) &&
           valor == QLatin1String("true");
}

// With the counter at "7" the block gets file id 7 and the counter becomes "8". Without a counter
// it starts at 0, and with null globals the id is 0 for each new block, which Compilar reports
// once two of them meet.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    const QString contador = QStringLiteral("current_file_id");
    qint64 id = 0;
    QString texto;
    if (globais != nullptr && globais->GetGlobal(kModulo, contador, texto)) {
        // A counter that is no number starts again; the build tells duplicates apart.
        if (!kit::TextoParaInteiroEntre(texto, 0, 65535, id))
            id = 0;
    } else if (globais != nullptr) {
        globais->SetGlobal(kModulo, contador, QStringLiteral("0"));
    }
    bloco.SetValorParamModulo(kModulo, QStringLiteral("file_id"), QString::number(id));
    // After id 65535 the counter holds "65536", which the range check above refuses, so the next
    // block starts again at 0.
    if (globais != nullptr)
        globais->SetGlobal(kModulo, contador, QString::number(id + 1));
    bloco.SetValorParamModulo(kModulo, QStringLiteral("num_blocks"), QStringLiteral("6"));
    // The file's room as the page and the build keep it: two per block.
    bloco.SetTamanhoArray(QString::fromLatin1(kArrayDados), 2 * 6);
    QString incluiNome;
    const bool temIncluiNome =
        bloco.GetDefaultParamModulo(kModulo, QStringLiteral("include_name"), incluiNome);
    bloco.SetValorParamModulo(kModulo, QStringLiteral("description"),
                              temIncluiNome ? QStringLiteral("Historico") : QString());
}

// "6" gives an array of 12. A block without the value is sized as if it held 12, giving 24; the
// value itself is not written back.
void PreCompilar(const ListaBlocosModulo& blocos) {
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
        QString texto;
        if (!bloco->GetValorParamModulo(kModulo, QStringLiteral("num_blocks"), texto))
            texto = QStringLiteral("12");
        qint64 n = 0;
        if (kit::TextoParaInteiroEntre(texto, 0, 255, n))
            bloco->SetTamanhoArray(QString::fromLatin1(kArrayDados), static_cast<int>(2 * n));
    }
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    codigo.clear();
    std::vector<LogLido> logs;
    bool lidos = true;
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
        LogLido log;
        log.bloco = bloco;
        // LerLog must stay on the left of `&&`: with `lidos` first, the blocks after a faulty one
        // would be skipped and their errors lost.
        lidos = LerLog(*bloco, log, erros) && lidos;
        logs.push_back(std::move(log));
    }
    if (!lidos)
        return false;

    // Storage belongs to the equipment, not to one log, so it is asked for through the first block
    // and its errors are put there. With a capacity of 200, logs of 120 and 90 blocks add up to
    // 210 and are refused.
    if (!logs.empty()) {
        LeituraEscritaModuloGenerica* primeiro = logs.front().bloco;
        qint64 capacidade = 0;
        if (!Capacidade(*primeiro, capacidade)) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroTrendlogs), primeiro);
            return false;
        }
        qint64 soma = 0;
        for (const LogLido& log : logs)
            soma += log.numBlocos;
        if (soma > capacidade) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroEspaco), primeiro);
            return false;
        }
    }
    // File ids are numbers: "7" and "07" name the same file.
    for (std::size_t j = 0; j < logs.size(); ++j)
        for (std::size_t i = 0; i < logs.size(); ++i)
            if (i != j && logs[i].fileId == logs[j].fileId) {
                kit::ErroBloco(&erros, QString::fromUtf8(kErroDuplicado), logs[j].bloco);
                kit::ErroBloco(&erros, QString::fromUtf8(kErroMesmoId), logs[i].bloco);
                return false;
            }

    kit::EmissorTabela tabela(codigo);
    for (const LogLido& log : logs)
        tabela.ImportVar(log.variavel, QStringLiteral("u32"));
    tabela.ExportLabel(QStringLiteral("__module_tlog_table"));
    tabela.Label(QStringLiteral("__module_tlog_table"));
    tabela.Dd(static_cast<qint64>(logs.size()));
    // Descriptions are gathered apart and appended after the last entry, so that the entries
    // follow one another without text between them.
    QStringList textos;
    kit::EmissorTabela strings(textos);
    int contador = 0;
    for (const LogLido& log : logs) {
        tabela.Dw(log.fileId);
        tabela.Endereco(log.variavel);
        tabela.Db(log.numBlocos);
        // An entry without a description ends here, one address shorter than the others.
        if (!log.incluiNome)
            continue;
        // Counts just the logs with a description: if the first and third have one, their labels
        // end in 0 and 1.
        const QString label = QStringLiteral("tlog_stringlabel_%1").arg(contador++);
        tabela.Endereco(label);
        strings.EntradaTexto(label, log.descricao);
    }
    tabela.Comentario(QStringLiteral("----- String list ------------------------------------"));
    codigo << textos;
    return true;
}

} // namespace tlog
