/*
 * Turns placed blocks into the objects of the module table and holds the rules around that.
 * Filling a new block takes its kind and subtype from the library definition and draws instance
 * numbers from counters passed in by the caller, moving them on as it goes. A build walks the
 * block list, expands room display blocks into one object per enabled setpoint or mode, and
 * generates the table only after the whole list has been read. For a running block, kind, subtype
 * and version together choose the offset at which the forced flag is read.
 */
#include "ModuloBACS.h"

#include <iterator>
#include <memory>

#include "CompiladorBACS.h"
#include "CopiaTabela.h"
#include "KyBacnetDestination.h"
#include "NumerosModulo.h"

namespace bacs {

namespace {

// The numbers are kept as text and converted on lookup; they must agree with TipoObjetoBACS. The
// two room display kinds have no row, so looking them up gives -1.
const char* const kObjetos[][2] = {{"av", "2"},   {"bv", "5"},   {"cal", "6"}, {"notificationclass", "15"},
                                   {"sch", "17"}, {"tlog", "20"}};
// The position in this list is the code, so the order must follow SubtipoBACS: "in" is 0,
// "ext_bin" is 8. A new subtype goes at the end of both.
const char* const kSubtipos[] = {"in", "cfg", "out", "bin1", "float1", "bin2", "ref", "ref_cfg", "ext_bin"};

// Reads from the library definition, not from the values stored in the placed block. A failed read
// gives an empty text, which callers cannot tell from a value that is really empty.
QString Padrao(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString v;
    if (!bloco.GetDefaultParamModulo(QString::fromLatin1(kId), QString::fromLatin1(nome), v))
        return {};
    return v;
}

// The three modes of a touch room display block: enable, name and instance keys, and variable.
const char* const kModos[][4] = {
    {"opermode_enable", "opermode_name", "opermode_instance", "OPER_MODE"},
    {"climatemode_enable", "climatemode_name", "climatemode_instance", "CLIMATE_MODE"},
    {"fansp_enable", "fansp_name", "fansp_instance", "FAN_SP"}};

// Only the exact text "1" switches an entry on; a missing value or any other text leaves it off.
bool Habilitado(LeituraEscritaModuloGenerica& bloco, const QString& chave) {
    QString v;
    return bloco.GetValorParamModulo(QString::fromLatin1(kId), chave, v) && v == QLatin1String("1");
}

// Adds the enabled setpoints first, in order 1 to 12, then the enabled modes in the order of
// kModos. The loaders return nothing, so an object is added whether or not its values could be
// read, and its own error state carries the outcome.
void AdicionarBlocoZEBTOUCH(CompiladorBACS& compilador, LeituraEscritaModuloGenerica& bloco,
                            ListaErrosModulo& erros) {
    for (int n = 1; n <= 12; ++n)
        if (Habilitado(bloco, QStringLiteral("hab%1").arg(n))) {
            auto objeto = std::make_unique<KyBlocoBACS>(erros);
            objeto->LerSetpointZEBTOUCH(&bloco, n);
            // The pointer is given up only after loading, so an exception in the loader still
            // frees the object; from here on nothing in this function deletes it.
            compilador.AdicionarObjeto(objeto.release());
        }
    for (const auto& modo : kModos)
        if (Habilitado(bloco, QString::fromLatin1(modo[0]))) {
            auto objeto = std::make_unique<KyBlocoBACS>(erros);
            objeto->LerModoZEBTOUCH(&bloco, QString::fromLatin1(modo[1]), QString::fromLatin1(modo[2]),
                                    QString::fromLatin1(modo[3]));
            compilador.AdicionarObjeto(objeto.release());
        }
}

} // namespace

// The match is exact and case-sensitive: "cal" gives 6, "CAL" gives -1.
int TipoObjeto(const QString& objeto) {
    for (const auto& o : kObjetos)
        if (objeto == QLatin1String(o[0]))
            return QString::fromLatin1(o[1]).toInt();
    return -1;
}

int Subtipo(const QString& subtipo) {
    for (int i = 0; i < static_cast<int>(std::size(kSubtipos)); ++i)
        if (subtipo == QLatin1String(kSubtipos[i]))
            return i;
    return -1;
}

// A function-local static, created on the first call; every caller gets the same counters, so a
// number taken through one reference is gone for the others.
ContadoresBACS& Contadores() {
    static ContadoresBACS c;
    return c;
}

// Not repeatable without effect: a second call on the same block draws fresh numbers and
// overwrites the values written before. A kind without a branch below only gets its empty
// description.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, ContadoresBACS& c) {
    const QString m = QString::fromLatin1(kId);
    const QString objeto = Padrao(bloco, "object");
    const QString subtipo = Padrao(bloco, "subtype");
    const auto por = [&](const QString& nome, const QString& valor) {
        bloco.SetValorParamModulo(m, nome, valor);
    };
    const auto numero = [](std::int32_t n) { return QString::number(n); };
    // Alarm values exist on outputs only; other subtypes leave at once. FAULT_CODE is written as a
    // block parameter, the rest as module values. The "7" for the transitions is 1 + 2 + 4, the
    // bits of the three event check boxes.
    const auto eventos = [&] {
        if (subtipo != QLatin1String("out"))
            return;
        bloco.SetValorParam(QStringLiteral("FAULT_CODE"), QStringLiteral("1"));
        por(QStringLiteral("notif_class"), QStringLiteral("0"));
        por(QStringLiteral("transitions_en"), QStringLiteral("7"));
        por(QStringLiteral("notify_type"), QStringLiteral("a"));
        por(QStringLiteral("offnormal_text"), {});
        por(QStringLiteral("fault_text"), {});
        por(QStringLiteral("normal_text"), {});
    };

    por(QStringLiteral("description"), {});
    if (objeto == QLatin1String("av")) {
        // Instance and name must both use the counter before it moves: at 3 the block gets
        // instance 3 and "AnalogValue3", and the next one 4. Room display blocks draw from this
        // same counter.
        por(QStringLiteral("instance"), numero(c.av));
        por(QStringLiteral("name"), QStringLiteral("AnalogValue") + numero(c.av));
        ++c.av;
        por(QStringLiteral("units"), QStringLiteral("95"));
        eventos();
    } else if (objeto == QLatin1String("bv")) {
        por(QStringLiteral("instance"), numero(c.bv));
        por(QStringLiteral("name"), QStringLiteral("BinaryValue") + numero(c.bv));
        ++c.bv;
        por(QStringLiteral("active_text"), QStringLiteral("Active"));
        por(QStringLiteral("inactive_text"), QStringLiteral("Inactive"));
        eventos();
    } else if (objeto == QLatin1String("sch")) {
        por(QStringLiteral("instance"), numero(c.sch));
        if (subtipo == QLatin1String("bin1") || subtipo == QLatin1String("bin2") ||
            subtipo == QLatin1String("ext_bin")) {
            por(QStringLiteral("name"), QStringLiteral("BinarySchedule") + numero(c.sch));
            ++c.sch;
        } else if (subtipo == QLatin1String("float1")) {
            por(QStringLiteral("name"), QStringLiteral("AnalogSchedule") + numero(c.sch));
            ++c.sch;
        }
        if (subtipo == QLatin1String("bin2") || subtipo == QLatin1String("ext_bin")) {
            // The count and the array size describe the same room and must change together: 4
            // exceptions of 28 bytes are 112 bytes.
            por(QStringLiteral("num_exc"), QStringLiteral("4"));
            // The exceptions' room as the page keeps it: 28 bytes each.
            bloco.SetTamanhoArray(QStringLiteral("EXCEPTIONS"), 4 * 28);
        }
    } else if (objeto == QLatin1String("tlog")) {
        por(QStringLiteral("instance"), numero(c.tlog));
        por(QStringLiteral("name"), QStringLiteral("Trendlog") + numero(c.tlog));
        ++c.tlog;
        por(QStringLiteral("notif_class"), QStringLiteral("0"));
    } else if (objeto == QLatin1String("zeb")) {
        // Each block takes four consecutive analog value numbers: with the counter at 5, its
        // setpoints get 5 to 8 and the next analog value 9.
        for (int n = 1; n <= 4; ++n) {
            const QString k = QString::number(n);
            por(QStringLiteral("hab") + k, QStringLiteral("1"));
            por(QStringLiteral("instance") + k, numero(c.av));
            // The instance in the name keeps two default blocks from sharing object names.
            por(QStringLiteral("name") + k, QStringLiteral("ZEB_Setpoint%1_%2").arg(n).arg(c.av));
            ++c.av;
            por(QStringLiteral("unit") + k, QStringLiteral("62"));
        }
    } else if (objeto == QLatin1String("notificationclass")) {
        por(QStringLiteral("instance"), numero(c.notificacao));
        por(QStringLiteral("name"), QStringLiteral("NotificationClass") + numero(c.notificacao));
        ++c.notificacao;
        por(QStringLiteral("priority1"), QStringLiteral("90"));
        por(QStringLiteral("priority2"), QStringLiteral("100"));
        por(QStringLiteral("priority3"), QStringLiteral("170"));
        por(QStringLiteral("ack_tooffnormal"), QStringLiteral("true"));
        por(QStringLiteral("ack_tonormal"), QStringLiteral("true"));
        por(QStringLiteral("ack_tofault"), QStringLiteral("true"));
        // Destinations are numbered from 0, so a count of 1 goes with the single key
        // "destination0".
        por(QStringLiteral("destination_count"), QStringLiteral("1"));
        por(QStringLiteral("destination0"), QString::fromLatin1(KyBacnetDestination::kTextoPadrao));
    } else if (objeto == QLatin1String("cal")) {
        por(QStringLiteral("instance"), numero(c.cal));
        por(QStringLiteral("name"), QStringLiteral("Calendar") + numero(c.cal));
        ++c.cal;
        // Room for 10 dates, at the 9 bytes per date that the calendar's page row uses.
        bloco.SetTamanhoArray(QStringLiteral("ENTRIES"), 90);
    } else if (objeto == QLatin1String("zebtouch")) {
        // Everything starts switched off, yet the block still reserves 15 analog value numbers.
        // From a counter at 0, the setpoints take 0 to 11 and the modes 12 to 14, so enabling one
        // later needs no new number.
        for (int n = 1; n <= 12; ++n)
            por(QStringLiteral("hab%1").arg(n), QStringLiteral("0"));
        for (int n = 1; n <= 12; ++n)
            por(QStringLiteral("name%1").arg(n), QStringLiteral("Setpoint %1").arg(n));
        for (int n = 1; n <= 12; ++n)
            por(QStringLiteral("instance%1").arg(n), numero(c.av++));
        for (int n = 1; n <= 12; ++n)
            por(QStringLiteral("unit%1").arg(n), QStringLiteral("62"));
        // In the order of kModos, since one index reads both lists.
        const char* const nomes[] = {"Modo operacao", "Modo clima", "Setpoint ventilador"};
        for (int i = 0; i < 3; ++i) {
            por(QString::fromLatin1(kModos[i][0]), QStringLiteral("0"));
            por(QString::fromLatin1(kModos[i][1]), QString::fromLatin1(nomes[i]));
            por(QString::fromLatin1(kModos[i][2]), numero(c.av++));
        }
    }
}

// A faulty block does not stop the loop, so one build can report errors on several blocks; the
// result is decided by the table generation at the end.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    CompiladorBACS compilador(erros);
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens) {
        if (bloco == nullptr)
            continue;
        const QString objeto = LerObjeto(*bloco);
        if (objeto == QLatin1String("zeb")) {
            for (int n = 1; n <= 4; ++n)
                if (Habilitado(*bloco, QStringLiteral("hab%1").arg(n))) {
                    auto o = std::make_unique<KyBlocoBACS>(erros);
                    o->LerSetpointZEB(bloco, n);
                    compilador.AdicionarObjeto(o.release());
                }
        } else if (objeto == QLatin1String("zebtouch")) {
            AdicionarBlocoZEBTOUCH(compilador, *bloco, erros);
        } else {
            compilador.AdicionarObjeto(new KyBlocoBACS(bloco, erros));
        }
    }
    return compilador.GerarTabela(codigo);
}

QString LerObjeto(LeituraEscritaModuloGenerica& bloco) {
    return Padrao(bloco, "object");
}

QString LerSubtipo(LeituraEscritaModuloGenerica& bloco) {
    return Padrao(bloco, "subtype");
}

// The converted number is read only when the conversion to 0 to 255 succeeds; otherwise the
// version is 0, the same as for a definition that gives none.
int LerVersao(LeituraEscritaModuloGenerica& bloco) {
    qint64 v;
    return kit::TextoParaInteiroEntre(Padrao(bloco, "version"), 0, 255, v) ? static_cast<int>(v) : 0;
}

// Offsets depend on the data layout of each library block, so a layout change there must be
// followed here. For schedules the version matters: a "bin1" block has its flag at 83 in version 0
// and at 6 in later ones. Outputs give -1.
int OffsetForcado(const QString& objeto, const QString& subtipo, int versao) {
    const auto e = [](const QString& a, const char* b) { return a == QLatin1String(b); };
    if (e(objeto, "av"))
        return e(subtipo, "in") ? 6 : e(subtipo, "cfg") ? 1 : -1;
    if (e(objeto, "bv"))
        return e(subtipo, "in") ? 3 : e(subtipo, "cfg") ? 1 : -1;
    if (e(objeto, "sch")) {
        if (e(subtipo, "bin1") || e(subtipo, "bin2") || e(subtipo, "ext_bin"))
            return versao == 0 ? 83 : 6;
        if (e(subtipo, "float1"))
            return versao == 0 ? 201 : 9;
    }
    return -1;
}

bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) {
    const int offset = OffsetForcado(LerObjeto(bloco), LerSubtipo(bloco), LerVersao(bloco));
    bool forcado = false;
    // The order of the tests matters: a negative offset is never passed to the read, and the flag
    // counts only after a successful read.
    return offset >= 0 && debug.LerBool(offset, &forcado) && forcado;
}

} // namespace bacs
