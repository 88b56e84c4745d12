/*
 * Builds the byte sequences sent to the controller and takes apart what comes back. The request
 * functions append their fields in wire order. Decoders with a payload follow the same steps:
 * StatusOk settles short and refused responses, a length check covers the fixed part, and only
 * then are values taken from their offsets. No state is kept between calls, so pairing a response
 * with the decoder and the count or length of its request is up to the caller.
 */
#include "KyVMCodec.h"

#include <FluxoBytes.h>
#include <Windows1252.h>

#include <stdexcept>

namespace kyvm {

Bytes RequisicaoSimples(Comando cmd) {
    return Bytes{cmd};
}

Bytes RequisicaoEscrita(Comando cmd, std::uint32_t offset, const std::uint8_t* dados, std::uint16_t tamanho) {
    Bytes r;
    // Seven bytes of header: command 1, offset 4, length 2. With tamanho zero the request is that
    // header alone and dados is not read.
    r.reserve(7u + tamanho);
    fluxo::EscreverU8(r, cmd);
    fluxo::EscreverU32BE(r, offset);
    fluxo::EscreverU16BE(r, tamanho);
    if (tamanho > 0) r.insert(r.end(), dados, dados + tamanho);
    return r;
}

Bytes RequisicaoLeitura(Comando cmd, std::uint32_t offset, std::uint16_t tamanho) {
    Bytes r{cmd};
    fluxo::EscreverU32BE(r, offset);
    fluxo::EscreverU16BE(r, tamanho);
    return r;
}

Bytes RequisicaoResetVM(bool executar) {
    return Bytes{cmdResetVM, static_cast<std::uint8_t>(executar ? 1 : 0)};
}

Bytes RequisicaoPilha(Comando cmd, std::uint8_t quantidade) {
    return Bytes{cmd, quantidade};
}

Bytes RequisicaoEndereco(Comando cmd, std::uint32_t endereco) {
    Bytes r{cmd};
    fluxo::EscreverU32BE(r, endereco);
    return r;
}

Bytes RequisicaoClearSWBreakpoint(std::uint32_t endereco, std::uint8_t original) {
    Bytes r = RequisicaoEndereco(cmdClearSWBreakpoint, endereco);
    r.push_back(original);
    return r;
}

Bytes RequisicaoModulesVersions(const std::vector<std::string>& nomes) {
    Bytes r;
    r.reserve(1 + 4 * nomes.size());
    r.push_back(cmdReadModulesVersions);
    for (const std::string& nome : nomes) {
        std::size_t i = 0;
        for (int k = 0; k < 4; ++k) {
            char32_t cp = 0;
            // Tested before each of the four characters, since one character may take several
            // bytes of the name. Anything after the fourth is ignored.
            if (i >= nome.size())
                throw std::out_of_range("nome de módulo com menos de 4 caracteres: " + nome);
            // A byte that does not decode as UTF-8 stands for itself and i moves on by one, so the
            // loop still advances. With the mask below, "ç" (U+00E7) goes out as E7 and "€"
            // (U+20AC) as AC.
            if (!win1252::LerUtf8(nome, i, cp)) cp = static_cast<unsigned char>(nome[i++]);
            r.push_back(static_cast<std::uint8_t>(cp & 0xFF));
        }
    }
    return r;
}

int DecodificarStatus(const std::uint8_t* r, std::size_t n) {
    if (r == nullptr || n < 2) return kParametroInvalido;
    return r[1];
}

namespace {

// Status first: a non-zero status is the answer; a response too short to carry one is refused.
bool StatusOk(const std::uint8_t* r, std::size_t n, int& resultado) {
    // resultado is also the caller's return value: the controller's status as it came, or
    // kParametroInvalido when there are fewer than two bytes.
    resultado = DecodificarStatus(r, n);
    return resultado == kOk;
}

bool Texto(fluxo::LeitorBytes& l, std::string& s) {
    std::string ansi;
    if (!l.Nome(ansi)) return false;
    s = win1252::ParaUtf8(ansi);
    return true;
}

} // namespace

int DecodificarReadID(const std::uint8_t* r, std::size_t n, KYVM_ID& id) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    // The fixed part ends at 27: two leading bytes, six 32-bit words and the single byte at 10.
    // The texts start there.
    if (n < 27) return kParametroInvalido;
    // Filled aside and moved into id at the end, because a text may prove cut short after the
    // words were already read.
    KYVM_ID novo;
    novo.EquipmentId = fluxo::LerU32BE(r + 2);
    novo.ConfigVersion = fluxo::LerU32BE(r + 6);
    novo.OneByte = r[10];
    novo.PmemSize = fluxo::LerU32BE(r + 11);
    novo.DmemSize = fluxo::LerU32BE(r + 15);
    novo.FirstWord = fluxo::LerU32BE(r + 19);
    novo.SecondWord = fluxo::LerU32BE(r + 23);
    fluxo::LeitorBytes l(r, n);
    l.Posicionar(27);
    if (!Texto(l, novo.FirstText) || !Texto(l, novo.FirmwareVersion) || !Texto(l, novo.ThirdText) ||
        !Texto(l, novo.FourthText))
        return kParametroInvalido;
    // Older controllers end after the texts; one to three stray bytes are no size at all.
    if (!l.Fim() && !l.U32BE(novo.ConfigSize)) return kParametroInvalido;
    id = std::move(novo);
    return kOk;
}

int DecodificarReadSTATUS(const std::uint8_t* r, std::size_t n, KYVM_STATUS& st) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    if (n < 12) return kParametroInvalido;
    st.State = r[2];
    st.OneByte = r[3];
    st.FirstWord = fluxo::LerU32BE(r + 4);
    st.SecondWord = fluxo::LerU32BE(r + 8);
    return kOk;
}

int DecodificarReadREGS(const std::uint8_t* r, std::size_t n, KYVM_REGS& regs) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    // Two leading bytes and six registers of four bytes: 2 + 24 = 26.
    if (n < 26) return kParametroInvalido;
    for (int i = 0; i < 6; ++i)
        regs.Regs[i] = fluxo::LerU32BE(r + 2 + 4 * i);
    return kOk;
}

int DecodificarLeitura(const std::uint8_t* r, std::size_t n, std::uint16_t tamanho, std::uint8_t* destino) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    // Data starts at 8, after the echoed length at 6. Asking for 16 bytes therefore needs a
    // response of at least 24; the length test comes first so that bytes 6 and 7 exist when they
    // are compared.
    if (n < 8u + tamanho || fluxo::LerU16BE(r + 6) != tamanho) return kParametroInvalido;
    std::copy(r + 8, r + 8 + tamanho, destino);
    return kOk;
}

int DecodificarPilha(const std::uint8_t* r, std::size_t n, std::uint8_t quantidade, std::uint32_t* valores) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    // For three cells the response needs 3 + 4 * 3 = 15 bytes, with the echoed count in byte 2.
    if (n < 3u + 4u * quantidade || r[2] != quantidade) return kParametroInvalido;
    for (unsigned i = 0; i < quantidade; ++i)
        valores[i] = fluxo::LerU32BE(r + 3 + 4 * i);
    return kOk;
}

int DecodificarSetSWBreakpoint(const std::uint8_t* r, std::size_t n, std::uint8_t& original) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    if (n < 3) return kParametroInvalido;
    original = r[2];
    return kOk;
}

int DecodificarModulesVersions(const std::uint8_t* r, std::size_t n, std::size_t quantidade,
                               std::uint8_t* versoes) {
    int res;
    if (!StatusOk(r, n, res)) return res;
    if (n < 2 + quantidade) return kParametroInvalido;
    std::copy(r + 2, r + 2 + quantidade, versoes);
    return kOk;
}

} // namespace kyvm
