/*
 * Picks the force dialog for a running block from its object kind and subtype. The pairs are
 * tested in turn and the first match builds its dialog with the given owner and debug channel.
 * Only the two schedule dialogs also receive the layout version.
 */
#include "DialogoDebugBACS.h"

#include "TFormBACSDebugAV.h"
#include "TFormBACSDebugAVCFG.h"
#include "TFormBACSDebugBV.h"
#include "TFormBACSDebugBVCFG.h"
#include "TFormBACSDebugSCHBIN.h"
#include "TFormBACSDebugSCHFLOAT.h"

namespace bacs {

std::unique_ptr<QDialog> CriarDialogoDebug(const QString& objeto, const QString& subtipo, int versao,
                                           LeituraEscritaModuloDebugGenerica* debug, QWidget* dono) {
    const auto e = [](const QString& a, const char* b) { return a == QLatin1String(b); };
    const auto v = static_cast<std::uint8_t>(versao);
    if (e(objeto, "av") && e(subtipo, "in"))
        return std::make_unique<TFormBACSDebugAV>(dono, debug);
    if (e(objeto, "bv") && e(subtipo, "in"))
        return std::make_unique<TFormBACSDebugBV>(dono, debug);
    if (e(objeto, "av") && e(subtipo, "cfg"))
        return std::make_unique<TFormBACSDebugAVCFG>(dono, debug);
    if (e(objeto, "bv") && e(subtipo, "cfg"))
        return std::make_unique<TFormBACSDebugBVCFG>(dono, debug);
    // Three schedule subtypes share the binary dialog; the version tells it which layout the block
    // has.
    if (e(objeto, "sch") && (e(subtipo, "bin1") || e(subtipo, "bin2") || e(subtipo, "ext_bin")))
        return std::make_unique<TFormBACSDebugSCHBIN>(dono, v, debug);
    if (e(objeto, "sch") && e(subtipo, "float1"))
        return std::make_unique<TFormBACSDebugSCHFLOAT>(dono, v, debug);
    // Matching is exact, case included, so "AV" with "in" ends here too.
    return nullptr;
}

} // namespace bacs
