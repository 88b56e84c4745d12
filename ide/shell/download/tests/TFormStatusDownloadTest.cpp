// The download status dialog over a sequence the test drives: rows, progress and coloured status,
// cancel, closing only at the end, and its picture. The sequence itself is tested against the
// simulated controller with the group's commands.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "SequenciaDownload.h"
#include "TFormStatusDownload.h"
#include "Textos.h"

namespace {

class SequenciaFalsa : public SequenciaDownload {
public:
    explicit SequenciaFalsa(std::vector<Linha> linhas) : linhas_(std::move(linhas)) {}
    const std::vector<Linha>& Linhas() const override { return linhas_; }
    void Iniciar(Eventos e) override {
        ++iniciada;
        eventos = std::move(e);
        if (linhas_.empty())
            Terminar();
    }
    void Cancelar() override { ++cancelada; }
    bool Terminou() const override { return terminou_; }
    void Terminar() {
        terminou_ = true;
        eventos.terminou();
    }

    Eventos eventos;
    int iniciada = 0;
    int cancelada = 0;

private:
    std::vector<Linha> linhas_;
    bool terminou_ = false;
};

QStringList Status(const TFormStatusDownload& f, int n) {
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << f.Status(i)->text();
    return s;
}

// The rows come from the sequence and show what it reports; OK is the only way out, at the end.
TEST(StatusDownload, ShowsTheSequenceAndClosesOnlyWithOkAtTheEnd) {
    SequenciaFalsa s({{"Caldeira", "10.0.0.1"}, {"Ausente", "2130706434"}, {"Chiller", "7"}});
    TFormStatusDownload f(nullptr, s);
    EXPECT_EQ(s.iniciada, 1);
    EXPECT_EQ(f.windowTitle(), "Status de Download");
    EXPECT_EQ(f.Endereco(0)->text(), "10.0.0.1");
    EXPECT_EQ(f.Endereco(1)->text(), "2130706434");
    EXPECT_EQ(Status(f, 3), QStringList({"Aguardando", "Aguardando", "Aguardando"}));
    EXPECT_FALSE(f.btOk->isEnabled());
    EXPECT_TRUE(f.btCancelar->isEnabled());

    s.eventos.progresso(0, 100);
    s.eventos.status(0, "OK", 0x008000);
    s.eventos.status(1, "Sem resposta", 0x0000FF);
    s.eventos.progresso(2, 40);
    EXPECT_EQ(f.Progresso(0)->value(), 100);
    EXPECT_EQ(f.Progresso(2)->value(), 40);
    EXPECT_EQ(f.Status(1)->text(), "Sem resposta");
    // 0x00BBGGRR: red.
    EXPECT_EQ(f.Status(1)->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(f.Status(0)->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));

    f.show();
    // Neither closing nor Esc ends it while a download runs; Esc, as Cancelar, asks the sequence to
    // stop.
    f.close();
    EXPECT_EQ(s.cancelada, 0);
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(s.cancelada, 1);
    f.btCancelar->click();
    EXPECT_EQ(s.cancelada, 2);
    EXPECT_TRUE(f.isVisible());

    s.eventos.status(2, "Cancelado", 0);
    s.Terminar();
    EXPECT_TRUE(f.btOk->isEnabled());
    EXPECT_FALSE(f.btCancelar->isEnabled());
    QApplication::processEvents();
    const QString capturas = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(capturas);
    EXPECT_TRUE(f.grab().save(capturas + QStringLiteral("/status_download.png")));
    f.btOk->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
}

// A long reason, and one of several lines, shows whole in its row: wrapped within the box's width,
// never behind a scroll bar.
TEST(StatusDownload, LongReasonsShowWhole) {
    SequenciaFalsa s({{"Climatizacao", "1"}, {"Ventilacao", "10.0.0.7"}, {"Chiller", "7"}});
    TFormStatusDownload f(nullptr, s);
    f.show();
    const QString modulo =
        TextoF(textos::kModuloNaoSuportado, {QStringLiteral("MBSL"), QStringLiteral("2")}) + u' ' +
        TextoF(textos::kModuloNaoSuportado, {QStringLiteral("io__"), QStringLiteral("1")});
    const QString naoConfigurada = Texto(textos::kSemComunicacao) + u'\n' +
                                   TextoF(textos::kInterfaceNaoConfigurada, {QStringLiteral("UdpModbus")});
    s.eventos.status(0, modulo, 0xFF);
    s.eventos.status(1, naoConfigurada, 0xFF);
    s.eventos.status(2, Texto(textos::kOk), 0x8000);
    s.Terminar();
    QApplication::processEvents();

    const QWidget* vista = f.sboxStatus->viewport();
    EXPECT_FALSE(f.sboxStatus->horizontalScrollBar()->isVisible());
    for (int i = 0; i < 3; ++i) {
        const QLabel* l = f.Status(i);
        SCOPED_TRACE(l->text().toStdString());
        const QRect r(l->mapTo(vista, QPoint(0, 0)), l->size());
        EXPECT_LE(r.right(), vista->width());
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        // The whole text fits the label: every line of its layout.
        const QRect texto =
            l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap, l->text());
        EXPECT_LE(texto.width(), l->width());
        EXPECT_LE(texto.height(), l->height());
    }
    // The short status keeps one line.
    EXPECT_LT(f.Status(2)->height(), f.Status(1)->height());
    f.btOk->click();
}

// Events for rows the dialog does not have are ignored; an empty sequence gives OK at once.
TEST(StatusDownload, EmptySequenceAndRowsOutOfRange) {
    SequenciaFalsa vazia({});
    TFormStatusDownload f(nullptr, vazia);
    EXPECT_TRUE(f.btOk->isEnabled());
    EXPECT_FALSE(f.btCancelar->isEnabled());
    vazia.eventos.status(3, "x", 0);
    vazia.eventos.progresso(-1, 50);
}

} // namespace
