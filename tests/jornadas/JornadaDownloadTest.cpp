// The project's Download from the tree against the sample's controller: built first, then the
// status dialog shows its row and closes only with OK once the download ended.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Acoes.h"
#include "JornadaDebug.h"
#include "TFormStatusDownload.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

class Download : public jornada::Depuracao {};

TEST_F(Download, TheProjectsDownloadShowsItsRowAndClosesWithOk) {
    const std::uint16_t porta = Sim().porta;
    ASSERT_NE(porta, 0);
    TMainForm& w = IniciarNaAmostra();
    ConfigurarGateway(porta);

    QStringList linhas;
    bool okAntesDoFim = true;
    Responder(QStringLiteral("Status de Download"), [&](QWidget* m) {
        auto* d = dynamic_cast<TFormStatusDownload*>(m);
        ASSERT_NE(d, nullptr);
        okAntesDoFim = d->btOk->isEnabled();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->btOk->isEnabled(); }, 60000));
        linhas << d->Status(0)->text() << d->Endereco(0)->text();
        QTest::mouseClick(d->btOk, Qt::LeftButton);
    });
    ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Download")));
    EXPECT_TRUE(Respondido(90000));
    EXPECT_FALSE(okAntesDoFim);
    EXPECT_EQ(linhas, QStringList({Texto(textos::kOk), QStringLiteral("1")}));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
