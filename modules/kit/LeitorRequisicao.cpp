/*
 * Copies a request block's parameters into the caller's variables and turns a missing or malformed
 * one into a message on that block. Every failing path ends in Falha, which records the message
 * and returns false, so a caller can stop at the first problem. The block and the messages are
 * held by reference and must outlive the reader.
 */
#include "LeitorRequisicao.h"

#include <utility>

#include "NumerosModulo.h"

namespace kit {

namespace {

QString Msg(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

LeitorRequisicao::LeitorRequisicao(LeituraEscritaModuloGenerica& bloco, QString secao,
                                   const MensagensRequisicao& mensagens, ListaErrosModulo* erros)
    : bloco_(bloco), secao_(std::move(secao)), msg_(mensagens), erros_(erros) {}

bool LeitorRequisicao::Falha(const QString& texto) {
    if (erros_ != nullptr)
        erros_->push_back(LinhaErroModulo{texto, bloco_.GetBloco()});
    return false;
}

// Outputs count only when the answer is true: `tipo` is already set when the subtype is refused.
bool LeitorRequisicao::Tipos(std::span<const SubtipoRequisicao> subtipos, std::uint8_t& tipo,
                             std::uint8_t& subtipo) {
    QString texto;
    if (!bloco_.GetDefaultParamModulo(secao_, QStringLiteral("type"), texto))
        return Falha(Msg(msg_.semTipo));
    if (texto == QLatin1String("read"))
        tipo = 0;
    else if (texto == QLatin1String("write"))
        tipo = 1;
    else
        return Falha(Msg(msg_.tipoInvalido));
    if (!bloco_.GetDefaultParamModulo(secao_, QStringLiteral("subtype"), texto))
        return Falha(Msg(msg_.semSubtipo));
    for (const SubtipoRequisicao& s : subtipos)
        if (texto == QLatin1String(s.nome)) {
            subtipo = s.codigo;
            return true;
        }
    return Falha(Msg(msg_.subtipoInvalido));
}

bool LeitorRequisicao::Inteiro(const char* nome, const char* semValor, qint64& valor) {
    QString texto;
    if (!bloco_.GetValorParamModulo(secao_, QString::fromLatin1(nome), texto))
        return Falha(Msg(semValor));
    if (!TextoParaInteiro(texto, valor))
        return Falha(Msg(msg_.inteiroInvalido).arg(texto));
    return true;
}

bool LeitorRequisicao::Variavel(QString& variavel, QString& descricao) {
    QString var;
    if (!bloco_.GetDefaultParamModulo(secao_, QStringLiteral("var"), var))
        return Falha(Msg(msg_.semVariavel));
    if (!bloco_.GetNomeVar(var, variavel))
        return Falha(Msg(msg_.variavelNaoExiste).arg(var));
    // A missing description is no error; clearing it keeps the text of an earlier request out of a
    // reused variable.
    if (!bloco_.GetValorParamModulo(secao_, QStringLiteral("description"), descricao))
        descricao.clear();
    return true;
}

// Fills only the output that `real` selects and leaves the other as it was.
bool LeitorRequisicao::Delta(bool real, const char* semDelta, float& deltaReal, std::int32_t& deltaInteiro) {
    QString texto;
    if (!bloco_.GetValorParam(QStringLiteral("DELTA_VALUE"), texto))
        return Falha(Msg(semDelta));
    if (real) {
        // Stored with the user's decimal separator; read whatever the machine's locale.
        if (!TextoParaFloat(texto, deltaReal))
            return Falha(Msg(msg_.floatInvalido).arg(texto));
        return true;
    }
    qint64 n = 0;
    // The bounds make the cast below lossless: 2147483648 is reported as an invalid integer
    // instead of wrapping to a negative delta.
    if (!TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n))
        return Falha(Msg(msg_.inteiroInvalido).arg(texto));
    deltaInteiro = static_cast<std::int32_t>(n);
    return true;
}

} // namespace kit
