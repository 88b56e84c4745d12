/*
 * Holds the table of object kinds and the helpers that read a block's settings through it. The
 * other sources of the module look a kind up by the block's "type" text and then go by its family,
 * its write flag and its debug offsets. A newly placed block gets its defaults here, numbered from
 * counters kept in the project's globals. Compilar hands a build to CompiladorSNMS.
 */
#include "ModuloSNMS.h"

#include <array>
#include <cstdint>

#include "CompiladorSNMS.h"
#include "EmissorTabela.h"
#include "NumerosModulo.h"

namespace snms {

namespace {

const QString kModulo = QString::fromLatin1(kId);

// cfg_float keeps the layout of the other cfg kinds: one forced-flag byte for dialog and query.
constexpr std::array<TipoObjeto, 9> kTipos = {{
    {"in_bit", 0, Familia::Bit, true, "IN BIT", 1, 3},
    {"in_int", 1, Familia::Int, true, "IN INT", 1, 6},
    {"in_float", 2, Familia::Float, true, "IN FLOAT", 1, 6},
    {"cfg_bit", 3, Familia::Bit, true, "CFG BIT", 3, 2},
    {"cfg_int", 4, Familia::Int, true, "CFG INT", 3, 2},
    {"cfg_float", 5, Familia::Float, true, "CFG FLOAT", 3, 2},
    {"out_bit", 6, Familia::Bit, false, "OUT BIT", -1, -1},
    {"out_int", 7, Familia::Int, false, "OUT INT", -1, -1},
    {"out_float", 8, Familia::Float, false, "OUT FLOAT", -1, -1},
}};

} // namespace

// The pointer leads into the constant table and stays valid for the whole run, so blocks and
// dialogs can keep it. "equip" is not in the table and gives null.
const TipoObjeto* TipoPorTexto(const QString& texto) {
    for (const TipoObjeto& t : kTipos)
        if (texto == QLatin1String(t.texto))
            return &t;
    return nullptr;
}

QString TipoDoBloco(LeituraEscritaModuloGenerica& bloco) {
    QString v;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("type"), v))
        return {};
    return v;
}

// Missing and empty parameters both come back as an empty text; a caller that must tell them apart
// passes `achou`.
QString ValorModulo(LeituraEscritaModuloGenerica& bloco, const char* nome, bool* achou) {
    QString v;
    const bool ok = bloco.GetValorParamModulo(kModulo, QString::fromLatin1(nome), v);
    if (achou != nullptr)
        *achou = ok;
    return ok ? v : QString();
}

const char* TipoDeclarado(Familia f) {
    switch (f) {
    case Familia::Bit:
        return "bit";
    case Familia::Int:
        return "s32";
    case Familia::Float:
        return "float";
    }
    return "u8";
}

bool TemFaixa(const TipoObjeto& t) {
    return t.escrita && t.familia != Familia::Bit;
}

// `texto` is a copy, so the caller's text keeps its comma. For a float kind, "1,5" is judged as
// "1.5".
bool LerFaixa(const TipoObjeto& t, QString texto, QString& forma) {
    const qsizetype virgula = texto.indexOf(u',');
    if (virgula >= 0)
        texto[virgula] = u'.';
    if (t.familia == Familia::Float)
        return kit::EmissorTabela::FormaDecimal(texto, forma);
    qint64 inteiro = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, inteiro))
        return false;
    forma = texto;
    return true;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    // Both arrays share one order: the OID counter first, then one counter per Familia value,
    // which is why a family's counter sits at 1 + f. prefixos follows the same enum order.
    const char* nomes[4] = {"CURRENT_OID", "CURRENT_BIT", "CURRENT_INT", "CURRENT_FLOAT"};
    qint64 contadores[4] = {1, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        QString texto;
        qint64 v = 1;
        // A counter that is absent, not a number or outside 1 to INT32_MAX starts again from 1.
        if (globais != nullptr && globais->GetGlobal(kModulo, QString::fromLatin1(nomes[i]), texto) &&
            kit::TextoParaInteiroEntre(texto, 1, INT32_MAX, v))
            contadores[i] = v;
    }
    const auto escrever = [&](const char* nome, const QString& valor) {
        bloco.SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
    };
    const QString tipo = TipoDoBloco(bloco);
    if (tipo == QLatin1String("equip")) {
        escrever("NAME", QStringLiteral("Tarko"));
        escrever("OID", QStringLiteral("1000"));
    } else {
        QString nome;
        if (const TipoObjeto* t = TipoPorTexto(tipo)) {
            static const char* prefixos[3] = {"Bit", "Int", "Float"};
            const int f = static_cast<int>(t->familia);
            // With CURRENT_INT at 3, a new int block is named "Int3" and the counter moves to 4.
            nome = QString::fromLatin1(prefixos[f]) + QString::number(contadores[1 + f]++);
        }
        escrever("NAME", nome);
        escrever("DESCR", QString());
        // All object kinds draw from one OID counter, since OIDs must differ across the whole
        // table.
        escrever("OID", QString::number(contadores[0]++));
        escrever("MIN", QStringLiteral("0"));
        escrever("MAX", QStringLiteral("100"));
    }
    // Stored after use, so the next block placed continues from here; an equipment block writes
    // the counters back without advancing them.
    if (globais != nullptr)
        for (int i = 0; i < 4; ++i)
            globais->SetGlobal(kModulo, QString::fromLatin1(nomes[i]), QString::number(contadores[i]));
}

// A fresh compiler for each call, so no blocks or fault flags carry over from an earlier build.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return CompiladorSNMS(erros).Compilar(blocos, codigo);
}

} // namespace snms
