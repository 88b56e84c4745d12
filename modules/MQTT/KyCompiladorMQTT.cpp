/*
 * Collects the readers of a build and generates the MQTT table from them. CriarLeitor picks the
 * reader for a block's kind, AddBloco takes ownership and sorts it into client, publishers or
 * subscribers, and GerarTabela writes everything once all blocks are in. The vector of owned
 * readers keeps the raw pointers in the other members valid. Publishers and subscribers keep the
 * order in which they were added.
 */
#include "KyCompiladorMQTT.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "KyBlocoMQTT_Client.h"
#include "KyBlocoMQTT_PUB.h"
#include "KyBlocoMQTT_SUB.h"
#include "Payload.h"

namespace mqtt {

std::unique_ptr<KyBlocoMQTT_Base> KyCompiladorMQTT::CriarLeitor(const QString& tipo,
                                                                LeituraEscritaModuloGenerica* bloco,
                                                                ListaErrosModulo& erros) {
    if (tipo == QLatin1String("client"))
        return std::make_unique<KyBlocoMQTT_Client>(bloco, erros);
    if (tipo == QLatin1String("pub"))
        return std::make_unique<KyBlocoMQTT_PUB>(bloco, erros);
    if (tipo == QLatin1String("sub"))
        return std::make_unique<KyBlocoMQTT_SUB>(bloco, erros);
    return nullptr;
}

bool KyCompiladorMQTT::AddBloco(std::unique_ptr<KyBlocoMQTT_Base> leitor) {
    // The raw pointer is taken before the move, which leaves `leitor` empty.
    KyBlocoMQTT_Base* l = leitor.get();
    blocos_.push_back(std::move(leitor));
    const QString tipo = l->GetTipo();
    if (tipo == QLatin1String("client")) {
        // The duplicate is already stored in blocos_ but the first client stays in use; the false
        // result is how the caller learns of it.
        if (cliente_ != nullptr) {
            kit::ErroBloco(&erros_, QStringLiteral("MQTT: bloco CLIENT duplicado. Só pode haver um."),
                           l->Bloco());
            return false;
        }
        cliente_ = l;
    } else if (tipo == QLatin1String("pub")) {
        // The cast relies on GetTipo naming the actual class of the reader.
        auto* pub = static_cast<KyBlocoMQTT_PUB*>(l);
        pubs_.push_back(pub);
        // Numbers are given to payload blocks alone, from 0 without gaps, in the order they are
        // added.
        if (pub->Payload())
            pub->NumerarPayload(contadorPayload_++);
    } else {
        subs_.push_back(static_cast<KyBlocoMQTT_SUB*>(l));
    }
    return true;
}

void KyCompiladorMQTT::GerarPayload(const QString& texto, QStringList& codigo, int numero) {
    payload::GerarPayload(codigo, QStringLiteral("__module_mqtt_payload_%1").arg(numero), texto);
}

bool KyCompiladorMQTT::GerarTabela(QStringList& codigo, int& contador) {
    // No line is added here, as a flagged reader has already reported its fault while reading.
    for (const auto& b : blocos_)
        if (b->Erro())
            return false;
    // There is no block to blame for a missing client, so the error carries a null one.
    if (cliente_ == nullptr) {
        kit::ErroBloco(&erros_, QStringLiteral("MQTT: bloco MQTT_CLIENT não existe!"), nullptr);
        return false;
    }
    // The table is built in local lists, so on failure `codigo` and the counter are left as they
    // were.
    QStringList linhas, strings;
    kit::EmissorTabela t(linhas);
    for (const auto& b : blocos_)
        t.ImportVar(b->NomeVM(), QStringLiteral("u8"));
    t.ExportLabel(QStringLiteral("__module_mqtt_table"));
    t.Label(QStringLiteral("__module_mqtt_table"));
    // The header points at the three sections and gives the counts of publishers and subscribers;
    // the client has no count since there is exactly one.
    t.Endereco(QStringLiteral("__module_mqtt_table_client"));
    t.Endereco(QStringLiteral("__module_mqtt_table_pub"));
    t.Dd(static_cast<qint64>(pubs_.size()));
    t.Endereco(QStringLiteral("__module_mqtt_table_sub"));
    t.Dd(static_cast<qint64>(subs_.size()));
    t.Label(QStringLiteral("__module_mqtt_table_client"));
    // The order of these calls fixes the string numbers. From a counter of 0, a client without a
    // will uses labels 1 to 4, so the first publisher's topic is mqtt_string_5.
    cliente_->GerarEntrada(linhas, strings, contador);
    t.Label(QStringLiteral("__module_mqtt_table_pub"));
    for (KyBlocoMQTT_PUB* p : pubs_)
        p->GerarEntrada(linhas, strings, contador);
    t.Label(QStringLiteral("__module_mqtt_table_sub"));
    for (KyBlocoMQTT_SUB* s : subs_)
        s->GerarEntrada(linhas, strings, contador);
    t.Comentario(QStringLiteral("----- String list"));
    // Texts are added after the last entry so that they do not break up the records of the
    // sections.
    linhas << strings;
    t.Comentario(QStringLiteral("----- Payloads"));
    // The same stored number names the label here and in the publisher's entry, which is what ties
    // the two together.
    for (KyBlocoMQTT_PUB* p : pubs_)
        if (p->Payload())
            GerarPayload(p->TextoPayload(), linhas, p->NumeroPayload());
    codigo = linhas;
    return true;
}

} // namespace mqtt
