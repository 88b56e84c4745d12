#pragma once

// One destination of a notification class: valid days and hours, recipient, process identifier,
// confirmed or not, and the transitions it reports. Stored as a seven-field text, shown in the
// editors field by field, and written into the module table as a few rows.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "KyBacnetRecipient.h"

namespace kit {
class EmissorTabela;
}

namespace bacs {

// Removes and answers the text before the first comma (and the comma); without a comma the whole
// text, leaving it empty.
QString ProximoCampo(QString& texto);

class KyBacnetDestination {
public:
    static constexpr const char* kTextoPadrao = "23456SD,00:00,23:59,AFFFF00,0,U,OFN";

    std::uint8_t validDays = 127;
    std::uint16_t fromTime = 0;
    std::uint16_t toTime = 2359;
    KyBacnetRecipient recipient;
    std::uint32_t processIdentifier = 0;
    bool issueConfirmedNotifications = false;
    std::uint8_t transitions = 7;

    // Reads the seven fields in order; false at the first that does not read, leaving the ones
    // before it set. Fields after the seventh are ignored.
    bool LerTexto(const QString& texto);
    QString GetTexto() const;

    QString GetTextoDias() const;
    QString GetTextoDe() const;
    QString GetTextoAte() const;
    QString GetTextoProcesso() const;
    QString GetTextoConfirmado() const;
    QString GetTextoTransicoes() const;

    // Bytes of the rows EscreverTabela writes: 14 for a device, 13 + MAC length for an address.
    int GetTamanhoTabela() const;
    void EscreverTabela(kit::EmissorTabela& codigo) const;
};

} // namespace bacs
