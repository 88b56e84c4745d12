/*
 * Fills a code document from the XML file of its block project. Loading drops the previous lines,
 * finds the entry whose name equals the document's and turns its source attribute into lines. It
 * ends loaded and unmodified and answers true even after a failure, which shows only in the dialog
 * and the read-error flag.
 */
#include "Codigo.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "Textos.h"

Codigo::Codigo(Projeto* dono, const QString& nome, const QString& arquivo)
    : ComponenteProjeto(dono, nome, arquivo) {}

bool Codigo::Salvar(const QString&) {
    SetModificado(false);
    return true;
}

bool Codigo::Carregar() {
    linhas_.clear();
    erroLeitura_ = false;
    Projeto* p = GetProjeto();
    if (p && p->GetTipo() == Projeto::kProjetoBloco && !p->GetArquivo().isEmpty() &&
        QFileInfo::exists(p->GetArquivo())) {
        pugi::xml_document doc;
        pugi::xml_node codigos;
        if (CarregarXml(p->GetArquivo(), doc))
            codigos = doc.document_element().child("bloco").child("codigos");
        // A failed load and a missing element both leave the node empty, so one test covers them.
        if (!codigos) {
            erroLeitura_ = true;
            MostrarDialogo(TipoDialogo::Erro, Texto(textos::kErroCarregarCodigo));
        } else {
            const QByteArray nome = GetNome().toUtf8();
            for (pugi::xml_node c : codigos.children("codigo"))
                if (nome == c.attribute("nome").value()) {
                    const QString src = QString::fromUtf8(c.attribute("src").value());
                    if (!src.isEmpty()) {
                        QString t = src;
                        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
                        linhas_ = t.split(u'\n');
                        // Splitting "a", line feed, "b", line feed gives three pieces; the empty
                        // last one is no line.
                        if (t.endsWith(u'\n'))
                            linhas_.removeLast();
                    }
                    break;
                }
        }
    }
    SetModificado(false);
    SetCarregado(true);
    return true;
}
