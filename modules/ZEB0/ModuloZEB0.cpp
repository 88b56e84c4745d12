/*
 * Supplies the fixed data of the ZEB block: the names of its stored values, its message texts and
 * the values a new block starts with. One list of defaults serves both the writing of a new block
 * and the lookup of a single default, so the two cannot differ. Many message ids are a base plus
 * an offset, which ties the order of the name table to the ids. The build is handed to a compiler
 * object made for each call.
 */
#include "ModuloZEB0.h"

#include "CompiladorZEB0.h"

namespace zeb0 {

// A name's position is part of its message id: var1_name stands at 4, so its absence is message
// 20004. Moving an entry changes which name an id reports.
const char* const kValores[kNumValores] = {
    "var1_enable",  "var2_enable",  "var3_enable", "var4_enable", "var1_name",    "var2_name",
    "var3_name",    "var4_name",    "var1_unit",   "var2_unit",   "var3_unit",    "var4_unit",
    "var1_dec",     "var2_dec",     "var3_dec",    "var4_dec",    "setp1_enable", "setp2_enable",
    "setp3_enable", "setp4_enable", "setp1_name",  "setp2_name",  "setp3_name",   "setp4_name",
    "setp1_min",    "setp2_min",    "setp3_min",   "setp4_min",   "setp1_max",    "setp2_max",
    "setp3_max",    "setp4_max",    "setp1_dec",   "setp2_dec",   "setp3_dec",    "setp4_dec",
    "sch1_enable",  "sch2_enable",  "sch1_name",   "sch2_name",   "state0_name",  "state1_name",
    "state2_name",  "state3_name",  "state4_name", "state5_name", "state6_name",  "state7_name",
    "ctrl1_char",   "ctrl2_char",   "ctrl3_char",  "ctrl4_char",  "mode_enable",  "instance"};

QString Texto(int id) {
    // The ranges are half open: 20053 still names the last entry, instance, while 20054 falls
    // through to the switch.
    if (id >= kMsgSemValor && id < kMsgSemValor + kNumValores)
        return QStringLiteral("ZEB: bloco sem o valor '%1'!").arg(QLatin1String(kValores[id - kMsgSemValor]));
    if (id >= kMsgTextoVariavel && id < kMsgTextoVariavel + 4)
        return QStringLiteral("Texto da variável %1 inválido!").arg(id - kMsgTextoVariavel + 1);
    if (id >= kMsgNomeSetpoint && id < kMsgNomeSetpoint + 4)
        return QStringLiteral("Nome do setpoint %1 inválido!").arg(id - kMsgNomeSetpoint + 1);
    if (id >= kMsgNomeProgHoraria && id < kMsgNomeProgHoraria + 2)
        return QStringLiteral("Nome da programação horária %1 inválido!").arg(id - kMsgNomeProgHoraria + 1);
    // Texts from here may still hold %1 or %2 for the caller to fill; in those above the name or
    // number is already in place.
    switch (id) {
    case kMsgNumeroRepetido:
        return QStringLiteral("ZEB: número do bloco (%1) já usado por outro bloco ZEB!");
    case kMsgNumeroForaDaFaixa:
        return QStringLiteral("ZEB: número do bloco inválido (%1)! Use de 0 a 15.");
    case kMsgValorInvalido:
        return QStringLiteral("ZEB: o valor '%1' do bloco não é um número válido (%2)!");
    case kMsgNumeroBlocoPagina:
        return QStringLiteral("Número do bloco deve estar entre 0 e 15!");
    case kMsgSemVariavel:
        return QStringLiteral("ZEB: o bloco não tem a variável '%1'!");
    default:
        return {};
    }
}

QList<QPair<QString, QString>> ValoresPadrao() {
    QList<QPair<QString, QString>> v;
    // Appends one entry per number from de to ate, both included: "var%1_enable" with 1 and 4
    // gives var1_enable to var4_enable.
    const auto grupo = [&](const char* formato, int de, int ate, const auto& valor) {
        for (int i = de; i <= ate; ++i)
            v.append({QString::fromLatin1(formato).arg(i), valor(i)});
    };
    // Ignores the number and gives the same text each time. Keeping only the pointer is enough
    // because string literals outlive the lambda.
    const auto fixo = [](const char* t) { return [t](int) { return QString::fromLatin1(t); }; };
    grupo("var%1_enable", 1, 4, fixo("0"));
    grupo("var%1_name", 1, 4, [](int i) { return QStringLiteral("Variavel %1").arg(i); });
    grupo("var%1_unit", 1, 4, fixo(""));
    grupo("var%1_dec", 1, 4, fixo("1"));
    const char* const estados[] = {"Desligado", "Ligado", "Falha"};
    // Only states 0 to 2 have a name by default; the test on i keeps 3 to 7 from reading past the
    // array.
    grupo("state%1_name", 0, 7, [&](int i) { return QString::fromLatin1(i < 3 ? estados[i] : ""); });
    grupo("ctrl%1_char", 1, 4, fixo(""));
    grupo("setp%1_name", 1, 4, [](int i) { return QStringLiteral("Setpoint %1").arg(i); });
    grupo("setp%1_enable", 1, 4, fixo("0"));
    // Always with a comma: the one number rule of stored values.
    grupo("setp%1_min", 1, 4, fixo("0,0"));
    grupo("setp%1_max", 1, 4, fixo("100,0"));
    grupo("setp%1_dec", 1, 4, fixo("1"));
    grupo("sch%1_enable", 1, 2, fixo("0"));
    grupo("sch%1_name", 1, 2, [](int i) { return QStringLiteral("Schedule %1").arg(i); });
    v.append({QStringLiteral("mode_enable"), QStringLiteral("0")});
    v.append({QStringLiteral("instance"), QStringLiteral("0")});
    return v;
}

QString ValorPadrao(const QString& nome) {
    // The list is built anew and scanned on each call, so this suits a page's few lookups rather
    // than a tight loop.
    for (const auto& [n, valor] : ValoresPadrao())
        if (n == nome)
            return valor;
    return {};
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const QString m = QString::fromLatin1(kId);
    for (const auto& [nome, valor] : ValoresPadrao())
        bloco.SetValorParamModulo(m, nome, valor);
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return CompiladorZEB0(erros).Compilar(blocos, codigo);
}

} // namespace zeb0
