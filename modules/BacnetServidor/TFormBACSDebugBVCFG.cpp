/*
 * Opens the binary value dialog on subtype "cfg", where the valid flag comes before the value.
 */
#include "TFormBACSDebugBVCFG.h"

namespace bacs {

TFormBACSDebugBVCFG::TFormBACSDebugBVCFG(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugBV(dono, debug, "cfg", QStringLiteral("Forçar BV CFG"), 2, 0) {}

} // namespace bacs
