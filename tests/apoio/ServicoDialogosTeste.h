#pragma once

// The program's dialog service as the packages find it (a child of the application named
// "MostrarDialogo"): it records every message with its detail and answers "OK".

#include <QApplication>
#include <QObject>
#include <QStringList>

#include "AplicacaoTeste.h"
#include "PonteDialogos.h"

namespace teste {

class ServicoDialogosTeste : public QObject {
    Q_OBJECT
public:
    explicit ServicoDialogosTeste(QObject* pai) : QObject(pai) { setObjectName(ponte_dialogos::kNomeObjeto); }
    Q_INVOKABLE int mostrarMensagem(int, const QString&, const QString& texto, const QString& detalhe) {
        mensagens << texto;
        detalhes << detalhe;
        return 0x400;
    }
    QStringList mensagens;
    QStringList detalhes;
};

// The one service of the test program, as it is.
inline ServicoDialogosTeste& ServicoMensagensTeste() {
    static ServicoDialogosTeste* s = new ServicoDialogosTeste(&AplicacaoTeste());
    return *s;
}

// The one service of the test program, emptied.
inline ServicoDialogosTeste& Mensagens() {
    ServicoDialogosTeste& s = ServicoMensagensTeste();
    s.mensagens.clear();
    s.detalhes.clear();
    return s;
}

} // namespace teste
