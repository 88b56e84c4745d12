// The loader's tables of a package judged against the package's own bytes: every package the build
// installs passes; a package whose headers are whole but whose tables no longer say where things
// are, or what they are, is refused with its reason before anything maps it.

#include <cstring>
#include <functional>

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

// One field the loader trusts changed in a copy of a good package; the first shares the lazy
// table's end, which the loader cuts, and passes.
TEST(TabelasPacote, EachFieldIsJudgedAsTheLoaderUsesIt) {
    QFile f(PastaFixtures("Modulos") + "/ModBit0.so");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    ASSERT_EQ(DefeitoDasTabelas(bom), QString());
    const auto valor = [&bom](std::int64_t etiqueta) { return teste::ValorDinamico(bom, etiqueta); };
    const std::uint64_t rela = valor(DT_RELA), fimPlt = valor(DT_JMPREL) + valor(DT_PLTRELSZ);
    // The tables read here lie in the first segment, which maps the file from its start.
    const auto campo = [](QByteArray& b, std::uint64_t onde, auto v) {
        std::memcpy(b.data() + onde, &v, sizeof v);
    };
    const auto dinamico = [](std::int64_t etiqueta, std::uint64_t v) {
        return [etiqueta, v](QByteArray& b) { ASSERT_TRUE(teste::MudarDinamico(b, etiqueta, v)); };
    };
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> mudar;
        QString motivo;
    } casos[] = {
        {"relocations ending with the lazy table", dinamico(DT_RELASZ, fimPlt - rela), ""},
        {"relocations ending inside the lazy table", dinamico(DT_RELASZ, fimPlt - rela - sizeof(ElfW(Rela))),
         "as relocações de DT_RELA cobrem as da tabela de ligação (DT_JMPREL)"},
        {"relocation size not whole entries", dinamico(DT_RELASZ, 25),
         "a entrada dinâmica DT_RELASZ tem um valor inválido (25)"},
        {"relocation entries of another size", dinamico(DT_RELAENT, 16),
         "a entrada dinâmica DT_RELAENT tem um valor inválido (16)"},
        {"lazy relocations of another kind", dinamico(DT_PLTREL, DT_REL),
         "a entrada dinâmica DT_PLTREL tem um valor inválido (17)"},
        {"more relative relocations than there are", dinamico(DT_RELACOUNT, valor(DT_RELACOUNT) + 1),
         QStringLiteral("a relocação %1 de DT_RELA devia ser relativa").arg(valor(DT_RELACOUNT))},
        {"symbol entries of another size", dinamico(DT_SYMENT, 16),
         "a entrada dinâmica DT_SYMENT tem um valor inválido (16)"},
        {"names past their segment", dinamico(DT_STRSZ, 1 << 30),
         "a tabela de nomes (DT_STRTAB) passa do fim do seu segmento"},
        {"a hash table without buckets",
         [&](QByteArray& b) { campo(b, valor(DT_GNU_HASH), std::uint32_t{0}); },
         "a tabela de dispersão dos símbolos (DT_GNU_HASH) é inválida"},
        {"more needed versions counted than listed", dinamico(DT_VERNEEDNUM, valor(DT_VERNEEDNUM) + 1),
         QStringLiteral("a tabela de versões exigidas (DT_VERNEED) tem %1 entradas, não as %2 que a entrada "
                        "dinâmica diz")
             .arg(valor(DT_VERNEEDNUM))
             .arg(valor(DT_VERNEEDNUM) + 1)},
        {"a symbol of a version that does not exist",
         [&](QByteArray& b) { campo(b, valor(DT_VERSYM) + 2, std::uint16_t{0x7fff}); },
         "o símbolo 1 tem uma versão que não existe (32767)"},
        {"a lazy relocation of a symbol past the table",
         [&](QByteArray& b) {
             ElfW(Rela) r;
             std::memcpy(&r, b.constData() + valor(DT_JMPREL), sizeof r);
             campo(b, valor(DT_JMPREL) + offsetof(ElfW(Rela), r_info),
                   std::uint64_t{ELF64_R_INFO(0xffffff, ELF64_R_TYPE(r.r_info))});
         },
         "a relocação 0 de DT_JMPREL usa um símbolo que não existe (16777215)"},
        {"initialisers among the names", dinamico(DT_INIT_ARRAY, valor(DT_STRTAB)),
         "a tabela DT_INIT_ARRAY não está num segmento gravável"},
        {"a finaliser that is no code", dinamico(DT_FINI, valor(DT_STRTAB)),
         "a entrada dinâmica DT_FINI não aponta para código"},
        {"the lazy binding's words past the image", dinamico(DT_PLTGOT, teste::FimDaImagem(bom)),
         "a tabela DT_PLTGOT fica fora dos segmentos do pacote"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray b = bom;
        c.mudar(b);
        EXPECT_EQ(DefeitoDasTabelas(b).toStdString(), c.motivo.toStdString());
    }
}

} // namespace
