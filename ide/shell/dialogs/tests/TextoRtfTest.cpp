/*
 * Checks the rich-text reader and writer, LerRtf and EscreverRtf, and the help window that shows
 * such text. Descrever flattens a QTextDocument into one string, so text, paragraphs and
 * formatting are compared in a single step; Ler reads bytes into a new document and describes it.
 * Fixed inputs are compared with expected descriptions, while the round trips compare a document
 * with its own copy after writing and reading. Damaged input has no expected result beyond
 * finishing and surviving such a round trip.
 */
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QUrl>

#include <gtest/gtest.h>

#include "TFormAjuda.h"
#include "TextoRtf.h"

namespace {

// One line per document: paragraphs split by "¶", each opening with its alignment when it is not
// left ("=c ", "=r ", "=j "), then every run as text<attributes>: b, i, u, the font's family and
// size, "#rrggbb" for a colour; a picture as [img WxH].
QString Descrever(const QTextDocument& doc) {
    QStringList blocos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString s;
        // The mask drops the vertical bits. Left alignment leaves no mark, so a paragraph set to
        // left and one with no alignment set describe alike.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            s += "=c ";
        else if (a & Qt::AlignRight)
            s += "=r ";
        else if (a & Qt::AlignJustify)
            s += "=j ";
        if (b.blockFormat().leftMargin() != 0 || b.blockFormat().textIndent() != 0)
            s += QStringLiteral("=li%1,fi%2 ")
                     .arg(b.blockFormat().leftMargin())
                     .arg(b.blockFormat().textIndent());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            // A picture is described by its display size only. Its resource name is left out, so
            // the same picture stored under another name still compares equal.
            if (c.isImageFormat()) {
                const QTextImageFormat im = c.toImageFormat();
                s += QStringLiteral("[img %1x%2]").arg(im.width()).arg(im.height());
                continue;
            }
            QStringList at;
            // Any weight from DemiBold up counts as "b"; the exact weight is not compared.
            if (c.fontWeight() >= QFont::DemiBold)
                at << "b";
            if (c.fontItalic())
                at << "i";
            if (c.fontUnderline())
                at << "u";
            // Text without a family or size of its own is described with the document's default
            // font, as it would be drawn. Only the first family of a list counts.
            const QStringList fam = c.fontFamilies().toStringList();
            at << (fam.isEmpty() ? doc.defaultFont().family() : fam.first());
            at << QString::number(c.fontPointSize() > 0 ? c.fontPointSize() : doc.defaultFont().pointSizeF());
            // NoBrush means that no colour was set, which keeps automatic text apart from text
            // explicitly coloured black.
            if (c.foreground().style() != Qt::NoBrush)
                at << c.foreground().color().name();
            if (c.background().style() != Qt::NoBrush)
                at << "bg" + c.background().color().name();
            s += f.text() + '<' + at.join(' ') + '>';
        }
        blocos << s;
    }
    return blocos.join(QStringLiteral("¶"));
}

QString Ler(const QByteArray& rtf) {
    QTextDocument d;
    LerRtf(rtf, d);
    return Descrever(d);
}

// A header shared by the cases: font 0, the default, is Arial and font 1 Tahoma. The colour table
// opens with an empty entry, so \cf1 is red, \cf2 blue and \cf0 the automatic colour. It sets no
// size, hence the 12 points expected where no \fs appears, which is RTF's default of 24
// half-points.
const QByteArray kCab =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";

struct Caso {
    const char* nome;
    QByteArray rtf;
    QString esperado;
};

TEST(TextoRtf, ReadsTheSubsetOfTheHelpTexts) {
    const Caso casos[] = {
        {"as a rich-text control writes it",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
         "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Editor 1.0;}\\viewkind4\\uc1\\pard\\lang1046\\f0\\fs16 Entrada \\cf1\\b SP"
         "\\cf0\\b0\\par\r\n\\f1\\fs20 Sa\\'edda\\par\r\n}\r\n",
         QString::fromUtf8("Entrada <Tahoma 8>SP<b Tahoma 8 #ff0000>¶Saída<Arial 10>")},
        {"paragraphs, default font and size", kCab + "\\pard\\fs20 Um\\par Dois\\par\n}",
         "Um<Arial 10>¶Dois<Arial 10>"},
        {"styles follow the groups", kCab + "a{\\b b{\\i c}}\\ul d\\ulnone e\\ul0 f}",
         "a<Arial 12>b<b Arial 12>c<b i Arial 12>d<u Arial 12>ef<Arial 12>"},
        {"fonts, sizes and plain", kCab + "\\f1\\fs30\\b x\\plain y}", "x<b Tahoma 15>y<Arial 12>"},
        {"colours; 0 is the automatic one", kCab + "\\cf1 r\\cf2 a\\cf0 c\\highlight1 h}",
         "r<Arial 12 #ff0000>a<Arial 12 #0000ff>c<Arial 12>h<Arial 12 bg#ff0000>"},
        {"Windows-1252 and Unicode escapes", kCab + "a\\'e7\\'e3o \\'80\\u937?\\uc2\\u8364xx!\\uc0\\u8482 .}",
         QString::fromUtf8("ação €Ω€!™.<Arial 12>")},
        {"symbols, tab and line break", kCab + "\\\\\\{\\}\\tab x\\line y\\~z\\emdash}",
         QString::fromUtf8("\\{}\tx\u2028y\u00a0z\u2014<Arial 12>")},
        {"unknown and skipped destinations",
         kCab + "{\\*\\generator Riched20 10.0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
                "{\\*\\novo {\\aninhado x}}{\\field{\\*\\fldinst HYPERLINK \"h\"}{\\fldrslt link}} ok}",
         "link ok<Arial 12>"},
        {"the closing mark of the last paragraph adds none", kCab + "A\\par\\par B\\par\\par}",
         "A<Arial 12>¶¶B<Arial 12>¶"},
        {"alignment and indents, reset by pard",
         kCab + "\\qc c\\par\\pard\\qr r\\par\\pard\\qj\\li300\\fi-150 j\\par\\pard l}",
         "=c c<Arial 12>¶=r r<Arial 12>¶=j =li20,fi-10 j<Arial 12>¶l<Arial 12>"},
        {"a backslash and a line break end the paragraph", kCab + "a\\\nb}", "a<Arial 12>¶b<Arial 12>"},
        {"an unclosed document keeps its text", "{\\rtf1 abc\\b",
         "abc<" + QTextDocument().defaultFont().family() + " 12>"},
        {"what follows the document is ignored", "{\\rtf1 a}}}b{c",
         "a<" + QTextDocument().defaultFont().family() + " 12>"},
        {"a broken escape and a huge binary run stop cleanly", "{\\rtf1 a\\'zq\\bin99999999 xyz}",
         "azq<" + QTextDocument().defaultFont().family() + " 12>"},
        {"plain UTF-8 text", "linha 1\nlinha \xc3\xa9",
         "linha 1<" + QTextDocument().defaultFont().family() + " " +
             QString::number(QTextDocument().defaultFont().pointSizeF()) + ">¶linha é<" +
             QTextDocument().defaultFont().family() + " " +
             QString::number(QTextDocument().defaultFont().pointSizeF()) + ">"},
        {"plain Windows-1252 text", "ol\xe1",
         "olá<" + QTextDocument().defaultFont().family() + " " +
             QString::number(QTextDocument().defaultFont().pointSizeF()) + ">"},
        {"nothing", "", ""},
    };
    // Comparing as std::string lets a failure print readable text; the case name tells which row
    // it was.
    for (const Caso& c : casos)
        EXPECT_EQ(Ler(c.rtf).toStdString(), c.esperado.toStdString()) << c.nome;
}

// Encodes the image in the given format and returns it as hexadecimal digits, the form in which
// \pict carries its data unless \bin is used.
QByteArray Hex(const QImage& img, const char* formato) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b.toHex();
}

TEST(TextoRtf, ReadsPngAndBitmapPicturesAndDropsMetafiles) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A device-independent bitmap: its header, then rows bottom up, each padded to 4 bytes.
    QByteArray dib;
    // Appends the low n bytes of v, least significant first, as bitmap headers store numbers:
    // poe(40, 4) adds 28 00 00 00.
    const auto poe = [&dib](quint32 v, int n) {
        for (int k = 0; k < n; ++k)
            dib += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    // The 40-byte header: its own size, width 2, height 1, one plane and 24 bits per pixel, then
    // six zero fields of 4 bytes. 4+4+4+2+2+24 makes 40.
    poe(40, 4), poe(2, 4), poe(1, 4), poe(1, 2), poe(24, 2);
    poe(0, 4), poe(0, 4), poe(0, 4), poe(0, 4), poe(0, 4), poe(0, 4);
    // Pixels are stored blue first, so ff0000 is blue here. Two pixels take 6 bytes and the row is
    // filled up to 8.
    dib += QByteArray::fromHex("ff0000" /* blue */ "00ff00" /* green */ "0000");
    // The first picture asks for 90 by 60 twips, that is 6 by 4 pixels, and doubles only its
    // width: 12x4. The bitmap gives no size and keeps its own 2x1. The metafile yields nothing.
    // \shppict and \nonshppict are two versions of one picture, so only the first is read; taking
    // both would show it twice.
    const QByteArray rtf = "{\\rtf1 x{\\pict\\pngblip\\picwgoal90\\pichgoal60\\picscalex200 " +
                           Hex(img, "PNG") + "}y{\\pict\\dibitmap0\\wbmbitspixel24 " + dib.toHex() +
                           "}{\\pict\\wmetafile8 0102}{\\*\\shppict{\\pict\\jpegblip " + Hex(img, "JPEG") +
                           "}}{\\nonshppict{\\pict\\pngblip " + Hex(img, "PNG") + "}}z}";
    QTextDocument d;
    LerRtf(rtf, d);
    const QString fam = d.defaultFont().family();
    EXPECT_EQ(Descrever(d),
              "x<" + fam + " 12>[img 12x4]y<" + fam + " 12>[img 2x1][img 3x2]z<" + fam + " 12>");
    QImage lido;
    // Finds the bitmap by its stored width of 2, as the other two pictures are 3 wide.
    for (auto it = d.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat() && lido.isNull()) {
            const QString nome = it.fragment().charFormat().toImageFormat().name();
            if (d.resource(QTextDocument::ImageResource, QUrl(nome)).value<QImage>().width() == 2)
                lido = d.resource(QTextDocument::ImageResource, QUrl(nome)).value<QImage>();
        }
    ASSERT_FALSE(lido.isNull());
    // Blue on the left and green on the right prove both the channel order and the pixel order;
    // swapped channels would turn the blue to red.
    EXPECT_EQ(lido.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(lido.pixelColor(1, 0), QColor(Qt::green));
}

TEST(TextoRtf, WhatTheEditorWritesReadsBackTheSame) {
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(10);
    c.insertText(QString::fromUtf8("Título {x} \\ ação € Ω 😀\t."), f);
    QTextCharFormat g = f;
    g.setFontWeight(QFont::Bold);
    g.setFontItalic(true);
    g.setFontUnderline(true);
    g.setForeground(QColor(0x12, 0x34, 0x56));
    // Half-points can hold this exactly: 14.5 is \fs29.
    g.setFontPointSize(14.5);
    c.insertText(QStringLiteral("negrito"), g);
    QTextCharFormat h;
    h.setFontFamilies({QStringLiteral("Liberation Mono")});
    h.setFontPointSize(8);
    h.setBackground(QColor(Qt::yellow));
    // A line separator breaks the line inside the paragraph and must not come back as a new
    // paragraph.
    c.insertText(QString(QChar::LineSeparator) + "mono", h);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    // The centred paragraph stays empty: its alignment has to survive without any text, and must
    // not leak into the plain paragraph after it.
    c.insertBlock(centro);
    c.insertBlock(QTextBlockFormat());
    QImage img(4, 5, QImage::Format_ARGB32);
    img.fill(Qt::darkGreen);
    d.addResource(QTextDocument::ImageResource, QUrl("figura"), img);
    QTextImageFormat im;
    im.setName("figura");
    // Shown at twice its 4x5 pixels, so the display size has to be carried apart from the
    // picture's own.
    im.setWidth(8);
    im.setHeight(10);
    c.insertImage(im);
    c.insertText("fim", f);
    // The document ends in an empty paragraph, which must survive although the reader lets the
    // last paragraph's closing \par add none.
    c.insertBlock(QTextBlockFormat());

    const QByteArray rtf = EscreverRtf(d);
    // The cast matters where char is signed: a byte such as 0xE7 would be negative and pass the
    // comparison.
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80u) << "the rich text is 7-bit";
    QTextDocument lido;
    LerRtf(rtf, lido);
    EXPECT_EQ(Descrever(lido), Descrever(d));
    EXPECT_EQ(lido.toPlainText(), d.toPlainText());
    EXPECT_EQ(EscreverRtf(lido), rtf) << "writing what was read gives the same bytes";

    QTextDocument vazio;
    QTextDocument lidoVazio;
    LerRtf(EscreverRtf(vazio), lidoVazio);
    EXPECT_TRUE(lidoVazio.isEmpty());
    // An empty QTextDocument still has one block, so reading must not add a second.
    EXPECT_EQ(lidoVazio.blockCount(), 1);
}

// Help texts come from project and library files: damaged bytes must read without a crash or a hang.
TEST(TextoRtf, DamagedTextsStillRead) {
    // The starting text packs together nested groups, both kinds of character escape, a picture, a
    // skipped destination and a binary run, so that random edits land in each of those parts of
    // the reader.
    const QByteArray base =
        kCab + "a{\\b b\\'e7{\\i c\\u937?}}\\par{\\pict\\pngblip 89504e47}\\tab\\line{\\*\\x y}\\bin3 abc}";
    // A fixed seed makes a build repeat the same 2000 inputs, so a failure can be reproduced. The
    // unsigned arithmetic wraps by definition, and the shift drops the low bits, which vary least
    // in such a generator. n must not be zero.
    quint32 semente = 12345;
    const auto aleatorio = [&semente](quint32 n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 8) % n;
    };
    const char simbolos[] = "{}\\'*;0123456789abfuxy -\n";
    for (int i = 0; i < 2000; ++i) {
        QByteArray b = base;
        // One to six edits per input, the count drawn once before the loop. Each removes 8 bytes
        // at most, 48 in all, far fewer than base holds, so b.size() never reaches zero in the
        // draw of pos.
        for (quint32 k = 0, n = 1 + aleatorio(6); k < n; ++k) {
            const int pos = static_cast<int>(aleatorio(static_cast<quint32>(b.size())));
            switch (aleatorio(3)) {
            case 0:
                // The minus 1 leaves out the string's closing zero byte.
                b[pos] = simbolos[aleatorio(sizeof simbolos - 1)];
                break;
            case 1:
                // A run reaching past the end is cut there by QByteArray::remove.
                b.remove(pos, 1 + static_cast<int>(aleatorio(8)));
                break;
            default:
                b.insert(pos, QByteArray(1 + static_cast<int>(aleatorio(4)),
                                         simbolos[aleatorio(sizeof simbolos - 1)]));
            }
        }
        QTextDocument d;
        LerRtf(b, d);
        QTextDocument copia;
        LerRtf(EscreverRtf(d), copia);
        // Nobody can say what damaged bytes should read as, so the check is that whatever was read
        // keeps its text when written and read again.
        ASSERT_EQ(copia.toPlainText(), d.toPlainText()) << b.toStdString();
    }
    QTextDocument fundo;
    // 100,000 groups opened and never closed: a reader that called itself for each one could run
    // out of stack. The text at the bottom must still arrive.
    LerRtf("{\\rtf1 " + QByteArray(100000, '{') + "x", fundo);
    EXPECT_EQ(fundo.toPlainText(), "x");
}

// What is read replaces the user's edits with no undo step to get them back or to take the text
// apart; an edit made after it undoes back to exactly what was read.
TEST(TextoRtf, ReadingIsNoEditToUndo) {
    const struct {
        const char* nome;
        QByteArray rtf;
    } casos[] = {
        {"rich text", kCab + "{\\b T\\'edtulo}\\par Corpo\\par segunda\\par}"},
        {"plain text", "primeira\nsegunda"},
        {"nothing", QByteArray()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTextDocument d;
        // Typing first gives the document an undo history for the reading to discard; without it
        // the checks below would prove nothing.
        QTextCursor(&d).insertText(QStringLiteral("digitado"));
        ASSERT_TRUE(d.isUndoAvailable());
        LerRtf(c.rtf, d);
        const QString lido = Descrever(d);
        EXPECT_FALSE(d.isUndoAvailable());
        EXPECT_FALSE(d.isRedoAvailable());
        EXPECT_FALSE(d.isModified());
        // Undo is called although none is offered, to see that the text really stays put.
        d.undo();
        EXPECT_EQ(Descrever(d), lido);
        QTextCursor fim(&d);
        fim.movePosition(QTextCursor::End);
        fim.insertText(QStringLiteral("!"));
        ASSERT_TRUE(d.isUndoAvailable()) << "the user's edits are undone as before";
        // A single undo must take away the "!" alone and stop at the text that was read.
        d.undo();
        EXPECT_EQ(Descrever(d), lido);
    }
}

TEST(TFormAjuda, ShowsTheHelpReadOnlyWithoutCaret) {
    TFormAjuda f(nullptr, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Um {\\b bloco}\\par}");
    EXPECT_EQ(f.windowTitle(), "Ajuda");
    EXPECT_EQ(f.size(), QSize(594, 422));
    EXPECT_EQ(f.redit->toPlainText(), "Um bloco");
    EXPECT_TRUE(f.redit->isReadOnly());
    f.show();
    // The focus has to rest on the button and not on the text.
    EXPECT_EQ(f.focusWidget(), static_cast<QWidget*>(f.Button1));
    EXPECT_EQ(f.redit->cursorWidth(), 0);
    f.redit->setCursorWidth(1); // as if something had given it back
    // The click has to bring the width back to 0; the check above covers only the state right
    // after show().
    QTest::mouseClick(f.redit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.redit->cursorWidth(), 0);
    QTest::keyClick(f.redit, Qt::Key_A);
    EXPECT_EQ(f.redit->toPlainText(), "Um bloco");
}

} // namespace

// A font name is written so that the reader gives back that very name: tabs, control
// characters, ";", blanks at its ends and characters beyond Windows-1252 included.
TEST(TextoRtf, FontNamesReadBackAsTheyWere) {
    // ";" ends a font table entry in RTF, and braces and the backslash are syntax, so written raw
    // these names would be cut short or break the table. In "\x01Um" the escape ends at the U
    // because it is no hexadecimal digit; a letter from a to f there would become part of it.
    const QStringList nomes = {QStringLiteral("Courier\tNew"),  QString::fromUtf8("Fonte\x01Um"),
                               QStringLiteral("Dois;Pontos"),   QStringLiteral(" Lados "),
                               QString::fromUtf8("Ωmega 字体"), QString::fromUtf8("Ação\u00a0Nbsp"),
                               QStringLiteral("Chave{\\}"),     QStringLiteral("Arial")};
    QTextDocument d;
    QTextCursor c(&d);
    for (const QString& nome : nomes) {
        // Qt joins neighbouring text of equal format into one fragment. Since no two neighbouring
        // names are equal, each "x" stays a fragment of its own and the names can be read back one
        // by one.
        QTextCharFormat f;
        f.setFontFamilies({nome});
        c.insertText(QStringLiteral("x"), f);
    }
    const QByteArray rtf = EscreverRtf(d);
    for (char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80u) << "the rich text is 7-bit";
    QTextDocument lido;
    LerRtf(rtf, lido);
    QStringList lidos;
    // value(0) gives an empty string for a fragment without a family, which then shows up as a
    // difference in the comparison.
    for (QTextBlock b = lido.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            lidos << it.fragment().charFormat().fontFamilies().toStringList().value(0);
    EXPECT_EQ(lidos, nomes) << rtf.toStdString();
    EXPECT_EQ(EscreverRtf(lido), rtf) << "written and read back, the same text";
}
