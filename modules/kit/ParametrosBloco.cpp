/*
 * Guards a page's OK against block parameters that do not exist. The names pass through a chain:
 * the missing ones are collected, turned into one message, and the message is shown. An empty
 * message stands for "nothing missing" and lets the OK go on.
 */
#include "ParametrosBloco.h"

#include "LeituraEscritaModuloGenerica.h"
#include "ServicoMensagens.h"

namespace kit {

QStringList ParametrosAusentes(LeituraEscritaModuloGenerica& bloco, const QStringList& nomes) {
    QStringList ausentes;
    for (const QString& n : nomes) {
        QString valor;
        if (!bloco.GetValorParam(n, valor))
            ausentes << n;
    }
    return ausentes;
}

QString MensagemParametrosAusentes(const QStringList& ausentes) {
    if (ausentes.isEmpty())
        return {};
    // The join gives the inner quotes and the two added ones close the ends: X and Y become 'X',
    // 'Y'.
    const QString nomes = u'\'' + ausentes.join(QStringLiteral("', '")) + u'\'';
    return (ausentes.size() == 1 ? QStringLiteral("O bloco não tem o parâmetro %1")
                                 : QStringLiteral("O bloco não tem os parâmetros %1"))
               .arg(nomes) +
           QStringLiteral(": o valor não pode ser guardado (a definição do bloco na biblioteca não o traz).");
}

bool ConferirParametros(QWidget* pagina, const QString& titulo, LeituraEscritaModuloGenerica& bloco,
                        const QStringList& nomes) {
    const QString mensagem = MensagemParametrosAusentes(ParametrosAusentes(bloco, nomes));
    if (mensagem.isEmpty())
        return true;
    MostrarMensagem(pagina, Icone::Erro, titulo, mensagem);
    return false;
}

} // namespace kit
