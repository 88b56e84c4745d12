#include "ModuloMDBS.h"

#include <array>
#include <cstring>

#include "Compilador.h"

namespace mdbs {

namespace {

const QString kSecao = QStringLiteral("mdbs");

struct TipoPadrao {
    const char* tipo;
    int registros;
    const char* minimo; // null: no limits
    const char* maximo;
};

constexpr std::array<TipoPadrao, 11> kTipos{{
    {"bit", 1, "0", "1"},
    {"u8", 1, "0", "255"},
    {"s8", 1, "-128", "127"},
    {"u16", 1, "0", "65535"},
    {"s16", 1, "-32768", "32767"},
    {"u32", 2, "0", "4294967295"},
    {"s32", 2, "-2147483648", "2147483647"},
    {"float", 2, "-999999999", "999999999"},
    {"schedule", 12, nullptr, nullptr},
    {"zeb", 33, nullptr, nullptr},
    {"zebtouch", 27, nullptr, nullptr},
}};

const TipoPadrao* Tipo(const QString& tipo) {
    for (const TipoPadrao& t : kTipos)
        if (tipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

using V = DialogoDebug::Valor;
constexpr std::array<DialogoDebug, 9> kDialogos{{
    {"TFormMDBSDebugCFGBOOL", "Forçar CFG BOOL", V::Bool, 1, 0},
    {"TFormMDBSDebugCFGFLOAT", "Forçar CFG FLOAT", V::Float, 1, 0},
    {"TFormMDBSDebugCFGI16", "Forçar CFG I16", V::S16, 1, 0},
    {"TFormMDBSDebugCFGI32", "Forçar CFG I32", V::S32, 1, 0},
    {"TFormMDBSDebugINBOOL", "Forçar IN BOOL", V::Bool, 0, 1},
    {"TFormMDBSDebugINFLOAT", "Forçar IN FLOAT", V::Float, 0, 4},
    {"TFormMDBSDebugINI16", "Forçar IN I16", V::S16, 0, 2},
    {"TFormMDBSDebugINI32", "Forçar IN I32", V::S32, 0, 4},
    {"TFormMDBSDebugSCHEDULE", "Forçar SCHEDULE", V::Bool, 4, 5},
}};

} // namespace

QString Padrao(LeituraEscritaModuloGenerica& bloco, const QString& nome) {
    QString valor;
    if (!bloco.GetDefaultParamModulo(kSecao, nome, valor))
        return {};
    return valor;
}

int RegistrosDoTipo(const QString& tipo) {
    const TipoPadrao* t = Tipo(tipo);
    return t != nullptr ? t->registros : 0;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, std::uint16_t& proximoEndereco) {
    const QString tipo = Padrao(bloco, QStringLiteral("type"));
    const QString escrita = Padrao(bloco, QStringLiteral("write"));
    bloco.SetValorParamModulo(kSecao, QStringLiteral("address"), QString::number(proximoEndereco));
    proximoEndereco = static_cast<std::uint16_t>(proximoEndereco + RegistrosDoTipo(tipo));
    bloco.SetValorParamModulo(kSecao, QStringLiteral("description"), QString());
    bloco.SetValorParamModulo(kSecao, QStringLiteral("name"), QString());
    const TipoPadrao* t = Tipo(tipo);
    if (escrita == QLatin1String("y") && t != nullptr && t->minimo != nullptr) {
        bloco.SetValorParamModulo(kSecao, QStringLiteral("min_val"), QString::fromLatin1(t->minimo));
        bloco.SetValorParamModulo(kSecao, QStringLiteral("max_val"), QString::fromLatin1(t->maximo));
    }
}

const DialogoDebug* DialogoDoBloco(LeituraEscritaModuloGenerica& bloco) {
    const QString tipo = Padrao(bloco, QStringLiteral("type"));
    if (tipo == QLatin1String("schedule"))
        return &kDialogos[8];
    if (Padrao(bloco, QStringLiteral("write")) != QLatin1String("y"))
        return nullptr;
    const QString config = Padrao(bloco, QStringLiteral("config"));
    int base;
    if (config == QLatin1String("y"))
        base = 0;
    else if (config == QLatin1String("n"))
        base = 4;
    else
        return nullptr;
    const char* const tipos[] = {"bit", "float", "s16", "s32"};
    for (int i = 0; i < 4; ++i)
        if (tipo == QLatin1String(tipos[i]))
            return &kDialogos[static_cast<std::size_t>(base + i)];
    return nullptr;
}

bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) {
    const DialogoDebug* d = DialogoDoBloco(bloco);
    bool forcado = false;
    if (d == nullptr || !debug.LerBool(d->offsetForcado, &forcado))
        return false;
    return forcado;
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    Compilador c(erros);
    for (LeituraEscritaModuloGenerica* b : blocos.itens)
        c.AddBloco(b);
    return c.GerarTabela(codigo);
}

} // namespace mdbs
