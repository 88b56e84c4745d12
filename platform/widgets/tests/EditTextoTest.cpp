// The one kind of text editor: whatever the clipboard or a drop holds, it takes plain text or
// nothing, pasted with the keys or dropped, in the plain and in the formatted editor.

#include <gtest/gtest.h>

#include <memory>

#include <QTest>

#include "AplicacaoTeste.h"
#include "CasosColagem.h"
#include "EditTexto.h"

namespace {

using widgets::EditTexto;
using widgets::EditTextoRico;

// Lets one loop drive both editors through QWidget. The functions cast back to the concrete class,
// so texto and vista may only be given a widget made by criar of the same row.
struct Tipo {
    const char* nome;
    std::function<std::unique_ptr<QWidget>()> criar;
    std::function<QString(QWidget*)> texto;
    std::function<QWidget*(QWidget*)> vista;
};

const Tipo kTipos[] = {
    {"plain", [] { return std::make_unique<EditTexto>(); },
     [](QWidget* w) { return static_cast<EditTexto*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<EditTexto*>(w)->viewport(); }},
    {"formatted",
     [] {
         auto e = std::make_unique<EditTextoRico>();
         // Markup is allowed on purpose: plain text must then come from the editor's own handling
         // of the data, not from this switch being off.
         e->setAcceptRichText(true);
         return e;
     },
     [](QWidget* w) { return static_cast<EditTextoRico*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<EditTextoRico*>(w)->viewport(); }},
};

// An editor shown and focused, as the user finds it.
std::unique_ptr<QWidget> Mostrado(const Tipo& tipo) {
    auto e = tipo.criar();
    e->resize(300, 200);
    e->show();
    e->activateWindow();
    e->setFocus();
    // An EXPECT, since gtest's ASSERT macros return nothing and cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    return e;
}

// Two ways in, two editors and seven cases make 28 passes. The cleared clipboard has no data to
// drop, so Soltar returns at once and the editor stays empty, as that case expects.
TEST(EditTexto, TakesOnlyTextPastedOrDropped) {
    teste::AplicacaoTeste();
    const struct {
        const char* nome;
        std::function<void(const Tipo&, QWidget*, const colagem::Caso&)> levar;
    } vias[] = {
        {"Ctrl+V",
         [](const Tipo&, QWidget* e, const colagem::Caso& caso) {
             colagem::NaAreaDeTransferencia(caso);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"drop", [](const Tipo& tipo, QWidget* e,
                    const colagem::Caso& caso) { colagem::Soltar(tipo.vista(e), caso); }},
    };
    for (const auto& via : vias)
        for (const Tipo& tipo : kTipos)
            for (const colagem::Caso& caso : colagem::Casos()) {
                SCOPED_TRACE(std::string(via.nome) + ", " + tipo.nome + ", " + caso.nome);
                // A new, empty editor each time, so the text compared comes from this one paste or
                // drop.
                const auto e = Mostrado(tipo);
                via.levar(tipo, e.get(), caso);
                EXPECT_EQ(tipo.texto(e.get()), caso.esperado);
            }
}

// Pasted markup brings its words, never its bold or pictures; the text takes the format at the
// caret as typed text does, and one undo takes the paste back.
TEST(EditTexto, MarkupPastedIntoFormattedTextTakesTheCaretsFormat) {
    teste::AplicacaoTeste();
    EditTextoRico e;
    e.setAcceptRichText(true);
    e.setHtml(QStringLiteral("<i>antes </i>"));
    // The caret goes behind the italic word, whose format the pasted text is to take.
    e.moveCursor(QTextCursor::End);
    auto* m = new QMimeData;
    m->setHtml(QStringLiteral("<b>forte</b><img src=\"x.png\">"));
    // The clipboard owns the data from here on, so m is not deleted.
    QGuiApplication::clipboard()->setMimeData(m);
    e.paste();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("antes forte"));
    QTextCursor c(e.document());
    // A cursor reports the format of the character before it, so at the end of the text this is
    // the last letter of the pasted word.
    c.setPosition(e.toPlainText().size());
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_LT(c.charFormat().fontWeight(), QFont::DemiBold);
    const QString html = e.toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("font-weight:700")) || html.contains(QStringLiteral("<img")))
        << html.toStdString();
    e.undo();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("antes "));
}

TEST(EditTexto, ReadOnlyEditorsTakeNothing) {
    teste::AplicacaoTeste();
    for (const Tipo& tipo : kTipos) {
        SCOPED_TRACE(tipo.nome);
        const auto e = Mostrado(tipo);
        // The editor is held as a QWidget, so the property here and the paste slot below are
        // reached by name, which both classes have.
        e->setProperty("readOnly", true);
        const colagem::Caso texto{"text",
                                  [] {
                                      auto* m = new QMimeData;
                                      m->setText(QStringLiteral("texto"));
                                      return m;
                                  },
                                  QStringLiteral("texto")};
        colagem::NaAreaDeTransferencia(texto);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        // The slot is called directly besides the key and the drop, so that no way in depends on
        // another one refusing.
        QMetaObject::invokeMethod(e.get(), "paste");
        colagem::Soltar(tipo.vista(e.get()), texto);
        // Compared with an empty text, not with the case's esperado, which is what an editor open
        // to writing would hold.
        EXPECT_EQ(tipo.texto(e.get()), QString());
    }
}

} // namespace
