/*
 * Converts between RTF bytes and a QTextDocument, in both directions. Input that starts with
 * "{\rtf" goes to a one-pass reader, which keeps a stack of group states and edits the document
 * through a cursor; other input is loaded as plain text. The writer walks the document twice:
 * first to collect fonts and colours, because the text refers to them by table index, then to
 * write the paragraphs. The two sides are matched, so a change to how the writer escapes something
 * needs the reader to undo it.
 */
#include "TextoRtf.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "TextoAnsi.h"

namespace {

// Twips per pixel at 96 dots per inch.
constexpr double kTwipsPorPixel = 15.0;

// Built once, on the first call, by decoding each byte value by itself. A byte that decodes to
// nothing becomes "?", a mark that the reverse table in EscritorRtf::Texto relies on to leave such
// bytes out.
const std::array<QChar, 256>& TabelaAnsi() {
    static const std::array<QChar, 256> tabela = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QString s = DeAnsi(QByteArray(1, static_cast<char>(i)));
            t[static_cast<std::size_t>(i)] = s.isEmpty() ? QChar(u'?') : s.at(0);
        }
        return t;
    }();
    return tabela;
}

// The unsigned parameter keeps bytes from 0x80 up as indexes 128 to 255, where a plain char could
// be negative.
QChar CaractereAnsi(unsigned char b) {
    return TabelaAnsi()[b];
}

// Gives 0 to 15, or -1 for another character. Callers use the -1 to skip line breaks in picture
// data and to reject a broken "\'hh".
int ValorHex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII letters alone, whatever the locale: a control word ends at the first byte that is not one.
bool Letra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// Where the content of the current group goes: into the document, nowhere, or into the font table,
// the colour table or the picture being collected.
enum class Destino { Texto, Ignorar, Fontes, Cores, Figura };

// What a group inherits and what its closing brace undoes. "{" pushes a copy and "}" restores it,
// so formatting changed inside a group ends with it. The defaults are also the values that
// "\plain" and "\pard" go back to.
struct Estado {
    Destino destino = Destino::Texto;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    int fonte = -1; // -1: the document's default font
    // Half points, as "\fs" counts them: 24 is 12 points.
    int meiosPontos = 24;
    // Colours are indexes in the colour table; -1 means none was chosen.
    int cor = -1;
    int fundo = -1;
    int uc = 1;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // The three indents are in twips, and a first line may be negative.
    int recuoEsq = 0;
    int recuoDir = 0;
    int primeiraLinha = 0;
};

// Groups that carry no text of the document.
bool DestinoIgnorado(const QByteArray& p) {
    // Compared with the whole control word. A name added here drops its group's text and that of
    // the groups nested in it, since they inherit the destination.
    static const char* const nomes[] = {
        "stylesheet",        "info",         "header",     "headerl",
        "headerr",           "headerf",      "footer",     "footerl",
        "footerr",           "footerf",      "footnote",   "listtable",
        "listoverridetable", "revtbl",       "rsidtbl",    "xmlnstbl",
        "pgdsctbl",          "latentstyles", "themedata",  "colorschememapping",
        "datastore",         "fldinst",      "nonshppict", "objdata",
        "filetbl",           "generator",    "bkmkstart",  "bkmkend",
        "template",          "comment",      "annotation"};
    for (const char* n : nomes)
        if (p == n)
            return true;
    return false;
}

// Reads the bytes once, front to back. Ler handles the braces and sends the rest to LerControle or
// Byte; both lead to Caractere, which gathers characters of equal format into texto_ until
// DescarregarTexto inserts them. An object serves for one reading, and the bytes and document it
// refers to must outlive it.
class LeitorRtf {
public:
    LeitorRtf(const QByteArray& bytes, QTextDocument& documento)
        : b_(bytes), doc_(documento), cursor_(&documento) {}

    void Ler() {
        const qsizetype n = b_.size();
        while (pos_ < n && !fim_) {
            const char c = b_[pos_];
            if (c == '{') {
                ++pos_;
                // The inner group starts from a copy of the outer state, destination included, so
                // a group nested in an ignored one is ignored too.
                pilha_.push_back(est_);
                pular_ = 0;
            } else if (c == '}') {
                ++pos_;
                FecharGrupo();
            } else if (c == '\\') {
                LerControle();
            } else {
                ++pos_;
                // Line breaks in the file are layout; a paragraph ends with "\par".
                if (c != '\r' && c != '\n')
                    Byte(static_cast<unsigned char>(c));
            }
        }
        // The pending run carries its own format in formatoTexto_, since by now the closing brace
        // has restored an outer state.
        DescarregarTexto();
        // When the last paragraph was closed by "\par", only the empty ones recorded after it are
        // still to be added: "a\par\par" gives "a" and one empty paragraph.
        if (!fechado_)
            cursor_.setBlockFormat(FormatoParagrafo());
        else
            for (const QTextBlockFormat& f : vazios_)
                cursor_.insertBlock(f, FormatoCaractere());
    }

private:
    void FecharGrupo() {
        // A closing brace without an open group is passed over.
        if (pilha_.empty())
            return;
        // Kept to compare the destination left with the one returned to.
        const Estado dentro = est_;
        est_ = pilha_.back();
        pilha_.pop_back();
        pular_ = 0;
        // Groups nested inside a picture keep the picture destination, so the image is inserted
        // once, when its outermost group closes. The outer state is already back and formats the
        // paragraph the image may open.
        if (dentro.destino == Destino::Figura && est_.destino != Destino::Figura)
            InserirFigura();
        // Saves a font whose entry ended without ";". After a ";" the name is empty and nothing is
        // stored twice.
        if (dentro.destino == Destino::Fontes && !nomeFonte_.isEmpty())
            GuardarFonte();
        if (pilha_.empty())
            fim_ = true; // the document's own group ended
    }

    // Reads one control symbol (a backslash and a non-letter) or one control word with its
    // optional number and delimiter. For "\fs24 Texto" the word is "fs", the number 24, the blank
    // is swallowed and "Texto" is left to be read as text.
    void LerControle() {
        ++pos_;
        if (pos_ >= b_.size())
            return;
        const char c = b_[pos_];
        if (!Letra(c)) {
            ++pos_;
            switch (c) {
            case '\'': {
                int v = -1;
                if (pos_ + 1 < b_.size()) {
                    const int a = ValorHex(b_[pos_]), d = ValorHex(b_[pos_ + 1]);
                    if (a >= 0 && d >= 0)
                        v = a * 16 + d;
                }
                // Without two hex digits, just the "\'" is dropped and what follows is read as
                // ordinary text.
                if (v < 0)
                    return;
                pos_ += 2;
                // "\'e9" gives 14 * 16 + 9 = 233. Passing it as escaped keeps a "\'3b" in a font
                // name from acting as the ";" that ends the entry.
                Byte(static_cast<unsigned char>(v), true);
                return;
            }
            case '*':
                // Remembered until the next control word, which decides whether the group is
                // skipped.
                asterisco_ = true;
                return;
            case '~':
                // This symbol and the next two are the no-break space, the no-break hyphen and the
                // optional hyphen.
                Caractere(QChar(0x00A0));
                return;
            case '_':
                Caractere(QChar(0x2011));
                return;
            case '-':
                Caractere(QChar(0x00AD));
                return;
            case '\r':
            case '\n':
                // A backslash before a line break means the same as "\par".
                Palavra("par", false, 0);
                return;
            case '\\':
            case '{':
            case '}':
                Byte(static_cast<unsigned char>(c), true);
                return;
            default:
                return;
            }
        }
        const qsizetype inicio = pos_;
        // A word stops at 32 letters; letters beyond that are read as text.
        while (pos_ < b_.size() && Letra(b_[pos_]) && pos_ - inicio < 32)
            ++pos_;
        const QByteArray palavra = b_.mid(inicio, pos_ - inicio);
        bool temParam = false;
        long long param = 0;
        bool negativo = false;
        // A minus sign belongs to the number if a digit follows it, otherwise it stays in the
        // text.
        if (pos_ < b_.size() && b_[pos_] == '-' && pos_ + 1 < b_.size() && Digito(b_[pos_ + 1])) {
            negativo = true;
            ++pos_;
        }
        int digitos = 0;
        while (pos_ < b_.size() && Digito(b_[pos_])) {
            // Ten digits fit in a long long without overflow. Further digits are consumed but not
            // counted, so they do not leak into the text.
            if (digitos++ < 10)
                param = param * 10 + (b_[pos_] - '0');
            temParam = true;
            ++pos_;
        }
        // One blank is the delimiter of the word; a second one is text.
        if (pos_ < b_.size() && b_[pos_] == ' ')
            ++pos_;
        if (negativo)
            param = -param;
        // Brings numbers of up to ten digits into the range of int, so the cast below keeps the
        // value.
        param = std::clamp<long long>(param, -2147483647LL, 2147483647LL);
        // Taken and cleared at once, so that "\*" affects this word and no later one.
        const bool asterisco = asterisco_;
        asterisco_ = false;
        // A "\*" group is skipped as a whole, except "shppict", which wraps a picture the reader
        // wants. Its twin "nonshppict" is on the ignored list, so the same picture is not inserted
        // twice.
        if (asterisco && palavra != "shppict") {
            est_.destino = Destino::Ignorar;
            return;
        }
        Palavra(palavra, temParam, static_cast<int>(param));
    }

    // Acts on one control word. "\bin" comes first whatever the destination, then the tables and
    // pictures handle their own words, and the long chain at the end applies to document text.
    void Palavra(const QByteArray& p, bool temParam, int param) {
        if (p == "bin") {
            // The bytes after "\bin" are raw and may contain braces or backslashes, so they are
            // stepped over even in an ignored group. The count is limited to what is left of the
            // input.
            const qsizetype n = std::clamp<qsizetype>(param, 0, b_.size() - pos_);
            if (est_.destino == Destino::Figura)
                dadosFigura_ += b_.mid(pos_, n);
            pos_ += n;
            return;
        }
        switch (est_.destino) {
        case Destino::Ignorar:
            return;
        case Destino::Fontes:
            if (p == "f") {
                // A new number while a name is pending means the former entry had no ";": it is
                // stored under its own number first.
                if (!nomeFonte_.isEmpty())
                    GuardarFonte();
                fonteEmDefinicao_ = param;
            } else if (p == "u") {
                // A font name beyond Windows-1252, as the writer escapes it.
                CaractereFonte(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)), true);
                // Byte drops this many fallback characters from the name.
                pular_ = est_.uc;
            } else if (p == "tab") {
                // Marked as escaped, so that GuardarFonte does not trim it as layout.
                CaractereFonte(u'\t', true);
            }
            return;
        case Destino::Cores:
            if (p == "red") {
                corAtual_.setRed(std::clamp(param, 0, 255));
                // Tells an entry with components, black included, from an empty one.
                temCor_ = true;
            }
            if (p == "green") {
                corAtual_.setGreen(std::clamp(param, 0, 255));
                temCor_ = true;
            }
            if (p == "blue") {
                corAtual_.setBlue(std::clamp(param, 0, 255));
                temCor_ = true;
            }
            return;
        case Destino::Figura:
            PalavraFigura(p, param);
            return;
        case Destino::Texto:
            break;
        }
        if (pular_ > 0) {
            --pular_;
            return;
        }
        // A toggle without a number switches on, and with 0 switches off: "\b" and "\b0".
        const bool liga = !temParam || param != 0;
        if (p == "fonttbl") {
            // Set in the current state, so the destination ends with the brace of the table's
            // group.
            est_.destino = Destino::Fontes;
            nomeFonte_.clear();
            escapadoFonte_.clear();
        } else if (p == "colortbl") {
            est_.destino = Destino::Cores;
            corAtual_ = QColor(0, 0, 0);
            temCor_ = false;
        } else if (p == "pict") {
            est_.destino = Destino::Figura;
            figura_ = Figura{};
            dadosFigura_.clear();
            hexFigura_.clear();
        } else if (DestinoIgnorado(p)) {
            est_.destino = Destino::Ignorar;
        } else if (p == "deff") {
            fonteDefault_ = param;
        } else if (p == "par" || p == "sect" || p == "page") {
            Paragrafo();
        } else if (p == "line") {
            Caractere(QChar::LineSeparator);
        } else if (p == "tab") {
            Caractere(u'\t');
        } else if (p == "u") {
            // The number is a signed 16-bit value, so a negative one is shifted up: -3913 + 65536
            // = 61623, which is U+F0B7.
            Caractere(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            pular_ = est_.uc;
        } else if (p == "uc") {
            est_.uc = std::max(0, param);
        } else if (p == "b") {
            est_.negrito = liga;
        } else if (p == "i") {
            est_.italico = liga;
        } else if (p == "ulnone") {
            est_.sublinhado = false;
        } else if (p.startsWith("ul") && p != "ulc") {
            est_.sublinhado = liga;
        } else if (p == "plain") {
            // Resets the character properties and leaves alignment and indents alone. Font -1
            // falls back to the one named by "\deff".
            const Estado padrao;
            est_.negrito = est_.italico = est_.sublinhado = false;
            est_.fonte = padrao.fonte;
            est_.meiosPontos = padrao.meiosPontos;
            est_.cor = est_.fundo = -1;
        } else if (p == "f") {
            est_.fonte = param;
        } else if (p == "fs") {
            if (param > 0)
                est_.meiosPontos = param;
        } else if (p == "cf") {
            est_.cor = param;
        } else if (p == "highlight" || p == "cb") {
            est_.fundo = param;
        } else if (p == "pard") {
            // The counterpart of "\plain": paragraph properties are reset and character formatting
            // stays.
            const Estado padrao;
            est_.alinhamento = padrao.alinhamento;
            est_.recuoEsq = est_.recuoDir = est_.primeiraLinha = 0;
        } else if (p == "ql") {
            est_.alinhamento = Qt::AlignLeft;
        } else if (p == "qc") {
            est_.alinhamento = Qt::AlignHCenter;
        } else if (p == "qr") {
            est_.alinhamento = Qt::AlignRight;
        } else if (p == "qj") {
            est_.alinhamento = Qt::AlignJustify;
        } else if (p == "li") {
            est_.recuoEsq = param;
        } else if (p == "ri") {
            est_.recuoDir = param;
        } else if (p == "fi") {
            est_.primeiraLinha = param;
        } else if (p == "emdash") {
            Caractere(QChar(0x2014));
        } else if (p == "endash") {
            Caractere(QChar(0x2013));
        } else if (p == "bullet") {
            Caractere(QChar(0x2022));
        } else if (p == "lquote") {
            Caractere(QChar(0x2018));
        } else if (p == "rquote") {
            Caractere(QChar(0x2019));
        } else if (p == "ldblquote") {
            Caractere(QChar(0x201C));
        } else if (p == "rdblquote") {
            Caractere(QChar(0x201D));
        } else if (p == "emspace" || p == "enspace" || p == "qmspace") {
            // Wide and narrow spaces become an ordinary blank.
            Caractere(u' ');
        }
    }

    // A byte of text, or of a table's entry; `escapado` for "\'hh" and "\\", "\{", "\}".
    void Byte(unsigned char c, bool escapado = false) {
        switch (est_.destino) {
        case Destino::Ignorar:
            return;
        case Destino::Fontes:
            if (pular_ > 0)
                --pular_;
            else if (c == ';' && !escapado)
                GuardarFonte();
            else
                CaractereFonte(CaractereAnsi(c), escapado);
            return;
        case Destino::Cores:
            if (c == ';') {
                // An entry without components is stored as an invalid colour to hold its index. In
                // "{\colortbl ;\red255\green0\blue0;}" index 0 is the automatic colour and index 1
                // is red.
                cores_.push_back(temCor_ ? corAtual_ : QColor());
                corAtual_ = QColor(0, 0, 0);
                temCor_ = false;
            }
            return;
        case Destino::Figura:
            // Hex digits are collected here and decoded when the picture's group closes.
            hexFigura_ += static_cast<char>(c);
            return;
        case Destino::Texto:
            break;
        }
        if (pular_ > 0) {
            --pular_;
            return;
        }
        Caractere(CaractereAnsi(c));
    }

    // The single way for a character into the document. It opens a paragraph if the last was
    // closed, then joins the character to the pending run, or inserts that run first when the
    // format differs.
    void Caractere(QChar c) {
        if (est_.destino != Destino::Texto)
            return;
        AbrirParagrafo();
        const QTextCharFormat f = FormatoCaractere();
        if (!texto_.isEmpty() && f != formatoTexto_)
            DescarregarTexto();
        formatoTexto_ = f;
        texto_ += c;
    }

    void DescarregarTexto() {
        if (texto_.isEmpty())
            return;
        cursor_.insertText(texto_, formatoTexto_);
        texto_.clear();
    }

    // The paragraph ended by "\par" stays open until something follows it, so that the closing
    // mark of the last paragraph adds no empty one.
    void Paragrafo() {
        // The pending text belongs to the paragraph that ends here, so it goes in before the block
        // is closed.
        DescarregarTexto();
        if (!fechado_) {
            // The state at "\par" decides the format, so an alignment word that comes after the
            // text still counts.
            cursor_.setBlockFormat(FormatoParagrafo());
            fechado_ = true;
        } else {
            // A further "\par" with nothing between is an empty paragraph; its format is kept
            // because the state may change before it is inserted.
            vazios_.push_back(FormatoParagrafo());
        }
    }

    void AbrirParagrafo() {
        if (!fechado_)
            return;
        // Empty paragraphs go in first, in their order, then the one about to receive content:
        // "a\par\par b" gives three blocks.
        for (const QTextBlockFormat& f : vazios_)
            cursor_.insertBlock(f, FormatoCaractere());
        vazios_.clear();
        cursor_.insertBlock(FormatoParagrafo(), FormatoCaractere());
        fechado_ = false;
    }

    QTextCharFormat FormatoCaractere() const {
        QTextCharFormat f;
        // A number missing from the font table yields an empty name, and the family is then left
        // unset.
        const QString familia = fontes_.value(est_.fonte < 0 ? fonteDefault_ : est_.fonte);
        if (!familia.isEmpty())
            f.setFontFamilies(QStringList{familia});
        // Half points to points: 21 gives 10.5.
        f.setFontPointSize(est_.meiosPontos / 2.0);
        f.setFontWeight(est_.negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(est_.italico);
        f.setFontUnderline(est_.sublinhado);
        // An index outside the table, or one of an entry without components, leaves the colour
        // unset.
        if (est_.cor >= 0 && est_.cor < cores_.size() && cores_[est_.cor].isValid())
            f.setForeground(cores_[est_.cor]);
        if (est_.fundo >= 0 && est_.fundo < cores_.size() && cores_[est_.fundo].isValid())
            f.setBackground(cores_[est_.fundo]);
        return f;
    }

    QTextBlockFormat FormatoParagrafo() const {
        QTextBlockFormat f;
        f.setAlignment(est_.alinhamento);
        // Twips to pixels: 720 / 15 = 48.
        if (est_.recuoEsq != 0)
            f.setLeftMargin(est_.recuoEsq / kTwipsPorPixel);
        if (est_.recuoDir != 0)
            f.setRightMargin(est_.recuoDir / kTwipsPorPixel);
        if (est_.primeiraLinha != 0)
            f.setTextIndent(est_.primeiraLinha / kTwipsPorPixel);
        return f;
    }

    void CaractereFonte(QChar c, bool escapado) {
        // The name and its flags grow together, so flag i belongs to character i.
        nomeFonte_ += c;
        escapadoFonte_.push_back(escapado);
    }

    // Blanks around the name are the writer's layout, unless they were escaped: then they are
    // part of the name.
    void GuardarFonte() {
        // Text that follows no "\f" number has no entry to go to and is discarded.
        if (fonteEmDefinicao_ >= 0) {
            qsizetype de = 0, ate = nomeFonte_.size();
            const auto solto = [&](qsizetype i) {
                return nomeFonte_[i].isSpace() && !escapadoFonte_[static_cast<std::size_t>(i)];
            };
            while (de < ate && solto(de))
                ++de;
            while (ate > de && solto(ate - 1))
                --ate;
            fontes_.insert(fonteEmDefinicao_, nomeFonte_.mid(de, ate - de));
        }
        nomeFonte_.clear();
        escapadoFonte_.clear();
        fonteEmDefinicao_ = -1;
    }

    enum class TipoFigura { Nenhum, Png, Jpeg, Dib };
    struct Figura {
        // Nenhum covers the kinds that are not decoded here, and a picture of that kind inserts
        // nothing.
        TipoFigura tipo = TipoFigura::Nenhum;
        // The goal sizes are in twips, with 0 for not given, and the scales are percentages.
        int larguraMeta = 0;
        int alturaMeta = 0;
        int escalaX = 100;
        int escalaY = 100;
    };

    void PalavraFigura(const QByteArray& p, int param) {
        if (p == "pngblip")
            figura_.tipo = TipoFigura::Png;
        else if (p == "jpegblip")
            figura_.tipo = TipoFigura::Jpeg;
        else if (p == "dibitmap")
            figura_.tipo = TipoFigura::Dib;
        else if (p == "wmetafile" || p == "emfblip" || p == "macpict" || p == "wbitmap")
            figura_.tipo = TipoFigura::Nenhum;
        else if (p == "picwgoal")
            figura_.larguraMeta = param;
        else if (p == "pichgoal")
            figura_.alturaMeta = param;
        else if (p == "picscalex")
            figura_.escalaX = param;
        else if (p == "picscaley")
            figura_.escalaY = param;
    }

    void InserirFigura() {
        // Starts with the bytes that came through "\bin"; those written in hex are appended below.
        QByteArray dados = dadosFigura_;
        // Holds the first digit of a pair, or -1 while waiting for one. For "4D" it holds 4, and
        // then 4 * 16 + 13 = 77 is added.
        int alto = -1;
        for (char c : std::as_const(hexFigura_)) {
            const int v = ValorHex(c);
            if (v < 0)
                continue;
            if (alto < 0) {
                alto = v;
            } else {
                dados += static_cast<char>(alto * 16 + v);
                alto = -1;
            }
        }
        dadosFigura_.clear();
        hexFigura_.clear();
        QImage imagem;
        switch (figura_.tipo) {
        case TipoFigura::Png:
            imagem.loadFromData(dados, "PNG");
            break;
        case TipoFigura::Jpeg:
            imagem.loadFromData(dados, "JPEG");
            break;
        case TipoFigura::Dib: {
            // A bitmap without its file header: give it one.
            if (dados.size() < 40)
                break;
            // Reads a little-endian number. The size test above guarantees 40 bytes, and the last
            // one used is at offset 35.
            const auto u32 = [&](int i) {
                return static_cast<quint32>(static_cast<unsigned char>(dados[i])) |
                       static_cast<quint32>(static_cast<unsigned char>(dados[i + 1])) << 8 |
                       static_cast<quint32>(static_cast<unsigned char>(dados[i + 2])) << 16 |
                       static_cast<quint32>(static_cast<unsigned char>(dados[i + 3])) << 24;
            };
            const quint32 cabecalho = u32(0);
            const quint32 bits = static_cast<quint16>(static_cast<unsigned char>(dados[14]) |
                                                      static_cast<unsigned char>(dados[15]) << 8);
            // The header's count of palette colours. With 8 bits or fewer, 0 stands for a full
            // palette, which is 256 entries at 8 bits.
            quint32 paleta = u32(32);
            if (paleta == 0 && bits <= 8)
                paleta = 1u << bits;
            // Offset of the pixels: file header, information header, then four bytes per palette
            // entry. With 40 header bytes and 256 colours it is 14 + 40 + 1024 = 1078.
            const quint32 inicio = 14 + cabecalho + paleta * 4;
            const quint32 total = 14 + static_cast<quint32>(dados.size());
            QByteArray bmp("BM");
            const auto poe = [&bmp](quint32 v, int bytes) {
                for (int k = 0; k < bytes; ++k)
                    bmp += static_cast<char>((v >> (8 * k)) & 0xFF);
            };
            poe(total, 4);
            poe(0, 4); // two reserved words
            poe(inicio, 4);
            imagem.loadFromData(bmp + dados, "BMP");
            break;
        }
        case TipoFigura::Nenhum:
            break;
        }
        // Tested before a paragraph is opened, so a picture that cannot be decoded leaves no
        // trace.
        if (imagem.isNull())
            return;
        AbrirParagrafo();
        // Text read before the picture must be in the document first, or the image would be placed
        // ahead of it.
        DescarregarTexto();
        // The counter gives each picture its own resource name; a repeated name would replace the
        // earlier image.
        const QString nome = QStringLiteral("rtf-figura-%1").arg(++figuras_);
        doc_.addResource(QTextDocument::ImageResource, QUrl(nome), imagem);
        QTextImageFormat f;
        f.setName(nome);
        // A goal of 1440 twips is 96 pixels, and a scale of 50 then makes it 48. Without a goal
        // the image's own pixel size is scaled.
        const double largura =
            figura_.larguraMeta > 0 ? figura_.larguraMeta / kTwipsPorPixel : imagem.width();
        const double altura = figura_.alturaMeta > 0 ? figura_.alturaMeta / kTwipsPorPixel : imagem.height();
        f.setWidth(largura * figura_.escalaX / 100.0);
        f.setHeight(altura * figura_.escalaY / 100.0);
        cursor_.insertImage(f);
    }

    const QByteArray& b_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    bool fim_ = false;
    bool asterisco_ = false;
    int pular_ = 0;
    Estado est_;
    std::vector<Estado> pilha_;
    QHash<int, QString> fontes_;
    int fonteDefault_ = 0;
    // Number of the font entry being read, or -1 between entries.
    int fonteEmDefinicao_ = -1;
    QString nomeFonte_;
    std::vector<bool> escapadoFonte_;
    QList<QColor> cores_;
    QColor corAtual_;
    bool temCor_ = false;
    Figura figura_;
    QByteArray hexFigura_;
    QByteArray dadosFigura_;
    int figuras_ = 0;
    // The run not yet inserted, with its format in the next member.
    QString texto_;
    QTextCharFormat formatoTexto_;
    // True after a "\par" until something follows it. Code that inserts content has to call
    // AbrirParagrafo first.
    bool fechado_ = false;
    std::vector<QTextBlockFormat> vazios_;
};

// ---- writing ----

QString Familia(const QTextCharFormat& f, const QTextDocument& doc) {
    // Used by Tabelas and by Formato alike: both must arrive at the same name, or the index lookup
    // in Formato would fail.
    const QStringList familias = f.fontFamilies().toStringList();
    if (!familias.isEmpty() && !familias.first().isEmpty())
        return familias.first();
    return doc.defaultFont().family();
}

// Falls back to the document's default size, then to 12 points, since a font sized in pixels
// reports no point size. 10.5 points give 21.
int MeiosPontos(const QTextCharFormat& f, const QTextDocument& doc) {
    double pt = f.fontPointSize();
    if (pt <= 0)
        pt = doc.defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    return static_cast<int>(std::lround(pt * 2));
}

// A format without a brush gives an invalid colour, which the writer takes as the automatic one.
QColor Cor(const QBrush& b) {
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

// Builds the output in saida_ and tracks the formatting already in force there, so that each run
// writes just what differs. An object serves for one Escrever.
class EscritorRtf {
public:
    explicit EscritorRtf(const QTextDocument& doc) : doc_(doc) {}

    QByteArray Escrever() {
        // Must come first: the tables are written before the text, and their order fixes the
        // numbers used in it.
        Tabelas();
        saida_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fontes_.size(); ++i) {
            saida_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            NomeFonte(fontes_[i]);
            saida_ += ";}";
        }
        saida_ += "}\n";
        if (!cores_.isEmpty()) {
            // The lone ";" is entry 0, the automatic colour, so the colour at position i of cores_
            // is written as i + 1.
            saida_ += "{\\colortbl ;";
            for (const QColor c : cores_)
                saida_ += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                          "\\blue" + QByteArray::number(c.blue()) + ';';
            saida_ += "}\n";
        }
        for (QTextBlock bloco = doc_.begin(); bloco.isValid(); bloco = bloco.next()) {
            // Paragraph formatting starts afresh in each block, while character formatting carries
            // over from the one before.
            Paragrafo(bloco.blockFormat());
            for (auto it = bloco.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid())
                    continue;
                const QTextCharFormat f = frag.charFormat();
                if (f.isImageFormat()) {
                    Figura(f.toImageFormat());
                    continue;
                }
                Formato(f);
                for (QChar c : frag.text())
                    Texto(c);
            }
            Controle("par");
            // The line break already ends the "\par", so no delimiter is owed.
            saida_ += '\n';
            espaco_ = false;
        }
        saida_ += "}\n";
        return saida_;
    }

private:
    void Tabelas() {
        for (QTextBlock bloco = doc_.begin(); bloco.isValid(); bloco = bloco.next())
            for (auto it = bloco.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                const QString familia = Familia(f, doc_);
                // A font or colour takes its place by first appearance and is listed once.
                if (!fontes_.contains(familia))
                    fontes_ << familia;
                for (const QColor& c : {Cor(f.foreground()), Cor(f.background())})
                    if (c.isValid() && !cores_.contains(c.rgb()))
                        cores_ << c.rgb();
            }
        // A document without text still needs one entry for "\deff0" to refer to.
        if (fontes_.isEmpty())
            fontes_ << doc_.defaultFont().family();
    }

    // A font name the reader gives back as it is: control characters, ";" and blanks at its ends
    // as "\'hh" (a control word would be dropped or end the name), the rest as any text.
    void NomeFonte(const QString& nome) {
        // The header written before the name already ends with the delimiting blank.
        espaco_ = false;
        for (qsizetype k = 0; k < nome.size(); ++k) {
            const QChar c = nome[k];
            const char16_t u = c.unicode();
            // The reader trims plain blanks at either end of a name, so those must be written
            // escaped.
            const bool borda = (k == 0 || k == nome.size() - 1) && c.isSpace();
            if (u < 0x20 || u == 0x7F || u == u';' || (borda && u < 0x80)) {
                static const char* hex = "0123456789abcdef";
                saida_ += "\\'";
                saida_ += hex[u >> 4];
                saida_ += hex[u & 15];
                espaco_ = false;
            } else if (u >= 0x80 &&
                       (c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)) {
                Controle("u", static_cast<int>(static_cast<short>(u)));
                saida_ += '?';
                espaco_ = false;
            } else {
                Texto(c);
            }
        }
    }

    void Controle(const char* palavra, std::optional<int> param = std::nullopt) {
        saida_ += '\\';
        saida_ += palavra;
        if (param)
            saida_ += QByteArray::number(*param);
        // The delimiter is left owing instead of written: Texto adds the blank if a plain
        // character comes next. Thus bold "abc" becomes "\b abc", while "\b" before "\i" needs
        // none.
        espaco_ = true;
    }

    void Paragrafo(const QTextBlockFormat& f) {
        Controle("pard");
        // The mask removes the vertical flags. Left alignment writes nothing, being what "\pard"
        // restores.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            Controle("qc");
        else if (a & Qt::AlignRight)
            Controle("qr");
        else if (a & Qt::AlignJustify)
            Controle("qj");
        // Pixels to whole twips: 48 gives 720. Zero values are omitted, since "\pard" has already
        // reset them.
        const auto twips = [](double px) { return static_cast<int>(std::lround(px * kTwipsPorPixel)); };
        if (twips(f.leftMargin()) != 0)
            Controle("li", twips(f.leftMargin()));
        if (twips(f.rightMargin()) != 0)
            Controle("ri", twips(f.rightMargin()));
        if (twips(f.textIndent()) != 0)
            Controle("fi", twips(f.textIndent()));
    }

    // Writes a control word for each property that differs from the last one written. The members
    // start at -1, which equals no real value, so the first run states its whole format.
    void Formato(const QTextCharFormat& f) {
        const int fonte = static_cast<int>(fontes_.indexOf(Familia(f, doc_)));
        if (fonte != fonte_)
            Controle("f", fonte_ = fonte);
        const int tamanho = MeiosPontos(f, doc_);
        if (tamanho != tamanho_)
            Controle("fs", tamanho_ = tamanho);
        // An int, so that it can be compared with the -1 of a state not yet written. DemiBold and
        // heavier are written as bold, the one heavy weight RTF's "\b" can express.
        const int negrito = f.fontWeight() >= QFont::DemiBold;
        if (negrito != negrito_) {
            negrito ? Controle("b") : Controle("b", 0);
            negrito_ = negrito;
        }
        const int italico = f.fontItalic();
        if (italico != italico_) {
            italico ? Controle("i") : Controle("i", 0);
            italico_ = italico;
        }
        const int sublinhado = f.fontUnderline();
        if (sublinhado != sublinhado_) {
            sublinhado ? Controle("ul") : Controle("ulnone");
            sublinhado_ = sublinhado;
        }
        const QColor frente = Cor(f.foreground());
        // Shifted by one because entry 0 is the automatic colour; writing 0 also cancels a colour
        // set by an earlier run.
        const int cor = frente.isValid() ? static_cast<int>(cores_.indexOf(frente.rgb())) + 1 : 0;
        if (cor != cor_)
            Controle("cf", cor_ = cor);
        const QColor atras = Cor(f.background());
        const int fundo = atras.isValid() ? static_cast<int>(cores_.indexOf(atras.rgb())) + 1 : 0;
        if (fundo != fundo_)
            Controle("highlight", fundo_ = fundo);
    }

    void Texto(QChar c) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            Controle("tab");
            return;
        }
        if (c == QChar::LineSeparator) {
            Controle("line");
            return;
        }
        if (u == 0x00A0) {
            saida_ += "\\~";
            // A control symbol ends by itself, so no blank is owed after it.
            espaco_ = false;
            return;
        }
        if (u == u'\\' || u == u'{' || u == u'}') {
            saida_ += '\\';
            saida_ += static_cast<char>(u);
            espaco_ = false;
            return;
        }
        if (u >= 0x20 && u < 0x7F) {
            // Without this blank a letter or digit would be read as part of the control word
            // before it.
            if (espaco_)
                saida_ += ' ';
            saida_ += static_cast<char>(u);
            espaco_ = false;
            return;
        }
        // Character to byte for the upper half of the code page, built once. Bytes marked "?" have
        // no character and are left out.
        static const QHash<char16_t, unsigned char> reversa = [] {
            QHash<char16_t, unsigned char> r;
            for (int i = 0x80; i < 256; ++i) {
                const QChar q = CaractereAnsi(static_cast<unsigned char>(i));
                if (q != u'?')
                    r.insert(q.unicode(), static_cast<unsigned char>(i));
            }
            return r;
        }();
        const auto it = reversa.constFind(u);
        if (it != reversa.constEnd()) {
            static const char* hex = "0123456789abcdef";
            saida_ += "\\'";
            saida_ += hex[*it >> 4];
            saida_ += hex[*it & 15];
            espaco_ = false;
            return;
        }
        // Written as a signed 16-bit number, as the reader expects: U+F0B7 is 61623 and becomes
        // -3913.
        Controle("u", static_cast<int>(static_cast<short>(u)));
        saida_ += '?';
        espaco_ = false;
    }

    void Figura(const QTextImageFormat& f) {
        // The image may be stored as a QImage or a QPixmap, so both are tried; if neither gives an
        // image, nothing is written.
        const QVariant recurso = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage imagem = recurso.value<QImage>();
        if (imagem.isNull())
            imagem = recurso.value<QPixmap>().toImage();
        if (imagem.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture is encoded as PNG whatever its source, which matches the "\pngblip" below.
        if (!imagem.save(&buffer, "PNG"))
            return;
        // The size set in the format wins over the pixel size. It goes out as the goal in twips:
        // 96 pixels are 1440.
        const double largura = f.width() > 0 ? f.width() : imagem.width();
        const double altura = f.height() > 0 ? f.height() : imagem.height();
        saida_ += "{\\pict\\pngblip\\picw" + QByteArray::number(imagem.width()) + "\\pich" +
                  QByteArray::number(imagem.height()) + "\\picwgoal" +
                  QByteArray::number(std::lround(largura * kTwipsPorPixel)) + "\\pichgoal" +
                  QByteArray::number(std::lround(altura * kTwipsPorPixel)) + '\n';
        const QByteArray hex = png.toHex();
        // Lines of 128 digits hold 64 bytes each; the reader skips the breaks between them.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            saida_ += hex.mid(i, 128) + '\n';
        saida_ += '}';
        espaco_ = false;
    }

    const QTextDocument& doc_;
    QByteArray saida_;
    QStringList fontes_;
    QList<QRgb> cores_;
    // True while the output ends in a control word that still lacks its delimiter.
    bool espaco_ = false;
    // From here on, the formatting in force in the output; -1 means nothing written yet.
    int fonte_ = -1;
    int tamanho_ = -1;
    int negrito_ = -1;
    int italico_ = -1;
    int sublinhado_ = -1;
    int cor_ = -1;
    int fundo_ = -1;
};

// Blanks and line breaks before the opening brace are tolerated.
bool ComecaRtf(const QByteArray& b) {
    qsizetype i = 0;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\r' || b[i] == '\n' || b[i] == '\t'))
        ++i;
    return b.mid(i, 5) == "{\\rtf";
}

void LerConteudoRtf(const QByteArray& rtf, QTextDocument& documento) {
    // Cleared before the tests, so empty input leaves an empty document.
    documento.clear();
    if (rtf.isEmpty())
        return;
    if (!ComecaRtf(rtf)) {
        // Stateless makes a sequence cut off at the end count as an error as well.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString texto = utf8.decode(rtf);
        // Bytes that are not valid UTF-8 are decoded again as ANSI: a lone 0xE9 before a blank
        // fails the first attempt and is read by DeAnsi.
        if (utf8.hasError())
            texto = DeAnsi(rtf);
        documento.setPlainText(texto);
        return;
    }
    LeitorRtf(rtf, documento).Ler();
}

} // namespace

void LerRtf(const QByteArray& rtf, QTextDocument& documento) {
    // The reader builds the text by edits: none of them is the user's to undo, and what was read
    // is the document unchanged.
    const bool desfazer = documento.isUndoRedoEnabled();
    // Turning undo off also clears the document's undo history, so edits made before the load
    // cannot be undone either.
    documento.setUndoRedoEnabled(false);
    LerConteudoRtf(rtf, documento);
    documento.setUndoRedoEnabled(desfazer);
    documento.setModified(false);
}

QByteArray EscreverRtf(const QTextDocument& documento) {
    return EscritorRtf(documento).Escrever();
}
