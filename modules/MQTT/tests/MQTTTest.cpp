// The MQTT package: identity, defaults, every check of the blocks and the table, assembled by our
// compiler, with payload texts carried byte for byte.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "ModuloMQTT.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "Payload.h"
#include "ProjetoFalso.h"

using kit::BlocoFalso;

namespace {

const QString kM = QStringLiteral("mqtt");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("MQTT");
}

using Valores = std::vector<std::pair<QString, QString>>;

// A fake project whose blocks are placed as the library would place them. Add reads versao at the
// time of the call, so a test changes it before adding the blocks it concerns.
struct Projeto : kit::ProjetoFalso {
    // The library's "version" of the blocks added next; null: none.
    QString versao = QStringLiteral("1");
    // A block of that kind placed with its defaults, then the given values (a null value removes
    // nothing: the fake has no removal, so such blocks are built with `semPadroes`).
    BlocoFalso& Add(const QString& tipo, const QString& formato, const Valores& valores,
                    bool comPadroes = true) {
        BlocoFalso& bloco = Novo(QStringLiteral("MQ"));
        bloco.Variavel("VALOR").Padrao(kM, "type", tipo).Padrao(kM, "var", "VALOR");
        // Null and empty differ here: a null version or format leaves the key out, which is how
        // the missing-key checks are reached.
        if (!versao.isNull())
            bloco.Padrao(kM, "version", versao);
        if (!formato.isNull())
            bloco.Padrao(kM, "format", formato);
        // The type is already set, because it decides which defaults are written. The given values
        // come afterwards so that they override the defaults.
        if (comPadroes)
            mqtt::EscreverValoresPadrao(bloco);
        for (const auto& [k, v] : valores)
            bloco.ValorModulo(kM, k, v);
        return bloco;
    }
};

} // namespace

TEST(MQTTPacote, InfoAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"mqtt", "MQTT", 0xF6, "1.08"}));
    auto escrever = Pacote().Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    const std::vector<std::pair<QString, QStringList>> casos = {
        {"pub", {"mqtt.topic=", "mqtt.qos=0", "mqtt.expiry=0", "mqtt.retain=false"}},
        {"sub", {"mqtt.topic=", "mqtt.max_qos=2", "mqtt.retain_handling=0"}},
        {"client",
         {"mqtt.protocol=5", "mqtt.server=", "mqtt.port=8883", "mqtt.transport=4",
          "mqtt.client_id=", "mqtt.auth_method=0",
          "mqtt.username=", "mqtt.password=", "mqtt.will_topic=", "mqtt.will_message=", "mqtt.will_delay=0",
          "mqtt.will_expiry=0", "mqtt.will_qos=0", "mqtt.will_retain=false"}},
        {"foo", {}},
    };
    // The writes are compared in order. An unknown type such as "foo" gets no defaults.
    for (const auto& [tipo, escritas] : casos) {
        BlocoFalso b;
        b.Padrao(kM, "type", tipo);
        escrever(&b, nullptr);
        EXPECT_EQ(b.escritas, escritas) << tipo.toStdString();
    }
}

// Compiles a project with every block kind, compares the source with the stored sample, then
// assembles it and looks at the bytes that would reach the controller.
TEST(MQTTTabela, GoldenTableAssemblesWithPayloads) {
    Projeto p;
    // The blanks around the password and the quote inside it are deliberate: the first must be
    // trimmed, the second must survive as assembler text.
    p.Add("client", {}, {{"server", "B"}, {"port", "1883"}, {"transport", "0"}, {"password", " s'egredo "}});
    p.Add("pub", "bool", {{"topic", "a/b"}, {"qos", "1"}, {"retain", "true"}, {"expiry", "60"}});
    p.Add("sub", "float", {{"topic", "c"}, {"max_qos", "2"}, {"retain_handling", "1"}});
    // 4294967295 is the largest unsigned 32-bit number, so the highest expiry must be accepted.
    p.Add("pub", "int", {{"topic", "x"}, {"expiry", "4294967295"}});
    const QString texto = QString::fromUtf8("{\"t\": 'a'}\r\nçã €");
    p.Add("pub", "payload", {{"topic", "p"}, {"payload_data", payload::PayloadParaHex(texto)}});

    int contador = 0;
    QStringList codigo;
    ListaErrosModulo erros;
    // The counter is passed by reference and numbers the string labels; the second compilation
    // below depends on the value left in it.
    ASSERT_TRUE(mqtt::Compilar(p.blocos, codigo, erros, contador));
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "mqtt_table.src"));
    const kit::TabelaMontada t = kit::MontarTabela(codigo);
    ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
    const QByteArray bytes(reinterpret_cast<const char*>(t.pmem.data()),
                           static_cast<qsizetype>(t.pmem.size()));
    // The length is explicit because the closing zero is part of the check: 10 bytes of braces
    // text, 2 of CRLF, then E7, E3, a space, 80 and 0 make 17. The accents and the euro sign take
    // one Windows-1252 byte each.
    EXPECT_TRUE(bytes.endsWith(QByteArray("{\"t\": 'a'}\r\n\xE7\xE3 \x80\0", 17)));
    EXPECT_TRUE(bytes.contains(QByteArray(" s'egredo \0", 11)) == false); // trimmed
    EXPECT_TRUE(bytes.contains(QByteArray("s'egredo\0", 9)));

    // The same project again: labels go on from where they stopped.
    QStringList segundo;
    ASSERT_TRUE(mqtt::Compilar(p.blocos, segundo, erros, contador));
    EXPECT_TRUE(segundo.contains("mqtt_string_9:"));
    EXPECT_FALSE(segundo.contains("mqtt_string_1:"));
}

// Each case builds a project that must fail and lists its whole error output as pairs of block
// index and text. Order counts, and one compilation reports the errors of several blocks instead
// of stopping at the first.
TEST(MQTTTabela, EveryCheckMessage) {
    struct Caso {
        const char* nome;
        std::function<void(Projeto&)> montar;
        std::vector<std::pair<int, QString>> esperado;
    };
    const std::vector<Caso> casos = {
        {"dois clientes",
         [](Projeto& p) {
             // The error belongs to the second client, index 1. The pub block's format "x" adds no
             // message of its own.
             p.Add("client", {}, {{"server", "B"}});
             p.Add("client", {}, {{"server", "C"}});
             p.Add("pub", "x", {{"topic", "t"}});
         },
         {{1, "MQTT: bloco CLIENT duplicado. Só pode haver um."}}},
        {"tipo foo",
         [](Projeto& p) {
             p.Add("client", {}, {{"server", "B"}});
             p.Add("foo", {}, {});
         },
         {{1, "MQTT: tipo invalido de bloco [foo]"}}},
        {"sem cliente",
         [](Projeto& p) {
             // With no client there is no block to blame, so the expected index is -1.
             p.Add("sub", "int", {{"topic", "t"}});
         },
         {{-1, "MQTT: bloco MQTT_CLIENT não existe!"}}},
        {"servidor em branco",
         [](Projeto& p) {
             // A server made only of blanks counts as not configured.
             p.Add("client", {}, {{"server", "   "}});
         },
         {{0, "Servidor não configurado"}}},
        {"sem versão, de cada tipo",
         [](Projeto& p) {
             p.versao = QString();
             p.Add("client", {}, {{"server", "B"}});
             p.Add("pub", "int", {{"topic", "t"}});
             p.Add("sub", "int", {{"topic", "t"}});
         },
         {{0, "MQTT: bloco sem versão definida!"},
          {1, "MQTT: bloco sem versão definida!"},
          {2, "MQTT: bloco sem versão definida!"}}},
        {"valores ausentes e variável",
         [](Projeto& p) {
             // Built without defaults, the client yields two messages on the same block: the
             // missing key and the version not selected.
             p.Add("client", {}, {}, false);
             p.Add("pub", {}, {}, false);
             p.Add("pub", "payload", {{"topic", "t"}});
             p.Add("pub", "payload", {{"topic", "t"}, {"payload_data", "4G"}});
             // The block has only the variable VALOR, and this later write points "var" at one it
             // lacks.
             p.Add("sub", "int", {{"topic", "t"}}).Padrao(kM, "var", "OUTRA");
             p.Add("sub", "int", {{"max_qos", "x"}, {"topic", "t"}});
             // One above the largest unsigned 32-bit number, which the table test accepts.
             p.Add("pub", "int", {{"topic", "t"}, {"expiry", "4294967296"}});
             // The character has no Windows-1252 code, so the text is valid hexadecimal but cannot
             // be carried to the equipment.
             p.Add("pub", "payload", {{"topic", "t"}, {"payload_data", payload::PayloadParaHex("a温")}});
             // The slash makes the repository refuse the name, and its reason ends up inside the
             // block's message.
             p.Add("pub", "payload", {{"topic", "t"}, {"payload_format", "../x"}});
         },
         {{0, "MQTT: bloco sem parâmetro 'protocol' definido!"},
          {0, "Versão de protocolo não selecionada"},
          {1, "MQTT: bloco sem 'format' definido!"},
          {2, "Payload não definido!"},
          {3, "MQTT: payload inválido (payload_data não é um texto em hexadecimal)!"},
          {4, "MQTT: variável 'OUTRA' não existe no bloco"},
          {5, "MQTT: parâmetro 'max_qos' com valor inválido ('x')!"},
          {6, "MQTT: parâmetro 'expiry' com valor inválido ('4294967296')!"},
          {7, "Campo Payload: o caractere \"温\" não pode ser gravado no equipamento."},
          {8,
           QString::fromUtf8("Payload não definido! O payload '../x' não pôde ser lido: Nome inválido.")}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Projeto p;
        c.montar(p);
        int contador = 0;
        // A marker line: a failed compilation must leave the caller's code exactly as it was.
        QStringList codigo = {"antes"};
        ListaErrosModulo erros;
        EXPECT_FALSE(mqtt::Compilar(p.blocos, codigo, erros, contador));
        EXPECT_EQ(codigo, QStringList({"antes"}));
        std::vector<std::pair<int, QString>> vistos;
        for (const LinhaErroModulo& e : erros)
            vistos.emplace_back(p.Indice(e.bloco), e.texto);
        EXPECT_EQ(vistos, c.esperado);
    }
}
