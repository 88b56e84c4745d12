/*
 * Builds the small widgets a module page is laid out with and reads its integer values. The
 * builders return widgets without a parent, so the layout or caller that takes them must own them.
 */
#include "PaginaModulo.h"

#include <QHBoxLayout>
#include <QLabel>

#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "NumerosModulo.h"

namespace kit {

QLabel* Rotulo(const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QSpinBox* Spin(int minimo, int maximo, int valor) {
    auto* s = new widgets::EditInteiroCortado;
    s->setRange(minimo, maximo);
    s->setValue(valor);
    s->setAlignment(Qt::AlignHCenter);
    return s;
}

QWidget* ComUnidade(QWidget* campo, const QString& unidade) {
    auto* linha = new QWidget;
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(campo);
    l->addWidget(new QLabel(unidade));
    l->addStretch();
    return linha;
}

// Parsing runs only after the lookup succeeded, so an absent parameter never reaches it. `valor`
// has a meaning for the caller only when the answer is true.
bool ValorInteiro(LeituraEscritaModuloGenerica& bloco, const QString& secao, const char* nome,
                  qint64& valor) {
    QString texto;
    return bloco.GetValorParamModulo(secao, QString::fromLatin1(nome), texto) &&
           TextoParaInteiro(texto, valor);
}

} // namespace kit
