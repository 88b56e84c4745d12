/*
 * Checks each block, sorts the accepted ones into messages and tags, and writes the table from
 * them. Compilar makes the object for a block, lets it read its values and stores it only if its
 * variable name is valid; GerarTabela then asks each stored object for its entry. Refused blocks
 * add an error line and the loop goes on, so one run reports faults in several blocks. An instance
 * serves one run, since its lists are not cleared.
 */
#include "SMSCompiler.h"

#include <algorithm>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "KyBloco_MESSAGE.h"
#include "KyBloco_RecvBOOL.h"
#include "KyBloco_RecvFLOAT.h"
#include "KyBloco_RecvINT.h"
#include "KyBloco_SendBOOL.h"
#include "KyBloco_SendFLOAT.h"
#include "KyBloco_SendINT.h"
#include "ModuloSMS.h"

namespace sms {

// Null for an unknown pair of type and subtype, which Compilar reports as error 34009. Messages
// are not made here, as they have no tag.
std::unique_ptr<KyBloco_Base> SMSCompiler::CriarBlocoTag(const QString& tipo, const QString& subtipo) {
    if (tipo == QLatin1String("send")) {
        if (subtipo == QLatin1String("bool"))
            return std::make_unique<KyBloco_SendBOOL>();
        if (subtipo == QLatin1String("int"))
            return std::make_unique<KyBloco_SendINT>();
        if (subtipo == QLatin1String("float"))
            return std::make_unique<KyBloco_SendFLOAT>();
    } else if (tipo == QLatin1String("recv")) {
        if (subtipo == QLatin1String("bool"))
            return std::make_unique<KyBloco_RecvBOOL>();
        if (subtipo == QLatin1String("int"))
            return std::make_unique<KyBloco_RecvINT>();
        if (subtipo == QLatin1String("float"))
            return std::make_unique<KyBloco_RecvFLOAT>();
    }
    return nullptr;
}

bool SMSCompiler::Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    try {
        bool ok = true;
        for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
            const QString tipo = Valor(*bloco, QStringLiteral("type"), true);
            const QString subtipo = Valor(*bloco, QStringLiteral("subtype"), true);
            auto erro = [&](int numero, const QString& arg = {}) {
                QString texto = Mensagem(numero);
                // Qt logs a warning when arg() finds no place to fill, and several of these texts
                // have none.
                if (texto.contains(QLatin1String("%1")))
                    texto = texto.arg(arg);
                kit::ErroBloco(&erros, texto, bloco);
                ok = false;
            };
            std::unique_ptr<KyBloco_Base> lido;
            QString chave;
            if (tipo == QLatin1String("msg")) {
                lido = std::make_unique<KyBloco_MESSAGE>();
            } else {
                // Normalised before the checks, so " sala " and "SALA" are the same key and "read"
                // counts as the reserved READ.
                chave = Valor(*bloco, QStringLiteral("TAG")).toUpper().trimmed();
                if (chave.isEmpty()) {
                    erro(34006);
                    continue;
                }
                // Only accepted blocks are in tags_: the tag of a block refused for its variable
                // stays free for a later one.
                if (std::any_of(tags_.begin(), tags_.end(),
                                [&](const auto& t) { return t.first == chave; })) {
                    erro(34007);
                    continue;
                }
                if (chave == QLatin1String("READ") || chave == QLatin1String("WRITE") ||
                    chave == QLatin1String("PASS")) {
                    erro(34008);
                    continue;
                }
                lido = CriarBlocoTag(tipo, subtipo);
                if (lido == nullptr) {
                    erro(34009, tipo + u' ' + subtipo);
                    continue;
                }
            }
            lido->Ler(*bloco, erros);
            // Tested before the block is stored, because GerarTabela writes this name into the
            // import lines and the entries.
            if (!kit::EmissorTabela::NomeValido(lido->NomeVM())) {
                erro(34011, Valor(*bloco, QStringLiteral("var"), true));
                continue;
            }
            // lido is moved from here, so nothing after this point in the loop may use it.
            if (tipo == QLatin1String("msg"))
                mensagens_.push_back(std::move(lido));
            else
                tags_.emplace_back(chave, std::move(lido));
        }
        // Ordinal order of the keys: the same table on every machine.
        std::stable_sort(tags_.begin(), tags_.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        // GerarTabela stands on the left so that it runs even when a block was refused; the other
        // way round, && would skip it.
        return GerarTabela(codigo, erros) && ok;
    } catch (const std::exception& e) {
        // The line is tied to no block. As codigo is appended to only in the last step of
        // GerarTabela, an exception before that leaves it as it was.
        erros.push_back({QStringLiteral("SMS1: ") + QString::fromUtf8(e.what()), nullptr});
        return false;
    }
}

bool SMSCompiler::GerarTabela(QStringList& codigo, ListaErrosModulo& erros) {
    QStringList linhas, strings, params;
    // Holds references: the entries append to the three local lists and advance the caller's
    // counters directly.
    SaidaTabela saida{linhas, strings, params, contadores_.string, contadores_.param, erros};
    kit::EmissorTabela tabela(linhas);
    for (const auto& [chave, bloco] : tags_)
        tabela.ImportVar(bloco->NomeVM(), QStringLiteral("u8"));
    for (const auto& bloco : mensagens_)
        tabela.ImportVar(bloco->NomeVM(), QStringLiteral("u8"));
    tabela.ExportLabel(QStringLiteral("__module_sms1_table"));
    tabela.Label(QStringLiteral("__module_sms1_table"));
    // The head gives address and count for messages, then for tags. One message and two tags give
    // the message table's address, 1, the tag table's address, 2. The tables themselves follow in
    // the opposite order, which is harmless as they are found by label.
    tabela.Endereco(QStringLiteral("__module_sms1_msgtable"));
    tabela.Dd(static_cast<qint64>(mensagens_.size()));
    tabela.Endereco(QStringLiteral("__module_sms1_tagtable"));
    tabela.Dd(static_cast<qint64>(tags_.size()));
    bool ok = true;
    tabela.Label(QStringLiteral("__module_sms1_tagtable"));
    // GerarEntrada comes before && ok, so later blocks are still written and checked after one has
    // failed.
    for (const auto& [chave, bloco] : tags_)
        ok = bloco->GerarEntrada(saida) && ok;
    tabela.Label(QStringLiteral("__module_sms1_msgtable"));
    for (const auto& bloco : mensagens_)
        ok = bloco->GerarEntrada(saida) && ok;
    // Texts and parameter blocks come after both tables, so the entries of a table stay next to
    // each other.
    codigo << linhas << strings << params;
    return ok;
}

} // namespace sms
