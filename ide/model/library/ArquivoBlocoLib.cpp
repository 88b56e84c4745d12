/*
 * Turns a library block into a flat run of bytes and back. Escrever appends the fields in a fixed
 * order through the small writing helpers, and Ler takes them in that same order through Leitor;
 * nothing in the bytes names a field, so a change on one side needs its match on the other. The
 * reading helpers throw on damage, which lets the long parse run without checks between fields,
 * and Ler turns the exception into false and a reason.
 */
#include "ArquivoBlocoLib.h"

#include <limits>
#include <stdexcept>

#include "BlocoLib.h"
#include "FluxoBytes.h"
#include "Numeros.h"

namespace {

using fluxo::Bytes;

void U8(Bytes& v, std::uint8_t x) {
    fluxo::EscreverU8(v, x);
}
void I32(Bytes& v, std::uint32_t x) {
    fluxo::EscreverU32LE(v, x);
}
void I64(Bytes& v, std::uint64_t x) {
    fluxo::EscreverU32LE(v, static_cast<std::uint32_t>(x));
    fluxo::EscreverU32LE(v, static_cast<std::uint32_t>(x >> 32));
}

// The prefix counts bytes, not characters, seven bits at a time from the lowest, with bit 7 set
// while more follow. 100 characters make 200 bytes: 200 & 0x7F is 0x48, written as 0xC8, then
// comes 0x01. An empty string still writes one zero byte, because the loop tests at its end.
void Texto(Bytes& v, const QString& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size()) * 2;
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n)
            b |= 0x80;
        v.push_back(b);
    } while (n);
    for (QChar c : s)
        fluxo::EscreverU16LE(v, c.unicode());
}

void Fluxo(Bytes& v, const QByteArray& dados, std::uint64_t marca = 0) {
    I64(v, static_cast<std::uint64_t>(dados.size()) + marca);
    v.insert(v.end(), dados.begin(), dados.end());
}

// Nothing is written for a non-array, so EhArray must agree with the type test in LerTamanhoArray
// or the fields after it shift. The zero byte announces a 32-bit size.
void TamanhoArray(Bytes& v, const VarBloco& x) {
    if (x.EhArray()) {
        U8(v, 0);
        I32(v, static_cast<std::uint32_t>(x.tam_array));
    }
}

// Reader that throws on anything the buffer does not hold.
class Leitor {
public:
    Leitor(const std::uint8_t* d, std::size_t n) : l_(d, n) {}

    std::uint8_t Byte() {
        std::uint8_t x;
        if (!l_.U8(x))
            Falha("fim inesperado do arquivo");
        return x;
    }
    bool Booleano() { return Byte() != 0; }
    std::uint32_t U32() {
        std::uint32_t x;
        if (!l_.U32LE(x))
            Falha("fim inesperado do arquivo");
        return x;
    }
    std::uint64_t U64() {
        // Read into a local first: the operands of | may be evaluated in either order, and the low
        // word comes first in the file.
        const std::uint64_t baixo = U32();
        return baixo | (std::uint64_t{U32()} << 32);
    }
    QString Texto() {
        std::uint64_t n = 0;
        for (int i = 0;; ++i) {
            // Five groups carry 35 bits, so the shift stays well inside the 64-bit n; a fifth byte
            // that still announces another is refused here.
            if (i == 5)
                Falha("prefixo de tamanho inválido");
            const std::uint8_t b = Byte();
            n |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80))
                break;
        }
        if (n % 2)
            Falha("texto de tamanho ímpar");
        const std::uint8_t* p = Bloco(n);
        QString s(static_cast<qsizetype>(n / 2), Qt::Uninitialized);
        for (std::size_t i = 0; i < n / 2; ++i)
            s[static_cast<qsizetype>(i)] = QChar(fluxo::LerU16LE(p + 2 * i));
        return s;
    }
    const std::uint8_t* Bloco(std::uint64_t n) {
        const std::uint8_t* p = nullptr;
        // Compared in 64 bits before the cast, so a huge length cannot shrink to a small one where
        // size_t is narrower.
        if (n > l_.Restante() || !l_.Bloco(static_cast<std::size_t>(n), p))
            Falha("tamanho maior que o arquivo");
        return p;
    }
    QByteArray Fluxo(std::uint64_t n) {
        const std::uint8_t* p = Bloco(n);
        return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
    }
    // A count of records: each takes at least one byte, so more than what remains is damage.
    std::uint32_t Contagem() {
        const std::uint32_t n = U32();
        if (n > l_.Restante())
            Falha("contagem maior que o arquivo");
        return n;
    }
    [[noreturn]] static void Falha(const char* motivo) { throw std::runtime_error(motivo); }

private:
    fluxo::LeitorBytes l_;
};

// The size comes in two forms: a nonzero byte is the size itself (1 to 255), a zero byte is
// followed by 32 bits. So 0A gives 10, and 00 2C 01 00 00 gives 300. Other types consume no byte
// and give -1.
int LerTamanhoArray(Leitor& l, std::uint8_t tipo) {
    if (tipo != tvArray && tipo != tvDynArray)
        return -1;
    const std::uint8_t b = l.Byte();
    if (b)
        return b;
    const std::uint32_t n = l.U32();
    // Above the int maximum the cast could turn negative and be mistaken for the -1 of a
    // non-array.
    if (n > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        Leitor::Falha("tamanho de array inválido");
    return static_cast<int>(n);
}

QString AjustarSeFloat(std::uint8_t tipo, const QString& t) {
    return tipo == tvFloat ? AjustarValorFloat(t) : t;
}

} // namespace

namespace ArquivoBlocoLib {

std::vector<std::uint8_t> Escrever(const BlocoLib& b) {
    Bytes v;
    // The form written is '1' whatever b.formato was when the block was read.
    Texto(v, QStringLiteral("*1") + b.versao);
    Texto(v, b.descricao);
    // Bit 31 of the first length tells Ler that the English and Spanish streams follow: 10 bytes
    // of help are stored with length 0x8000000A.
    Fluxo(v, b.ajuda, 0x80000000u);
    Fluxo(v, b.ajudaEN);
    Fluxo(v, b.ajudaES);
    U8(v, b.temInit ? 1 : 0);
    Fluxo(v, b.icone);
    Texto(v, b.desenho);
    I32(v, static_cast<std::uint32_t>(b.vars.Count()));
    for (const VarBloco* x : b.vars.Itens()) {
        Texto(v, x->nome);
        U8(v, x->tipo_var);
        U8(v, x->tipo_var_bloco);
        Texto(v, x->vdefault);
        TamanhoArray(v, *x);
        Texto(v, x->debug_as);
    }
    // Parameters carry neither an array size nor a debug name, unlike configurations.
    I32(v, static_cast<std::uint32_t>(b.params.Count()));
    for (const ParamBloco* x : b.params.Itens()) {
        Texto(v, x->nome);
        U8(v, x->tipo_var);
        Texto(v, x->min);
        Texto(v, x->max);
        Texto(v, x->vdefault);
    }
    I32(v, static_cast<std::uint32_t>(b.configs.Count()));
    for (const ConfigBloco* x : b.configs.Itens()) {
        Texto(v, x->nome);
        U8(v, x->tipo_var);
        Texto(v, x->min);
        Texto(v, x->max);
        Texto(v, x->vdefault);
        TamanhoArray(v, *x);
        Texto(v, x->debug_as);
    }
    I32(v, static_cast<std::uint32_t>(b.acumuladores.Count()));
    for (const AcumuladorBloco* x : b.acumuladores.Itens()) {
        Texto(v, x->nome);
        U8(v, x->tipo_var);
        TamanhoArray(v, *x);
    }
    I32(v, static_cast<std::uint32_t>(b.modulos.Count()));
    for (const ModuloProjeto* m : b.modulos.Itens()) {
        Texto(v, m->GetNome());
        I32(v, static_cast<std::uint32_t>(m->GetNumParams()));
        for (const ParamModulo& p : m->GetParametros()) {
            Texto(v, p.nome);
            Texto(v, p.valor);
        }
    }
    return v;
}

// Fills b as it goes: after a failure the fields read so far stay changed, so the caller should
// discard the block, as Biblioteca::CarregarBloco does.
bool Ler(const std::uint8_t* dados, std::size_t tamanho, BlocoLib& b, QString* erro) {
    try {
        Leitor l(dados, tamanho);
        QString versao = l.Texto();
        b.formato = '0';
        // "*11.2" gives format '1' and version "1.2"; text without the star is format '0' and is
        // the version as a whole.
        if (versao.startsWith(u'*')) {
            if (versao.size() < 2)
                Leitor::Falha("versão sem formato");
            b.formato = static_cast<char>(versao[1].unicode() & 0xFF);
            versao.remove(0, 2);
        }
        b.DefinirVersao(versao);
        b.descricao = l.Texto();

        // Help: the low 32 bits of the first length; bit 31 says that two more streams follow.
        std::uint32_t n = static_cast<std::uint32_t>(l.U64());
        const bool tres = n & 0x80000000u;
        n &= 0x7FFFFFFFu;
        b.ajuda = n ? l.Fluxo(n) : QByteArray();
        if (tres) {
            const std::uint32_t en = static_cast<std::uint32_t>(l.U64());
            b.ajudaEN = en ? l.Fluxo(en) : QByteArray();
            const std::uint32_t es = static_cast<std::uint32_t>(l.U64());
            b.ajudaES = es ? l.Fluxo(es) : QByteArray();
        }
        b.temInit = l.Booleano();

        const std::uint64_t ni = l.U64();
        if (ni) {
            b.icone = l.Fluxo(ni);
            QImage img;
            // Decoded only to check it; the block keeps the PNG bytes and Icone() decodes them
            // again.
            if (!img.loadFromData(b.icone, "PNG"))
                Leitor::Falha("ícone não é uma imagem PNG válida");
        }
        b.desenho = l.Texto();

        // Format '0' holds no debug names; asking for one there would take the bytes of the next
        // field.
        const bool comDebug = b.formato > '0';
        for (std::uint32_t i = 0, c = l.Contagem(); i < c; ++i) {
            const QString nome = l.Texto();
            const std::uint8_t tv = l.Byte();
            const std::uint8_t tvb = l.Byte();
            const QString vd = l.Texto();
            const int ta = LerTamanhoArray(l, tv);
            const QString da = comDebug ? l.Texto() : QString();
            b.vars.AddVar(nome, tv, tvb, vd, ta, da);
        }
        for (std::uint32_t i = 0, c = l.Contagem(); i < c; ++i) {
            const QString nome = l.Texto();
            const std::uint8_t tv = l.Byte();
            const QString mn = AjustarSeFloat(tv, l.Texto());
            const QString mx = AjustarSeFloat(tv, l.Texto());
            const QString vd = AjustarSeFloat(tv, l.Texto());
            b.params.AddParam(nome, tv, mn, mx, vd);
        }
        for (std::uint32_t i = 0, c = l.Contagem(); i < c; ++i) {
            const QString nome = l.Texto();
            const std::uint8_t tv = l.Byte();
            const QString mn = AjustarSeFloat(tv, l.Texto());
            const QString mx = AjustarSeFloat(tv, l.Texto());
            const QString vd = AjustarSeFloat(tv, l.Texto());
            const int ta = LerTamanhoArray(l, tv);
            const QString da = comDebug ? l.Texto() : QString();
            b.configs.AddConfig(nome, tv, mn, mx, vd, ta, da);
        }
        for (std::uint32_t i = 0, c = l.Contagem(); i < c; ++i) {
            const QString nome = l.Texto();
            const std::uint8_t tv = l.Byte();
            b.acumuladores.AddAcumulador(nome, tv, LerTamanhoArray(l, tv));
        }
        for (std::uint32_t i = 0, c = l.Contagem(); i < c; ++i) {
            ModuloProjeto* m = b.modulos.AddModulo(l.Texto());
            for (std::uint32_t k = 0, np = l.Contagem(); k < np; ++k) {
                // Read before the call: C++ leaves the order of argument evaluation open, and two
                // reads inside it could swap name and value.
                const QString nome = l.Texto();
                m->AddParam(nome, l.Texto());
            }
        }
        return true;
    } catch (const std::exception& e) {
        if (erro)
            *erro = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace ArquivoBlocoLib
