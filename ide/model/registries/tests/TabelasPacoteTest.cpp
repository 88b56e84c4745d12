// The loader's tables of a package judged against the package's own bytes: every package the build
// installs passes; a package whose headers are whole but whose tables no longer say where things
// are, or what they are, is refused with its reason before anything maps it.

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>

#include <sys/resource.h>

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

// The build's output folder arrives as the compile-time string DRAVIK_DIST_DIR. The slash is added
// here, so callers pass paths such as Modulos/IO.so without a leading one.
QString Instalado(const QString& relativo) {
    return QString::fromUtf8(DRAVIK_DIST_DIR) + u'/' + relativo;
}

TEST(TabelasPacote, EveryPackageOfTheBuildPasses) {
    // Seven folders are gathered: three of installed packages and four of fixtures. They can share
    // one list because this test only asks DefeitoDoPacote for a verdict and does not call
    // CarregarPacote, so a fixture whose initialiser dies or hangs can be judged like the rest.
    QStringList pastas;
    for (const char* familia : {"Interfaces", "Modulos", "Equipamentos"})
        pastas << Instalado(QLatin1String(familia));
    // The tests' own: one without `_ModuleInfo`, some whose initialiser dies or hangs.
    for (const char* familia : {"Interfaces", "Modulos", "Equipamentos", "ModulosInicio"})
        pastas << PastaFixtures(familia);
    for (const QString& pasta : pastas) {
        const QFileInfoList pacotes = ArquivosDePacote(pasta);
        // An empty folder would give the inner loop nothing to check and the test would pass
        // without judging a package, so emptiness counts as a failure. EXPECT rather than ASSERT
        // lets the remaining folders still be judged.
        EXPECT_FALSE(pacotes.isEmpty()) << pasta.toStdString();
        for (const QFileInfo& p : pacotes)
            EXPECT_EQ(DefeitoDoPacote(p.filePath()), QString()) << p.filePath().toStdString();
    }
}

// Each damage on a package of each family: one reason, the file named by the loader.
TEST(TabelasPacote, DamagedTablesAreRefusedWithTheirReason) {
    // Each row ties one kind of damage to the full text of its refusal. The text is compared whole
    // further down, so rewording a message in the checker means rewording it here too. Five
    // damages over three families give fifteen combinations.
    const struct {
        teste::Dano dano;
        // Used only where the family row gives no package of its own, which is the Modulos row.
        // There each damage strikes a different module, while the other two families put all five
        // damages on copies of one package.
        const char* modulo; // the family Modulos' package
        // Only the two rows about exports hold %1. The replacement further down leaves the other
        // texts as they are.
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
            // The copy keeps the original's file name, because the loader's message is later
            // expected to start with that name.
            const QString nome = QLatin1String(f.pacote != nullptr ? f.pacote : c.modulo);
            const QString original = Instalado(QLatin1String(f.pasta) + u'/' + nome);
            SCOPED_TRACE(original.toStdString() + ", " + c.motivo);
            const QString copia = tmp.filePath(nome);
            // UdpModbus.so and Nuvo.so come round once for each damage under the same name in the
            // same temporary folder, so the copy left by the previous damage is removed first. The
            // result is ignored since the first time there is nothing to remove.
            QFile::remove(copia);
            // A failure here ends the whole test, not just this combination: without a damaged
            // copy there is nothing to judge.
            ASSERT_TRUE(teste::DanificarPacote(original, copia, c.dano));
            // The texts have accents, so they are decoded as UTF-8; reading them as Latin-1 would
            // garble them and no comparison would match. For IO.so in Modulos the first row
            // becomes: a exportação '_ModuleInfo' não aponta para código.
            const QString motivo =
                QString::fromUtf8(c.motivo).replace(QStringLiteral("%1"), QLatin1String(f.exportacao));
            const QString defeito = DefeitoDoPacote(copia);
            EXPECT_EQ(defeito.toStdString(), motivo.toStdString());
            // A damaged package is never loaded into the test itself.
            if (defeito.isEmpty())
                continue;
            QString erro;
            // The same copy now goes through the loader itself, which must return null and fill
            // erro with the checker's reason behind the file name, as in "IO.so: a exportação
            // ...". This ties the refusal when loading to the verdict obtained above.
            EXPECT_EQ(CarregarPacote(copia, &erro), nullptr);
            EXPECT_EQ(erro.toStdString(), (nome + QStringLiteral(": ") + motivo).toStdString());
        }
}

// A package followed by 700 MB of zeros (sparse: no disk spent) is judged from its headers and
// segments alone, with no more memory than the package itself takes.
TEST(TabelasPacote, AHugePackageIsJudgedFromItsSegmentsAlone) {
    QTemporaryDir tmp;
    const QString original = Instalado("Modulos/IO.so"), grande = tmp.filePath("IOgrande.so");
    ASSERT_TRUE(QFile::copy(original, grande));
    {
        // The inner scope closes the enlarged copy before it is judged.
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() + (qint64{700} << 20)));
    }
    struct Medida {
        QString defeito;
        long long ms, picoKb;
    };
    // ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux, and
    // it does not go down. The difference is therefore growth beyond the earlier peak, not the
    // memory used by this call: from 40000 to 40300 gives 300, and staying under the old peak
    // gives 0.
    const auto julgar = [](const QString& arquivo) {
        rusage antes{}, depois{};
        getrusage(RUSAGE_SELF, &antes);
        const auto t0 = std::chrono::steady_clock::now();
        // The judging runs inside this initialiser, after the clock starts and before it is read
        // again. The two zeros are placeholders filled in just below.
        Medida m{DefeitoDoPacote(arquivo), 0, 0};
        m.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                   .count();
        getrusage(RUSAGE_SELF, &depois);
        m.picoKb = depois.ru_maxrss - antes.ru_maxrss;
        return m;
    };
    // The order matters: the plain package goes first, so whatever judging a package normally
    // costs is already in the peak when the enlarged one is measured.
    const Medida pequeno = julgar(original), enorme = julgar(grande);
    EXPECT_EQ(pequeno.defeito, QString());
    EXPECT_EQ(enorme.defeito, QString());
    // The limit is 51200 kB, or 50 MiB, far under the 700 MiB appended, so reading the whole file
    // into memory would break it. The times are only printed, not checked.
    EXPECT_LT(enorme.picoKb, 50 * 1024);
    std::cout << "IO.so: " << pequeno.ms << " ms; with 700 MB of zeros: " << enorme.ms << " ms, peak +"
              << enorme.picoKb << " kB\n";
}

// One field the loader trusts changed in a copy of a good package; the first shares the lazy
// table's end, which the loader cuts, and passes.
TEST(TabelasPacote, EachFieldIsJudgedAsTheLoaderUsesIt) {
    QFile f(PastaFixtures("Modulos") + "/ModBit0.so");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    // The starting package must be faultless, otherwise a refusal below could come from a defect
    // it already had rather than from the field changed.
    ASSERT_EQ(DefeitoDasTabelas(bom), QString());
    // Reads from the untouched package, so a row can compute a new value from the original ones
    // even while its own copy is being altered.
    const auto valor = [&bom](std::int64_t etiqueta) { return teste::ValorDinamico(bom, etiqueta); };
    // fimPlt is where the lazy table ends, so fimPlt - rela is the DT_RELASZ that makes DT_RELA
    // end exactly there. With DT_RELA at 0x600, DT_JMPREL at 0x900 and a lazy table of 0x180
    // bytes, the end is 0xa80 and the size 0x480. One entry less stops inside the lazy table,
    // which is refused.
    const std::uint64_t rela = valor(DT_RELA), fimPlt = valor(DT_JMPREL) + valor(DT_PLTRELSZ);
    // The tables read here lie in the first segment, which maps the file from its start.
    const auto campo = [](QByteArray& b, std::uint64_t onde, auto v) {
        // The type of the argument decides how many bytes are overwritten, so callers spell it
        // out. A version index is two bytes: DT_VERSYM plus 2 is the entry of symbol 1, and
        // writing 0x7fff there yields the 32767 in the expected text. A plain int would also
        // overwrite the entry of symbol 2.
        std::memcpy(b.data() + onde, &v, sizeof v);
    };
    // Returns a change to be applied later, when the loop reaches the row. An ASSERT failing
    // inside such a lambda leaves only the lambda; the test is marked failed and the loop goes on.
    const auto dinamico = [](std::int64_t etiqueta, std::uint64_t v) {
        return [etiqueta, v](QByteArray& b) { ASSERT_TRUE(teste::MudarDinamico(b, etiqueta, v)); };
    };
    // The first entry of a table of initialisers or finalisers, as relocated.
    const auto chamada = [](std::int64_t tabela, std::uint64_t alvo) {
        return [tabela, alvo](QByteArray& b) { ASSERT_TRUE(teste::MudarChamada(b, tabela, alvo)); };
    };
    // A program header changed; thread-local data takes the note's.
    const auto segmento = [](std::uint32_t tipo, std::function<void(ElfW(Phdr)&)> mudar) {
        return [tipo, mudar](QByteArray& b) {
            // Zero stands for a header that was not found, which is unambiguous because the ELF
            // header occupies the start of the file.
            std::uint64_t em = teste::CabecalhoDeSegmento(b, tipo);
            if (em == 0 && tipo == PT_TLS)
                em = teste::CabecalhoDeSegmento(b, PT_NOTE);
            ElfW(Phdr) s{};
            ASSERT_TRUE(em != 0 && teste::LerEm(b, em, s));
            // Turns a borrowed note header into a PT_TLS one; for a header found under its own
            // type this changes nothing. The other fields keep the note's values unless the row
            // sets them.
            s.p_type = tipo;
            mudar(s);
            teste::EscreverEm(b, em, s);
        };
    };
    const auto [funcao, tamanhoFuncao] = teste::FuncaoExportada(bom);
    // More than 8 bytes guarantees that both funcao + 3 and the function's last byte fall strictly
    // inside it and not on its start, which would be accepted.
    ASSERT_GT(tamanhoFuncao, 8u);
    const std::uint64_t dados = teste::Secao(bom, ".data").endereco, fimImagem = teste::FimDaImagem(bom);
    ASSERT_NE(dados, 0u);
    constexpr std::uint64_t kPagina = 4096;
    // The file offset is taken, not the address, because the row that uses it writes straight into
    // the file's bytes. The first byte there is the version of the unwinding header.
    const std::uint64_t desenrolar = [&bom] {
        ElfW(Phdr) s{};
        teste::LerEm(bom, teste::CabecalhoDeSegmento(bom, PT_GNU_EH_FRAME), s);
        return s.p_offset;
    }();
    // An empty motivo means the changed package must still pass. Such rows sit beside refused ones
    // to pin the limit from both sides: 16777216 bytes of thread-local data pass and 16777217 do
    // not. Reasons that quote a count are built from the package's own value, so they hold when
    // the fixture is rebuilt.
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
             // Only the symbol index is replaced, by 0xffffff, which is 16777215; the original
             // relocation type is put back beside it so that the refusal can only concern the
             // symbol.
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
        // What the loader calls on its own: the start of a function, whichever; never inside one.
        {"the initialiser at another function's start", dinamico(DT_INIT, funcao), ""},
        {"the initialiser a few bytes into a function", dinamico(DT_INIT, funcao + 3),
         "a entrada dinâmica DT_INIT aponta para o meio de uma função"},
        {"an initialiser relocated to another function's start", chamada(DT_INIT_ARRAY, funcao), ""},
        {"an initialiser relocated to a function's last byte",
         chamada(DT_INIT_ARRAY, funcao + tamanhoFuncao - 1),
         "a entrada 0 de DT_INIT_ARRAY aponta para o meio de uma função"},
        {"a finaliser relocated into the data", chamada(DT_FINI_ARRAY, dados),
         "a entrada 0 de DT_FINI_ARRAY não aponta para código"},
        {"a finaliser relocated past the image", chamada(DT_FINI_ARRAY, fimImagem),
         "a entrada 0 de DT_FINI_ARRAY não aponta para código"},
        {"unwinding tables of another version",
         [&](QByteArray& b) { b[static_cast<qsizetype>(desenrolar)] = 2; },
         "a tabela de desenrolamento (PT_GNU_EH_FRAME) é inválida"},
        // The part protected after relocation: whole pages only, of one writable segment.
        {"RELRO of less than a page", segmento(PT_GNU_RELRO, [](ElfW(Phdr) & s) { s.p_memsz = 1; }), ""},
        // A whole page each: an optimised build's part is smaller than a page and, moved, may protect none.
        {"RELRO from the first segment",
         segmento(PT_GNU_RELRO,
                  [](ElfW(Phdr) & s) {
                      s.p_vaddr = 0;
                      // Starting at 0 and one page long, the range covers exactly the first page,
                      // so rounding to page limits cannot empty it.
                      s.p_memsz = kPagina;
                  }),
         "a parte protegida depois da relocação (PT_GNU_RELRO) não está num segmento gravável"},
        {"RELRO sixteen pages past the image",
         segmento(PT_GNU_RELRO, [&](ElfW(Phdr) & s) { s.p_memsz = fimImagem - s.p_vaddr + 16 * kPagina; }),
         "a parte protegida depois da relocação (PT_GNU_RELRO) passa do fim do seu segmento"},
        {"RELRO wholly past the image",
         segmento(PT_GNU_RELRO,
                  [&](ElfW(Phdr) & s) {
                      // The previous row keeps the start inside the image and only stretches the
                      // end beyond it. Here the start moves out as well, so no segment holds it
                      // and the reason differs.
                      s.p_vaddr = fimImagem + 4 * kPagina;
                      s.p_memsz = kPagina;
                  }),
         "a parte protegida depois da relocação (PT_GNU_RELRO) fica fora dos segmentos do pacote"},
        // Thread-local data: each thread's copy bounded.
        {"thread-local data of 16 MiB", segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_memsz = 16 << 20; }), ""},
        {"thread-local data of 16 MiB and a byte",
         segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_memsz = (16 << 20) + 1; }),
         "o segmento de dados por thread (PT_TLS) é grande demais (16777217 bytes)"},
        {"a thread-local image larger than the data",
         segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_memsz = s.p_filesz - 1; }),
         "o segmento de dados por thread (PT_TLS) é inválido"},
        // Its alignment, as the loader places each thread's copy: a power of two up to a page.
        {"thread-local data aligned to a page", segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_align = kPagina; }),
         ""},
        {"thread-local data aligned to two pages",
         segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_align = 2 * kPagina; }),
         "o segmento de dados por thread (PT_TLS) tem um alinhamento inválido (8192)"},
        {"thread-local data aligned to 2^62",
         segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_align = std::uint64_t{1} << 62; }),
         "o segmento de dados por thread (PT_TLS) tem um alinhamento inválido (4611686018427387904)"},
        {"thread-local data aligned to 24", segmento(PT_TLS, [](ElfW(Phdr) & s) { s.p_align = 24; }),
         "o segmento de dados por thread (PT_TLS) tem um alinhamento inválido (24)"},
        {"a thread-local image past the segments",
         segmento(PT_TLS, [&](ElfW(Phdr) & s) { s.p_vaddr = fimImagem; }),
         "o segmento de dados por thread (PT_TLS) fica fora dos segmentos do pacote"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Every row starts from the good bytes again. QByteArray shares them until the first
        // write, which detaches this copy and leaves bom intact for the rows that follow.
        QByteArray b = bom;
        c.mudar(b);
        EXPECT_EQ(DefeitoDasTabelas(b).toStdString(), c.motivo.toStdString());
    }
}

} // namespace
