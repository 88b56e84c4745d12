#pragma once

// An error marker the project's checks put on a diagram.
struct CirculoErro {
    int tamanho = 0;
    int x = 0; // centre, drawing coordinates
    int y = 0;
    bool visivel = true;
};
