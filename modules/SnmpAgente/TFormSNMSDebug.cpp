/*
 * Builds the force dialog for one object kind and says what it writes to the controller. The
 * kind's family picks the input, a pair of radio buttons, an integer field or a float field, and
 * its offsets say where the value and the forced flag lie. The constructor sets just one of the
 * three input pointers, and EscritasValores goes by whichever is set.
 */
#include "TFormSNMSDebug.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CampoFloat.h"

namespace snms {

namespace {

QString Falha(const TipoObjeto& tipo) {
    return tipo.familia == Familia::Bit ? QStringLiteral("Erro ao escrever no equipamento!")
                                        : QStringLiteral("Erro escrevendo no equipamento!");
}

} // namespace

TFormSNMSDebug::TFormSNMSDebug(const TipoObjeto& tipo, LeituraEscritaModuloDebugGenerica* debug,
                               QWidget* dono)
    : DialogoForcar(dono, debug, tipo.offsetForcado,
                    QStringLiteral("Forçar ") + QString::fromLatin1(tipo.rotulo), Falha(tipo), Falha(tipo)),
      tipo_(tipo) {
    QGroupBox* grupo;
    if (tipo.familia == Familia::Bit) {
        grupo = new QGroupBox(QStringLiteral("  VALOR  "), this);
        radioTrue_ =
            RadiosEm(grupo, new QHBoxLayout(grupo), tipo.offsetValor, false, "radioFalse", "radioTrue");
    } else {
        grupo = new QGroupBox(this);
        auto* f = new QFormLayout(grupo);
        QWidget* campo;
        // The width of 4 bytes matches the s32 declared for int values and must equal the width
        // used in EscritasValores.
        if (tipo.familia == Familia::Int)
            campo = editInteiro_ = CampoInteiroEm(grupo, tipo.offsetValor, 4, "editValor");
        else
            campo = editReal_ = CampoFloatEm(grupo, tipo.offsetValor, "editValor");
        f->addRow(QStringLiteral("VALOR:"), campo);
    }
    // Called last, once the group holds its input.
    Montar(grupo);
}

std::vector<kit::Escrita> TFormSNMSDebug::EscritasValores() {
    if (radioTrue_ != nullptr)
        return {EscritaBool(tipo_.offsetValor, radioTrue_)};
    if (editInteiro_ != nullptr)
        return {EscritaInteiro(tipo_.offsetValor, 4, editInteiro_)};
    // Neither other input exists, so this is a float kind and editReal_ is set.
    return {EscritaFloat(tipo_.offsetValor, editReal_)};
}

bool BlocoForcado(const TipoObjeto* tipo, LeituraEscritaModuloDebugGenerica& debug) {
    // An offset of -1 marks a kind without a forced flag, so it must not reach the read below.
    if (tipo == nullptr || tipo->offsetForcado < 0)
        return false;
    return kit::LerForcado(debug, tipo->offsetForcado);
}

} // namespace snms
