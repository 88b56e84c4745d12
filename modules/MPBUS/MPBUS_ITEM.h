#pragma once

#include <QString>
#include <QtGlobal>

namespace mpbus {

// One bound data point of the table.
struct MPBUS_ITEM {
    quint8 address = 0;
    quint8 command = 0;
    quint16 index = 0;
    float scale = 0;
    QString variable;
    quint8 type = 0;
    quint8 format = 0;
    QString errorVariable;
};

} // namespace mpbus
