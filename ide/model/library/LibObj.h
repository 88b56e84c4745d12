#pragma once

#include <QString>

// An entry of the library tree: a category (tipo 0) or a block (tipo 1).
class LibObj {
public:
    QString nome;
    int tipo;

    explicit LibObj(int t) : tipo(t) {}
    virtual ~LibObj() = default;
    LibObj(const LibObj&) = delete;
    LibObj& operator=(const LibObj&) = delete;
};
