/*
 * Orders one group's rows by a two-part key, so a device's points stand together.
 */
#include "MPBUS_ItemList.h"

#include <algorithm>

namespace mpbus {

void MPBUS_ItemList::Sort() {
    std::stable_sort(itens_.begin(), itens_.end(), [](const MPBUS_ITEM& a, const MPBUS_ITEM& b) {
        return a.address != b.address ? a.address < b.address : a.index < b.index;
    });
}

} // namespace mpbus
