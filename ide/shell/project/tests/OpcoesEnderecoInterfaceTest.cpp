// The controller address in the equipment options over the shipped interface packages: an address
// belongs to the interface it was chosen for, and another interface's dialog never reads it as
// its own.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoExe.h"
#include "TFormOpcoesProjetoExe.h"

namespace {

class OpcoesEnderecoInterface : public ::testing::Test {
protected:
    OpcoesEnderecoInterface() {
        DefinirPastaPrograma(tmp.path());
        QDir().mkpath(tmp.path() + "/Interfaces");
        for (const char* i : {"BacnetUdp.so", "UdpModbus.so"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces/") + i,
                                    tmp.path() + "/Interfaces/" + i));
        // Settings of this folder alone: the process's own may have been made by an earlier test
        // over another folder, with other packages.
        opcoes = std::make_unique<Opcoes>(tmp.path());
        projeto = std::make_unique<ProjetoExe>(&grupo, "Caldeira", "", "1.0", opcoes.get());
        projeto->SetInterface(*projeto->Licenciar(Ato::Opcoes), "BacnetUdp", 4001, true);
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), projeto.get());
    }
    ~OpcoesEnderecoInterface() override { DefinirPastaPrograma(QString()); }

    static void Escolher(TFormOpcoesProjetoExe& f, const QString& interface) {
        const int i = f.cboxIFace->findText(interface);
        ASSERT_GE(i, 0) << interface.toStdString();
        f.cboxIFace->setCurrentIndex(i);
        emit f.cboxIFace->activated(i);
    }

    // Clicks the address: the package's dialog shows `mostra` (the text of its one field), then
    // gets `digitar` and "Salvar", or "Cancelar" when `digitar` is null.
    static void Editar(TFormOpcoesProjetoExe& f, const QString& mostra, const char* digitar) {
        bool visto = false;
        QuandoModal([&](QWidget* m) {
            visto = true;
            EXPECT_EQ(m->windowTitle(), QString::fromUtf8("Configurações de endereçamento"));
            auto* ip = m->findChild<QLineEdit*>(QStringLiteral("editEndereco"));
            auto* spin = m->findChild<QSpinBox*>();
            QLineEdit* campo = ip ? ip : spin ? spin->findChild<QLineEdit*>() : nullptr;
            EXPECT_NE(campo, nullptr);
            if (campo) {
                EXPECT_EQ(campo->text().toStdString(), mostra.toStdString());
            }
            if (digitar && ip)
                ip->setText(QString::fromLatin1(digitar));
            else if (digitar && spin)
                spin->setValue(QString::fromLatin1(digitar).toInt());
            m->findChild<QPushButton*>(digitar ? "btnSalvar" : "btnCancelar")->click();
        });
        f.pfEndereco->click();
        EXPECT_TRUE(visto);
    }

    QTemporaryDir tmp;
    DialogosRoteiro dialogos;
    GrupoProjetos grupo{QStringLiteral("G"), false};
    std::unique_ptr<Opcoes> opcoes;
    std::unique_ptr<ProjetoExe> projeto;
};

TEST_F(OpcoesEnderecoInterface, AnotherInterfacesDialogOpensWithoutTheAddress) {
    TFormOpcoesProjetoExe f(nullptr, projeto.get());
    EXPECT_EQ(f.pfEndereco->text(), "4001");
    // Its own interface: the device number.
    Editar(f, "4001", nullptr);

    // Modbus UDP reads addresses as IPv4: the device number is none of its addresses.
    Escolher(f, "UdpModbus");
    EXPECT_EQ(f.pfEndereco->text(), "");
    Editar(f, "", nullptr);
    EXPECT_EQ(f.GetEndereco(), 4001u); // cancelled: the working address stays
    Editar(f, "", "192.168.0.50");
    EXPECT_EQ(f.pfEndereco->text(), "192.168.0.50");
    EXPECT_EQ(f.GetEndereco(), 0xC0A80032u);
    EXPECT_TRUE(f.GetEnderecoDefinido());

    // Back to BACnet: its lowest device number, not the address cut to its range; cancelled, the
    // address chosen for Modbus UDP stays and shows again there.
    Escolher(f, "BacnetUdp");
    Editar(f, "1", nullptr);
    Escolher(f, "UdpModbus");
    Editar(f, "192.168.0.50", nullptr);
    Escolher(f, "BacnetUdp");
    Editar(f, "1", "4002");
    EXPECT_EQ(f.pfEndereco->text(), "4002");
    EXPECT_EQ(f.GetEndereco(), 4002u);
    Editar(f, "4002", nullptr);
}

} // namespace
