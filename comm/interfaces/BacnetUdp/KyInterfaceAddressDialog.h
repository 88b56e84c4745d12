#pragma once

// The address form of the package; the address being edited lives in Endereco.

#include "FormularioInterface.h"

namespace bacnetudp {

class KyInterfaceAddressDialog : public kydialogos::FormularioEnderecoNumero {
public:
    using FormularioEnderecoNumero::FormularioEnderecoNumero;
};

} // namespace bacnetudp
