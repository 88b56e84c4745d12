#include "Codigo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Projeto.h"
#include "RegraNomes.h"
#include "ServicoDialogos.h"
#include "Textos.h"
#include "Windows1252.h"

namespace {

QStringList EmLinhas(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (t.isEmpty())
        return {};
    QStringList linhas = t.split(u'\n');
    if (t.endsWith(u'\n'))
        linhas.removeLast();
    return linhas;
}

bool EhDeEquipamento(const Projeto* p) {
    return p && p->GetTipo() == Projeto::kProjetoExe;
}

} // namespace

Codigo::Codigo(Projeto* dono, const QString& nome, const QString& arquivo)
    : ComponenteProjeto(dono, nome, arquivo) {}

bool Codigo::Salvar(const QString& pasta) {
    if (!EhDeEquipamento(GetProjeto())) {
        // A block project's routines are written inside its project file, with the rest of it,
        // where that file lives.
        Projeto* p = GetProjeto();
        if (!p)
            return false;
        if (!GetModificado() && !p->GetModificado())
            return true;
        p->SetModificado(true);
        return p->Salvar(QString());
    }
    SetErroGravacao(QString());
    const QString atual = GetArquivo().isEmpty() ? QString() : QFileInfo(GetArquivo()).absolutePath();
    if (!GetModificado() && !atual.isEmpty() && (pasta.isEmpty() || QDir(pasta) == QDir(atual)))
        return true;
    const QString dir = SemBarraFinal(pasta.isEmpty() ? atual : pasta);
    const QString caminho = dir + u'/' + GetNome() + QStringLiteral(".dvasm");
    if (dir.isEmpty()) {
        SetErroGravacao(TextoF(textos::kErroGravarArquivo, {caminho}));
        return false;
    }
    // Never over another document's file of the group (a name that collides), nor anywhere a name
    // that is no file name would lead; its own file it may write.
    const bool valido = NomeDeArquivoValido(GetNome());
    const bool livre = valido && (QFileInfo(GetArquivo()) == QFileInfo(caminho) ||
                                  !DonoDoArquivo(GetProjeto(), this, caminho));

    // A text never read (not opened, unreadable, or refused for its name) is the stored file; a new
    // one has none, and its text is the whole of it.
    if (!GetArquivo().isEmpty() && (!GetCarregado() || erroLeitura_))
        return LevarNaoLido(caminho, livre, TextoF(textos::kErroGravarArquivo, {caminho}), !erroLeitura_);

    if (!valido) {
        SetErroGravacao(TextoF(textos::kErroGravarArquivo, {caminho}));
        return false;
    }
    if (!livre) {
        SetErroGravacao(TextoF(textos::kArquivoJaExisteNaPasta, {caminho}));
        return false;
    }
    QByteArray bytes;
    for (const QString& l : linhas_)
        bytes += l.toUtf8() + '\n';
    if (!GravarDocumento(caminho, bytes))
        return false;
    ArquivoGravado(caminho);
    SetModificado(false);
    return true;
}

void Codigo::SetLinhas(const Licenca& licenca, QStringList linhas) {
    licenca.Exigir(GetProjeto());
    linhas_ = std::move(linhas);
}

bool Codigo::Carregar() {
    return GetCarregado() || Ler();
}

bool Codigo::Recarregar(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    return Ler();
}

bool Codigo::Ler() {
    linhas_.clear();
    erroLeitura_ = false;
    SetErroCarga(QString());
    Projeto* p = GetProjeto();
    // Two codes of one name would write one file, or the same routine twice; a name that is no
    // file name would write elsewhere.
    const QString conflito = p ? RecusaNomeDocumento(TipoNome::Codigo, p, GetNome(), this, true) : QString();
    if (!conflito.isEmpty() && EhDeEquipamento(p)) {
        SetCarregado(false);
        SetErroCarga(conflito);
        MostrarDialogo(TipoDialogo::Erro, conflito);
        return false;
    }
    if (p && p->GetTipo() == Projeto::kProjetoBloco && ocorrencia_ < 0) {
        // The codes of a block project are read in the order of its file: one of a name already
        // read takes the next element of that name, so a save writes each text back.
        ocorrencia_ = 0;
        for (int i = 0; i < p->GetNumCodigos(); ++i)
            if (p->GetCodigo(i) != this && p->GetCodigo(i)->GetNome() == GetNome())
                ++ocorrencia_;
    }
    if (p && p->GetTipo() == Projeto::kProjetoBloco && !p->GetArquivo().isEmpty() &&
        QFileInfo::exists(p->GetArquivo())) {
        pugi::xml_document doc;
        pugi::xml_node codigos;
        const bool lido = CarregarXml(p->GetArquivo(), doc);
        if (lido)
            codigos = doc.document_element().child("bloco").child("codigos");
        if (!codigos) {
            // The code, the file it is read from and why.
            erroLeitura_ = true;
            const QString erro =
                TextoF(textos::kErroCarregarCodigoNomeado, {GetNome()}) + QStringLiteral("\r\n") +
                QDir::toNativeSeparators(p->GetArquivo()) + QStringLiteral("\r\n") +
                (lido ? Formatar(Texto(textos::kArquivoSemElemento), {QStringLiteral("codigos")})
                      : MotivoXmlInvalido(p->GetArquivo()));
            SetErroCarga(erro);
            MostrarDialogo(TipoDialogo::Erro, erro);
        } else {
            const QByteArray nome = GetNome().toUtf8();
            int n = 0;
            for (pugi::xml_node c : codigos.children("codigo"))
                if (nome == c.attribute("nome").value() && n++ == ocorrencia_) {
                    const QString src = QString::fromUtf8(c.attribute("src").value());
                    linhas_ = EmLinhas(src);
                    break;
                }
        }
        // Kept with its own text, marked: a save writes both texts back as they were.
        if (!conflito.isEmpty() && !erroLeitura_) {
            SetErroCarga(conflito);
            MostrarDialogo(TipoDialogo::Erro, conflito);
        }
    } else if (EhDeEquipamento(p) && !GetArquivo().isEmpty()) {
        // A file gone, a dangling link or one that loops is no text: reported, and the document
        // stays unloaded so that no save writes an empty text in its place.
        QByteArray bytes;
        QString erro;
        EstampaArquivo lida;
        if (!LerDocumentoEstampado(GetArquivo(), bytes, lida, &erro)) {
            erroLeitura_ = true;
            SetErroCarga(erro);
            MostrarDialogo(TipoDialogo::Erro,
                           TextoF(textos::kErroCarregarCodigoNomeado, {GetNome()}) + u'\n' + erro);
            SetModificado(false);
            SetCarregado(false);
            return false;
        }
        linhas_ = EmLinhas(QString::fromStdString(win1252::DecodificarArquivo(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))));
        MarcarLido(lida);
    }
    SetModificado(false);
    SetCarregado(true);
    return true;
}
