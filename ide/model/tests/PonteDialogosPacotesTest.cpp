// A package's message box reaches the program's one dialog service through the bridge.

#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DialogosRoteiro.h"
#include "PonteDialogosPacotes.h"

namespace {

TEST(PonteDialogosPacotes, InstalledOnceUnderTheNameThePackagesLookFor) {
    PonteDialogosPacotes* ponte = InstalarPonteDialogosPacotes();
    ASSERT_NE(ponte, nullptr);
    EXPECT_EQ(InstalarPonteDialogosPacotes(), ponte);
    EXPECT_EQ(qApp->findChild<QObject*>("MostrarDialogo", Qt::FindDirectChildrenOnly), ponte);
}

// A damaged block: the package warns before its dialog opens; the warning is answered by the
// scripted service, and cancelling the dialog leaves the block as it was.
TEST(PonteDialogosPacotes, EquipmentPackageWarningGoesThroughMostrarDialogo) {
    InstalarPonteDialogosPacotes();
    DialogosRoteiro dialogos;
    QLibrary pacote(QString::fromUtf8(DRAVIK_DIST_DIR) + "/Equipamentos/Vesna.so");
    ASSERT_TRUE(pacote.load()) << pacote.errorString().toStdString();
    using FnVersao = int (*)();
    using FnTamanho = int (*)(unsigned, int*);
    using FnEditar = bool (*)(QWidget*, int, std::uint8_t*, int);
    auto versao = reinterpret_cast<FnVersao>(pacote.resolve("_GetEquipVersion"));
    auto tamanho = reinterpret_cast<FnTamanho>(pacote.resolve("_ConfigSize"));
    auto editar = reinterpret_cast<FnEditar>(pacote.resolve("_EditConfigs"));
    ASSERT_TRUE(versao && tamanho && editar);
    const int v = versao();
    int n = 0;
    ASSERT_EQ(tamanho(static_cast<unsigned>(v), &n), 0);
    std::vector<std::uint8_t> bloco(static_cast<std::size_t>(n), 0x5A); // fails its CRC
    const auto original = bloco;

    // Cancels the dialog as soon as it is shown; bounded number of tries.
    int tentativas = 0;
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
        if (++tentativas > 500)
            fechar.stop();
    });
    fechar.start(10);
    EXPECT_FALSE(editar(nullptr, v, bloco.data(), n));
    fechar.stop();

    EXPECT_EQ(bloco, original);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, 1); // warning
    EXPECT_FALSE(dialogos.caixas[0].texto.isEmpty());
    pacote.unload();
}

} // namespace
