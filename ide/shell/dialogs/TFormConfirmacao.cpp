#include "TFormConfirmacao.h"

#include <QPushButton>

#include "ServicoDialogos.h"

TFormConfirmacao::TFormConfirmacao(QWidget* dono, const QString& texto) : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Confirmação"), 12574719, QStringLiteral("pergunta"));
    AddBotao(QStringLiteral("Sim"), mrSim);
    QPushButton* nao = AddBotao(QString::fromUtf8("Não"), mrNao);
    nao->setDefault(true);
    nao->setFocus();
    SetBotaoEscape(nao);
}
