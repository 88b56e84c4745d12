/*
 * Builds a force dialog from two radio pairs, one for the valid flag and one for the value, and
 * turns them into two bool writes. The public constructor gives the protected one the offsets of
 * its layout, and a derived dialog passes others; the same offsets are used again when writing.
 */
#include "TFormBACSDebugBV.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugBV::TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugBV(dono, debug, "in", QStringLiteral("Forçar BV"), 0, 2) {}

TFormBACSDebugBV::TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                                   const char* subtipo, const QString& titulo, int offsetValor,
                                   int offsetValido)
    : DialogoForcar(dono, debug, bacs::OffsetForcado(QStringLiteral("bv"), QString::fromLatin1(subtipo), 0),
                    titulo, QStringLiteral("Erro ao escrever no equipamento!"),
                    QStringLiteral("Erro ao escrever no equipamento!")),
      offsetValor_(offsetValor), offsetValido_(offsetValido) {
    // Montar takes a single widget, so a plain one holds both boxes; its margins are zero so that
    // they do not add to the dialog's own.
    auto* valores = new QWidget(this);
    auto* coluna = new QVBoxLayout(valores);
    coluna->setContentsMargins(0, 0, 0, 0);
    auto* gValido = new QGroupBox(QStringLiteral("  VALID  "), valores);
    radioValidTrue_ = RadiosEm(gValido, new QHBoxLayout(gValido), offsetValido_, false, "radioValidFalse",
                               "radioValidTrue", true);
    auto* gValor = new QGroupBox(QStringLiteral("  VALUE  "), valores);
    // The true before the names, false for the valid flag above, goes with the inverted opening: a
    // live value of true opens on radioValueFalse.
    radioValueTrue_ = RadiosEm(gValor, new QHBoxLayout(gValor), offsetValor_, true, "radioValueFalse",
                               "radioValueTrue", true);
    coluna->addWidget(gValido);
    coluna->addWidget(gValor);
    Montar(valores);
}

std::vector<kit::Escrita> TFormBACSDebugBV::EscritasValores() {
    return {EscritaBool(offsetValor_, radioValueTrue_), EscritaBool(offsetValido_, radioValidTrue_)};
}

} // namespace bacs
