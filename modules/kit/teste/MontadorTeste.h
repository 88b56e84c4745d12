#pragma once

// Module tables assembled in tests by our own compiler, as the build assembles them: each line
// turned into Windows-1252 bytes, then compiled; the table's bytes are the object's "pmem".

#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace kit {

struct TabelaMontada {
    bool ok = false;
    std::vector<std::uint8_t> pmem;
    // The compiler's messages: "<line>: <text>", lines counted from 0.
    QStringList mensagens;
    std::vector<std::uint8_t> imagem;
};

TabelaMontada MontarTabela(const QStringList& linhas);

// "01 A0 FF" (empty for no bytes).
QString Hex(const std::vector<std::uint8_t>& bytes);

} // namespace kit
