#include "ModuloMDBM.h"

#include <utility>

#include "Compilador.h"

namespace mdbm {

namespace {

const QString kSecao = QStringLiteral("mdbm");

} // namespace

Canal CanalDoServico(const QString& nome) {
    if (nome.contains(QLatin1String("RTU")))
        return Canal::Serial;
    if (nome.contains(QLatin1String("UDP")) || nome.contains(QLatin1String("TCP")))
        return Canal::IP;
    return Canal::Nenhum;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    QString tipo, subtipo;
    const bool temTipo = bloco.GetDefaultParamModulo(kSecao, QStringLiteral("type"), tipo);
    bloco.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), subtipo);
    const bool leitura = temTipo && tipo == QLatin1String("read");
    // A real is sent as "float" (4): the integer formats are no choice for it, and the page
    // stores 4 on its first OK, so the placed block builds the same request either way.
    const bool real = subtipo == QLatin1String("float") || subtipo == QLatin1String("float_mult");
    const std::pair<const char*, const char*> valores[] = {
        {"service", "0"},
        {"slave_addr1", "1"},
        {"slave_addr2", "502"},
        {"slave_addr3", "1"},
        {"modbus_fun", leitura ? "3" : "16"},
        {"register", "0"},
        {"format", real ? "4" : "0"},
        {"byte_order", "0"},
        {"description", ""},
        {"name", ""},
        {"modbus_numregs", "8"},
    };
    for (const auto& [nome, valor] : valores)
        bloco.SetValorParamModulo(kSecao, QString::fromLatin1(nome), QString::fromLatin1(valor));
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return Compilador(erros).Compilar(blocos, codigo);
}

} // namespace mdbm
