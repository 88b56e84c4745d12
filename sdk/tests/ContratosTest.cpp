// The export maps that the build applies to each package family name exactly the exports the
// contracts declare: a name added to a contract but not to its map would be hidden in every
// package, and the program would find nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"

namespace {

std::set<std::string> NomesDoMapa(const std::string& familia) {
    std::ifstream f(std::string(DRAVIK_MAPAS_EXPORTACAO) + "/" + familia + ".map");
    EXPECT_TRUE(f) << familia;
    std::set<std::string> nomes;
    const std::regex global(R"(^\s*(_[A-Za-z]+);)");
    std::smatch m;
    for (std::string linha; std::getline(f, linha);)
        if (std::regex_search(linha, m, global))
            nomes.insert(m[1]);
    return nomes;
}

TEST(Contratos, EquipmentMapNamesTheContract) {
    using namespace contrato_equip;
    EXPECT_EQ(NomesDoMapa("Equipamentos"),
              (std::set<std::string>{kGetModuleVersion, kGetEquipVersion, kConfigSize, kGetDefaults,
                                     kEditConfigs, kChangeVersion}));
}

TEST(Contratos, InterfaceMapNamesTheContract) {
    using namespace contrato_interface;
    EXPECT_EQ(NomesDoMapa("Interfaces"),
              (std::set<std::string>{kCreateInterface, kDestroyInterface, kShowConfigDialog,
                                     kShowAddressDialog, kGetInterfaceVersion, kGetInterfaceDescription,
                                     kGetDefaultConfigs, kFormatAddress}));
}

TEST(Contratos, ModuleMapNamesTheContract) {
    using namespace contrato_modulo;
    EXPECT_EQ(NomesDoMapa("Modulos"),
              (std::set<std::string>{kModuleInfo, kGetModuleVersion, kWriteDefaultValues,
                                     kCreatePropertyEditor, kCreateMainEditor, kCreateDebugForm,
                                     kBlockIsForced, kPrecompile, kCompile, kCheckBlock}));
}

} // namespace
