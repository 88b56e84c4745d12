/*
 * Builds a force dialog from a float field and a pair of radio buttons, and turns them into two
 * writes. The public constructor hands one layout's offsets to the protected one, which a derived
 * dialog calls with its own. The stored offsets serve both to create the controls and to write
 * them back, so the two uses cannot drift apart.
 */
#include "TFormBACSDebugAV.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "CampoFloat.h"
#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugAV::TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugAV(dono, debug, "in", QStringLiteral("Forçar AV"), 0, 5) {}

TFormBACSDebugAV::TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                                   const char* subtipo, const QString& titulo, int offsetValor,
                                   int offsetValido)
    : DialogoForcar(dono, debug, bacs::OffsetForcado(QStringLiteral("av"), QString::fromLatin1(subtipo), 0),
                    titulo, QStringLiteral("Erro escrevendo no equipamento!"),
                    QStringLiteral("Erro escrevendo no equipamento!")),
      offsetValor_(offsetValor), offsetValido_(offsetValido) {
    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    editValue_ = CampoFloatEm(grupo, offsetValor_, "editValue");
    // Created without a parent: addRow below puts this layout into the form, which then owns it.
    auto* radios = new QHBoxLayout;
    radioTrue_ = RadiosEm(grupo, radios, offsetValido_, false, "radioFalse", "radioTrue");
    auto* f = new QFormLayout(grupo);
    f->addRow(QStringLiteral("VALUE:"), editValue_);
    f->addRow(QStringLiteral("VALID:"), radios);
    Montar(grupo);
}

// Puts the valid flag before the value, the reverse of the order in the BV dialog.
std::vector<kit::Escrita> TFormBACSDebugAV::EscritasValores() {
    return {EscritaBool(offsetValido_, radioTrue_), EscritaFloat(offsetValor_, editValue_)};
}

} // namespace bacs
