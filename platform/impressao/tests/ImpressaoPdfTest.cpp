// Printing to a PDF: painted in memory, put in place by the one writer; what lies at the name and is
// no regular file stays, a full disk leaves the earlier PDF whole, and the preview says so and stays.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "ImpressaoPdf.h"
#include "NoDisco.h"

namespace {

namespace fs = std::filesystem;

// Draws two pages and ends the painter before returning, which completes the PDF that SalvarPdf
// then inspects.
bool Pintar(QPagedPaintDevice& d) {
    QPainter p;
    if (!p.begin(&d))
        return false;
    p.drawText(QPointF(100, 100), QStringLiteral("Página 1"));
    d.newPage();
    p.drawText(QPointF(100, 100), QStringLiteral("Página 2"));
    return p.end();
}

// Looks only at the two ends of the data: the header and, once trailing line breaks are trimmed,
// the end marker.
bool PdfInteiro(const std::string& bytes) {
    QByteArray b = QByteArray::fromStdString(bytes).trimmed();
    return b.startsWith("%PDF-") && b.endsWith("%%EOF");
}

// The file size limit of a full disk, for as long as it lives; writes past it fail with EFBIG.
struct DiscoCheio {
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise the
    // soft one again without privileges.
    explicit DiscoCheio(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antes);
        // By default SIGXFSZ ends the process. Ignoring it before the limit drops is what turns an
        // oversized write into an EFBIG error.
        anterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    // Undone in reverse order: the limit goes back first, so the signal's earlier handling does
    // not return while the low limit is still in force.
    ~DiscoCheio() {
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, anterior);
    }
    rlimit antes{};
    void (*anterior)(int) = nullptr;
};

TEST(ImpressaoPdf, AWholePdfReplacesTheUsersEarlierOne) {
    QTemporaryDir tmp;
    const fs::path alvo = tmp.filePath("lista.pdf").toStdString();
    teste::Escrever(alvo, "%PDF-1.4 antigo\n%%EOF\n");
    ::chmod(alvo.c_str(), 0640);
    QPrinter modelo(QPrinter::HighResolution);
    QString erro;
    ASSERT_TRUE(impressao::SalvarPdf(modelo, QString::fromStdString(alvo), Pintar, &erro))
        << erro.toStdString();
    const std::string pdf = teste::Ler(alvo);
    EXPECT_TRUE(PdfInteiro(pdf));
    // The earlier file would pass PdfInteiro too, but it has only 22 bytes, so the size shows that
    // the new document took its place.
    EXPECT_GT(pdf.size(), 500u);
    struct stat st {};
    ASSERT_EQ(::stat(alvo.c_str(), &st), 0);
    // The replacement keeps the permissions of the file it replaces, here the 0640 set above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(teste::Nomes(tmp.path().toStdString()), std::set<std::string>{"lista.pdf"});
}

// Each case plants something at the target name, tries to save over it and expects a refusal that
// names the file and the reason, with the folder unchanged.
TEST(ImpressaoPdf, WhatIsNoRegularFileOrAFullDiskKeepsWhatLiesThere) {
    struct Caso {
        const char* nome;
        std::function<void(const fs::path& alvo, const fs::path& outro)> plantar;
        const char* motivo;
        // Zero means no limit. The 300 bytes of the last case lie below the size of the two-page
        // PDF, which the test above expects to exceed 500, so the write cannot finish.
        rlim_t limite = 0;
    };
    const std::vector<Caso> casos = {
        {"a FIFO", [](const fs::path& a, const fs::path&) { ASSERT_EQ(::mkfifo(a.c_str(), 0600), 0); },
         "não é um arquivo comum"},
        {"a folder", [](const fs::path& a, const fs::path&) { fs::create_directory(a); },
         "não é um arquivo comum"},
        {"a link to another file", [](const fs::path& a, const fs::path& o) { fs::create_symlink(o, a); },
         "não é um arquivo comum"},
        {"the user's PDF on a full disk",
         [](const fs::path& a, const fs::path&) { teste::Escrever(a, "%PDF-1.4 meu\n%%EOF\n"); },
         "Arquivo grande demais",
         300},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir tmp;
        const fs::path alvo = tmp.filePath("saida.pdf").toStdString();
        const fs::path outro = tmp.filePath("outro.pdf").toStdString();
        teste::Escrever(outro, "importante");
        c.plantar(alvo, outro);
        // Taken before saving, together with the list of names, so the checks below compare the
        // folder with its own earlier state.
        const std::string antes = teste::Descrever(alvo);
        const auto nomes = teste::Nomes(tmp.path().toStdString());
        QPrinter modelo(QPrinter::HighResolution);
        QString erro;
        // Starts as true so that the check below can pass only through the value SalvarPdf
        // returns.
        bool gravado = true;
        {
            // The inner block lifts the limit before the checks run; otherwise it would also apply
            // to whatever files the test program itself writes.
            std::unique_ptr<DiscoCheio> cheio = c.limite ? std::make_unique<DiscoCheio>(c.limite) : nullptr;
            gravado = impressao::SalvarPdf(modelo, QString::fromStdString(alvo), Pintar, &erro);
        }
        EXPECT_FALSE(gravado);
        EXPECT_TRUE(erro.contains(QString::fromStdString(alvo.string()))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(teste::Descrever(alvo), antes);
        EXPECT_EQ(teste::Ler(outro), "importante");
        EXPECT_EQ(teste::Nomes(tmp.path().toStdString()), nomes) << "no temporary left";
    }
}

// The callback returns false without drawing, so SalvarPdf stops before the disk step: the three
// bytes at the target remain and the error text is filled in.
TEST(ImpressaoPdf, APainterThatFailsWritesNothing) {
    QTemporaryDir tmp;
    const fs::path alvo = tmp.filePath("saida.pdf").toStdString();
    teste::Escrever(alvo, "meu");
    QString erro;
    EXPECT_FALSE(impressao::SalvarPdf(
        QPrinter(), QString::fromStdString(alvo), [](QPagedPaintDevice&) { return false; }, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(teste::Ler(alvo), "meu");
}

// The preview's "Salvar PDF", and its "Print" where the system has no printer: the name asked, a
// failure said with the preview left open, a PDF written closing it.
TEST(ImpressaoPdf, ThePreviewSaysAFailureStaysOpenAndThenSaves) {
    // With a printer installed, "Print" would open a second modal dialog that nothing here
    // answers, so that round runs only on a system without one.
    const bool semImpressora = QPrinterInfo::availablePrinterNames().isEmpty();
    for (const QString& acao : {QStringLiteral("Salvar PDF"), QStringLiteral("Print")}) {
        if (acao == QStringLiteral("Print") && !semImpressora)
            continue;
        SCOPED_TRACE(acao.toStdString());
        QTemporaryDir tmp;
        const fs::path fila = tmp.filePath("fila.pdf").toStdString();
        ASSERT_EQ(::mkfifo(fila.c_str(), 0600), 0);
        const fs::path bom = tmp.filePath("bom.pdf").toStdString();
        QStringList nomes{QString::fromStdString(fila.string()), QString::fromStdString(bom.string())};
        QStringList avisos;
        int previasAbertas = 0;
        impressao::Dialogos dialogos;
        // Hands out the FIFO first and the good name second. Any further request gets an empty
        // string, which the preview takes as cancelled.
        dialogos.escolherPdf = [&](QWidget*) { return nomes.isEmpty() ? QString() : nomes.takeFirst(); };
        dialogos.avisar = [&](QWidget*, const QString& t) { avisos << t; };
        int voltas = 0;
        QTimer vigia;
        // MostrarPrevia blocks in its own event loop, so the test acts from a timer that fires
        // inside that loop and finds the preview as the active modal window.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* previa = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            // A way out if the action is missing or the preview never closes: at 10 ms a tick, 500
            // ticks are about five seconds, after which the preview is rejected and the checks
            // below fail instead of the test hanging.
            if (++voltas > 500) {
                if (previa)
                    previa->reject();
                return;
            }
            if (!previa)
                return;
            ++previasAbertas;
            for (QAction* a : previa->findChildren<QAction*>())
                if (a->text() == acao) {
                    // Both triggers run to the end within this tick, because the handler is called
                    // directly and the dialogs are replaced by lambdas.
                    a->trigger(); // the FIFO: said, the preview stays
                    a->trigger(); // a good name: written, the preview closes
                    return;
                }
        });
        vigia.start(10);
        QPrinter impressora(QPrinter::HighResolution);
        impressao::MostrarPrevia(impressora, nullptr, QStringLiteral("Lista"), QStringLiteral("previa"),
                                 Pintar, dialogos);
        vigia.stop();
        // Counts the ticks that found the preview open. One means that the second trigger closed
        // it, as a later tick would have counted it again.
        EXPECT_EQ(previasAbertas, 1);
        // Only the FIFO may raise a warning. The assertion stops the test here because the next
        // line reads the first entry.
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].contains("não é um arquivo comum")) << avisos[0].toStdString();
        EXPECT_EQ(teste::Descrever(fila), "fifo");
        EXPECT_TRUE(PdfInteiro(teste::Ler(bom)));
    }
}

} // namespace
