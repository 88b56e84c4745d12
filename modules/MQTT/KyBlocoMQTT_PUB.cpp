/*
 * Reads a publishing block and writes its table entry, including the fixed text of blocks whose
 * format is "payload". The read happens in the constructor; the compiler then numbers payload
 * blocks, and GerarEntrada uses that number to point at the payload's label. The payload text
 * itself is emitted elsewhere, through TextoPayload.
 */
#include "KyBlocoMQTT_PUB.h"

#include "EmissorTabela.h"
#include "ModuloMQTT.h"
#include "Payload.h"
#include "TextoEquipamento.h"

namespace mqtt {

// Results stay within 0 to 3 because the publish entry packs them into two bits.
int CodigoFormato(const QString& formato, bool publicacao) {
    if (formato == QLatin1String("int"))
        return 1;
    if (formato == QLatin1String("float"))
        return 2;
    if (publicacao && formato == QLatin1String("payload"))
        return 3;
    return 0;
}

KyBlocoMQTT_PUB::KyBlocoMQTT_PUB(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : KyBlocoMQTT_Base(bloco, erros) {
    Concluir(Ler());
}

bool KyBlocoMQTT_PUB::Ler() {
    QString retain;
    if (!LerVersao(versao_) || !LerBiblioteca("format", formato_, "MQTT: bloco sem 'format' definido!") ||
        !LerTexto("topic", topico_) || !LerNumero("qos", 0, 3, qos_) || !LerTexto("retain", retain) ||
        !LerNumero("expiry", 0, 0xFFFFFFFF, expiry_))
        return false;
    retain_ = retain == QLatin1String("true");
    // Other formats publish the variable, so payload data is not looked at for them.
    if (!Payload())
        return true;
    QString naoLido;
    switch (payload::LerPayload(*Bloco(), Modulo(), payload_, &naoLido)) {
    case payload::LeituraPayload::Lido:
        // A payload that was read can still be refused for its text; a non-empty answer is the
        // message to report.
        if (const QString erro = kit::RecusaTexto(QStringLiteral("Payload"), payload_); !erro.isEmpty()) {
            Falha(erro);
            return false;
        }
        return true;
    case payload::LeituraPayload::Ausente:
        Falha(QStringLiteral("Payload não definido!"));
        return false;
    case payload::LeituraPayload::Ilegivel:
        Falha(QStringLiteral("Payload não definido! ") + naoLido);
        return false;
    case payload::LeituraPayload::Malformado:
        Falha(QStringLiteral("MQTT: payload inválido (payload_data não é um texto em hexadecimal)!"));
        return false;
    }
    return false;
}

void KyBlocoMQTT_PUB::GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) {
    kit::EmissorTabela t(codigo);
    t.Comentario(QString(50, u'-'));
    t.Db(versao_);
    t.Endereco(NomeVM());
    AddString(codigo, strings, contador, topico_);
    // Bits 0 and 1 hold the QoS, 2 and 3 the format, and 7 the retain flag. QoS 1, "float" and
    // retain give 1 + 8 + 128 = 0x89.
    t.Db(qos_ | (CodigoFormato(formato_, true) << 2) | (retain_ ? 0x80 : 0));
    t.Dd(expiry_);
    // Payload entries carry one more address than the others. The number must have been set by
    // NumerarPayload before this, or the label would be that of payload 0.
    if (Payload())
        t.Endereco(QStringLiteral("__module_mqtt_payload_%1").arg(numeroPayload_));
}

} // namespace mqtt
