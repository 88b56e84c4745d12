/*
 * Builds the force dialog of a running register from its DialogoDebug and later turns the chosen
 * value into the write that forces it. The constructor creates the one kind of input the value
 * needs and passes its group to Montar, and EscritasValores reads that same input back. Both pick
 * by the description's value kind, so a new kind has to be added to the two together.
 */
#include "TFormMDBSDebug.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "CampoFloat.h"

namespace mdbs {

namespace {

const char* const kFalhaBooleano = "Não foi possível forçar o estado do ponto no controlador.";
const char* const kFalhaNumerico = "Não foi possível forçar o valor do ponto no controlador.";

QString Falha(const DialogoDebug& d) {
    return QString::fromUtf8(d.valor == DialogoDebug::Valor::Bool ? kFalhaBooleano : kFalhaNumerico);
}

} // namespace

// The description is kept by reference, not copied, so it must outlive the dialog.
TFormMDBSDebug::TFormMDBSDebug(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                               const DialogoDebug& descricao)
    : DialogoForcar(dono, debug, descricao.offsetForcado, QString::fromUtf8(descricao.titulo),
                    Falha(descricao), Falha(descricao)),
      descricao_(descricao) {
    setObjectName(QString::fromLatin1(descricao.classe));
    const int o = descricao.offsetValor;
    QGroupBox* grupo;
    if (Booleano()) {
        // Schedules and plain bits are both boolean here, so the class name is what selects the
        // caption.
        grupo = new QGroupBox(qstrcmp(descricao.classe, "TFormMDBSDebugSCHEDULE") == 0
                                  ? QStringLiteral("  ACTIVE  ")
                                  : QStringLiteral("  VAL  "),
                              this);
        // The opposite of the live value: FORÇAR alone flips it.
        radioTrue = RadiosEm(grupo, new QHBoxLayout(grupo), o, true, "radioFalse", "radioTrue");
        // RadiosEm returns just one button of the pair; the other is fetched by the object name
        // passed to it.
        radioFalse = grupo->findChild<QRadioButton*>(QStringLiteral("radioFalse"));
    } else {
        grupo = new QGroupBox(this);
        auto* g = new QHBoxLayout(grupo);
        g->addWidget(new QLabel(QStringLiteral("VAL:"), grupo));
        QWidget* campo;
        if (descricao.valor == DialogoDebug::Valor::Float)
            campo = editReal = CampoFloatEm(grupo, o, "editValue");
        else
            campo = editInteiro =
                CampoInteiroEm(grupo, o, descricao.valor == DialogoDebug::Valor::S16 ? 2 : 4, "editValue");
        g->addWidget(campo, 1);
    }
    Montar(grupo);
}

// Only the input made for this kind is non-null, so each case must use the field the constructor
// filled.
std::vector<kit::Escrita> TFormMDBSDebug::EscritasValores() {
    const int o = descricao_.offsetValor;
    switch (descricao_.valor) {
    case DialogoDebug::Valor::Bool:
        return {EscritaBool(o, radioTrue)};
    case DialogoDebug::Valor::Float:
        return {EscritaFloat(o, editReal)};
    case DialogoDebug::Valor::S16:
        return {EscritaInteiro(o, 2, editInteiro)};
    case DialogoDebug::Valor::S32:
        break;
    }
    // S32 leaves the switch and ends here; its width of 4, like the 2 of S16, matches the one
    // given to the field in the constructor.
    return {EscritaInteiro(o, 4, editInteiro)};
}

} // namespace mdbs
