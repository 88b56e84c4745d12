// The byte checks of the model descriptions: default blocks and version changes, in one table.

#include <gtest/gtest.h>

#include "ApoioEquip.h"

using namespace teste;

// The byte checks of every model, in one table: the default block of a version, patched where the
// row says (the CRC stored again), changed to another version when the row names one, checked
// byte by byte.
TEST(Bytes, EveryModelsStatedBytes) {
    struct Remendo {
        std::size_t offset;
        Bytes bytes;
    };
    struct Checagem {
        std::size_t offset;
        Bytes bytes;
    };
    struct Linha {
        std::string modelo;
        int de;
        std::vector<Remendo> remendos;
        int para; // 0: the block itself
        std::vector<Checagem> checagens;
    };
    const std::vector<Linha> linhas = {
        // clang-format off
        // Default blocks as the packages write them.
        // Vesna, version 7 (layout D).
        {"Vesna", 7, {}, 0, {{0, Rep(0, 48)}}},
        {"Vesna", 7, {}, 0, {{48, Rep(2, 8)}}},
        {"Vesna", 7, {}, 0, {{72, Rep(1, 24)}}},
        {"Vesna", 7, {}, 0, {{186, Rep(2, 8)}}},
        {"Vesna", 7, {}, 0, {{216, Rep(1, 26)}}},
        {"Vesna", 7, {}, 0, {{244, Rep(1, 18)}}},
        {"Vesna", 7, {}, 0, {{264, Cat({U16(10), U16(10), U16(10), U16(10)})}}},
        {"Vesna", 7, {}, 0, {{272, T("walnut", 16)}}},
        {"Vesna", 7, {}, 0, {{292, T("Vesna", 32)}}},
        {"Vesna", 7, {}, 0, {{326, Cat({U16(50), Bytes{2, 0}, U16(2000), U32(3), U32(3000), Bytes{90, 100, 170, 7}})}}},
        {"Vesna", 1, {}, 0, {{248, T("Local padrao", 32)}}},
        {"Vesna", 1, {}, 0, {{282, Cat({U16(50), Bytes{2, 0}, U16(2000), U32(3), U32(3000), Bytes{90, 100, 170, 7}})}}},
        {"Vesna", 2, {}, 0, {{282, Cat({U16(50), U32(3), U32(3000), Bytes{90, 100, 170, 7}, Bytes{2, 0}, U16(2000)})}}},
        // PelinA: the CRC leads; version 4.
        {"PelinA", 4, {}, 0, {{4, T("Local padrao", 32)}}},
        {"PelinA", 4, {}, 0, {{40, Cat({Bytes{90, 100, 170, 7}, U32(3), U32(3000)})}}},
        {"PelinA", 4, {}, 0, {{142, Rep(2, 8)}}},
        {"PelinA", 4, {}, 0, {{172, Cat({Rep(1, 26), Bytes{0, 0}, Rep(1, 18)})}}},
        {"PelinA", 4, {}, 0, {{268, Rep(2, 4)}}},
        {"PelinA", 4, {}, 0, {{288, Rep(1, 20)}}},
        {"PelinA", 4, {}, 0, {{308, Cat({T("walnut", 16), T("Pelin-A", 32)})}}},
        {"PelinA", 4, {}, 0, {{358, Cat({U16(50), Bytes{2, 0}, U16(2000)})}}},
        {"PelinA", 1, {}, 0, {{44, Bytes{1, 0, 0, 0}}}},
        // PelinD, version 3.
        {"PelinD", 3, {}, 0, {{4, T("Local padrao", 32)}}},
        {"PelinD", 3, {}, 0, {{212, Cat({Rep(1, 26), Bytes{0, 0}, Rep(1, 26)})}}},
        {"PelinD", 3, {}, 0, {{316, Rep(2, 4)}}},
        {"PelinD", 3, {}, 0, {{336, Rep(1, 20)}}},
        {"PelinD", 3, {}, 0, {{356, Cat({T("walnut", 16), T("Pelin-D", 32)})}}},
        {"PelinD", 1, {}, 0, {{44, Bytes{1}}}},
        // SembraIOT.
        {"SembraIOT", 7, {}, 0, {{8, Rep(0, 16)}}},
        {"SembraIOT", 7, {}, 0, {{56, Rep(1, 16)}}},
        {"SembraIOT", 7, {}, 0, {{124, Rep(1, 4)}}},
        {"SembraIOT", 7, {}, 0, {{128, Cat({Bytes{0, 0, 0, 0}, F32(1.0f), F32(1.0f), Rep(10, 8)})}}},
        {"SembraIOT", 7, {}, 0, {{150, Bytes{0, 0}}}},
        {"SembraIOT", 7, {}, 0, {{152, Cat({T("5860", 8), T("Tarko", 16), Bytes{0}})}}},
        {"SembraIOT", 7, {}, 0, {{180, T("Sembra-IoT", 32)}}},
        {"SembraIOT", 7, {}, 0, {{216, T("walnut", 16)}}},
        {"SembraIOT", 7, {}, 0, {{232, Cat({U16(50), Bytes{0, 0}, U32(3), U32(3000), Bytes{90, 100, 170, 7, 2, 0}, U16(2000)})}}},
        {"SembraIOT", 1, {}, 0, {{132, T("Sembra-IoT", 32)}}},
        {"SembraIOT", 1, {}, 0, {{168, T("walnut", 16)}}},
        {"SembraIOT", 1, {}, 0, {{202, U16(2000)}}},
        // LurinETH.
        {"LurinETH", 5, {}, 0, {{4, Rep(0, 32)}}},
        {"LurinETH", 5, {}, 0, {{280, Cat({Rep(2, 3), Bytes{0}})}}},
        {"LurinETH", 5, {}, 0, {{302, Bytes{0, 1, 0}}}},
        {"LurinETH", 5, {}, 0, {{308, T("Lurin-ETH", 32)}}},
        {"LurinETH", 5, {}, 0, {{344, Cat({U32(3241), U16(50), Bytes{0, 0}, T("walnut", 16)})}}},
        {"LurinETH", 5, {}, 0, {{368, Cat({Bytes{90, 100, 170, 7}, U32(3), U32(3000), Bytes{2, 0}, U16(2000)})}}},
        {"LurinETH", 1, {}, 0, {{224, Cat({U32(3241), U16(50), Bytes{0, 0}, T("walnut", 16), Bytes{2, 0}, U16(2000)})}}},
        // Lurin.
        {"Lurin", 6, {}, 0, {{4, T("Local padrao", 32)}}},
        {"Lurin", 6, {}, 0, {{100, Rep(1, 16)}}},
        {"Lurin", 6, {}, 0, {{176, Cat({Rep(1, 3), Bytes{0}, Rep(1, 6), Bytes{0, 0}})}}},
        {"Lurin", 6, {}, 0, {{188, T("Lurin", 32)}}},
        {"Lurin", 6, {}, 0, {{224, Cat({U32(3241), U16(50), Bytes{2, 0}, U16(2000)})}}},
        {"Lurin", 1, {}, 0, {{44, Bytes{1, 0, 0, 0}}}},
        // Lurin_3.
        {"Lurin_3", 1, {}, 0, {{4, Rep(0, 32)}}},
        {"Lurin_3", 1, {}, 0, {{188, T("Lurin3xx", 32)}}},
        {"Lurin_3", 2, {}, 0, {{60, Bytes{0, 0, 0, 0}}}},
        {"Lurin_3", 2, {}, 0, {{192, Cat({T("Lurin3xx", 32), Bytes{0, 0, 0, 0}, U32(3241), U16(50), Bytes{2, 0}, U16(2000)})}}},
        // Kavir, version 5.
        {"Kavir", 5, {}, 0, {{4, T("Local padrao", 32)}}},
        {"Kavir", 5, {}, 0, {{40, Cat({Bytes{90, 100, 170, 7}, U32(3), U32(3000)})}}},
        {"Kavir", 5, {}, 0, {{80, Cat({Rep(1, 2), Bytes{0, 0}, Rep(1, 8)})}}},
        {"Kavir", 5, {}, 0, {{152, Cat({Rep(1, 2), Bytes{0, 0}, Rep(1, 6)})}}},
        {"Kavir", 5, {}, 0, {{162, Bytes{0, 127, 0, 1, 0, 0}}}},
        {"Kavir", 5, {}, 0, {{168, Cat({U16(50), Bytes{0, 0}, T("Kavir", 32), Bytes{0, 0, 2, 0}, U16(2000)})}}},
        {"Kavir", 1, {}, 0, {{44, Bytes{1}}}},
        {"Kavir", 1, {}, 0, {{166, Bytes{0, 127, 0, 0, 1}}}},
        // DorvaETH.
        {"DorvaETH", 1, {}, 0, {{0, Rep(0, 8)}}},
        {"DorvaETH", 1, {}, 0, {{8, T("Dorva-ETH", 32)}}},
        {"DorvaETH", 1, {}, 0, {{48, Cat({U32(3241), U16(50)})}}},
        {"DorvaETH", 1, {}, 0, {{112, Cat({F32(100.0f), F32(0.0f), F32(1.0f), U16(30), Bytes{0, 0}})}}},
        {"DorvaETH", 1, {}, 0, {{224, Cat({F32(100.0f), F32(0.0f), F32(1.0f), U16(30), Bytes{0, 0}})}}},
        {"DorvaETH", 1, {}, 0, {{240, Rep(1, 16)}}},
        {"DorvaETH", 1, {}, 0, {{256, Bytes{0, 1, 0}}}},
        {"DorvaETH", 1, {}, 0, {{308, Rep(2, 4)}}},
        {"DorvaETH", 1, {}, 0, {{320, Cat({Rep(1, 4), Rep(1, 6)})}}},
        {"DorvaETH", 1, {}, 0, {{332, Cat({T("walnut", 16), T("Local padrao", 32)})}}},
        {"DorvaETH", 1, {}, 0, {{384, Cat({U32(3), U32(3000), Bytes{90, 100, 170, 7, 2, 0}, U16(2000)})}}},
        // Dorva.
        {"Dorva", 1, {}, 0, {{0, T("Local padrao", 32)}}},
        {"Dorva", 1, {}, 0, {{40, Cat({U32(3241), U16(50), Bytes{0, 0}})}}},
        {"Dorva", 1, {}, 0, {{96, Rep(2, 4)}}},
        {"Dorva", 1, {}, 0, {{108, Rep(1, 4)}}},
        {"Dorva", 1, {}, 0, {{112, Rep(1, 6)}}},
        {"Dorva", 1, {}, 0, {{168, Rep(1, 16)}}},
        {"Dorva", 1, {}, 0, {{184, T("Dorva", 32)}}},
        {"Dorva", 1, {}, 0, {{220, Cat({U32(3), U32(3000), Bytes{90, 100, 170, 7, 2, 0}, U16(2000)})}}},
        // VAV, version 2.
        {"VAV", 2, {}, 0, {{0, T("Ventra-PRO", 32)}}},
        {"VAV", 2, {}, 0, {{36, T("Local padrao", 32)}}},
        {"VAV", 2, {}, 0, {{76, Cat({Bytes{90, 100, 170, 7}, U32(3), U32(3000), U16(50)})}}},
        {"VAV", 2, {}, 0, {{110, Bytes{1, 1, 1, 1}}}},
        {"VAV", 2, {}, 0, {{116, Bytes{1, 1, 0, 127, 0, 0, 1}}}},
        {"VAV", 2, {}, 0, {{180, Cat({Bytes{1, 1, 0, 0, 1, 1, 90, 0, 2, 0}, U16(2000)})}}},
        {"VAV", 1, {}, 0, {{80, Bytes{1}}}},
        {"VAV", 1, {}, 0, {{190, Bytes{90, 0, 2, 0}}}},
        // Ventrax.
        {"Ventrax", 1, {}, 0, {{0, T("Ventra-PRO", 32)}}},
        {"Ventrax", 1, {}, 0, {{36, Rep(0, 32)}}},
        {"Ventrax", 1, {}, 0, {{76, Cat({Bytes{90, 100, 170, 7}, U32(3), U32(3000)})}}},
        {"Ventrax", 1, {}, 0, {{110, Bytes{1, 1, 1, 1}}}},
        {"Ventrax", 1, {}, 0, {{116, Bytes{1, 1, 0, 127, 0, 1, 0}}}},
        {"Ventrax", 1, {}, 0, {{180, Cat({Bytes{1, 1, 0, 0, 1, 1, 90, 0, 2, 0}, U16(2000)})}}},
        // Nuvo.
        {"Nuvo", 1, {}, 0, {{4, T("Local padrao", 32)}}},
        {"Nuvo", 1, {}, 0, {{40, Cat({Bytes{90, 100, 170, 7, 1, 0, 0, 0}, U32(3), U32(3000)})}}},
        {"Nuvo", 1, {}, 0, {{64, Bytes{2, 2}}}},
        {"Nuvo", 1, {}, 0, {{140, T("Nuvo-PRO", 36)}}},
        {"Nuvo", 2, {}, 0, {{140, T("Nuvo-PRO", 33)}}},
        // Changes of version.
        // Vesna 2 -> 3: inputs, outputs, communication, holidays, password kept; location gone;
        // analog outputs 5 to 8 take "0-10V"; every object flag 1.
        {"Vesna", 2,
            {{0, U16((12 << 8) | 25)}, {48, Bytes{0, 1, 3, 0}}, {144, Bytes{3, 4, 5}}, {162, Bytes{1}},
             {192, T("pw", 16)}, {248, T("Sala 5", 32)}, {296, Bytes{11}}, {298, U16(900)}},
         3, {{0, U16((12 << 8) | 25)}, {48, Bytes{0, 1, 3, 0, 2, 2, 2, 2}}, {72, Rep(1, 24)}, {168, Bytes{3, 4, 5}},
             {186, Bytes{1}}, {216, Rep(1, 26)}, {244, Rep(1, 18)}, {264, T("pw", 16)}, {320, Bytes{11}},
             {322, U16(900)}}},
        // Vesna 7 -> 4: input 5 code 5 stays 5; 3 -> 4 gains the pulse filters at 10 ms.
        {"Vesna", 7, {{172, Bytes{5}}}, 4, {{172, Bytes{5}}}},
        {"Vesna", 3, {}, 4, {{264, Cat({U16(10), U16(10), U16(10), U16(10)})}}},
        // Vesna 3 -> 1: the location takes its default.
        {"Vesna", 3, {}, 1, {{248, T("Local padrao", 32)}, {48, Bytes{2, 2, 2, 2, 0, 0, 0, 0}}}},
        // PelinA: max info frames 7 in version 1 is dropped by version 2 and comes back as 1.
        {"PelinA", 1, {{44, Bytes{7}}}, 2, {{44, U32(3)}}},
        {"PelinA", 2, {}, 1, {{44, Bytes{1}}}},
        // PelinA: a password of 16 characters fills its field; the device name behind it is intact.
        {"PelinA", 1, {{244, Rep('P', 16)}}, 1, {{244, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 2, {{256, Rep('P', 16)}}, 3, {{240, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 3, {{240, Rep('P', 16)}}, 6, {{308, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        {"PelinA", 6, {{308, Rep('P', 16)}}, 1, {{244, Cat({Rep('P', 16), T("Pelin-A", 32)})}}},
        // PelinA 3: input polarities carried.
        {"PelinA", 3, {{152, Rep(1, 18)}}, 3, {{152, Rep(1, 18)}}},
        // PelinD: 15 October as daylight-saving start, version 2 then 3; max info frames dropped.
        {"PelinD", 2, {{252, Bytes{15, 10}}}, 3, {{308, Bytes{15, 10}}, {212, Rep(1, 26)}}},
        {"PelinD", 1, {{44, Bytes{4}}}, 2, {{44, U32(3)}}},
        {"PelinD", 2, {}, 1, {{44, Bytes{1}}}},
        // SembraIOT: code 9 kept by version 4; version 4 -> 5 gains the pulse filters at 10.
        {"SembraIOT", 5, {{8, Bytes{9, 9}}, {12, Bytes{8}}}, 4, {{8, Bytes{9, 9}}, {12, Bytes{8}}}},
        {"SembraIOT", 4, {{142, Bytes{1}}}, 5, {{140, Rep(10, 8)}, {150, Bytes{1}}}},
        {"SembraIOT", 1, {}, 2, {{132, Cat({T("5860", 8), T("Tarko", 16)})}}},
        {"SembraIOT", 2, {}, 3, {{128, Cat({Bytes{0, 0, 0, 0}, F32(1.0f), F32(1.0f)})}}},
        {"SembraIOT", 6, {{8, Bytes{3}}, {72, U16((5 << 8) | 1)}, {112, U16((3 << 8) | 9)}, {176, Bytes{1}}},
         7, {{16, Bytes{3}}, {80, U16((5 << 8) | 1)}, {72, U16((3 << 8) | 9)}, {176, Bytes{1}}}},
        // LurinETH: 4 -> 5 puts 1 at 303 and the old ZEB instance at 304.
        {"LurinETH", 4, {{303, Bytes{9}}}, 5, {{302, Bytes{0, 1, 9}}}},
        {"LurinETH", 1, {{187, Bytes{6}}}, 2, {{303, Bytes{6}}}},
        {"LurinETH", 5, {{303, Bytes{4}}, {304, Bytes{7}}}, 4, {{302, Bytes{0, 7}}}},
        // Lurin: 2 -> 3 drops byte 44 and moves the APDU retries from 48 to 44; back writes 1 at 44.
        {"Lurin", 2, {{44, Bytes{6}}, {48, U32(4)}}, 3, {{44, U32(4)}}},
        {"Lurin", 3, {{44, U32(4)}}, 2, {{44, Bytes{1, 0, 0, 0}}, {48, U32(4)}}},
        // Lurin: 3 -> 4 sets all 25 object flags.
        {"Lurin", 3, {}, 4, {{100, Rep(1, 16)}, {176, Rep(1, 3)}, {180, Rep(1, 6)}}},
        // Lurin_3: 1 -> 2 writes 0 at 60 and moves the I1 offset from 60 to 64, AI_1 from 100 to 104.
        {"Lurin_3", 1, {{60, F32(1.5f)}, {100, Bytes{0}}}, 2, {{60, Bytes{0, 0, 0, 0}}, {64, F32(1.5f)}, {104, Bytes{0}}}},
        {"Lurin_3", 2, {{60, Bytes{1}}}, 3, {{60, Bytes{1}}}},
        // Kavir: 1 -> 2 keeps parity and stop bits, which trade places; analog input types move.
        {"Kavir", 1, {{76, Bytes{1, 1}}, {169, Bytes{2}}, {170, Bytes{0}}}, 2, {{72, Bytes{1, 1}}, {165, Bytes{0}}, {166, Bytes{2}}}},
        {"Kavir", 2, {{132, Bytes{15, 10}}}, 5, {{132, Bytes{15, 10}}, {167, Bytes{0}}}},
        {"Kavir", 1, {{80, Bytes{1, 1, 1, 1}}}, 1, {{80, Bytes{1, 1, 1, 1}}}},
        {"Kavir", 5, {{167, Bytes{3}}}, 3, {{167, Bytes{3}}}},
        {"Kavir", 3, {}, 1, {{44, Bytes{1}}}},
        // DorvaETH and Dorva: a ZEB mode byte of 5 reads as enabled and is written back as 1.
        {"DorvaETH", 1, {{256, Bytes{5}}, {240, Bytes{7}}}, 1, {{256, Bytes{1}}, {240, Bytes{1}}}},
        {"Dorva", 1, {{46, Bytes{5}}, {168, Bytes{9}}}, 1, {{46, Bytes{1}}, {168, Bytes{1}}}},
        // DorvaETH: a web password of 15 characters fills 332..346; 347 stays zero; the location is
        // untouched.
        {"DorvaETH", 1, {{332, Rep('w', 15)}}, 1, {{332, Cat({Rep('w', 15), Bytes{0}, T("Local padrao", 32)})}}},
        // DorvaETH: alarm flags of one entry.
        {"DorvaETH", 1, {{126, Bytes{1}}, {142, Bytes{2}}, {158, Bytes{3}}}, 1, {{126, Bytes{1}}, {142, Bytes{2}}, {158, Bytes{3}}}},
        // VAV: a damper time of 120 in version 1 sits at 190; 1 -> 2 keeps all but max info frames.
        {"VAV", 1, {{190, Bytes{120}}, {80, Bytes{5}}, {84, U32(4)}}, 2, {{186, Bytes{120}}, {80, U32(4)}}},
        {"VAV", 2, {{186, Bytes{120}}}, 1, {{190, Bytes{120}}, {80, Bytes{1}}}},
        // Ventrax: "2 stops" and "Par" at 121 and 122.
        {"Ventrax", 1, {{121, Bytes{1, 2}}}, 1, {{121, Bytes{1, 2}}}},
        // Nuvo: a device name of exactly 32 characters fills 140..171; 172 stays 0.
        {"Nuvo", 2, {{140, Rep('N', 32)}}, 1, {{140, Cat({Rep('N', 32), Rep(0, 4)})}}},
        // clang-format on
    };
    for (const Linha& l : linhas) {
        Pacote p(l.modelo);
        const equip::Modelo& m = Tabela(l.modelo);
        Bytes b = p.Padrao(l.de);
        for (const Remendo& r : l.remendos)
            Remendar(b, r.offset, r.bytes, m.LayoutDaVersao(l.de).posCrc);
        const Bytes novo = l.para == 0 ? b : p.Mudar(l.de, b, l.para);
        for (const Checagem& c : l.checagens)
            EXPECT_EQ(Trecho(novo, c.offset, c.bytes.size()), c.bytes)
                << l.modelo << " " << l.de << "->" << l.para << " @" << c.offset;
    }
}
