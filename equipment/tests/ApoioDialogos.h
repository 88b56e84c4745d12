#pragma once

// Test support for the configuration dialogs: one application object, a message service that
// answers by script, and `_EditConfigs` called through a loaded package with a script that drives
// the modal dialog while it runs.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "AplicacaoTeste.h"
#include "ApoioEquip.h"
#include "ServicoDialogosTeste.h"

namespace teste {

inline QApplication& Aplicacao() {
    return AplicacaoTeste();
}

inline ServicoDialogosTeste& Servico() {
    return ServicoMensagensTeste();
}

// One `_EditConfigs` call. The script gets the dialog while it is shown modally; it ends it by
// clicking "Salvar" or "Cancelar". A dialog left open is cancelled after a deadline.
struct Edicao {
    bool resultado = false;
    bool abriu = false;
    std::size_t mensagensAntes = 0; // messages shown before the dialog appeared
};

inline Edicao Editar(Pacote& p, int versao, Bytes& bloco, const std::function<void(QDialog&)>& script,
                     QWidget* dono = nullptr) {
    Aplicacao();
    ServicoDialogosTeste& servico = Servico();
    servico.mensagens.clear();
    servico.detalhes.clear();
    Edicao e;
    QTimer passo;
    passo.setSingleShot(true);
    QObject::connect(&passo, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d == nullptr)
            return;
        e.abriu = true;
        e.mensagensAntes = static_cast<std::size_t>(servico.mensagens.size());
        d->activateWindow();
        QApplication::setActiveWindow(d);
        script(*d);
    });
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    passo.start(0);
    prazo.start(20000);
    e.resultado = p.editConfigs(dono, versao, bloco.data(), static_cast<int>(bloco.size()));
    return e;
}

template <class W> W* Achar(QDialog& d, const QString& nome) {
    W* w = d.findChild<W*>(nome);
    if (w == nullptr)
        throw std::runtime_error("sem o controle " + nome.toStdString());
    return w;
}

inline void Clicar(QDialog& d, const char* botao) {
    Achar<QPushButton>(d, QString::fromLatin1(botao))->click();
}
inline void Salvar(QDialog& d) {
    Clicar(d, "btnSalvar");
}
inline void Cancelar(QDialog& d) {
    Clicar(d, "btnCancelar");
}

inline QTabWidget& Abas(QDialog& d) {
    return *Achar<QTabWidget>(d, QStringLiteral("PageControl"));
}

inline std::string Itens(const QComboBox& c) {
    QStringList itens;
    for (int i = 0; i < c.count(); ++i)
        itens << c.itemText(i);
    return itens.join(QLatin1Char('|')).toStdString();
}

// Hidden by itself or by a parent below the dialog.
inline bool Oculto(const QWidget* w, const QDialog& d) {
    for (; w != nullptr && w != &d; w = w->parentWidget())
        if (w->isHidden() && qobject_cast<const QTabWidget*>(
                                 w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr) == nullptr)
            return true;
    return false;
}

} // namespace teste
