#include "ComponenteProjeto.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "ArquivoXml.h"

#include "Projeto.h"
#include "RegraNomes.h"

ComponenteProjeto::ComponenteProjeto(Projeto* dono, const QString& nome, const QString& arquivo)
    : projeto_(dono), nome_(nome), arquivo_(arquivo) {}

ComponenteProjeto::~ComponenteProjeto() {
    editor_.reset();
}

void ComponenteProjeto::SetModificado(bool modificado) {
    if (modificado == modificado_)
        return;
    modificado_ = modificado;
    if (projeto_ && projeto_->GetTipo() == Projeto::kProjetoBloco)
        projeto_->SetModificado(modificado);
    if (editor_)
        editor_->SetTitulo(modificado ? nome_ + u'*' : nome_);
    if (modificado)
        dataAlteracao_ = QDateTime::currentDateTime();
}

bool ComponenteProjeto::RenomearArquivo(const QString& novoNome) {
    const QString pasta = QFileInfo(arquivo_).path();
    const QString novo = pasta + u'/' + novoNome;
    if (!QFile::rename(arquivo_, novo))
        return false;
    arquivo_ = novo;
    return true;
}

bool ComponenteProjeto::NomeDeArquivoValido(const QString& nome) {
    return FormaDeArquivoValida(nome);
}

QString ComponenteProjeto::SemBarraFinal(QString pasta) {
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    return pasta;
}

bool ComponenteProjeto::CopiarArquivo(const QString& origem, const QString& destino) {
    if (QFileInfo(origem) == QFileInfo(destino))
        return true;
    QByteArray bytes;
    if (!LerArquivoDocumento(origem, bytes))
        return false;
    QSaveFile f(destino);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}
