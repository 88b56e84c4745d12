/*
 * Answers the service's dialog requests with Qt dialogs that block until the user is done. Message
 * boxes are built per call and return the code of the pressed button; a yes/no question goes
 * through Perguntar even when asked through Mostrar. The file and folder methods return an empty
 * string on cancel, while colour and font return an empty optional.
 */
#include "DialogosWidgets.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QRegularExpression>
#include <memory>

#include "TFormAviso.h"
#include "TFormConfirmacao.h"
#include "TFormErro.h"
#include "TFormInfo.h"
#include "diagram/TelaQt.h"

int DialogosWidgets::Mostrar(TipoDialogo tipo, const QString& texto) {
    std::unique_ptr<TFormGeral> caixa;
    switch (tipo) {
    case TipoDialogo::Erro:
        caixa = std::make_unique<TFormErro>(nullptr, texto);
        break;
    case TipoDialogo::Aviso:
        caixa = std::make_unique<TFormAviso>(nullptr, texto);
        break;
    case TipoDialogo::Confirmacao:
        // Mostrar has no parameter for the safe answer, so Enter takes "Não" here and a hasty key
        // press does not confirm.
        return Perguntar(texto, RespostaSegura::Nao);
    default: // no caller passes another kind: shown as information
        caixa = std::make_unique<TFormInfo>(nullptr, texto);
        break;
    }
    return caixa->exec();
}

int DialogosWidgets::Perguntar(const QString& texto, RespostaSegura segura) {
    return TFormConfirmacao(nullptr, texto, segura).exec();
}

QString DialogosWidgets::AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                      const QString& filtro) {
    return QFileDialog::getOpenFileName(dono, titulo, pasta, filtro);
}

QString DialogosWidgets::SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                       const QString& filtro) {
    QFileDialog dialogo(dono, titulo, pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the chosen filter's, before the dialog asks about
    // overwriting: "Diagrama" is saved as "Diagrama.png".
    const auto sufixo = [&dialogo](const QString& f) {
        // The first extension in the filter wins: "Imagens (*.png *.jpg)" gives "png". A filter
        // such as "*.*" has no match and gives an empty suffix, so nothing is added to the typed
        // name.
        static const QRegularExpression padrao(QStringLiteral(R"(\*\.(\w+))"));
        dialogo.setDefaultSuffix(padrao.match(f).captured(1));
    };
    // filterSelected comes only when a filter is picked in the dialog, so the suffix of the
    // initial one is set by hand.
    sufixo(dialogo.selectedNameFilter());
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, sufixo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString DialogosWidgets::AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                             const QString& filtro) {
    // Any name is taken, as an open takes it: the caller finds what lies there or says why not.
    QFileDialog dialogo(dono, titulo, pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name with no file behind it, whereas getOpenFileName in AbrirArquivo takes
    // existing files only.
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString DialogosWidgets::EscolherPasta(QWidget* dono, const QString& titulo) {
    // Qt's folder dialog offers to make a new folder.
    return QFileDialog::getExistingDirectory(dono, titulo);
}

std::optional<int> DialogosWidgets::EscolherCor(QWidget* dono, int inicial) {
    const QColor c = QColorDialog::getColor(dgr::CorQt(inicial), dono);
    // Cancelling gives an invalid QColor; black is a valid one, so 0 cannot be used to mean "no
    // choice".
    return c.isValid() ? std::optional<int>(dgr::CorPlataforma(c)) : std::nullopt;
}

std::optional<QFont> DialogosWidgets::EscolherFonte(QWidget* dono, const QFont& inicial) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, inicial, dono);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}
