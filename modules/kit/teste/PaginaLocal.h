#pragma once

// Module pages tried in the locales a user runs the program in. At start-up QApplication takes the
// C library's locale from the environment (LC_NUMERIC included) and Qt's default locale follows the
// system's; LocalidadeTeste sets both the same way for a test. With it: a block's stored values
// before and after a page's OK, and a field typed into as a user types.

#include <string>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "BlocoFalso.h"

class QWidget;
class TFrameModuloGenerico;

namespace kit {

// "C", "en_US", "pt_BR", "de_DE".
const QStringList& LocalidadesTeste();

class LocalidadeTeste {
public:
    explicit LocalidadeTeste(const QString& nome);
    ~LocalidadeTeste();
    LocalidadeTeste(const LocalidadeTeste&) = delete;
    LocalidadeTeste& operator=(const LocalidadeTeste&) = delete;

    // False when the system lacks the C library's locale of that name (LC_NUMERIC stays as it was).
    bool CAtivo() const { return cAtivo_; }

private:
    std::string antigoC_;
    QLocale antigoQt_;
    bool cAtivo_ = false;
};

// OK on `pagina` over `bloco` (its writes cleared before): with an empty `mensagem` accepted without
// a word, else refused with that message (UTF-8) and nothing written.
void ConfirmarOuRecusar(TFrameModuloGenerico& pagina, const BlocoFalso& bloco, const char* mensagem);
void ConfirmarOuRecusar(TFrameModuloGenerico& pagina, const BlocoFalso& bloco, const QString& mensagem);

// One stored value of a placed block.
struct ValorGuardado {
    enum class Onde { Modulo, Param, Config };
    Onde onde = Onde::Modulo;
    QString modulo; // module values only
    QString nome;

    QString Ler(BlocoFalso& bloco) const;
    void Guardar(BlocoFalso& bloco, const QString& texto) const;
    // "zebt.sp1_incr", "param TIME", "config VALUE".
    QString Descricao() const;
};

// The writes a page made (bloco.escritas since `antes` was copied) that changed a value the block
// already held: "zebt.sp1_incr: '0,05' -> '0,1'". Values the block lacked before are no change.
QStringList Alterados(const BlocoFalso& antes, const BlocoFalso& depois);

// Every stored value that differs between the two, added or gone included:
// "mdbs.min_val: (nenhum) -> ''", "bacs.destination0: 'AFFFF00...' -> 'Affff00...'".
QStringList Diferencas(const BlocoFalso& antes, const BlocoFalso& depois);

// Selects all of a field (a line edit, or the line edit of a spin field), types the text key by key
// and leaves the field, as a user does before pressing OK.
void Digitar(QWidget* campo, const QString& texto);

// A number written with "," as the user of the current default locale types it.
QString ComoDigitado(const QString& numero);

} // namespace kit
