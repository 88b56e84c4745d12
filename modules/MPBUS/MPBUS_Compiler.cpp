/*
 * Turns each block's profile, address and options into rows of the module table. AdicionarBloco
 * picks the rows of kLigacoes that fit the profile, Adicionar puts the block's variable names into
 * them and files them in one of three groups, and Gerar writes the source. The groups are the
 * state these steps share: they fill block by block and are sorted only in Gerar, which therefore
 * has to run after the last block. The first fault in a block adds an error line and ends the work
 * on it.
 */
#include "MPBUS_Compiler.h"

#include <algorithm>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloMPBUS.h"
#include "NumerosModulo.h"

namespace mpbus {

namespace {

const QString kModulo = QString::fromLatin1(kId);
const float kCentesimo = 0.01f;

// One row of the binding of pins to data points; an option of nullptr is always bound.
struct Ligacao {
    const char* profiles; // blank-separated
    const char* pino;
    const char* opcao;
    // Index into grupos_, which is not range-checked: only 0, 1 and 2 are valid.
    int grupo;
    quint8 comando;
    quint16 indice;
    float escala;
    quint8 tipo;
    quint8 formato;
};

// A "ROU" block at address 3 with READ_T at "1" gets, from the TEMP row, an item in group 0 with
// address 3, command 111, index 14 and scale 0.01. Pins without an option, such as INT_STATUS, are
// bound for every block of their profiles.
const Ligacao kLigacoes[] = {
    {"MP", "INT_SP", nullptr, 0, 37, 0, kCentesimo, 7, 1},
    {"MP", "INT_FORCED", nullptr, 0, 14, 0, 0, 1, 0},
    {"MP", "FEED_POS", nullptr, 0, 41, 0, kCentesimo, 7, 1},
    {"MPL", "INT_SP", nullptr, 0, 37, 0, kCentesimo, 7, 1},
    {"MPL", "FEED_POS", nullptr, 0, 41, 0, kCentesimo, 7, 1},
    {"FIRE", "INT_CMD", nullptr, 0, 14, 0, 0, 1, 0},
    {"FIRE", "INT_TEST", nullptr, 1, 86, 0, 0, 1, 0},
    {"FIRE", "INT_SWITCH", nullptr, 0, 28, 0, 0, 1, 0},
    {"RS ROU", "TEMP", "READ_T", 0, 111, 14, kCentesimo, 7, 1},
    {"RS ROU", "RH", "READ_RH", 0, 111, 16, kCentesimo, 7, 1},
    {"RS ROU", "CO2", "READ_CO2", 0, 111, 17, 1, 7, 1},
    {"RS ROU", "DEW", "READ_DEW", 0, 111, 33, kCentesimo, 7, 2},
    {"RS ROU", "INT_STATUS", nullptr, 0, 111, 11, 1, 1, 0},
    {"ROU", "SP", "READ_SP", 1, 111, 70, kCentesimo, 7, 1},
    {"ROU", "VENT", "READ_VENT", 1, 111, 71, kCentesimo, 7, 1},
    {"ROU", "INT_WARNING", "WRITE_WARNING", 1, 110, 38, 1, 1, 0},
    {"ROU", "INT_WINDOW", "WRITE_WINDOW", 1, 110, 39, 1, 1, 0},
    {"ROU", "INT_HEATCOOL", "WRITE_HEATCOOL", 1, 110, 74, 1, 1, 0},
    {"ROU", "MODE", "READ_MODE", 1, 111, 72, 1, 1, 0},
    {"EPIV", "INT_SETPOINT", nullptr, 0, 37, 0, kCentesimo, 7, 1},
    {"EPIV", "INT_OVERRIDE", nullptr, 0, 14, 0, 1, 1, 0},
    {"EPIV", "INT_FLOW", nullptr, 0, 57, 0, kCentesimo, 7, 1},
    {"EPIV", "INT_VNOM", nullptr, 2, 30, 0, 1, 7, 1},
    {"EPIV", "REL_POS", nullptr, 0, 41, 0, kCentesimo, 7, 1},
    {"EPIV", "SENSOR", nullptr, 1, 4, 0, 1, 3, 1},
    {"EPIV", "TEMPERATURE", nullptr, 2, 111, 11, kCentesimo, 7, 3},
    {"EPIV4", "INT_SETPOINT", "WRITE_SETPOINT", 0, 110, 10, kCentesimo, 7, 1},
    {"EPIV4", "INT_OVERRIDE", "WRITE_OVERRIDE", 0, 110, 14, kCentesimo, 1, 0},
    {"EPIV4", "POSITION", "READ_POSITION", 1, 111, 12, kCentesimo, 7, 1},
    {"EPIV4", "SENSOR1", "READ_SENSOR1", 2, 111, 15, 1, 7, 1},
    {"EPIV4", "ANALOG_SP", "READ_ANALOGSP", 1, 111, 16, kCentesimo, 7, 1},
    {"EPIV4", "VOL_FLOW", "READ_VOLFLOW", 0, 111, 20, kCentesimo, 7, 1},
    {"EPIV4", "GLYCOL", "READ_GLYCOL", 2, 111, 26, kCentesimo, 7, 1},
    {"EPIV4", "TEMPERATURE", "READ_TEMPERATURE", 2, 111, 29, kCentesimo, 7, 2},
    {"EPIV4", "TOTAL_VOL", "READ_TOTALVOL", 2, 111, 51, kCentesimo, 5, 3},
};

// Compares whole words, so "MP" does not take the "MPL" rows nor "EPIV" the "EPIV4" ones; a
// substring test would mix them.
bool DoProfile(const Ligacao& l, const QString& profile) {
    return QString::fromLatin1(l.profiles).split(u' ').contains(profile);
}

} // namespace

bool MPBUS_Compiler::AdicionarBloco(LeituraEscritaModuloGenerica& bloco) {
    QString profile;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("profile"), profile)) {
        kit::ErroBloco(&erros_, QStringLiteral("Bloco sem profile definido!"), &bloco);
        return false;
    }
    QString texto;
    if (!bloco.GetValorParamModulo(kModulo, QStringLiteral("ADDRESS"), texto)) {
        kit::ErroBloco(&erros_, QStringLiteral("Bloco sem ADDRESS definido!"), &bloco);
        return false;
    }
    // An address outside the bus's range is refused, never cut to another device's.
    qint64 endereco = 0;
    if (!kit::TextoParaInteiroEntre(texto, 1, 16, endereco)) {
        kit::ErroBloco(&erros_, QStringLiteral("MP-BUS: endereço '%1' inválido! Use de 1 a 16.").arg(texto),
                       &bloco);
        return false;
    }
    // Set before the option test, so a known profile with its options off is accepted: an "EPIV4"
    // block may add no rows at all and still not be reported as unknown.
    bool conhecido = false;
    for (const Ligacao& l : kLigacoes) {
        if (!DoProfile(l, profile))
            continue;
        conhecido = true;
        // Only the exact text "1" binds the pin; a missing option or another value skips the row
        // without an error.
        if (l.opcao != nullptr) {
            QString opcao;
            if (!bloco.GetValorParamModulo(kModulo, QString::fromLatin1(l.opcao), opcao) ||
                opcao != QLatin1String("1"))
                continue;
        }
        // The cast loses nothing, as the address is already known to be 1 to 16. Adicionar has
        // written the error line itself when it returns false.
        if (!Adicionar(bloco, static_cast<quint8>(endereco), l.grupo, l.pino, l.comando, l.indice, l.escala,
                       l.tipo, l.formato))
            return false;
    }
    if (!conhecido) {
        kit::ErroBloco(&erros_, QStringLiteral("Profile desconhecido"), &bloco);
        return false;
    }
    return true;
}

bool MPBUS_Compiler::Adicionar(LeituraEscritaModuloGenerica& bloco, quint8 endereco, int grupo,
                               const char* pino, quint8 comando, quint16 indice, float escala, quint8 tipo,
                               quint8 formato) {
    MPBUS_ITEM item{endereco, comando, indice, escala, {}, tipo, formato, {}};
    // Both names are resolved before the item is stored, so a failed lookup leaves no half-filled
    // row in a group. Each row needs the block's ERROR variable as well as its own pin.
    for (auto [nome, destino] : {std::pair{QString::fromLatin1(pino), &item.variable},
                                 std::pair{QStringLiteral("ERROR"), &item.errorVariable}})
        if (!bloco.GetNomeVar(nome, *destino)) {
            kit::ErroBloco(&erros_, QStringLiteral("MP-BUS: variável '%1' não existe no bloco!").arg(nome),
                           &bloco);
            return false;
        }
    grupos_[static_cast<std::size_t>(grupo)].Add(item);
    return true;
}

void MPBUS_Compiler::Gerar(QStringList& codigo) {
    QStringList nomes;
    for (MPBUS_ItemList& g : grupos_) {
        g.Sort();
        for (int i = 0; i < g.Count(); ++i)
            nomes << g.Get(i).variable << g.Get(i).errorVariable;
    }
    // Brings repeats together whatever their case, since the loop below compares a name only with
    // the one before it. Rows of one block share its ERROR variable, so repeats are normal: three
    // rows give six names, of which at most four differ.
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    kit::EmissorTabela tabela(codigo);
    QString anterior;
    for (const QString& nome : nomes) {
        if (!anterior.isNull() && nome.compare(anterior, Qt::CaseInsensitive) == 0)
            continue;
        tabela.ImportVar(nome, QStringLiteral("u8"));
        anterior = nome;
    }
    tabela.ExportLabel(QStringLiteral("__module_mpb0_table"));
    tabela.Label(QStringLiteral("__module_mpb0_table"));
    // The three counts come first and the rows follow in the same group order, so the counts tell
    // where each group starts: with 2, 0 and 1, the third row belongs to group 2.
    for (const MPBUS_ItemList& g : grupos_)
        tabela.Dd(g.Count());
    for (const MPBUS_ItemList& g : grupos_)
        for (int i = 0; i < g.Count(); ++i) {
            const MPBUS_ITEM& item = g.Get(i);
            tabela.Db(item.address);
            tabela.Db(item.command);
            tabela.Dw(item.index);
            tabela.Linhas().append(QStringLiteral(".df ") + kit::TextoFixo6(static_cast<double>(item.scale)));
            tabela.Endereco(item.variable);
            tabela.Endereco(item.errorVariable);
            tabela.Db(item.type);
            tabela.Db(item.format);
        }
}

} // namespace mpbus
