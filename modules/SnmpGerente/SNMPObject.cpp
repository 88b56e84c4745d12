/*
 * Parses a dotted identifier into arcs and writes them as table lines. Parse stores the arcs only
 * after the whole text has passed; Encode needs at least two of them, so call it after a Parse
 * that returned true.
 */
#include "SNMPObject.h"

#include "EmissorTabela.h"

namespace snmc {

bool SNMPObject::Parse(const QString& texto) {
    Clear();
    std::vector<quint16> arcos;
    QString arco;
    const auto fechar = [&] {
        bool ok = false;
        const uint v = arco.toUInt(&ok);
        if (arco.isEmpty() || !ok || v > 65535)
            return false;
        arcos.push_back(static_cast<quint16>(v));
        arco.clear();
        return true;
    };
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            arco += c;
        else if (c != u'.' || !fechar())
            return false;
    }
    // The last arc has no dot after it; closing it here also refuses an empty text and a trailing
    // dot, as in "1.3.".
    if (!fechar())
        return false;
    // The table's first word carries the first two arcs; one arc has nothing to fill it.
    if (arcos.size() < 2 || 40u * arcos[0] + arcos[1] > 65535u)
        return false;
    arcos_ = std::move(arcos);
    return true;
}

void SNMPObject::Encode(QStringList& linhas) const {
    kit::EmissorTabela tabela(linhas);
    tabela.Db(Count() - 1);
    tabela.Dw(40 * qint64(arcos_[0]) + arcos_[1]);
    for (std::size_t i = 2; i < arcos_.size(); ++i)
        tabela.Dw(arcos_[i]);
}

} // namespace snmc
