/*
 * Checks that a relative path is found on disk whatever the case of its letters, on a small tree
 * made under the temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CaminhoSemCaixa.h"

namespace fs = std::filesystem;

TEST(CaminhoSemCaixa, FindsEntriesWhateverTheirCase) {
    const fs::path base = fs::temp_directory_path() / ("dravik_caminho_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "Includes" / "Sub");
    std::ofstream(base / "Includes" / "Sub" / "Defs.INC") << "x";

    // Both separators are mixed on purpose; the result must carry the spelling on disk.
    auto achado = caminho::ProcurarSemCaixa(base, "includes\\sub/defs.inc");
    ASSERT_TRUE(achado);
    EXPECT_EQ(*achado, base / "Includes" / "Sub" / "Defs.INC");
    EXPECT_TRUE(caminho::ProcurarSemCaixa(base, "Includes/Sub/Defs.INC"));
    // A missing middle folder is not skipped over.
    EXPECT_FALSE(caminho::ProcurarSemCaixa(base, "includes/defs.inc"));
    EXPECT_FALSE(caminho::ProcurarSemCaixa(base, ""));
    fs::remove_all(base);
}
