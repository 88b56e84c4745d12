/*
 * Builds the About box and fills it by asking the runtime packages for their versions. The
 * constructor lays out the widgets first, because AddPacote writes its rows into the tree, then
 * goes through three named libraries and three folders, and last composes the version line from
 * the release file. AddPasta only finds the files of a folder and hands them to AddPacote. Clicks
 * on the two link labels arrive through the event filter.
 */
#include "TFormSobre.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "Caminhos.h"
#include "ExportacaoPacote.h"
#include "PacotesCarregados.h"
#include "ServicoDialogos.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

const QString kEndereco = QStringLiteral("www.dravik.example");

// A plain label that looks like a link. QLabel gives no click signal for such text, so the dialog
// filters its mouse events.
QLabel* Link(const QString& texto, QWidget* dono) {
    auto* l = new QLabel(texto, dono);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel{color:white;} QLabel:hover{color:#FF8040;}"));
    return l;
}

} // namespace

TFormSobre::TFormSobre(QWidget* dono) : QDialog(dono) {
    setWindowTitle(QStringLiteral("Sobre"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* topo = new QWidget(this);
    topo->setStyleSheet(QStringLiteral("background:#0070C6;color:white;")); // 13005312 as BGR
    auto* lt = new QHBoxLayout(topo);
    auto* figura = new QLabel(topo);
    figura->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    lt->addWidget(figura);
    auto* textos = new QVBoxLayout;
    labelNomeProduto = new QLabel(topo);
    QFont f = labelNomeProduto->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    labelNomeProduto->setFont(f);
    labelVersao = new QLabel(topo);
    textos->addWidget(labelNomeProduto);
    textos->addWidget(labelVersao);
    lt->addLayout(textos, 1);
    raiz->addWidget(topo);

    vt = new QTreeWidget(this);
    vt->setColumnCount(2);
    vt->setHeaderLabels({QStringLiteral("Componente"), QString::fromUtf8("Versão")});
    vt->setColumnWidth(0, 262);
    vt->setColumnWidth(1, 100);
    vt->setRootIsDecorated(false);
    vt->setSelectionBehavior(QAbstractItemView::SelectRows);
    raiz->addWidget(vt, 1);

    auto* baixo = new QWidget(this);
    baixo->setStyleSheet(QStringLiteral("background:#404040;color:white;"));
    auto* lb = new QHBoxLayout(baixo);
    labelVendor = new QLabel(baixo);
    labelLink = Link(kEndereco, baixo);
    Label3 = Link(QStringLiteral("Manual"), baixo);
    lb->addWidget(labelVendor, 1);
    lb->addWidget(labelLink);
    lb->addWidget(Label3);
    raiz->addWidget(baixo);
    labelLink->installEventFilter(this);
    Label3->installEventFilter(this);
    resize(400, 420);

    // Packages: the three libraries beside the program, then every package of the folders.
    const QString programa = PastaPrograma();
    // A package that fails shows its error box from inside the constructor, before the dialog
    // itself is on screen.
    AddPacote(programa + QStringLiteral("/libKyCompiler") + SufixoPacote(), QStringLiteral("KyCompiler"),
              "_GetCompilerVersion");
    AddPacote(programa + QStringLiteral("/libKyLinker") + SufixoPacote(), QStringLiteral("KyLinker"),
              "_GetLinkerVersion");
    AddPacote(programa + QStringLiteral("/libKyVMProtocol") + SufixoPacote(), QStringLiteral("KyVMProtocol"),
              "_GetModuleVersion");
    AddPasta(QStringLiteral("Interfaces"), "_GetInterfaceVersion");
    AddPasta(QStringLiteral("Modulos"), "_GetModuleVersion");
    AddPasta(QStringLiteral("Equipamentos"), "_GetModuleVersion");

    labelNomeProduto->setText(QStringLiteral("Dravik"));
    labelVendor->setText(QString::fromUtf8("© 2024 Dravik"));
    // Without a release file the version line still shows.
    QStringList linhas;
    QFile release(programa + QStringLiteral("/package.release"));
    if (release.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString texto = QString::fromUtf8(release.readAll());
        linhas = texto.split(u'\n');
        // A final newline leaves an empty last piece: "a", newline, "b", newline splits into three
        // parts, and the third is removed.
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        for (QString& l : linhas)
            if (l.endsWith(u'\r'))
                l.chop(1);
    }
    // With no lines read, the joined text is empty and the fixed version number stands alone.
    labelVersao->setText(Texto(textos::kVersao) + QStringLiteral(" 1.53 ") + TextoRelease(linhas));
}

QString TFormSobre::TextoRelease(const QStringList& linhas) {
    QStringList partes;
    for (const QString& l : linhas) {
        if (l.contains(u' ') || l.contains(u',') || l.contains(u'"')) {
            QString q = l;
            // Inner quotes are doubled before the outer ones are added, so a reader can tell where
            // the field ends.
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            partes << u'"' + q + u'"';
        } else {
            partes << l;
        }
    }
    return partes.join(u',');
}

// Loads the package, looks up the named export and calls it for the version. A failed load or a
// missing export gives an error box and no row.
void TFormSobre::AddPacote(const QString& arquivo, const QString& nome, const char* exportacao) {
    // Through the program's package table: a package the program uses stays loaded.
    QString versao;
    QString motivo;
    bool ok = false;
    if (QLibrary* lib = CarregarPacote(arquivo, &motivo)) {
        if (const ExportacaoPacote<const char* (*)()> f(lib, exportacao); f) {
            const char* v = f();
            // A null answer is not an error: the row appears with an empty version. The text is
            // copied while the library is loaded.
            versao = QString::fromLatin1(v ? v : "");
            ok = true;
        } else {
            // A failed load already left its reason in motivo; this fills it for a library that
            // loads but lacks the export.
            motivo = QStringLiteral("%1: falta a exportação %2").arg(nome, QLatin1String(exportacao));
        }
    }
    if (!ok) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kErroAoCarregar, {nome}) + u'\n' + motivo);
        return;
    }
    // Constructing the item with the tree as parent inserts it and gives the tree ownership.
    auto* item = new QTreeWidgetItem(vt, {nome, versao});
    (void)item;
}

void TFormSobre::AddPasta(const QString& pasta, const char* exportacao) {
    const QString caminho = ProcurarSemCaixa(PastaPrograma(), pasta);
    // A folder that is not there is skipped without a box.
    if (caminho.isEmpty())
        return;
    for (const QFileInfo& a : ArquivosDePacote(caminho))
        AddPacote(a.filePath(), a.fileName(), exportacao);
}

bool TFormSobre::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        // The target is built from the label's own text, so changing the label changes where it
        // leads.
        if (o == labelLink)
            TMainForm::abrirUrl(QUrl(QStringLiteral("https://") + labelLink->text()));
        else if (o == Label3)
            TMainForm::abrirUrl(
                QUrl::fromLocalFile(PastaPrograma() + QStringLiteral("/Manuais/Linguagem Grafica.pdf")));
    }
    // The event is passed on even after a link was opened.
    return QDialog::eventFilter(o, e);
}
