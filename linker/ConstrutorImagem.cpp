/*
 * Lays out a KyEXE image in memory: header, section index, vector table, program with its MD5,
 * then the data of the remaining sections. Construir first gathers that remaining data in one
 * buffer and works out the offsets, since the index precedes the data it points to. It then
 * appends the parts in file order and patches the CRC in at the end. Each stage runs inside Etapa,
 * which turns a failure into the error number returned with an empty image.
 */
#include "ConstrutorImagem.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "ImagemExe.h"
#include "TextosLinker.h"

namespace kylinker {

namespace {

constexpr std::size_t kTamanhoHeader = 16;
constexpr std::size_t kTamanhoEntrada = 24;
// A 4-byte start that includes the CRC, then seven 32-bit words: 4 + 7 * 4 = 32.
constexpr std::size_t kTamanhoVetores = 32;
constexpr std::size_t kTamanhoMd5 = 16;

struct Secao {
    const char* nome;
    // tamanho counts bytes in the file and memoria bytes at run time, so dmem has only the latter.
    // quantidade is a record count, except in cfgeq, where it carries the configuration version.
    std::uint32_t tamanho = 0, memoria = 0, quantidade = 0;
    std::uint32_t offset = 0;
};

struct FalhaEtapa {
    int id;
};

// Whatever fails inside a step is reported as that step.
template <typename F> void Etapa(int id, F&& f) {
    try {
        f();
    } catch (...) {
        throw FalhaEtapa{id};
    }
}

// Appends one debug section's records to `dados` and describes the section.
Secao SecaoDebug(const char* nome, const std::vector<ConstrutorImagem::RegistroDebug>& registros, int tipo,
                 fluxo::Bytes& dados) {
    // Names vary in length, so the section size is measured as the growth of the shared buffer.
    const std::size_t inicio = dados.size();
    for (const auto& r : registros) {
        fluxo::EscreverNome(dados, r.origem->nome);
        fluxo::EscreverU32BE(dados, r.endereco);
        // After name and address, tipo 0 adds a type byte and the array size, tipo 1 the type byte
        // alone, and higher values nothing.
        if (tipo <= 1)
            fluxo::EscreverU8(dados, r.origem->tipo);
        if (tipo == 0)
            fluxo::EscreverU32BE(dados, r.origem->tamanhoArray);
    }
    return {nome, static_cast<std::uint32_t>(dados.size() - inicio), 0,
            static_cast<std::uint32_t>(registros.size())};
}

} // namespace

ConstrutorImagem::Resultado ConstrutorImagem::Construir(const Entrada& e) {
    Resultado r;
    try {
        std::array<std::uint8_t, kTamanhoMd5> resumo{};
        Etapa(kErroMD5, [&] {
            if (!Md5(e.codigo.data(), e.codigo.size(), resumo))
                throw std::runtime_error("md5");
        });
        // P: the code and its MD5, the program as the vector table counts it.
        const auto p = static_cast<std::uint32_t>(e.codigo.size() + kTamanhoMd5);

        // The data of every section after "pmem", one after the other as the file holds them.
        std::vector<Secao> secoes;
        fluxo::Bytes resto;
        // Sections must be pushed in the same order as their bytes enter resto, because offsets
        // are plain running sums of the sizes.
        Etapa(kErroIndices, [&] {
            secoes.push_back({"pmem", p + 32, p + 32, 0});
            secoes.push_back({"dmem", 0, e.dmem, 0});
            const auto c = static_cast<std::uint32_t>(e.config.size());
            secoes.push_back({"cfgeq", c, c, static_cast<std::uint32_t>(e.versaoConfig)});
            resto.insert(resto.end(), e.config.begin(), e.config.end());
            for (const auto& [id, versao] : e.modulos) {
                // An id takes exactly four bytes, cut or zero-padded, so a record is always 5
                // bytes: "AB" with version 3 gives 41 42 00 00 03.
                for (std::size_t i = 0; i < 4; ++i)
                    resto.push_back(i < id.size() ? static_cast<std::uint8_t>(id[i] & 0xFF) : 0);
                resto.push_back(versao);
            }
            secoes.push_back({"modules", static_cast<std::uint32_t>(5 * e.modulos.size()), 0,
                              static_cast<std::uint32_t>(e.modulos.size())});
            secoes.push_back(SecaoDebug("debugv", e.debugV, 0, resto));
            secoes.push_back(SecaoDebug("debugav", e.debugAV, 1, resto));
            secoes.push_back(SecaoDebug("debugap", e.debugAP, 2, resto));
            secoes.push_back(SecaoDebug("debugl", e.debugL, 3, resto));
            // Eight sections put pmem at 16 + 24 * 8 = 208. With 100 bytes of code, p is 116 and
            // pmem takes 148, so dmem and cfgeq both start at 356, as dmem fills no file space.
            // The 64-bit sum keeps the limit check from wrapping.
            std::uint64_t offset = kTamanhoHeader + kTamanhoEntrada * secoes.size();
            for (auto& s : secoes) {
                if (offset > 0xFFFFFFFFu)
                    throw std::length_error("imagem");
                s.offset = static_cast<std::uint32_t>(offset);
                offset += s.tamanho;
            }
        });

        fluxo::Bytes& imagem = r.imagem;
        Etapa(kErroHeader, [&] {
            imagem.reserve(kTamanhoHeader + kTamanhoEntrada * secoes.size() + kTamanhoVetores + p +
                           resto.size());
            imagem.insert(imagem.end(), {'K', 'y', 'E', 'X', 'E', '1', 0, 0});
            fluxo::EscreverU8(imagem, static_cast<std::uint8_t>(secoes.size()));
            imagem.insert(imagem.end(), {0, 0, 0});
            fluxo::EscreverU32BE(imagem, e.equipamento);
        });
        Etapa(kErroEscreverIndices, [&] {
            for (const auto& s : secoes) {
                std::array<std::uint8_t, 8> nome{};
                const std::string_view n(s.nome);
                // Copying at most 7 characters leaves the eighth byte zero, so the name stays
                // terminated.
                std::copy_n(n.begin(), std::min<std::size_t>(n.size(), 7), nome.begin());
                imagem.insert(imagem.end(), nome.begin(), nome.end());
                fluxo::EscreverU32BE(imagem, s.offset);
                fluxo::EscreverU32BE(imagem, s.tamanho);
                fluxo::EscreverU32BE(imagem, s.memoria);
                fluxo::EscreverU32BE(imagem, s.quantidade);
            }
        });
        Etapa(kErroTabelaVetores, [&] {
            imagem.insert(imagem.end(), {0, 0, 0, 0xFF}); // the CRC goes in front last
            // p - 16 takes the MD5 off again, leaving the code length.
            for (std::uint32_t w : {p + 32, e.entrada, e.tabelaConfig, e.tabelaAcumul, p - 16, 0u, 0u})
                fluxo::EscreverU32BE(imagem, w);
        });
        Etapa(kErroSecoes, [&] {
            imagem.insert(imagem.end(), e.codigo.begin(), e.codigo.end());
            imagem.insert(imagem.end(), resumo.begin(), resumo.end());
            imagem.insert(imagem.end(), resto.begin(), resto.end());
        });

        // CRC of the vector table from its byte 2 to the end of the program and its MD5.
        const std::size_t inicio = secoes[0].offset;
        // Runs once the program and MD5 are in place, as both are covered. Skipping the CRC's own
        // two bytes leaves 30 + 100 + 16 = 146 bytes for 100 bytes of code.
        const std::uint16_t crc =
            Crc16Modbus(imagem.data() + inicio + 2, kTamanhoVetores - 2 + e.codigo.size() + kTamanhoMd5);
        fluxo::GravarU16BE(imagem.data() + inicio, crc);
    } catch (const FalhaEtapa& f) {
        // Drops whatever earlier steps had already appended.
        r.imagem.clear();
        r.erro = f.id;
    }
    return r;
}

} // namespace kylinker
