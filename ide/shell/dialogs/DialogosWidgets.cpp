#include "DialogosWidgets.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include "diagram/TelaQt.h"

int DialogosWidgets::Mostrar(TipoDialogo tipo, const QString& texto) {
    QMessageBox caixa;
    caixa.setText(texto);
    switch (tipo) {
    case TipoDialogo::Erro:
        caixa.setWindowTitle(QStringLiteral("Erro"));
        caixa.setIcon(QMessageBox::Critical);
        break;
    case TipoDialogo::Aviso:
        caixa.setWindowTitle(QStringLiteral("Aviso"));
        caixa.setIcon(QMessageBox::Warning);
        break;
    case TipoDialogo::Confirmacao: {
        caixa.setWindowTitle(QString::fromUtf8("Confirmação"));
        caixa.setIcon(QMessageBox::Question);
        QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* nao = caixa.addButton(QString::fromUtf8("Não"), QMessageBox::NoRole);
        caixa.setEscapeButton(nao);
        caixa.exec();
        return caixa.clickedButton() == sim ? mrSim : mrNao;
    }
    default:
        caixa.setWindowTitle(QString::fromUtf8("Informação"));
        caixa.setIcon(QMessageBox::Information);
        break;
    }
    caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    caixa.exec();
    return mrOk;
}

QString DialogosWidgets::AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                      const QString& filtro) {
    return QFileDialog::getOpenFileName(dono, titulo, pasta, filtro);
}

QString DialogosWidgets::SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                       const QString& filtro) {
    return QFileDialog::getSaveFileName(dono, titulo, pasta, filtro);
}

std::optional<int> DialogosWidgets::EscolherCor(QWidget* dono, int inicial) {
    const QColor c = QColorDialog::getColor(dgr::CorQt(inicial), dono);
    return c.isValid() ? std::optional<int>(dgr::CorPlataforma(c)) : std::nullopt;
}

std::optional<QFont> DialogosWidgets::EscolherFonte(QWidget* dono, const QFont& inicial) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, inicial, dono);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}
