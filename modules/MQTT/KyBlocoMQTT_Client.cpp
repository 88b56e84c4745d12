/*
 * Reads the broker connection block and writes its entry of the table. The constructor runs the
 * whole read, so a reader is either complete or still flagged as faulty before an entry is asked
 * for. GerarEntrada then lays the fields out in a fixed order, with texts stored as addresses of
 * labels whose contents go to the separate string list.
 */
#include "KyBlocoMQTT_Client.h"

#include "EmissorTabela.h"

namespace mqtt {

KyBlocoMQTT_Client::KyBlocoMQTT_Client(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : KyBlocoMQTT_Base(bloco, erros) {
    Concluir(Ler());
}

bool KyBlocoMQTT_Client::Ler() {
    QString retain;
    // The chain stops at the first fault, so later fields of the block are neither read nor
    // reported.
    if (!LerVersao(versao_) ||
        !LerNumero("protocol", 0, 255, protocolo_, "Versão de protocolo não selecionada") ||
        !LerTexto("server", servidor_, "Servidor não configurado"))
        return false;
    // The parameter can exist and still hold nothing once trimmed, which gets the same message as
    // an absent one.
    if (kit::EmissorTabela::Aparar(servidor_).isEmpty()) {
        Falha(QStringLiteral("Servidor não configurado"));
        return false;
    }
    // The last term uses the comma operator to store the flag and yield true, so a retain text
    // other than "true" means no retain and is not a fault.
    return LerNumero("port", 0, 65535, porta_, "Porta não definida") &&
           LerNumero("transport", 0, 255, transporte_, "Transporte não selecionado") &&
           LerTexto("client_id", clientId_) &&
           LerNumero("auth_method", 0, 255, autenticacao_, "Método de autenticação não selecionado") &&
           LerTexto("username", usuario_) && LerTexto("password", senha_) &&
           LerTexto("will_topic", willTopic_) && LerTexto("will_message", willMessage_) &&
           LerNumero("will_delay", 0, 0xFFFFFFFF, willDelay_) &&
           LerNumero("will_expiry", 0, 0xFFFFFFFF, willExpiry_) && LerNumero("will_qos", 0, 3, willQos_) &&
           LerTexto("will_retain", retain) && ((willRetain_ = retain == QLatin1String("true")), true);
}

void KyBlocoMQTT_Client::GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) {
    kit::EmissorTabela t(codigo);
    t.Comentario(QStringLiteral("----- CLIENT ---------------------------------------"));
    // The version takes the low seven bits and bit 7 marks protocol 4: version 1 gives 0x81 with
    // protocol 4 and 0x01 with any other.
    t.Db(versao_ | (protocolo_ == 4 ? 0x80 : 0));
    t.Endereco(NomeVM());
    AddString(codigo, strings, contador, servidor_);
    t.Dw(porta_);
    t.Db(transporte_);
    AddString(codigo, strings, contador, clientId_);
    t.Db(autenticacao_);
    AddString(codigo, strings, contador, kit::EmissorTabela::Aparar(usuario_));
    AddString(codigo, strings, contador, kit::EmissorTabela::Aparar(senha_));
    // Without a will topic, zeros fill the places of two addresses, delay, expiry and the flag
    // byte, so the entry keeps its length of 17 bytes for this part.
    if (willTopic_.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            t.Dd(0);
        t.Db(0);
        return;
    }
    AddString(codigo, strings, contador, willTopic_);
    AddString(codigo, strings, contador, willMessage_);
    t.Dd(willDelay_);
    t.Dd(willExpiry_);
    // QoS sits in the low two bits and retain in bit 7, so QoS 2 with retain gives 0x82.
    t.Db(willQos_ | (willRetain_ ? 0x80 : 0));
}

} // namespace mqtt
