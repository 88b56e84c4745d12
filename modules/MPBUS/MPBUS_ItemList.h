#pragma once

#include <vector>

#include "MPBUS_ITEM.h"

namespace mpbus {

// One group of data points.
class MPBUS_ItemList {
public:
    void Add(const MPBUS_ITEM& item) { itens_.push_back(item); }
    int Count() const { return static_cast<int>(itens_.size()); }
    const MPBUS_ITEM& Get(int i) const { return itens_.at(static_cast<std::size_t>(i)); }
    // By address, then index; equal keys keep the order they were added in, so every build
    // gives the same table.
    void Sort();
    void Clear() { itens_.clear(); }

private:
    std::vector<MPBUS_ITEM> itens_;
};

} // namespace mpbus
