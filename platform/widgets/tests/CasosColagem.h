#pragma once

// What the clipboard or a drop may bring to a text editor, and the text each must leave in an empty
// editor: shared by the editors' own tests, the packages' pages and the journeys.

#include <functional>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace colagem {

struct Caso {
    const char* nome;
    // New mime data each call; null: the clipboard is cleared (its owner went away).
    std::function<QMimeData*()> dados;
    QString esperado;
};

// Lines of words, long enough to show that nothing is cut and the editor does not stall.
inline QString TextoLongo() {
    QString texto;
    for (int i = 0; i < 4000; ++i)
        texto += QStringLiteral("linha %1 de um texto muito longo colado de uma vez só\n").arg(i);
    return texto;
}

inline const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"empty clipboard", [] { return new QMimeData; }, {}},
        {"cleared clipboard", nullptr, {}},
        {"an image only",
         [] {
             auto* m = new QMimeData;
             QImage imagem(8, 8, QImage::Format_RGB32);
             imagem.fill(Qt::red);
             m->setImageData(imagem);
             return m;
         },
         {}},
        {"markup only",
         [] {
             auto* m = new QMimeData;
             m->setHtml(QStringLiteral("<p><b>Olá</b> <img src=\"file:///nada.png\"><i>mundo</i></p>"));
             return m;
         },
         QStringLiteral("Olá mundo")},
        {"text beside markup",
         [] {
             auto* m = new QMimeData;
             m->setText(QStringLiteral("simples"));
             m->setHtml(QStringLiteral("<b>rico</b>"));
             return m;
         },
         QStringLiteral("simples")},
        {"a very long text",
         [] {
             auto* m = new QMimeData;
             m->setText(TextoLongo());
             return m;
         },
         TextoLongo()},
        {"a list of files",
         [] {
             auto* m = new QMimeData;
             m->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                         QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
             return m;
         },
         {}},
    };
    return casos;
}

// The case put on the system clipboard, as another program leaves it.
inline void NaAreaDeTransferencia(const Caso& caso) {
    QClipboard* c = QGuiApplication::clipboard();
    if (caso.dados)
        c->setMimeData(caso.dados());
    else
        c->clear();
    QApplication::processEvents();
}

// The case dropped on `alvo` (an editor's viewport) at `onde`, as a drag from another program
// delivers it: enter, move, drop.
inline void Soltar(QWidget* alvo, const Caso& caso, QPoint onde = {2, 2}) {
    if (!caso.dados)
        return;
    QMimeData* dados = caso.dados();
    QDragEnterEvent entrar(onde, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entrar);
    QDragMoveEvent mover(onde, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &mover);
    if (mover.isAccepted()) {
        QDropEvent soltar(QPointF(onde), Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &soltar);
    }
    delete dados;
}

} // namespace colagem
