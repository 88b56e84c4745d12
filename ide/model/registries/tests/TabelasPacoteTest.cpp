// The loader's tables of a package judged against the package's own bytes: every package the build
// installs passes; a package whose headers are whole but whose tables no longer say where things
// are, or what they are, is refused with its reason before anything maps it.

#include <elf.h>
#include <link.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "PacoteDanificado.h"
#include "PacotesCarregados.h"
#include "TabelasPacote.h"

namespace {

QString Instalado(const QString& relativo) {
    return QString::fromUtf8(DRAVIK_DIST_DIR) + u'/' + relativo;
}

TEST(TabelasPacote, EveryPackageOfTheBuildPasses) {
    QStringList pastas;
    for (const char* familia : {"Interfaces", "Modulos", "Equipamentos"})
        pastas << Instalado(QLatin1String(familia));
    // The tests' own: one without `_ModuleInfo`, some whose initialiser dies or hangs.
    for (const char* familia : {"Interfaces", "Modulos", "Equipamentos", "ModulosInicio"})
        pastas << PastaFixtures(familia);
    for (const QString& pasta : pastas) {
        const QFileInfoList pacotes = ArquivosDePacote(pasta);
        EXPECT_FALSE(pacotes.isEmpty()) << pasta.toStdString();
        for (const QFileInfo& p : pacotes)
            EXPECT_EQ(DefeitoDoPacote(p.filePath()), QString()) << p.filePath().toStdString();
    }
}

// Each damage on a package of each family: one reason, the file named by the loader.
TEST(TabelasPacote, DamagedTablesAreRefusedWithTheirReason) {
    const struct {
        teste::Dano dano;
        const char* modulo; // the family Modulos' package
        const char* motivo; // %1: the export damaged
    } casos[] = {
        {teste::Dano::ExportacaoForaDoCodigo, "IO.so", "a exportação '%1' não aponta para código"},
        {teste::Dano::ExportacaoTipoErrado, "RTC.so", "a exportação '%1' não é uma função"},
        {teste::Dano::RelocacoesCobremPlt, "WIO.so",
         "as relocações de DT_RELA cobrem as da tabela de ligação (DT_JMPREL) e passam do seu fim"},
        {teste::Dano::AlvoAlemDoUltimoSegmento, "TAGS.so",
         "o alvo da relocação 0 de DT_RELA fica fora dos segmentos do pacote"},
        {teste::Dano::VersoesMovidas, "MQTT.so",
         "a tabela de versões dos símbolos (DT_VERSYM) fica fora dos segmentos do pacote"},
    };
    const struct {
        const char* pasta;
        const char* pacote; // none: the case's module
        const char* exportacao;
    } familias[] = {
        {"Interfaces", "UdpModbus.so", "_CreateInterface"},
        {"Modulos", nullptr, "_ModuleInfo"},
        {"Equipamentos", "Nuvo.so", "_GetEquipVersion"},
    };
    QTemporaryDir tmp;
    for (const auto& c : casos)
        for (const auto& f : familias) {
            const QString nome = QLatin1String(f.pacote != nullptr ? f.pacote : c.modulo);
            const QString original = Instalado(QLatin1String(f.pasta) + u'/' + nome);
            SCOPED_TRACE(original.toStdString() + ", " + c.motivo);
            const QString copia = tmp.filePath(nome);
            QFile::remove(copia);
            ASSERT_TRUE(teste::DanificarPacote(original, copia, c.dano));
            const QString motivo =
                QString::fromUtf8(c.motivo).replace(QStringLiteral("%1"), QLatin1String(f.exportacao));
            const QString defeito = DefeitoDoPacote(copia);
            EXPECT_EQ(defeito.toStdString(), motivo.toStdString());
            // A damaged package is never loaded into the test itself.
            if (defeito.isEmpty())
                continue;
            QString erro;
            EXPECT_EQ(CarregarPacote(copia, &erro), nullptr);
            EXPECT_EQ(erro.toStdString(), (nome + QStringLiteral(": ") + motivo).toStdString());
        }
}

// The loader cuts a relocation table that ends where the lazy one ends and holds it: the lazy
// table is applied once. One entry more, and the table ends in something that is no relocation.
TEST(TabelasPacote, RelocationsEndingWithTheLazyTableAreAppliedOnce) {
    QFile f(Instalado("Modulos/WIO.so"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray pacote = f.readAll();
    const std::uint64_t rela = teste::ValorDinamico(pacote, DT_RELA);
    const std::uint64_t fimPlt =
        teste::ValorDinamico(pacote, DT_JMPREL) + teste::ValorDinamico(pacote, DT_PLTRELSZ);
    ASSERT_TRUE(teste::MudarDinamico(pacote, DT_RELASZ, fimPlt - rela));
    EXPECT_EQ(DefeitoDasTabelas(pacote), QString());
    ASSERT_TRUE(teste::MudarDinamico(pacote, DT_RELASZ, fimPlt - rela - sizeof(ElfW(Rela))));
    EXPECT_EQ(DefeitoDasTabelas(pacote),
              QStringLiteral("as relocações de DT_RELA cobrem as da tabela de ligação (DT_JMPREL)"));
}

} // namespace
