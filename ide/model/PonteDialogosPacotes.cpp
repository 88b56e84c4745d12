/*
 * Passes message requests made by name to MostrarDialogo after translating the icon number. The
 * bridge is found again by its object name, so a repeated installation answers the existing one,
 * and the application object deletes it as its parent.
 */
#include "PonteDialogosPacotes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "ServicoDialogos.h"

namespace {
constexpr const char* kNome = "MostrarDialogo";
}

PonteDialogosPacotes::PonteDialogosPacotes(QObject* aplicacao) : QObject(aplicacao) { setObjectName(kNome); }

int PonteDialogosPacotes::mostrarMensagem(int icone, const QString& titulo, const QString& texto,
                                          const QString& detalhe) {
    Q_UNUSED(titulo); // the program's boxes carry their kind's own caption
    // The two scales run opposite ways: 3 becomes 0, 2 becomes 1, and anything else becomes 2.
    const int tipo = icone == 3 ? 0 : icone == 2 ? 1 : 2;
    MostrarDialogo(tipo, detalhe.isEmpty() ? texto : texto + "\r\n" + detalhe);
    return QMessageBox::Ok;
}

PonteDialogosPacotes* InstalarPonteDialogosPacotes() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (auto* existente = app->findChild<PonteDialogosPacotes*>(kNome, Qt::FindDirectChildrenOnly))
        return existente;
    return new PonteDialogosPacotes(app);
}
