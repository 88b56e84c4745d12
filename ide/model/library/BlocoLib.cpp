/*
 * Splits the version text, picks the help, decodes the icon and ties a drawing's link shapes to
 * the block's own definitions. GetAjuda and AssociarLinks hand out pointers into the block, so it
 * must outlive their users.
 */
#include "BlocoLib.h"

#include <vector>

#include "Opcoes.h"
#include "OziLink.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

void BlocoLib::DefinirVersao(const QString& texto) {
    versao = texto;
    const qsizetype sep = texto.indexOf(QChar(kSeparadorVersao));
    // Cut at the first separator: "1.2¿3" gives logic "1.2" and graphic "3"; without one the whole
    // text is the logic version.
    if (sep < 0) {
        versaoLogica = texto;
        versaoGrafica.clear();
    } else {
        versaoLogica = texto.left(sep);
        versaoGrafica = texto.mid(sep + 1);
    }
}

const QByteArray* BlocoLib::GetAjuda(int idioma) const {
    const QByteArray& a = idioma == 1033 ? ajudaEN : ajuda;
    return a.isEmpty() ? nullptr : &a;
}

const QByteArray* BlocoLib::GetAjuda() const {
    return GetAjuda(Opcoes::GetInstancia()->GetLanguage());
}

// These indices are not the language ids of GetAjuda: help set with 1 is read back with 1033.
// Other values are ignored.
void BlocoLib::SetAjuda(int idioma, const QByteArray& dados) {
    switch (idioma) {
    case 0:
        ajuda = dados;
        break;
    case 1:
        ajudaEN = dados;
        break;
    case 2:
        ajudaES = dados;
        break;
    default:
        break;
    }
}

QImage BlocoLib::Icone() const {
    QImage img;
    if (!icone.isEmpty())
        img.loadFromData(icone, "PNG");
    return img;
}

const VarBloco* BlocoLib::ProcurarVarParaLink(const QString& nomeVar) const {
    if (const VarBloco* v = vars.GetVar(nomeVar))
        return v;
    if (const VarBloco* c = configs.GetConfig(nomeVar))
        return c;
    return acumuladores.GetAcumulador(nomeVar);
}

void BlocoLib::AssociarLinks(dgr::Grupo& grupo) const {
    std::vector<dgr::Controle*> membros;
    grupo.TodosMembros(membros);
    for (dgr::Controle* c : membros) {
        auto* link = dynamic_cast<OziLink*>(c);
        // Links already bound keep their variable, so a repeated call touches only the unbound
        // ones.
        if (!link || link->GetVar())
            continue;
        if (const VarBloco* v = ProcurarVarParaLink(link->nomeVar()))
            link->SetVar(v);
    }
}

bool BlocoLib::CarregarDesenho(dgr::Desenho& destino, QString* erro) const {
    // A block without a drawing shows an empty one.
    if (desenho.trimmed().isEmpty()) {
        destino.Limpar();
        return true;
    }
    // The text form is ASCII; anything else makes it a damaged drawing, which the reader reports.
    return destino.CarregarTexto(desenho.toUtf8(), erro);
}
