/*
 * Reads a subscribing block in its constructor and later writes its table entry: version,
 * variable, topic and one byte of packed options.
 */
#include "KyBlocoMQTT_SUB.h"

#include "EmissorTabela.h"
#include "KyBlocoMQTT_PUB.h"

namespace mqtt {

KyBlocoMQTT_SUB::KyBlocoMQTT_SUB(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : KyBlocoMQTT_Base(bloco, erros) {
    Concluir(Ler());
}

bool KyBlocoMQTT_SUB::Ler() {
    return LerVersao(versao_) && LerBiblioteca("format", formato_, "MQTT: bloco sem 'format' definido!") &&
           LerTexto("topic", topico_) && LerNumero("max_qos", 0, 3, maxQos_) &&
           LerNumero("retain_handling", 0, 3, retainHandling_);
}

void KyBlocoMQTT_SUB::GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) {
    kit::EmissorTabela t(codigo);
    t.Comentario(QString(50, u'-'));
    t.Db(versao_);
    t.Endereco(NomeVM());
    AddString(codigo, strings, contador, topico_);
    // QoS takes bits 0 and 1, retain handling 2 and 3, the format from 4 up. QoS 2, handling 1 and
    // "float" give 2 + 4 + 32 = 0x26.
    t.Db(maxQos_ | (retainHandling_ << 2) | (CodigoFormato(formato_, false) << 4));
}

} // namespace mqtt
