// A package's message box reaches the program's one dialog service through the bridge.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ContratoEquipamento.h"
#include "DialogosRoteiro.h"
#include "PacoteTeste.h"
#include "PonteDialogos.h"
#include "PonteDialogosPacotes.h"

namespace {

TEST(PonteDialogosPacotes, InstalledOnceUnderTheNameThePackagesLookFor) {
    PonteDialogosPacotes* ponte = InstalarPonteDialogosPacotes();
    ASSERT_NE(ponte, nullptr);
    EXPECT_EQ(InstalarPonteDialogosPacotes(), ponte);
    EXPECT_EQ(qApp->findChild<QObject*>(ponte_dialogos::kNomeObjeto, Qt::FindDirectChildrenOnly), ponte);
}

// The packages' own call, by the contract's object and method names, reaches the service with
// each icon's kind and answers "OK".
TEST(PonteDialogosPacotes, PackageCallReachesTheServiceByTheContractNames) {
    InstalarPonteDialogosPacotes();
    DialogosRoteiro dialogos;
    using ponte_dialogos::Icone;
    const struct {
        Icone icone;
        QString detalhe;
        TipoDialogo tipo;
        QString texto;
    } casos[] = {
        {Icone::Erro, "", TipoDialogo::Erro, "texto"},
        {Icone::Aviso, "detalhe", TipoDialogo::Aviso, "texto\r\ndetalhe"},
        {Icone::Informacao, "", TipoDialogo::Informacao, "texto"},
    };
    for (const auto& c : casos) {
        dialogos.caixas.clear();
        int resposta = 0;
        ASSERT_TRUE(ponte_dialogos::PedirMensagemPonte(c.icone, "titulo", "texto", c.detalhe, &resposta));
        EXPECT_EQ(resposta, 0x400); // the standard "OK" button
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0], (DialogosRoteiro::Caixa{c.tipo, c.texto}));
    }
}

// A damaged block: the package warns before its dialog opens; the warning is answered by the
// scripted service, and cancelling the dialog leaves the block as it was.
TEST(PonteDialogosPacotes, EquipmentPackageWarningGoesThroughMostrarDialogo) {
    InstalarPonteDialogosPacotes();
    DialogosRoteiro dialogos;
    teste::PacoteTeste pacote("Equipamentos", "Vesna");
    ASSERT_TRUE(pacote.Carregado()) << pacote.Erro();
    auto versao = pacote.Funcao<FnGetEquipVersion>(contrato_equip::kGetEquipVersion);
    auto tamanho = pacote.Funcao<FnConfigSize>(contrato_equip::kConfigSize);
    auto editar = pacote.Funcao<FnEditConfigs>(contrato_equip::kEditConfigs);
    ASSERT_TRUE(versao && tamanho && editar);
    const int v = versao();
    int n = 0;
    ASSERT_EQ(tamanho(static_cast<unsigned>(v), &n), contrato_equip::kOk);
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
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Aviso);
    EXPECT_FALSE(dialogos.caixas[0].texto.isEmpty());
}

} // namespace
