/*
 * Turns a block's library defaults into a DefinicaoArray, reads the current element count and
 * writes a new one back. LerDefinicao has to run first, because its result names the count
 * parameter and the array and carries the element size the other two functions use. The limits are
 * checked against each other there, while GravarContagem stores whatever count it is handed, so
 * keeping to the limits is up to its caller.
 */
#include "ModuloDYNA.h"

#include <limits>
#include <stdexcept>

#include "LeituraEscritaModuloGenerica.h"
#include "NumerosModulo.h"

namespace dynarray {

namespace {

QString Texto(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString valor;
    if (!bloco.GetDefaultParamModulo(QString::fromLatin1(kId), QString::fromLatin1(nome), valor))
        throw std::runtime_error(std::string("DynArray: parâmetro '") + nome + "' não definido no bloco");
    return valor;
}

// Asks for exactly the range of int, so the narrowing cast at the end loses nothing; text such as
// "3000000000" throws instead of wrapping.
int Inteiro(const QString& texto, const std::string& nome) {
    qint64 v;
    if (!kit::TextoParaInteiroEntre(texto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                    v))
        throw std::runtime_error("DynArray: valor inválido em '" + nome + "': '" + texto.toStdString() + "'");
    return static_cast<int>(v);
}

} // namespace

DefinicaoArray LerDefinicao(LeituraEscritaModuloGenerica& bloco) {
    DefinicaoArray d;
    d.parametro = Texto(bloco, "param_name");
    d.array = Texto(bloco, "array_name");
    d.tamanhoElemento = Inteiro(Texto(bloco, "sizeof"), "sizeof");
    d.minimo = Inteiro(Texto(bloco, "min"), "min");
    d.maximo = Inteiro(Texto(bloco, "max"), "max");
    d.rotulo = Texto(bloco, "label");
    // The largest array must be a size the program can hold.
    const qint64 maior =
        qint64{d.tamanhoElemento} * std::max(std::abs(qint64{d.minimo}), std::abs(qint64{d.maximo}));
    // The product is taken in 64 bits so it cannot wrap before the comparison: 4 × 100 gives 400
    // and passes, 2000000000 × 100 gives 200000000000 and is refused.
    if (d.tamanhoElemento < 0 || d.minimo > d.maximo || maior > std::numeric_limits<int>::max())
        throw std::runtime_error("DynArray: limites inválidos no bloco");
    return d;
}

int LerContagem(LeituraEscritaModuloGenerica& bloco, const DefinicaoArray& d) {
    QString valor;
    if (!bloco.GetValorParam(d.parametro, valor))
        throw std::runtime_error("DynArray: parâmetro '" + d.parametro.toStdString() +
                                 "' não existe no bloco");
    return Inteiro(valor, d.parametro.toStdString());
}

void GravarContagem(LeituraEscritaModuloGenerica& bloco, const DefinicaoArray& d, int contagem) {
    bloco.SetTamanhoArray(d.array, d.tamanhoElemento * contagem);
    bloco.SetValorParam(d.parametro, QString::number(contagem));
}

} // namespace dynarray
