// An interface the user never configured (its saved connection holds no block): connecting and
// downloading through the shipped package say so beside their own message, naming the interface.

#include "DebugExe.h"
#include "ErroSessao.h"
#include "FonteInterfacesOpcoes.h"
#include "ImagemTeste.h"
#include "PastasUsuario.h"
#include "SessaoTeste.h"

#include <Ajudantes.h>
#include <Opcoes.h>
#include <Textos.h>

namespace {

// Each pass starts from a fresh temporary folder holding one interface library and a connection
// file with an empty block for it, and expects connecting and downloading both to fail with the
// reason below their own message. Opcoes takes that folder, FonteInterfacesOpcoes wraps it and
// DebugExe asks the source for its transport. The file must therefore be written before Opcoes is
// built, and the three objects are declared so that the session goes first when the pass ends.
TEST(InterfaceNaoConfigurada, ConnectAndDownloadSayTheInterfaceIsNotConfigured) {
    for (const char* nome : {"UdpModbus", "BacnetUdp", "GatewayModbusTcp", "SerialModbus"}) {
        SCOPED_TRACE(nome);
        DialogosRoteiro dialogos;
        PastasUsuario pastas;
        QTemporaryDir tmp;
        ASSERT_TRUE(pastas.Valida() && tmp.isValid());
        const QString interface = QString::fromLatin1(nome);
        QDir().mkpath(tmp.path() + "/Interfaces");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces/") + interface + ".so",
                                tmp.path() + "/Interfaces/" + interface + ".so"));
        // As the options write an interface nobody configured.
        EscreverArquivo(tmp.path() + "/conexoes.dvcon",
                        QStringLiteral("<interfaces><interface nome=\"%1\" configs=\"\" tamanho=\"0\"/>"
                                       "</interfaces>")
                            .arg(interface)
                            .toUtf8());
        Opcoes opcoes(tmp.path());
        // The entry has to be found and be empty: a missing entry would be a different case from
        // an unconfigured one.
        ASSERT_NE(opcoes.GetInterfaceConfig(interface), nullptr);
        ASSERT_TRUE(opcoes.GetInterfaceConfig(interface)->dados.empty());

        FonteInterfacesOpcoes fonte(&opcoes);
        DebugExe exe(&fonte);
        exe.DefinirEsperas(teste::EsperasCurtas());
        const ProjetoSessao p = teste::ProjetoCentral(tmp.path(), interface);
        const QString porque = TextoF(textos::kInterfaceNaoConfigurada, {interface});
        const teste::Relato r = teste::ConectarEBaixarFalham(exe, p, porque);
        ASSERT_FALSE(r.status.empty());
        // The last status repeats the finish text with 0xFF, the colour the failed downloads
        // report.
        EXPECT_EQ(r.status.back(), std::make_pair(r.fim, 0xFF));
        exe.Limpar();
        EXPECT_TRUE(dialogos.caixas.empty());
    }
}

} // namespace
