#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace snmc {

// An object identifier as its arcs (0 to 65535 each) and its encoding in the module table.
class SNMPObject {
public:
    void Clear() { arcos_.clear(); }
    // True for a dotted text of at least two arcs of decimal digits whose first word
    // (40 x first + second) fits 16 bits; otherwise false and the object is left empty.
    bool Parse(const QString& texto);
    int Count() const { return static_cast<int>(arcos_.size()); }
    quint16 Arco(int i) const { return arcos_.at(static_cast<std::size_t>(i)); }
    // ".db " + (n - 1), ".dw " + (40 x first + second), ".dw " + each further arc.
    void Encode(QStringList& linhas) const;

private:
    std::vector<quint16> arcos_;
};

} // namespace snmc
