/*
 * Holds the expansion module's rules: which channels a unit model offers each kind of block, which
 * inputs can be forced, and how the project's slot globals become a byte table. Compilar works in
 * two passes, first checking all slots and collecting the used ones, then emitting the table only
 * if none had an error. CanalSemTipo serves the first pass by checking a configuration string
 * against the digit ranges of the unit's channels.
 */
#include "ModuloEXP0.h"

#include <vector>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ForcadoIO.h"
#include "NumerosModulo.h"

namespace exp0 {

namespace {

const QString kModulo = QString::fromLatin1(kId);

// Numbers from 1 up to and including n: "AO" with 3 gives AO1, AO2, AO3.
QStringList Sequencia(const char* prefixo, int n) {
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QString::fromLatin1(prefixo) + QString::number(i);
    return r;
}

// The digits the channels of a unit take, in string order, as its configuration frame writes them.
struct FaixaCanais {
    const char* prefixo;
    int primeiro, ultimo; // channel numbers
    int menor, maior;     // digits
};
// The order of the entries matters, as it decides which character belongs to which channel. These
// add up to 30 characters; AI5 has an entry of its own because it alone also takes the digit 8.
const std::vector<FaixaCanais> kPelin = {
    {"IN", 1, 18, 0, 3}, {"AI", 1, 4, 4, 7}, {"AI", 5, 5, 4, 8}, {"AI", 6, 8, 4, 7}, {"AO", 1, 4, 0, 5},
};
// Eleven characters in all, the last one for AO3, which takes only 0 or 1.
const std::vector<FaixaCanais> kLurin = {{"UI", 1, 8, 0, 6}, {"AO", 1, 2, 0, 5}, {"AO", 3, 3, 0, 1}};

struct Slot {
    int numero;
    qint64 modelo;
    QString config;
};

} // namespace

// A missing default gives an empty string, which matches no kind: Canais then returns no channels
// and BlocoForcado returns false.
QString LerTipo(LeituraEscritaModuloGenerica& bloco) {
    QString tipo;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("type"), tipo))
        return {};
    return tipo;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    bloco.SetValorParamModulo(kModulo, QStringLiteral("EXPANSAO"), QStringLiteral("-1"));
    bloco.SetValorParamModulo(kModulo, QStringLiteral("IO"), QStringLiteral("-1"));
    bloco.SetValorParamModulo(kModulo, QStringLiteral("EXP_STR"), QString());
    bloco.SetValorParamModulo(kModulo, QStringLiteral("IO_STR"), QString());
    bloco.SetValorParamModulo(kModulo, QStringLiteral("NAME"), QString());
}

// Positions in the list are what "IO" stores, so reordering the names would make existing blocks
// point at other channels. On model 1 an "ai" block gets the 18 IN channels first and AI1 after
// them. An unknown model or kind gives an empty list.
QStringList Canais(int modelo, const QString& tipo) {
    if (modelo == 1) {
        if (tipo == QLatin1String("bi"))
            return Sequencia("IN", 18);
        if (tipo == QLatin1String("ai"))
            return Sequencia("IN", 18) + Sequencia("AI", 8);
        if (tipo == QLatin1String("bo"))
            return Sequencia("DO", 16);
        if (tipo == QLatin1String("ao"))
            return Sequencia("AO", 4);
    } else if (modelo == 2) {
        if (tipo == QLatin1String("bi") || tipo == QLatin1String("ai"))
            return Sequencia("UI", 8);
        if (tipo == QLatin1String("bo"))
            return Sequencia("DO", 6);
        if (tipo == QLatin1String("ao"))
            return Sequencia("AO", 3);
    }
    return {};
}

// Each input kind is read through its own descriptor; output kinds are never reported as forced.
bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) {
    const QString tipo = LerTipo(bloco);
    if (tipo == QLatin1String("bi"))
        return io::LerForcado(debug, io::kForcadoBI);
    if (tipo == QLatin1String("ai"))
        return io::LerForcado(debug, io::kForcadoAI);
    return false;
}

QString CanalSemTipo(qint64 modelo, const QString& config, QString& digito) {
    const std::vector<FaixaCanais>* faixas = modelo == 1 ? &kPelin : modelo == 2 ? &kLurin : nullptr;
    if (faixas == nullptr)
        return {};
    int total = 0;
    for (const FaixaCanais& f : *faixas)
        total += f.ultimo - f.primeiro + 1;
    // This guard also keeps the indexing below inside the string, as i runs over exactly `total`
    // characters.
    if (config.size() != total)
        return {};
    int i = 0;
    // The index i carries on from one range to the next while the channel number restarts. On
    // model 1, AI1 is therefore character 18 and AI5 character 22, where an 8 passes; an 8 at
    // character 18 returns "AI1". `digito` is written only in that case.
    for (const FaixaCanais& f : *faixas)
        for (int canal = f.primeiro; canal <= f.ultimo; ++canal, ++i) {
            const int d = config[i].unicode() - u'0';
            if (d < f.menor || d > f.maior) {
                digito = config[i];
                return QString::fromLatin1(f.prefixo) + QString::number(canal);
            }
        }
    return {};
}

bool Compilar(LeituraEscritaModuloGlobaisGenerica* globais, QStringList& codigo, ListaErrosModulo& erros) {
    codigo.clear();
    std::vector<Slot> usados;
    bool ok = true;
    // Without globals no slot is read, and the result is a valid table with a count of 0.
    for (int n = 0; n < kSlots && globais != nullptr; ++n) {
        QString modelo;
        QString config;
        // A slot lacking either global is skipped without an error.
        if (!globais->GetGlobal(kModulo, QStringLiteral("model%1").arg(n), modelo) ||
            !globais->GetGlobal(kModulo, QStringLiteral("config%1").arg(n), config))
            continue;
        Slot s{n, 0, config};
        // The model must fit the single byte it takes in the table. An error here only skips the
        // slot, so one run reports the faulty slots together.
        if (!kit::TextoParaInteiroEntre(modelo, 0, 255, s.modelo)) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroModelo).arg(n).arg(modelo), nullptr);
            ok = false;
            continue;
        }
        // Model 0 leaves the slot out of the table, and its configuration is not checked.
        if (s.modelo == 0)
            continue;
        // One digit per channel, written as a byte each: anything else would change the table.
        bool digitos = config.size() <= 255;
        for (QChar c : config)
            digitos = digitos && c >= u'0' && c <= u'9';
        if (!digitos) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroConfig).arg(n).arg(config), nullptr);
            ok = false;
            continue;
        }
        // The controller takes a digit as the channel's type: one the unit has no such type for
        // would configure the channel wrongly.
        QString digito;
        if (const QString canal = CanalSemTipo(s.modelo, config, digito); !canal.isEmpty()) {
            kit::ErroBloco(&erros, QString::fromUtf8(kErroTipoCanal).arg(n).arg(canal, digito), nullptr);
            ok = false;
            continue;
        }
        usados.push_back(s);
    }
    // `codigo` is still empty at this point, so a failed compile leaves no partial table.
    if (!ok)
        return false;
    kit::EmissorTabela tabela(codigo);
    tabela.ExportLabel(QStringLiteral("__module_exp0_table"));
    tabela.Label(QStringLiteral("__module_exp0_table"));
    // The count comes first, then for each slot its number, model, length and digits. Slot 2
    // alone, with model 2 and eleven zeros, gives 1, 2, 2, 11 and then eleven 0 bytes.
    tabela.Db(static_cast<qint64>(usados.size()));
    for (const Slot& s : usados) {
        tabela.Db(s.numero);
        tabela.Db(s.modelo);
        tabela.Db(s.config.size());
        for (QChar c : s.config)
            tabela.Db(c.unicode() - u'0');
    }
    return true;
}

} // namespace exp0
