/*
 * Keeps two ranges apart: the spin box may widen to show a stored number, while Texto still judges
 * by the limits given to the constructor.
 */
#include "InteiroNaFaixa.h"

#include <QSpinBox>

#include <algorithm>
#include <limits>

#include "ModuloSMS.h"
#include "NumerosModulo.h"

namespace sms {

InteiroNaFaixa::InteiroNaFaixa(QSpinBox* campo, const QString& rotulo, int minimo, int maximo)
    : campo_(campo), rotulo_(rotulo), minimo_(minimo), maximo_(maximo) {
    campo_->setRange(minimo, maximo);
}

void InteiroNaFaixa::Carregar(const QString& texto) {
    qint64 n = 0;
    if (!kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                    n))
        return;
    const int valor = static_cast<int>(n);
    // Widened before setValue, which would otherwise clamp: with limits 0 to 1440 a stored 2000
    // makes the range 0 to 2000.
    campo_->setRange(std::min(minimo_, valor), std::max(maximo_, valor));
    campo_->setValue(valor);
    lido_.Guardar(campo_, texto);
}

bool InteiroNaFaixa::Texto(QString& texto, QString& erro) const {
    texto = lido_.Texto(campo_);
    qint64 n = 0;
    // On refusal texto already holds the refused value, so callers must look at the result first.
    if (kit::TextoParaInteiroEntre(texto, minimo_, maximo_, n))
        return true;
    erro = Mensagem(kMsgForaDaFaixaPagina)
               .arg(texto, rotulo_, QString::number(minimo_), QString::number(maximo_));
    return false;
}

} // namespace sms
