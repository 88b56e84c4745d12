/*
 * Runs table source through the compiler and cuts the program memory out of the object image it
 * gives. MontarTabela lends the compiler a message collector, keeps what it gathered whether or
 * not an image came back, and hands a finished image to Pmem. Hex turns such bytes into text that
 * a test can compare.
 */
#include "MontadorTeste.h"

#include "Compilador.h"
#include "FluxoBytes.h"
#include "PalavrasReservadasVM.h"
#include "Windows1252.h"

namespace kit {

namespace {

class Mensagens : public ListaMensagensGenerica {
public:
    void AddMensagem(TipoMensagem, const std::string& texto, int linha, ComponenteProjeto*,
                     Projeto*) override {
        lista.append(QString::number(linha) + QStringLiteral(": ") + QString::fromStdString(texto));
    }
    QStringList lista;
};

// Byte 8 counts the 24-byte section entries that start at byte 16: the second one covers bytes 40
// to 63, so it is read only if the image has at least 64 bytes.
std::vector<std::uint8_t> Pmem(const std::vector<std::uint8_t>& imagem) {
    if (imagem.size() < 16)
        return {};
    const std::uint8_t n = imagem[8];
    for (std::size_t i = 0; i < n && 16 + 24 * (i + 1) <= imagem.size(); ++i) {
        const std::uint8_t* e = imagem.data() + 16 + 24 * i;
        // A name may fill all 8 bytes with no zero after it, hence strnlen.
        if (std::string(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), 8)) !=
            "pmem")
            continue;
        const std::uint32_t offset = fluxo::LerU32BE(e + 8);
        const std::uint32_t comprimento = fluxo::LerU32BE(e + 12);
        // A section reaching past the image's end yields no bytes.
        if (std::size_t{offset} + comprimento > imagem.size())
            return {};
        return {imagem.begin() + offset, imagem.begin() + offset + comprimento};
    }
    return {};
}

} // namespace

TabelaMontada MontarTabela(const QStringList& linhas) {
    std::vector<std::string> fonte;
    for (const QString& l : linhas)
        fonte.push_back(win1252::DeUtf8(l.toStdString()));
    Mensagens mensagens;
    Compilador c(nullptr, "", &PalavrasReservadasVM(), &mensagens, nullptr);
    TabelaMontada r;
    auto imagem = c.GetCodigoCompilado(fonte);
    r.mensagens = mensagens.lista;
    if (imagem) {
        r.ok = true;
        r.imagem = *imagem;
        r.pmem = Pmem(r.imagem);
    }
    return r;
}

QString Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* d = "0123456789ABCDEF";
    QString s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            s += u' ';
        s += QChar(d[bytes[i] >> 4]);
        s += QChar(d[bytes[i] & 15]);
    }
    return s;
}

} // namespace kit
