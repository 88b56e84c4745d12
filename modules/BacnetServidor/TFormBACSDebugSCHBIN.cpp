/*
 * Builds the force dialog of a binary schedule: one radio pair, written back as a single bool at
 * offset 0. The layout version only enters the lookup of the forced flag's offset; the value stays
 * at 0 in each version.
 */
#include "TFormBACSDebugSCHBIN.h"

#include <QGroupBox>
#include <QHBoxLayout>

#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugSCHBIN::TFormBACSDebugSCHBIN(QWidget* dono, std::uint8_t versao,
                                           LeituraEscritaModuloDebugGenerica* debug)
    : DialogoForcar(dono, debug, bacs::OffsetForcado(QStringLiteral("sch"), QStringLiteral("bin1"), versao),
                    QStringLiteral("Forçar SCHEDULE"), QStringLiteral("Erro ao escrever no equipamento!"),
                    QStringLiteral("Erro ao escrever no equipamento!")) {
    auto* grupo = new QGroupBox(QStringLiteral("  ACTIVE  "), this);
    // The true asks for the inverted opening: a live true opens on radioFalse.
    radioTrue_ = RadiosEm(grupo, new QHBoxLayout(grupo), 0, true, "radioFalse", "radioTrue");
    Montar(grupo);
}

std::vector<kit::Escrita> TFormBACSDebugSCHBIN::EscritasValores() {
    return {EscritaBool(0, radioTrue_)};
}

} // namespace bacs
