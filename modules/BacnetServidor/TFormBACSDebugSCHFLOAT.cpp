/*
 * Builds the force dialog of a float schedule: one field, written back as a single float at offset
 * 0. The layout version is used only to look up the forced flag's offset.
 */
#include "TFormBACSDebugSCHFLOAT.h"

#include <QFormLayout>
#include <QGroupBox>

#include "CampoFloat.h"
#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugSCHFLOAT::TFormBACSDebugSCHFLOAT(QWidget* dono, std::uint8_t versao,
                                               LeituraEscritaModuloDebugGenerica* debug)
    : DialogoForcar(dono, debug, bacs::OffsetForcado(QStringLiteral("sch"), QStringLiteral("float1"), versao),
                    QStringLiteral("Forçar SCHEDULE"), QStringLiteral("Erro escrevendo no equipamento!"),
                    QStringLiteral("Erro escrevendo no equipamento!")) {
    auto* grupo = new QGroupBox(this);
    editValue_ = CampoFloatEm(grupo, 0, "editValue");
    auto* f = new QFormLayout(grupo);
    f->addRow(QStringLiteral("VALUE:"), editValue_);
    Montar(grupo);
}

// The offset 0 must stay the same as the one given to CampoFloatEm in the constructor, or the
// field would show one place and write another.
std::vector<kit::Escrita> TFormBACSDebugSCHFLOAT::EscritasValores() {
    return {EscritaFloat(0, editValue_)};
}

} // namespace bacs
