#pragma once

#include <algorithm>
#include <cstddef>

#include "DialogoForcar.h"
#include "ModuloSNMS.h"

namespace snms {

// The force dialog of an in or cfg object, at the offsets of its kind.
class TFormSNMSDebug : public kit::DialogoForcar {
public:
    TFormSNMSDebug(const TipoObjeto& tipo, LeituraEscritaModuloDebugGenerica* debug, QWidget* dono);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    const TipoObjeto& tipo_;
    QRadioButton* radioTrue_ = nullptr;
    QSpinBox* editInteiro_ = nullptr;
    kit::CampoFloat* editReal_ = nullptr;
};

// A kind's text as a template argument.
template <std::size_t N> struct TextoTipo {
    char texto[N];
    constexpr TextoTipo(const char (&s)[N]) { std::copy_n(s, N, texto); }
};

// The dialog of one kind, named after it ("TFormSNMSDebugCFG_BIT"), titled "Forçar CFG BIT".
template <TextoTipo kTipo> class TFormSNMSDebugDe : public TFormSNMSDebug {
public:
    TFormSNMSDebugDe(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QString::fromLatin1(kTipo.texto)), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebug") + QString::fromLatin1(kTipo.texto).toUpper());
    }
};

using TFormSNMSDebugIN_BIT = TFormSNMSDebugDe<"in_bit">;
using TFormSNMSDebugIN_INT = TFormSNMSDebugDe<"in_int">;
using TFormSNMSDebugIN_FLOAT = TFormSNMSDebugDe<"in_float">;
using TFormSNMSDebugCFG_BIT = TFormSNMSDebugDe<"cfg_bit">;
using TFormSNMSDebugCFG_INT = TFormSNMSDebugDe<"cfg_int">;
using TFormSNMSDebugCFG_FLOAT = TFormSNMSDebugDe<"cfg_float">;

// Whether the object is forced in the controller; false for kinds without a dialog.
bool BlocoForcado(const TipoObjeto* tipo, LeituraEscritaModuloDebugGenerica& debug);

} // namespace snms
