/*
 * Holds the rules that the build and the editors share: one name table searched in both directions
 * between object type number and name, the texts shown for identifiers and services, and the first
 * values of a new block. The lookups do not fail on unknown input but answer with an empty name,
 * -1 or "Error", which callers have to expect.
 */
#include "ModuloBACC.h"

#include <array>
#include <utility>

#include "CompiladorBACC.h"
#include "EquipLista.h"

namespace bacc {

namespace {

const QString kSecao = QStringLiteral("bacc");

// By type number; type 31 has no name.
constexpr std::array<const char*, 55> kNomesTiposObjeto{
    "Analog Input",
    "Analog Output",
    "Analog Value",
    "Binary Input",
    "Binary Output",
    "Binary Value",
    "Calendar",
    "Command",
    "Device",
    "Event Enrollment",
    "File",
    "Group",
    "Loop",
    "MultiState Input",
    "MultiState Output",
    "Notification Class",
    "Program",
    "Schedule",
    "Averaging",
    "MultiState Value",
    "TrendLog",
    "Life-safety Point",
    "Life-safety Zone",
    "Accumulator",
    "Pulse Converter",
    "Event Log",
    "Global Group",
    "TrendLog Multiple",
    "Load Control",
    "Structured View",
    "Access Door",
    nullptr,
    "Access Credential",
    "Access Point",
    "Access Rights",
    "Access User",
    "Access Zone",
    "Credential Data Input",
    "Network Security",
    "BitString Value",
    "CharacterString Value",
    "Date Pattern Value",
    "Date Value",
    "DateTime Pattern Value",
    "DateTime Value",
    "Integer Value",
    "Large Analog Value",
    "OctetString Value",
    "Positive Integer Value",
    "Time Pattern Value",
    "Time Value",
    "Notification Forwarder",
    "Alert Enrollment",
    "Channel",
    "Lighting Output",
};

} // namespace

QString NomeTipoObjeto(std::uint32_t tipo) {
    // The size test must come first: the type field of an identifier has ten bits and reaches
    // 1023, while the table ends at 54.
    if (tipo >= kNomesTiposObjeto.size() || kNomesTiposObjeto[tipo] == nullptr)
        return {};
    return QString::fromLatin1(kNomesTiposObjeto[tipo]);
}

int NumeroTipoObjeto(const QString& nome) {
    for (std::size_t i = 0; i < kNomesTiposObjeto.size(); ++i)
        if (kNomesTiposObjeto[i] != nullptr && nome == QLatin1String(kNomesTiposObjeto[i]))
            return static_cast<int>(i);
    return -1;
}

// Example: 8388613 is 2 * 4194304 + 5 and gives "Analog Value, 5". Type 128 with instance 5 is
// 536870917 and gives "Objeto[536870917], 5".
QString TextoObjeto(std::uint32_t id) {
    QString nome = NomeTipoObjeto(TipoObjeto(id));
    if (nome.isEmpty())
        nome = QStringLiteral("Objeto[%1]").arg(id);
    return nome + QStringLiteral(", ") + QString::number(InstanciaObjeto(id));
}

QString NomeServico(LeituraEscritaModuloGenerica* bloco, qint64 servico) {
    EquipLista* lista = nullptr;
    // A service number is a position in the list. It is compared as a 64-bit value before the cast
    // to int, so a huge number cannot wrap round to a valid item.
    if (bloco != nullptr && bloco->GetListaEquipamento(QString::fromLatin1(kListaServicos), lista) &&
        lista != nullptr && servico >= 0 && servico < lista->Count())
        return lista->Item(static_cast<int>(servico));
    return QStringLiteral("Error");
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    QString subtipo;
    const bool temSubtipo = bloco.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), subtipo);
    // Reads and writes get the same set. The build ignores use_rpm and read_reliability on a
    // write, but asks for write_priority on both.
    const std::pair<const char*, const char*> valores[] = {
        {"service", "0"},        {"device_id", "0"},        {"object", "0"},     {"property", "85"},
        {"index", "-1"},         {"description", ""},       {"short_descr", ""}, {"use_rpm", "1"},
        {"write_priority", "8"}, {"read_reliability", "1"},
    };
    for (const auto& [nome, valor] : valores)
        bloco.SetValorParamModulo(kSecao, QString::fromLatin1(nome), QString::fromLatin1(valor));
    const char* tipoEscrita = nullptr;
    if (temSubtipo && subtipo == QLatin1String("bit"))
        tipoEscrita = "0";
    else if (temSubtipo && subtipo == QLatin1String("int"))
        tipoEscrita = "1";
    else if (temSubtipo && subtipo == QLatin1String("float"))
        tipoEscrita = "4";
    // With an absent or unknown subtype, write_type is left as it was.
    if (tipoEscrita != nullptr)
        bloco.SetValorParamModulo(kSecao, QStringLiteral("write_type"), QString::fromLatin1(tipoEscrita));
}

// The Compilador lives for this one call, so device indices start again from 0 in each build.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return Compilador(erros).Compilar(blocos, codigo);
}

} // namespace bacc
