#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "LibObj.h"
#include "ListasBloco.h"

namespace dgr {
class Desenho;
class Grupo;
} // namespace dgr

// The separator of a block's version text: logic version, U+00BF, graphic version.
inline constexpr char16_t kSeparadorVersao = u'\u00BF';

// One library block definition, as read from its library block file.
class BlocoLib : public LibObj {
public:
    QString arquivo; // library-relative path, "<category>\<name>.bin"
    QString versao;  // as stored, without the format prefix
    QString versaoLogica;
    QString versaoGrafica;
    QString descricao;
    QByteArray ajuda, ajudaEN, ajudaES; // help streams; empty: none
    QByteArray icone;                   // PNG bytes; empty: none
    QString desenho;                    // the block's drawing in the drawing kit's text form
    ListaVarsBloco vars;
    ListaParamsBloco params;
    ListaConfigsBloco configs;
    ListaAcumuladoresBloco acumuladores;
    ListaModulos modulos;
    bool temInit = false;
    char formato = '0';

    BlocoLib() : LibObj(1) {}

    // Splits `versao` into its logic and graphic parts.
    void DefinirVersao(const QString& texto);

    // The help for a language (1033: English, else Portuguese); null when the block has none.
    const QByteArray* GetAjuda(int idioma) const;
    const QByteArray* GetAjuda() const;                 // for the settings' language
    void SetAjuda(int idioma, const QByteArray& dados); // 0 Portuguese, 1 English, 2 Spanish

    QImage Icone() const; // null image when none

    // The definition a link shape of the drawing is bound to: the variable of that name (exact),
    // else the configuration, else the accumulator; parameters are never bound. Null when none.
    const VarBloco* ProcurarVarParaLink(const QString& nomeVar) const;

    // Binds every link shape of the group (inner groups included) that has no variable yet to the
    // definition of its variable name. The links keep pointers into this block.
    void AssociarLinks(dgr::Grupo& grupo) const;

    // Loads the block's drawing into a drawing without a window (replacing what it held). False,
    // with the reason, when the drawing text is damaged; the drawing is then unchanged.
    bool CarregarDesenho(dgr::Desenho& destino, QString* erro = nullptr) const;
};
