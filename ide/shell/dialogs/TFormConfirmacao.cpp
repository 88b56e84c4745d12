#include "TFormConfirmacao.h"

#include <QPushButton>

#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

// The questions whose "Não" throws the edits away: asked to save a changed document.
bool NaoDescarta(const QString& texto) {
    return texto == Texto(textos::kSalvarAlteracoes) || texto == Texto(textos::kSalvarAlteracoesDiagrama);
}

} // namespace

TFormConfirmacao::TFormConfirmacao(QWidget* dono, const QString& texto) : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Confirmação"), 12574719, QStringLiteral("pergunta"));
    QPushButton* sim = AddBotao(QStringLiteral("Sim"), mrSim);
    QPushButton* nao = AddBotao(QString::fromUtf8("Não"), mrNao);
    // No cancel choice: Escape answers nothing. Enter keeps the work: "Não" (nothing removed,
    // nothing replaced), but "Sim" where "Não" would drop the edits.
    SetBotaoPadrao(NaoDescarta(texto) ? sim : nao);
}
