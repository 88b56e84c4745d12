/*
 * Finds the input widgets of a page, names them, reads their values and changes them with the
 * signals and focus events that editing by hand would cause. CamposOferecidos filters the page's
 * descendants by kind, nesting and state. MudarTudo walks that list in rounds, because one change
 * can reveal or enable further fields, and hands each field to Mudar or gives it a fixed value.
 * NomeCampo and ValorCampo meet in Valores, whose map can be compared between two openings of a
 * page. Nothing is kept here between calls; the state is in the widgets.
 */
#include "CamposPagina.h"

#include <algorithm>
#include <set>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QValidator>

#include "CampoReal.h"
#include "EditIPv4.h"
#include "PaginaLocal.h"

namespace kit {

namespace {

// A group box counts only when its title carries a check. Push buttons are left out even when
// checkable, since they are actions rather than values, while a checkable tool button still
// counts.
bool EhCampo(QWidget* w) {
    if (qobject_cast<QGroupBox*>(w) != nullptr)
        return static_cast<QGroupBox*>(w)->isCheckable();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return qobject_cast<QPushButton*>(w) == nullptr && b->isCheckable();
    return qobject_cast<QComboBox*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr ||
           qobject_cast<QTextEdit*>(w) != nullptr || qobject_cast<QTableWidget*>(w) != nullptr ||
           qobject_cast<QTreeWidget*>(w) != nullptr || qobject_cast<QListWidget*>(w) != nullptr;
}

// Inside another field (the line of a spin field or of an editable list, a view's editor).
bool Interno(QWidget* pagina, QWidget* w) {
    // The climb stops below the page, so whatever the page itself sits in plays no part.
    for (QWidget* p = w->parentWidget(); p != nullptr && p != pagina; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) != nullptr || qobject_cast<QComboBox*>(p) != nullptr ||
            qobject_cast<QAbstractItemView*>(p) != nullptr || qobject_cast<QPlainTextEdit*>(p) != nullptr ||
            qobject_cast<QTextEdit*>(p) != nullptr)
            return true;
    return false;
}

// Climbs from the field to just below the page, so one hidden container is enough to rule the
// field out, while the hidden state of the page itself is not looked at.
bool Mostrado(QWidget* pagina, QWidget* w) {
    for (QWidget* a = w; a != nullptr && a != pagina; a = a->parentWidget()) {
        if (!a->isHidden())
            continue;
        // The pages of a tab widget are hidden but for the current one: shown while the tab is.
        auto* pilha = qobject_cast<QStackedWidget*>(a->parentWidget());
        // QTabWidget keeps its pages in an inner stacked widget, hence the two steps up. A hidden
        // page of a plain QStackedWidget finds no tab widget here and counts as not shown.
        auto* abas = pilha != nullptr ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (abas == nullptr || !abas->isTabVisible(abas->indexOf(a)) || !abas->isTabEnabled(abas->indexOf(a)))
            return false;
    }
    return true;
}

bool Oferecido(QWidget* pagina, QWidget* w) {
    // Enabled relative to the page: a disabled container in between counts, a disabled page does
    // not.
    if (!w->isEnabledTo(pagina) || !Mostrado(pagina, w))
        return false;
    if (auto* l = qobject_cast<QLineEdit*>(w); l != nullptr && l->isReadOnly())
        return false;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w); s != nullptr && s->isReadOnly())
        return false;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w); t != nullptr && t->isReadOnly())
        return false;
    return true;
}

// Delivers the focus loss directly, whether or not the widget has the focus, so that spin and line
// fields finish their editing as they do when the user tabs away. The handlers have run by the
// time this returns.
void Sair(QWidget* w) {
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &saida);
}

QString Numero(double v) {
    // Six decimals, then the padding is cut: 101.5 goes "101.500000", "101.5", "101,5". The test
    // for a point protects whole numbers: 100 loses its six zeros and then the point, and the loop
    // ends at "100".
    QString t = QString::number(v, 'f', 6);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t.replace(u'.', u',');
}

// Another text a line field accepts, or nothing.
QString OutroTexto(QLineEdit* l) {
    const QString atual = l->text();
    QStringList candidatos;
    bool inteiro = false;
    const qint64 n = atual.toLongLong(&inteiro);
    // Neighbouring numbers come first, as they are the likeliest to pass a range check. With "10"
    // under a validator for 0 to 10, "11" is refused and "9" is taken.
    if (inteiro)
        candidatos << QString::number(n + 1) << QString::number(n - 1);
    if (atual.isEmpty())
        candidatos << QStringLiteral("Texto1");
    else
        candidatos << (l->maxLength() > atual.size() ? atual + u'1' : atual.left(atual.size() - 1) + u'1');
    candidatos << QStringLiteral("7") << QStringLiteral("12") << QStringLiteral("Abc1")
               << QStringLiteral("10.1.2.3") << QStringLiteral("12:30") << QStringLiteral("1");
    // A copy, because validate() takes its text by reference and may rewrite it.
    for (QString c : candidatos) {
        // The length is checked here, as a longer text would be cut on entry: "999" in a field of
        // three characters skips "1000" and gives "998".
        if (c == atual || c.size() > l->maxLength())
            continue;
        if (const QValidator* v = l->validator()) {
            int pos = 0;
            if (v->validate(c, pos) != QValidator::Acceptable)
                continue;
        }
        return c;
    }
    return {};
}

// Answers whether the field was changed; false means it has no other value to take or is a table,
// tree or list, which is only read. The order of the tests matters: a radio button is also a
// QAbstractButton, so it must be met first.
bool Mudar(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setChecked(!g->isChecked());
        return true;
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        // Clicking the chosen option again would change nothing.
        if (r->isChecked())
            return false;
        r->click();
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->click();
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->count() == 0 || (c->count() == 1 && c->currentIndex() == 0))
            return false;
        // With nothing selected the second item is taken, or the first of a single one; otherwise
        // the next, wrapping round: index 2 of 3 goes to 0.
        const int i =
            c->currentIndex() < 0 ? std::min(1, c->count() - 1) : (c->currentIndex() + 1) % c->count();
        c->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice,
        // so a page listening to it would miss the change.
        emit c->activated(i);
        return true;
    }
    if (auto* h = qobject_cast<QDateTimeEdit*>(w)) {
        // 3660 seconds move both the hour and the minute, and the test on the hour keeps the date:
        // 19:59 becomes 21:00, 20:00 becomes 18:59.
        h->setDateTime(h->dateTime().addSecs(h->dateTime().time().hour() < 20 ? 3660 : -3660));
        Sair(h);
        return true;
    }
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        // A field shown without decimals takes whole numbers.
        auto* real = dynamic_cast<CampoReal*>(d);
        const double passo = (real != nullptr ? real->Casas() : d->decimals()) > 0 ? 1.5 : 1.0;
        // Goes up when there is room and down otherwise: 9 in a range of 0 to 10 would reach 10.5,
        // so it becomes 7.5. A range too narrow for either step leaves the field alone.
        const double v = d->value() + passo <= d->maximum() ? d->value() + passo : d->value() - passo;
        if (v < d->minimum())
            return false;
        Digitar(d, ComoDigitado(Numero(v)));
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        const int v = s->value() < s->maximum() ? s->value() + 1 : s->value() - 1;
        // Reached when minimum and maximum are equal, so there is no other value.
        if (v < s->minimum())
            return false;
        Digitar(s, QString::number(v));
        return true;
    }
    if (auto* ip = dynamic_cast<widgets::EditIPv4*>(w)) {
        // Two fixed addresses, so that the new text differs from the present one whichever of them
        // the field holds. The edit signal and the loss of focus are then given by hand.
        ip->setText(ip->text() == QLatin1String("10.20.30.40") ? QStringLiteral("10.20.30.41")
                                                               : QStringLiteral("10.20.30.40"));
        emit ip->textEdited(ip->text());
        Sair(ip);
        return true;
    }
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        const QString t = OutroTexto(l);
        if (t.isEmpty())
            return false;
        Digitar(l, t);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(p->toPlainText().isEmpty() ? QStringLiteral("Texto1") : p->toPlainText() + u'1');
        return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(t->toPlainText().isEmpty() ? QStringLiteral("Texto1") : t->toPlainText() + u'1');
        return true;
    }
    return false;
}

// The fields that MudarTudo handles first in each round.
bool Comanda(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QGroupBox*>(w) != nullptr ||
           qobject_cast<QComboBox*>(w) != nullptr;
}

} // namespace

std::vector<QWidget*> CamposOferecidos(QWidget* pagina) {
    std::vector<QWidget*> campos;
    for (QWidget* w : pagina->findChildren<QWidget*>())
        if (EhCampo(w) && !Interno(pagina, w) && Oferecido(pagina, w))
            campos.push_back(w);
    return campos;
}

// Joins the object names from the page down to the field. Nameless containers and Qt's own "qt_"
// widgets are skipped, so the inner stack of a tab widget does not show up in the name.
QString NomeCampo(QWidget* pagina, QWidget* campo) {
    QStringList partes;
    for (QWidget* a = campo; a != nullptr && a != pagina; a = a->parentWidget()) {
        if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_"))) {
            partes.prepend(a->objectName());
            continue;
        }
        if (a != campo)
            continue;
        // A nameless field: its class and its place among its parent's fields of that class.
        int posicao = 0;
        // Named siblings of exactly the same class count too. The second nameless QCheckBox inside
        // "grupo" is "grupo/QCheckBox#1".
        if (QWidget* pai = a->parentWidget())
            for (QObject* irmao : pai->children()) {
                if (irmao == a)
                    break;
                if (irmao->metaObject() == a->metaObject())
                    ++posicao;
            }
        partes.prepend(QStringLiteral("%1#%2").arg(QLatin1String(a->metaObject()->className())).arg(posicao));
    }
    return partes.join(u'/');
}

QString ValorCampo(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The marker keeps an empty selection apart from a selected item whose text is empty.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 ? QStringLiteral("(nenhum)") : c->currentText();
    // A real by its value: "101,50" and "101,5" are the same number.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        return QString::number(d->value(), 'g', 15);
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        // Row by row, with a cell that has no item read as empty, so the positions hold: a 2 by 2
        // table may read "a|b||d".
        QStringList l;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                l << (t->item(r, c) != nullptr ? t->item(r, c)->text() : QString());
        return l.join(u'|');
    }
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        QStringList l;
        // Only top-level items are read; children do not enter the value.
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int c = 0; c < t->columnCount(); ++c)
                l << t->topLevelItem(i)->text(c);
        return l.join(u'|');
    }
    if (auto* t = qobject_cast<QListWidget*>(w)) {
        QStringList l;
        for (int i = 0; i < t->count(); ++i)
            l << t->item(i)->text();
        return l.join(u'|');
    }
    return {};
}

// Fields that share a name share one entry, which holds the value of the last of them.
ValoresCampos Valores(QWidget* pagina, const std::vector<QWidget*>& campos) {
    ValoresCampos v;
    for (QWidget* c : campos)
        v[NomeCampo(pagina, c)] = ValorCampo(c);
    return v;
}

std::vector<QWidget*> MudarTudo(QWidget* pagina, const std::map<QString, QString>& fixos) {
    std::vector<QWidget*> mudados;
    std::set<QWidget*> vistos;
    std::set<QWidget*> gruposDeOpcoes;
    // At most four rounds, which bounds chains of fields that reveal one another; a round that
    // meets no new field ends the work sooner.
    for (int rodada = 0; rodada < 4; ++rodada) {
        bool novo = false;
        for (const bool comandos : {true, false})
            for (QWidget* w : CamposOferecidos(pagina)) {
                // Asked again because the list was taken before this pass began, and a change made
                // earlier in it may have hidden or disabled this field.
                if (Comanda(w) != comandos || vistos.count(w) != 0 || !Oferecido(pagina, w))
                    continue;
                // Marked before anything is tried, so a field that is skipped or cannot change is
                // not met again in the next round.
                vistos.insert(w);
                novo = true;
                const QString nome = NomeCampo(pagina, w);
                if (const auto it = fixos.find(nome); it != fixos.end()) {
                    // A null text means leave the field alone, while an empty but non-null one is
                    // still entered.
                    if (!it->second.isNull()) {
                        if (auto* c = qobject_cast<QComboBox*>(w)) {
                            // A text not in the list gives -1, which clears the selection.
                            c->setCurrentIndex(c->findText(it->second));
                            emit c->activated(c->currentIndex());
                        } else {
                            Digitar(w, it->second);
                        }
                        mudados.push_back(w);
                    }
                    continue;
                }
                // One choice per group of radio buttons.
                if (qobject_cast<QRadioButton*>(w) != nullptr &&
                    !gruposDeOpcoes.insert(w->parentWidget()).second)
                    continue;
                if (Mudar(w))
                    mudados.push_back(w);
            }
        if (!novo)
            break;
    }
    return mudados;
}

} // namespace kit
