/*
 * Edits the options of a block project. The constructor copies the block's values into the fields,
 * and the block stays unchanged until AplicarOpcoes writes them back under a licence.
 * EditarOpcoesProjetoBloco drives the sequence: it checks the stored graphic version, runs the
 * dialog, then applies. The icon travels as PNG bytes in icone_, which imgClick replaces and
 * MostrarIcone draws.
 */
#include "TFormOpcoesProjetoBloco.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "BotoesDialogo.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "EditInteiroCortado.h"
#include "GrupoProjetosBase.h"
#include "EditTexto.h"
#include "ProjetoBloco.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "Textos.h"

TFormOpcoesProjetoBloco::TFormOpcoesProjetoBloco(QWidget* dono, const ProjetoBloco& bloco)
    : QDialog(dono), bloco_(&bloco) {
    setWindowTitle(QString::fromUtf8("Opções do Bloco"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edNome = new QLineEdit(this);
    edVLogica = new QLineEdit(this);
    seVGrafica = new widgets::EditInteiroCortado(this);
    seVGrafica->setRange(0, std::numeric_limits<int>::max());
    memoDesc = new widgets::EditTexto(this);
    memoDesc->setFixedHeight(80);
    edCategoria = new QLineEdit(this);
    auto* moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::StyledPanel);
    auto* lm = new QHBoxLayout(moldura);
    lm->setContentsMargins(2, 2, 2, 2);
    icone = new QLabel(moldura);
    icone->setFixedSize(16, 16);
    icone->setCursor(Qt::PointingHandCursor);
    icone->setToolTip(QString::fromUtf8("Escolher ícone"));
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter.
    icone->installEventFilter(this);
    lm->addWidget(icone);
    moldura->setFixedSize(24, 24);
    campos->addRow(QStringLiteral("Nome:"), edNome);
    campos->addRow(QString::fromUtf8("Versão lógica:"), edVLogica);
    campos->addRow(QString::fromUtf8("Versão gráfica:"), seVGrafica);
    campos->addRow(QString::fromUtf8("Descrição:"), memoDesc);
    campos->addRow(QStringLiteral("Categoria:"), edCategoria);
    campos->addRow(QString::fromUtf8("Ícone (16x16):"), moldura);
    layout->addLayout(campos);
    const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AceitarPrimeiro, this);
    btOK = botoes.aceitar;
    btCancelar = botoes.cancelar;
    layout->addWidget(botoes.caixa);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 320);

    edNome->setText(bloco.GetNome());
    edVLogica->setText(bloco.versaoLogica);
    // A negative version of a hand-edited file is shown as it is.
    seVGrafica->setMinimum(std::min(0, bloco.versaoGrafica.toInt()));
    // The minimum has to be lowered first, or a negative value would be clamped to 0. A stored -3
    // gives a minimum of -3, while a stored 5 leaves it at 0.
    seVGrafica->setValue(bloco.versaoGrafica.toInt());
    memoDesc->setPlainText(bloco.GetDescricao());
    icone_ = bloco.icone;
    MostrarIcone();
    edCategoria->setText(bloco.categoria);
}

// Only a left button release on the icon is consumed; other events go on to QDialog.
bool TFormOpcoesProjetoBloco::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == icone && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        imgClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Scales only the picture shown, while icone_ keeps the full bytes. The proportions are kept, so a
// 32x16 image is drawn as 16x8. Empty or unreadable bytes leave the label blank.
void TFormOpcoesProjetoBloco::MostrarIcone() {
    QImage imagem;
    if (!icone_.isEmpty() && imagem.loadFromData(icone_, "PNG"))
        icone->setPixmap(
            QPixmap::fromImage(imagem.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        icone->clear();
}

// Cancelling the file choice changes nothing. A file that cannot be opened leaves bytes empty and
// so gets the same message as one that is not a PNG. icone_ is replaced only after the bytes have
// decoded, so a failed choice keeps the previous icon.
void TFormOpcoesProjetoBloco::imgClick() {
    const QString arquivo = Dialogos().AbrirArquivo(this, QString::fromUtf8("Escolher ícone"), QString(),
                                                    QStringLiteral("PNG (*.png)"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // The project and library files keep the file's own bytes, which their readers load as PNG.
    QImage imagem;
    if (bytes.isEmpty() || !imagem.loadFromData(bytes, "PNG")) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kArquivoImagemInvalido));
        return;
    }
    icone_ = bytes;
    MostrarIcone();
}

// A block in a group is judged by the group's naming rule, and one without a group by
// RecusaNomeProjeto. Only the name is checked here; a refusal keeps the dialog open with the other
// fields as typed.
void TFormOpcoesProjetoBloco::btOKClick() {
    const GrupoProjetosBase* g = bloco_->GetGrupo();
    const QString nome = edNome->text().trimmed();
    if (const QString recusa = g ? g->RecusaNome(Ato::Opcoes, TipoNome::Projeto, bloco_, nome, nullptr)
                                 : RecusaNomeProjeto(nullptr, nome, bloco_);
        !recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return;
    }
    accept();
}

// Trims the name as btOKClick did, so the name written is the one that was checked. The logical
// version, description and category go in exactly as typed.
void TFormOpcoesProjetoBloco::AplicarOpcoes(ProjetoBloco& bloco, const Licenca& licenca) const {
    bloco.AplicarOpcoes(licenca, edNome->text().trimmed(), edVLogica->text(), seVGrafica->value(),
                        memoDesc->toPlainText(), icone_, edCategoria->text());
}

// Gives false without opening the dialog when the stored graphic version is not an integer.
// Otherwise the result is that of PerguntarComLicenca.
bool EditarOpcoesProjetoBloco(ProjetoBloco& bloco) {
    bool inteiro = false;
    // toInt returns 0 for text it cannot read. Without this check the dialog would show 0 for a
    // version such as "2a", and OK would write that 0 over the stored text.
    bloco.versaoGrafica.toInt(&inteiro);
    if (!inteiro) {
        MostrarDialogo(TipoDialogo::Erro,
                       QString::fromUtf8("'%1' não é um número inteiro válido.").arg(bloco.versaoGrafica));
        return false;
    }
    // Lives outside the lambdas because two of them share it: the question step builds the dialog
    // and runs it, and the writing step reads its fields after exec has returned. The writing step
    // dereferences it, so it relies on the question step having run first.
    std::optional<TFormOpcoesProjetoBloco> f;
    return PerguntarComLicenca(
        Ato::Opcoes, [&bloco] { return &bloco; },
        [&] { return f.emplace(QApplication::activeWindow(), bloco).exec() == QDialog::Accepted; },
        [&](const Licenca& licenca) { f->AplicarOpcoes(bloco, licenca); });
}
