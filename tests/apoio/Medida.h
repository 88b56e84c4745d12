#pragma once

// What a reproducer of a hostile file takes: wall time and the growth of the process's peak
// resident memory while it ran, printed beside the test's output.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

class Medida {
public:
    explicit Medida(std::string nome) : nome_(std::move(nome)), inicio_(std::chrono::steady_clock::now()) {
        picoInicial_ = PicoKiB();
    }
    ~Medida() {
        std::printf("[medida] %s: %.1f ms, pico de memória +%ld KiB (processo: %ld KiB)\n", nome_.c_str(),
                    Milissegundos(), PicoKiB() - picoInicial_, PicoKiB());
        std::fflush(stdout);
    }
    Medida(const Medida&) = delete;
    Medida& operator=(const Medida&) = delete;

    double Milissegundos() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio_).count();
    }

    static long PicoKiB() {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return r.ru_maxrss;
    }

private:
    std::string nome_;
    std::chrono::steady_clock::time_point inicio_;
    long picoInicial_ = 0;
};
