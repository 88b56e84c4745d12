/*
 * Carries message boxes from packages to MostrarDialogo, translating the contract's icon numbers
 * into box kinds. The bridge is found by its object name, which the constructor sets and the
 * installer searches for before creating another.
 */
#include "PonteDialogosPacotes.h"

#include <QCoreApplication>

#include "PonteDialogos.h"
#include "ServicoDialogos.h"

namespace {
// The standard "OK" button's value (QMessageBox::Ok), what the packages expect back.
constexpr int kBotaoOk = 0x00000400;
} // namespace

PonteDialogosPacotes::PonteDialogosPacotes(QObject* aplicacao) : QObject(aplicacao) {
    setObjectName(QLatin1String(ponte_dialogos::kNomeObjeto));
}

int PonteDialogosPacotes::mostrarMensagem(int icone, const QString& titulo, const QString& texto,
                                          const QString& detalhe) {
    Q_UNUSED(titulo); // the program's boxes carry their kind's own caption
    using ponte_dialogos::Icone;
    // An icon number that is neither Erro nor Aviso falls to Informacao, so an unknown value still
    // shows a box.
    const TipoDialogo tipo = icone == static_cast<int>(Icone::Erro)    ? TipoDialogo::Erro
                             : icone == static_cast<int>(Icone::Aviso) ? TipoDialogo::Aviso
                                                                       : TipoDialogo::Informacao;
    // Text "A" with detail "B" shows as two lines; an empty detail adds no trailing line break.
    MostrarDialogo(tipo, detalhe.isEmpty() ? texto : texto + "\r\n" + detalhe);
    return kBotaoOk;
}

PonteDialogosPacotes* InstalarPonteDialogosPacotes() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (auto* existente = app->findChild<PonteDialogosPacotes*>(QLatin1String(ponte_dialogos::kNomeObjeto),
                                                                Qt::FindDirectChildrenOnly))
        return existente;
    // The application object is the parent and deletes the bridge.
    return new PonteDialogosPacotes(app);
}
