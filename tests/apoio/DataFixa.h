#pragma once

#include <ctime>

namespace teste {

// The moment the clock tests set and expect: Tuesday, 5 March 2024, 14:07:09.
inline std::tm DataFixa() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 2;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

} // namespace teste
