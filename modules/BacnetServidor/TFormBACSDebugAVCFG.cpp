/*
 * Opens the analog value dialog on subtype "cfg", where the valid flag comes before the value.
 */
#include "TFormBACSDebugAVCFG.h"

namespace bacs {

TFormBACSDebugAVCFG::TFormBACSDebugAVCFG(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugAV(dono, debug, "cfg", QStringLiteral("Forçar AV CFG"), 2, 0) {}

} // namespace bacs
