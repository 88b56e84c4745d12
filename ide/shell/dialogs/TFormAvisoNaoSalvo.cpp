/*
 * Asks whether to save a changed project, with three answers. "Salvar" is added first, so Enter
 * takes it; Escape presses "Cancelar".
 */
#include "TFormAvisoNaoSalvo.h"

#include <QPushButton>

#include "ServicoDialogos.h"
#include "Textos.h"

TFormAvisoNaoSalvo::TFormAvisoNaoSalvo(QWidget* dono, const QString& nomeProjeto)
    : TFormGeral(dono, QString()) {
    Configurar(Texto(textos::kAviso), 14548991, QStringLiteral("aviso"));
    SetTexto(TextoF(textos::kArquivosAlteradosSalvar, {nomeProjeto}));
    AddBotao(QStringLiteral("Salvar"), mrSim);
    AddBotao(QString::fromUtf8("Não salvar"), kNaoSalvar);
    SetBotaoEscape(AddBotao(QStringLiteral("Cancelar"), mrCancelar));
}
