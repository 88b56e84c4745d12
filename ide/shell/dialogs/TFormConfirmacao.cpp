/*
 * Fills the base box as a yes/no question.
 */
#include "TFormConfirmacao.h"

#include <QPushButton>

TFormConfirmacao::TFormConfirmacao(QWidget* dono, const QString& texto, RespostaSegura segura)
    : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Confirmação"), 12574719, QStringLiteral("pergunta"));
    QPushButton* sim = AddBotao(QStringLiteral("Sim"), mrSim);
    // Both buttons must exist before the default is chosen, because AddBotao has already made
    // "Sim" the default.
    QPushButton* nao = AddBotao(QString::fromUtf8("Não"), mrNao);
    // No cancel choice: Escape answers nothing.
    SetBotaoPadrao(segura == RespostaSegura::Sim ? sim : nao);
}
