// Destinations of a notification class: the stored text read and written back, the texts the
// editors show, and the rows and size a destination gives the table.

#include <gtest/gtest.h>

#include "BacsBacnetAddress.h"
#include "EmissorTabela.h"
#include "KyBacnetDestination.h"

using bacs::KyBacnetDestination;

namespace {

QStringList Linhas(const KyBacnetDestination& d) {
    QStringList l;
    kit::EmissorTabela e(l);
    d.EscreverTabela(e);
    return l;
}

// Bytes of the rows: 1 per .db, 2 per .dw, 4 per .dd.
int Bytes(const QStringList& linhas) {
    int n = 0;
    for (const QString& l : linhas)
        n += l.startsWith(".db") ? 1 : l.startsWith(".dw") ? 2 : 4;
    return n;
}

} // namespace

TEST(BACSDestino, DefaultsAndTheDefaultText) {
    KyBacnetDestination padrao;
    EXPECT_EQ(padrao.GetTexto(), "23456SD,00:00,23:59,Affff00,0,U,OFN");
    KyBacnetDestination d;
    d.validDays = 0;
    d.transitions = 0;
    ASSERT_TRUE(d.LerTexto(KyBacnetDestination::kTextoPadrao));
    EXPECT_EQ(d.GetTexto(), padrao.GetTexto());
    EXPECT_EQ(d.validDays, 127);
    EXPECT_EQ(d.toTime, 2359);
    EXPECT_EQ(d.recipient.address.networkNumber, 65535);
    EXPECT_EQ(Linhas(d),
              QStringList({".db 127", ".dw 0", ".dw 2359", ".db 28", ".dw 65535", ".db 0", ".dd 0"}));
    EXPECT_EQ(d.GetTamanhoTabela(), 13);
}

TEST(BACSDestino, RoundTripsAndDisplayTexts) {
    struct Caso {
        const char* texto;
        const char* escrito; // what GetTexto gives back
        const char* recipiente;
        QStringList colunas; // days, from, to, process, confirmed, transitions
        int bytes;
    };
    const Caso casos[] = {
        {"23456__,08:00,18:30,D2001,5,C,O_N",
         "23456__,08:00,18:30,D2001,5,C,O_N",
         "2001",
         {"23456__", "08:00", "18:30", "5", "C", "O_N"},
         14},
        {"_______,00:00,00:00,D0,0,U,___",
         "_______,00:00,00:00,D0,0,U,___",
         "0",
         {"_______", "00:00", "00:00", "0", "U", "___"},
         14},
        {"23456SD,00:00,23:59,A0000060A000001BAC0,0,U,OFN",
         "23456SD,00:00,23:59,A0000060A000001BAC0,0,U,OFN",
         "0/10.0.0.1:47808",
         {"23456SD", "00:00", "23:59", "0", "U", "OFN"},
         19},
        {"23456SD,00:00,23:59,A0000060a000001bac0,0,U,OFN",
         "23456SD,00:00,23:59,A0000060A000001BAC0,0,U,OFN",
         "0/10.0.0.1:47808",
         {"23456SD", "00:00", "23:59", "0", "U", "OFN"},
         19},
        {"2______,00:00,23:59,A000A00,1,c,O__",
         "2______,00:00,23:59,A000a00,1,U,O__",
         "Net 10 broadcast",
         {"2______", "00:00", "23:59", "1", "U", "O__"},
         13},
        {"______D,00:00,23:59,A000000,0,U,_F_",
         "______D,00:00,23:59,A000000,0,U,_F_",
         "Local broadcast",
         {"______D", "00:00", "23:59", "0", "U", "_F_"},
         13},
        {"23456SD,00:00,23:59,A00050117,0,U,OFN",
         "23456SD,00:00,23:59,A00050117,0,U,OFN",
         "5/23",
         {"23456SD", "00:00", "23:59", "0", "U", "OFN"},
         14},
        {"23456SD,00:00,23:59,A0007030A0B0C,0,U,OFN",
         "23456SD,00:00,23:59,A0007030A0B0C,0,U,OFN",
         "7/0A0B0C",
         {"23456SD", "00:00", "23:59", "0", "U", "OFN"},
         16},
        // Every 32-bit process and device number reads back.
        {"23456SD,00:00,23:59,D4294967295,4294967295,C,OFN",
         "23456SD,00:00,23:59,D4294967295,4294967295,C,OFN",
         "4294967295",
         {"23456SD", "00:00", "23:59", "4294967295", "C", "OFN"},
         14},
        // Fields after the seventh are ignored; days and transitions read their first characters.
        {"23456SDX,00:00,23:59,D1,0,U,OFNX,mais,campos",
         "23456SD,00:00,23:59,D1,0,U,OFN",
         "1",
         {"23456SD", "00:00", "23:59", "0", "U", "OFN"},
         14},
        // Letters out of place or in lower case leave their bits clear; hours are not held to a day.
        {"s3456SD,99:99,08:30,D1,0,U,ofn",
         "_3456SD,99:99,08:30,D1,0,U,___",
         "1",
         {"_3456SD", "99:99", "08:30", "0", "U", "___"},
         14},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        KyBacnetDestination d;
        ASSERT_TRUE(d.LerTexto(c.texto));
        EXPECT_EQ(d.GetTexto(), c.escrito);
        EXPECT_EQ(d.recipient.GetTextoExibicao(), c.recipiente);
        EXPECT_EQ(QStringList({d.GetTextoDias(), d.GetTextoDe(), d.GetTextoAte(), d.GetTextoProcesso(),
                               d.GetTextoConfirmado(), d.GetTextoTransicoes()}),
                  c.colunas);
        EXPECT_EQ(d.GetTamanhoTabela(), c.bytes);
        EXPECT_EQ(Bytes(Linhas(d)), c.bytes);
        KyBacnetDestination outra;
        ASSERT_TRUE(outra.LerTexto(d.GetTexto()));
        EXPECT_EQ(outra.GetTexto(), d.GetTexto());
    }
}

TEST(BACSDestino, EveryFailureAnswersFalse) {
    const char* const casos[] = {
        "23456SD,0000,23:59,AFFFF00,0,U,OFN",   // from time without its colon
        "23456SD,00:00,2359,AFFFF00,0,U,OFN",   // to time
        "23456SD,00:00,23:59,X1,0,U,OFN",       // recipient kind
        "23456SD,00:00,23:59,,0,U,OFN",         // empty recipient
        "23456S,00:00,23:59,AFFFF00,0,U,OFN",   // days under 7 characters
        "23456SD,0:,23:59,AFFFF00,0,U,OFN",     // time without minutes
        "23456SD,ab:cd,23:59,AFFFF00,0,U,OFN",  // time not a number
        "23456SD,00:00,23:59,AFFFF00,0,U,OF",   // transitions under 3
        "23456SD,00:00,23:59,AFFFF00,0,U",      // six fields
        "23456SD,00:00,23:59,AFFFF00,x,U,OFN",  // process
        "23456SD,00:00,23:59,AFFFF00,-1,U,OFN", // negative process
        "23456SD,00:00,23:59,AFFFF00,4294967296,U,OFN",
        "23456SD,00:00,23:59,D-1,0,U,OFN", // device
        "23456SD,00:00,23:59,D,0,U,OFN",
        "23456SD,00:00,23:59,AFFF,0,U,OFN",        // address too short
        "23456SD,00:00,23:59,AZZZZ00,0,U,OFN",     // network not hex
        "23456SD,00:00,23:59,A00000x,0,U,OFN",     // length not hex
        "23456SD,00:00,23:59,A0000FF0102,0,U,OFN", // more MAC bytes than an address holds
        "23456SD,00:00,23:59,A000008,0,U,OFN",
        "23456SD,12:34567,23:59,AFFFF00,0,U,OFN", // beyond 16 bits
        "",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        KyBacnetDestination d;
        EXPECT_FALSE(d.LerTexto(c));
    }
    // The fields before the failing one stay read.
    KyBacnetDestination d;
    EXPECT_FALSE(d.LerTexto("2______,08:00,23:59,X1,0,U,OFN"));
    EXPECT_EQ(d.validDays, 1);
    EXPECT_EQ(d.fromTime, 800);
}

TEST(BACSDestino, AddressParseStopsAtTheFirstBadPair) {
    bacs::BacsBacnetAddress a;
    a.macAddress = {9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(a.LerTexto("000106AABBzz"));
    EXPECT_EQ(a.macLength, 6);
    EXPECT_EQ(a.macAddress[0], 0xAA);
    EXPECT_EQ(a.macAddress[1], 0xBB);
    EXPECT_EQ(a.macAddress[2], 9);
    EXPECT_EQ(bacs::FormatarIP(0xC0A8000A), "192.168.0.10");
    std::uint32_t ip;
    std::uint16_t porta;
    ASSERT_TRUE(a.LerTexto("000006C0A8000ABAC0"));
    a.GetIPPorta(ip, porta);
    EXPECT_EQ(ip, 0xC0A8000Au);
    EXPECT_EQ(porta, 47808);
    EXPECT_EQ(a.GetTextoExibicao(), "0/192.168.0.10:47808");
}

TEST(BACSDestino, ProximoCampo) {
    QString t = "a,,b";
    EXPECT_EQ(bacs::ProximoCampo(t), "a");
    EXPECT_EQ(t, ",b");
    EXPECT_EQ(bacs::ProximoCampo(t), "");
    EXPECT_EQ(bacs::ProximoCampo(t), "b");
    EXPECT_EQ(t, "");
    EXPECT_EQ(bacs::ProximoCampo(t), "");
}
