/*
 * Gives MQTT blocks their starting parameters and turns a list of them into table source. Both
 * jobs branch on the type text that Tipo reads from the block. Compilar makes one reader per
 * block, hands them in list order to a single KyCompiladorMQTT, and asks for the table only after
 * that compiler has accepted them all.
 */
#include "ModuloMQTT.h"

#include <utility>
#include <vector>

#include "ExportaProtegido.h"
#include "KyCompiladorMQTT.h"

namespace mqtt {

QString Tipo(LeituraEscritaModuloGenerica& bloco) {
    QString tipo;
    bloco.GetDefaultParamModulo(Modulo(), QStringLiteral("type"), tipo);
    return tipo;
}

// Writes without looking at what the block already holds, so a call on a configured block puts its
// values back to these. A block of another type is left untouched.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    using Lista = std::vector<std::pair<const char*, const char*>>;
    static const Lista kPub = {{"topic", ""}, {"qos", "0"}, {"expiry", "0"}, {"retain", "false"}};
    static const Lista kSub = {{"topic", ""}, {"max_qos", "2"}, {"retain_handling", "0"}};
    // TLS 1.3 on its port unless the user chooses otherwise.
    static const Lista kClient = {{"protocol", "5"},    {"server", ""},          {"port", "8883"},
                                  {"transport", "4"},   {"client_id", ""},       {"auth_method", "0"},
                                  {"username", ""},     {"password", ""},        {"will_topic", ""},
                                  {"will_message", ""}, {"will_delay", "0"},     {"will_expiry", "0"},
                                  {"will_qos", "0"},    {"will_retain", "false"}};
    const QString tipo = Tipo(bloco);
    const Lista* lista = tipo == QLatin1String("pub")      ? &kPub
                         : tipo == QLatin1String("sub")    ? &kSub
                         : tipo == QLatin1String("client") ? &kClient
                                                           : nullptr;
    if (lista == nullptr)
        return;
    for (const auto& [chave, valor] : *lista)
        bloco.SetValorParamModulo(Modulo(), QLatin1String(chave), QLatin1String(valor));
}

// Stops at the first block that fails, so `codigo` and `contador` reach the compiler only when the
// whole list was accepted.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros, int& contador) {
    KyCompiladorMQTT compilador(erros);
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
        const QString tipo = Tipo(*bloco);
        // A null reader is how CriarLeitor turns down the type.
        auto leitor = KyCompiladorMQTT::CriarLeitor(tipo, bloco, erros);
        if (leitor == nullptr) {
            kit::ErroBloco(&erros, QStringLiteral("MQTT: tipo invalido de bloco [%1]").arg(tipo), bloco);
            return false;
        }
        // The move hands the reader over to the compiler.
        if (!compilador.AddBloco(std::move(leitor)))
            return false;
    }
    return compilador.GerarTabela(codigo, contador);
}

} // namespace mqtt
