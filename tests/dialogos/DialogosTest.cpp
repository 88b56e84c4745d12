// Every dialog of the program and of the packages, as a user answers it from the keyboard: typed
// into, Enter takes the dialog's default button, Escape cancels, as the Cancelar button does; the
// buttons stand where the dialog places them. Each dialog opens through its own door (its
// constructor, or the package export that runs it) on the shipped library blocks and controllers
// where it has any, and is answered while it runs modally.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Ajudantes.h"
#include "AmostraBlocoModulos.h"
#include "ApoioShell.h"
#include "BlocoFalso.h"
#include "ContratoEquipamento.h"
#include "DadosEnviados.h"
#include "DebugFalso.h"
#include "DialogosRoteiro.h"
#include "GrupoProjetos.h"
#include "KyBacnetDestination.h"
#include "ListaGlobalEquips.h"
#include "ListasBloco.h"
#include "ModuloBACS.h"
#include "ModuloProjeto.h"
#include "Opcoes.h"
#include "OziGroupBox.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "PacoteInterface.h"
#include "PaginaEmDialogo.h"
#include "PonteDialogosPacotes.h"
#include "ProgramaComEquipamento.h"
#include "ProjetoBloco.h"
#include "ProjetoBlocoFormas.h"
#include "ProjetoExe.h"
#include "RepositorioPayload.h"
#include "SequenciaDownload.h"
#include "ServicoDialogos.h"
#include "TFormAddEditVariavel.h"
#include "TFormAjuda.h"
#include "TFormAviso.h"
#include "TFormAvisoNaoSalvo.h"
#include "TFormConfirmacao.h"
#include "TFormErro.h"
#include "TFormIODebugAI.h"
#include "TFormInfo.h"
#include "TFormMDBSParam.h"
#include "TFormModulo.h"
#include "TFormNovoProjeto.h"
#include "TFormOpcoes.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormOpcoesProjetoExe.h"
#include "TFormOrdemBlocos.h"
#include "TFormPropBlocoLib.h"
#include "TFormPropForma.h"
#include "TFormPropGroupBox.h"
#include "TFormPropLabel.h"
#include "TFormPropLink.h"
#include "TFormSobre.h"
#include "TFormStatusDownload.h"
#include "TFrMainProperty.h"
#include "TFrameMDBSPropertyEditor.h"
#include "TformAlterarPayload.h"
#include "TformBacnetDestinationEditor.h"
#include "TformEdit.h"
#include "TformSelecionarPayloadRepositorio.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"

namespace {

// Where the row's Cancelar stands beside its accepting button.
enum class Lugar {
    // Checked against the dialog's middle line: Cancelar must end in the left half and the
    // accepting button must start in the right half.
    CancelarAEsquerda,      // Cancelar at the left edge, the accepting button at the right edge
    // This place and the next compare the two buttons with one another, wherever in the dialog the
    // pair stands.
    CancelarAntesDoAceitar, // Cancelar first
    AceitarAntesDoCancelar, // the accepting button first
    // The place is not checked, so a row whose caption is null must use this value.
    Livre,                  // the dialog fixes no place for them
};

// What the door answered: the dialog's result, or whether the accepting button's effect is there.
constexpr int kNada = 0;
// Same value as QDialog::Accepted, as kNada is that of QDialog::Rejected. Doors use this pair when
// the dialog's result alone does not prove that the typed text arrived where it should.
constexpr int kFeito = 1;

// The rows fill this aggregate by position, so a new field goes at the end with a default value,
// or the existing rows shift. One row is run two or three times, so `abrir` must build its objects
// anew at each call.
struct Linha {
    // The dialog's class as its source names it (a base: the family whose buttons it builds).
    const char* classe;
    // Captions are compared whole and with their case, once the mnemonic's '&' is taken out of the
    // button's text.
    const char* aceitar;  // caption of the default button (null: none)
    // When null, the run that clicks Cancelar is left out. The message boxes with a single button
    // repeat "OK" here, so that the click is tried on it too.
    const char* cancelar; // caption of the cancelling button (null: none)
    Lugar lugar;
    // The field typed into before the key (null: the focus as the dialog opens), and the text.
    std::function<QWidget*(QDialog&)> campo;
    // A null text (QString()) leaves the field focused but untyped, as for the payload picker's
    // combo box.
    QString texto;
    // After Enter, and after Escape or a click on Cancelar.
    int aposEnter;
    // Where the key leaves the dialog open, the expected value is what the door answers once the
    // test itself has closed the dialog.
    int aposEscape;
    // Opens the dialog through its door and returns when it is gone: what the door answered.
    std::function<int()> abrir;
    // False for a dialog that must still be up after Escape; the test then closes it with
    // Rejected, which is why such rows expect QDialog::Rejected.
    bool fechaComEscape = true;
};

// A missing child is recorded as a failure but does not stop the run: the null result makes Rodar
// send the key to the focused widget instead, so the dialog still gets its key and can end.
QWidget* Filho(QDialog& d, const char* nome) {
    auto* w = d.findChild<QWidget*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// Reaches a field through a pointer to a public member, for dialogs whose class the test can name.
// The cast is by reference, so a modal dialog of another class throws std::bad_cast instead of
// giving a null field.
template <class D, class W> std::function<QWidget*(QDialog&)> Membro(W* D::*membro) {
    return [membro](QDialog& d) -> QWidget* { return dynamic_cast<D&>(d).*membro; };
}

// For dialogs whose fields are reached by object name. The lambda keeps the bare pointer, so the
// name must outlive the row; the rows pass string literals.
std::function<QWidget*(QDialog&)> Nome(const char* nome) {
    return [nome](QDialog& d) { return Filho(d, nome); };
}

// Finds a visible button by its caption: one that reads "&Salvar" answers to "Salvar". Hidden
// buttons are passed over, so a caption that exists but is not shown counts as missing.
QPushButton* Botao(QDialog& d, const char* texto) {
    // text() returns a copy, so taking out the '&' here does not change the button.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(u'&') == QString::fromUtf8(texto))
            return b;
    // Not fatal: the callers take the null as "no rectangle" or "nothing to click", and the run
    // goes on to its end.
    ADD_FAILURE() << "no button " << texto;
    return nullptr;
}

// The first two are key presses; Cancelar is a click on the row's cancelling button.
enum class Tecla { Enter, Escape, Cancelar };

// What one run saw. It is filled in while the dialog is up, except `resposta`, which comes from
// the door once the dialog is gone.
struct Rodada {
    // Stays -1 until the door returns.
    int resposta = -1;
    bool abriu = false;
    // Also set when the time limit runs out, so a run that hung does not pass for one that closed
    // by itself.
    bool ficouAberto = false; // still shown after the key: closed by the test
    QRect aceitar, cancelar;  // in the dialog's coordinates
    int largura = 0;
};

// Opens the row's dialog, types into its field, then presses the key (or clicks Cancelar).
Rodada Rodar(const Linha& l, Tecla tecla) {
    // The door blocks in the dialog's own event loop, so the whole script has to be armed before
    // it is called: a timer looks for the modal dialog from inside that loop, acts on it, and lets
    // the door return.
    Rodada r;
    // Ticks allowed without a modal dialog. After the 500th the search ends and `abriu` stays
    // false, which the test reports.
    int tentativas = 500;
    QTimer passo;
    passo.setInterval(1);
    // Capturing by reference holds because the timers are locals of this function: they are gone
    // before the variables they use.
    QObject::connect(&passo, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog is not up yet, or another kind of modal widget is: try again at the next
        // tick.
        if (d == nullptr) {
            if (--tentativas <= 0)
                passo.stop();
            return;
        }
        // Must come before processEvents below, which could otherwise deliver another tick and run
        // the script a second time on the same dialog.
        passo.stop();
        r.abriu = true;
        // Keyboard focus follows the active window, so the dialog is made active, and the events
        // of that change are let through, before a field is focused or a key is sent.
        QApplication::setActiveWindow(d);
        d->activateWindow();
        QApplication::processEvents();
        // The sizes and places are taken before the key, because afterwards the dialog may already
        // be destroyed.
        r.largura = d->width();
        // A button may sit inside a panel, so its corner is mapped to the dialog: at x 10 in a
        // panel that starts at x 200, it is at 210. A null caption gives an empty rectangle and no
        // failure.
        auto lugar = [d](const char* texto) {
            QPushButton* b = texto != nullptr ? Botao(*d, texto) : nullptr;
            return b != nullptr ? QRect(b->mapTo(d, QPoint()), b->size()) : QRect();
        };
        r.aceitar = lugar(l.aceitar);
        r.cancelar = lugar(l.cancelar);
        // Null both for a row without a field and for a field that was not found.
        QWidget* alvo = l.campo ? l.campo(*d) : nullptr;
        if (alvo != nullptr) {
            alvo->setFocus();
            // What the field already holds is selected first, so the typing replaces it: in a
            // field that holds "0", typing "10" leaves "10", not the two run together. Line edits
            // and spin boxes have their own selectAll; another widget gets the text as it stands.
            if (!l.texto.isNull()) {
                if (auto* e = qobject_cast<QLineEdit*>(alvo))
                    e->selectAll();
                else if (auto* n = qobject_cast<QAbstractSpinBox*>(alvo))
                    n->selectAll();
                QTest::keyClicks(alvo, l.texto);
            }
        }
        // Without a field the key goes where a user's would: to the widget that has the focus as
        // the dialog opens, or to the dialog itself when none has.
        if (alvo == nullptr)
            alvo = d->focusWidget() != nullptr ? d->focusWidget() : d;
        // The key may end the dialog and let the door destroy it, so the later check holds it
        // through a pointer that turns null by itself.
        QPointer<QDialog> aberto(d);
        if (tecla == Tecla::Cancelar) {
            if (QPushButton* b = Botao(*d, l.cancelar))
                b->click();
        } else {
            // A key the widget does not take goes on to its parents and so reaches the dialog,
            // which turns Enter into its default button and Escape into a reject.
            QTest::keyClick(alvo, tecla == Tecla::Enter ? Qt::Key_Return : Qt::Key_Escape);
        }
        // A dialog the key left open is still up once the key's events are through.
        QTimer::singleShot(0, &passo, [&r, aberto] {
            // Runs from the event loop after the key. With `passo` as its context, the call is
            // dropped if Rodar has already returned, so `r` is not written to once it is gone.
            if (aberto != nullptr && aberto->isVisible()) {
                r.ficouAberto = true;
                // The dialog's own way out is tried first. One that overrides reject() and stays
                // up is ended with done(). The pointer is tested again in between, since the
                // reject may have led to the dialog's destruction.
                aberto->reject();
                if (aberto != nullptr && aberto->isVisible())
                    aberto->done(QDialog::Rejected);
            }
        });
    });
    // A dialog that did not end by then is cancelled.
    QTimer prazo;
    // The last resort for a door that would otherwise block the test program for good, such as one
    // whose dialog opened another modal dialog that nobody answers.
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, [&r] {
        r.ficouAberto = true;
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(QDialog::Rejected);
    });
    // Both timers start before the door is called, and their first ticks come once its event loop
    // runs.
    passo.start();
    prazo.start(20000);
    // Returns once the dialog has ended, by the key, by the check after it or by the time limit.
    r.resposta = l.abrir();
    return r;
}

// The dialogs of the program's and the packages' sources (tests aside), each with its bases up to
// QDialog; a dialog built in place from a plain QDialog is named by its file.
std::map<QString, QStringList> DialogosDasFontes() {
    // Takes a class and its first public base, without the namespaces: "class TformEdit : public
    // lint::Base" gives "TformEdit" and "Base". "final" after the name is allowed for.
    const QRegularExpression derivada(
        QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))"));
    // A QDialog declared as a variable at the start of a line, such as "    QDialog d(pai);". The
    // multiline option lets ^ match at the start of a line and not just at the start of the file.
    const QRegularExpression local(QStringLiteral(R"(^\s*QDialog\s+\w+\s*\()"),
                                   QRegularExpression::MultilineOption);
    // Filled from the whole source tree before a chain is followed, because a class may be read
    // before the file that declares its base.
    std::map<QString, QString> base;
    std::map<QString, QStringList> dialogos;
    for (const char* pasta : {"ide", "modules", "equipment", "comm", "platform"}) {
        // DRAVIK_FONTES has to be a string literal, since it is joined to the "/" at compile time.
        QDirIterator it(QStringLiteral(DRAVIK_FONTES "/") + QLatin1String(pasta), {"*.h", "*.cpp"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            // The separators on both sides make this match whole folder names: a file called
            // "testing.h" is still read.
            if (caminho.contains(QLatin1String("/tests/")) || caminho.contains(QLatin1String("/testing/")) ||
                caminho.contains(QLatin1String("/teste/")))
                continue;
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto m = derivada.globalMatch(texto); m.hasNext();) {
                const auto c = m.next();
                // The key is the bare class name, so of two classes with the same name the one
                // read last stands.
                base[c.captured(1)] = c.captured(2);
            }
            // Such a dialog has no class of its own, so Foo.cpp gives the entry "Foo" with a chain
            // of that one name, and a row answers for it by carrying that name.
            if (local.match(texto).hasMatch())
                dialogos[QFileInfo(caminho).completeBaseName()] = {QFileInfo(caminho).completeBaseName()};
        }
    }
    // Follows the bases upwards: if A derives from B and B from QDialog, A gets {A, B, QDialog}. A
    // chain that ends before QDialog is no dialog and is left out.
    for (const auto& [classe, pai] : base) {
        QStringList cadeia{classe};
        // The limit of ten names also ends a loop, which bare names can make when a class derives
        // from one of the same name in another namespace.
        for (QString b = pai; cadeia.size() < 10 && !b.isEmpty();
             b = base.count(b) != 0 ? base[b] : QString()) {
            cadeia << b;
            // QDialog itself goes into the chain before the chain is kept.
            if (b == u"QDialog") {
                dialogos[classe] = cadeia;
                break;
            }
        }
    }
    return dialogos;
}

// The shapes' dialogs need only somewhere to report a change.
struct Formas : ProjetoBlocoFormas {
    // Changes are accepted and dropped: these rows look at the dialog's answer, not at what the
    // project does with it.
    void DesenhoModificado(dgr::Controle*) override {}
    void SetModificado() override {}
    // Borrowed pointers, set by the row that needs a variable to offer; the row keeps the
    // variables alive while its dialog runs.
    std::vector<const VarBloco*> vars;
    std::vector<const VarBloco*> Variaveis() const override { return vars; }
    std::vector<const VarBloco*> Configuracoes() const override { return {}; }
    std::vector<const VarBloco*> Acumuladores() const override { return {}; }
    // Says that the links let go of the variable, though nothing is done.
    bool RemoverVarDosLinks(const VarBloco*) override { return true; }
};

// A download with nothing to do: it ends as it starts.
struct SequenciaParada : SequenciaDownload {
    // Linha here is the type inherited from SequenciaDownload, not the test's row of the same
    // name; the override of Linhas() depends on that.
    std::vector<Linha> linhas;
    Eventos eventos;
    bool terminou = false;
    const std::vector<Linha>& Linhas() const override { return linhas; }
    // Ends inside the call itself. The flag is set before the callback, so a listener that asks
    // Terminou() from there is told true, and the events are kept in the member, so that the
    // callback outlives the argument.
    void Iniciar(Eventos e) override {
        eventos = std::move(e);
        terminou = true;
        eventos.terminou();
    }
    void Cancelar() override {}
    bool Terminou() const override { return terminou; }
};

// A block placed from the shipped library on the shipped controller that runs its module.
std::unique_ptr<kit::BlocoFalso> Enviado(const char* chave, const char* modulo) {
    // The block lives on the heap, so its address stays the same when it is handed to the caller
    // and a dialog can keep a pointer to it. The module must be one that a shipped controller
    // runs: the controller found is dereferenced at once.
    auto b = std::make_unique<kit::BlocoFalso>();
    kit::Colocar(*b, kit::BlocoEnviadoDe(QString::fromLatin1(chave)),
                 *kit::EquipamentoQueRoda(QString::fromLatin1(modulo)));
    return b;
}

// Builds the table without opening anything: the doors run later, from Rodar. `caixas` is held by
// reference in one of them and must outlive the rows; the folder's path is copied.
std::vector<Linha> Linhas(DialogosRoteiro& caixas, const QString& pastaVazia) {
    using L = Lugar;
    std::vector<Linha> l;

    // The program's dialogs.
    l.push_back({"TFormNovoProjeto", "Criar", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormNovoProjeto::edNome), "Caldeira", QDialog::Accepted, QDialog::Rejected, [] {
                     // The project's kind is chosen by a click before exec, so the run has just
                     // the name to type.
                     GrupoFalso grupo;
                     TFormNovoProjeto f(nullptr, &grupo);
                     f.pBloco->click();
                     return f.exec();
                 }});
    // kFeito asks for two things, an accepted dialog and the typed version in its field, so an
    // Enter that closes the dialog without the text fails.
    l.push_back({"TFormOpcoesProjetoExe", "OK", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormOpcoesProjetoExe::edVersao), "1.1", kFeito, kNada, [] {
                     // Declared first so that the registry it holds is still there while the
                     // project and the dialog use it.
                     ProgramaComEquipamento programa;
                     GrupoProjetos grupo{QStringLiteral("G"), false};
                     ProjetoExe projeto(&grupo, "Caldeira", "Sala 2", "1.0");
                     projeto.SetEquipamentos(programa.registro.get());
                     // The setters want a licence for the act they belong to, asked of the project
                     // itself; adding the project to the group asks the group for one in the same
                     // way.
                     projeto.SetArquivoEquipamento(*projeto.Licenciar(Ato::Opcoes), "a.equip");
                     projeto.SetConfig(*projeto.Licenciar(Ato::Opcoes), 1, ProgramaComEquipamento::Padrao(1));
                     projeto.SetInterface(*projeto.Licenciar(Ato::Opcoes), "EndTeste", 5, true);
                     grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), &projeto);
                     TFormOpcoesProjetoExe f(nullptr, &projeto);
                     return f.exec() == QDialog::Accepted && f.edVersao->text() == u"1.1" ? kFeito : kNada;
                 }});
    // The block starts at logic version "2.1" and "2.2" is typed over it.
    l.push_back({"TFormOpcoesProjetoBloco", "OK", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormOpcoesProjetoBloco::edVLogica), "2.2", QDialog::Accepted, QDialog::Rejected,
                 [] {
                     ProjetoBloco bloco(nullptr, "PID", "Controle", "2.1");
                     bloco.SetCategoria(*bloco.Licenciar(Ato::Opcoes), "Controle");
                     TFormOpcoesProjetoBloco f(nullptr, bloco);
                     return f.exec();
                 }});
    l.push_back({"TFormModulo", "OK", "Cancelar", L::AceitarAntesDoCancelar, Membro(&TFormModulo::edNome),
                 "tlog", QDialog::Accepted, QDialog::Rejected, [] {
                     // The list already holds "bacs", so the name typed, "tlog", is a new one.
                     ListaModulos lista;
                     lista.AddModulo("bacs");
                     TFormModulo f(nullptr, nullptr, &lista);
                     return f.exec();
                 }});
    l.push_back({"TFormAddEditVariavel", "OK", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormAddEditVariavel::edNome), "Limite", QDialog::Accepted, QDialog::Rejected, [] {
                     TFormAddEditVariavel f(nullptr, nullptr, tvbConfiguracao);
                     // Picks the first type before the dialog runs, since the run itself types
                     // nothing but the name.
                     f.cbTipo->setCurrentIndex(0);
                     return f.exec();
                 }});
    // The shapes' property dialogs answer with the mr codes, so these rows expect mrOk and
    // mrCancelar in place of QDialog's results.
    l.push_back({"TFormPropGroupBox", "OK", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormPropGroupBox::edNome), "Zona", mrOk, mrCancelar, [] {
                     OziGroupBox g;
                     TFormPropGroupBox f(nullptr, &g);
                     return f.exec();
                 }});

    l.push_back({"TFormPropLabel", "OK", "Cancelar", L::AceitarAntesDoCancelar,
                 Membro(&TFormPropLabel::edNome), "Temp ext", mrOk, mrCancelar, [] {
                     // The drawing takes the label over and `label` is just a view of it, so `d`
                     // has to live until the dialog is gone.
                     dgr::Desenho d;
                     auto* label = d.Adicionar(std::make_unique<OziLabel>());
                     Formas p;
                     return TFormPropLabel(nullptr, label, &p).exec();
                 }});
    l.push_back({"TFormPropForma", "OK", "Cancelar", L::AceitarAntesDoCancelar, nullptr, QString(), mrOk,
                 mrCancelar, [] {
                     Formas p;
                     OziTexto t;
                     return TFormPropForma(nullptr, &t, &p).exec();
                 }});
    l.push_back({"TFormPropLink", "OK", "Cancelar", L::AceitarAntesDoCancelar, nullptr, QString(), mrOk,
                 mrCancelar, [] {
                     // The variable the link carries is also the one offered by the project, so
                     // the dialog finds its current choice among the variables.
                     Formas p;
                     VarBloco var("entrada", 0, tvbEntrada, QString(), -1, QString());
                     p.vars = {&var};
                     OziLink link;
                     link.SetVar(&var);
                     return TFormPropLink(nullptr, &link, &p).exec();
                 }});
    l.push_back({"TFormPropBlocoLib", "OK", "Cancelar", L::AceitarAntesDoCancelar, nullptr, QString(), mrOk,
                 mrCancelar, [] {
                     // The sample owns the diagram, the placed block and the project given to the
                     // dialog, and outlives the three runs' use of them because it is built anew
                     // in each.
                     AmostraBlocoModulos amostra;
                     BlocoProjetoExe* b = amostra.Colocar(amostra.NovoDiagrama("D"), "fonte");
                     return TFormPropBlocoLib(nullptr, b, amostra.exe.get()).exec();
                 }});
    l.push_back({"TFormOpcoes", "OK", "Cancelar", L::AceitarAntesDoCancelar, nullptr, QString(),
                 QDialog::Accepted, QDialog::Rejected, [] {
                     // The program folder is a setting shared by the whole test program. It is put
                     // back to none after the dialog, so that the rows that follow do not look
                     // into a folder that went with `programa`.
                     ProgramaComInterfaces programa;
                     DefinirPastaPrograma(programa.programa);
                     Opcoes o(programa.programa);
                     // Kept in a variable so that the dialog, a temporary, is already destroyed
                     // when the folder is reset.
                     const int r = TFormOpcoes(nullptr, &o).exec();
                     DefinirPastaPrograma(QString());
                     return r;
                 }});
    l.push_back({"TFormOrdemBlocos", "OK", nullptr, L::Livre, nullptr, QString(), QDialog::Accepted,
                 QDialog::Rejected, [] {
                     // With no Cancelar caption, this row gets the Enter and the Escape runs and
                     // no click.
                     GrupoFalso grupo;
                     return TFormOrdemBlocos(nullptr, grupo.Novo(Projeto::kProjetoExe, "Caldeira")).exec();
                 }});
    // Only OK closes it, once the downloads ended: Escape asks to stop them.
    l.push_back({"TFormStatusDownload", "OK", nullptr, L::Livre, nullptr, QString(), QDialog::Accepted,
                 QDialog::Rejected,
                 [] {
                     // The sequence has ended as soon as the dialog starts it, which is what lets
                     // Enter on OK close the dialog.
                     SequenciaParada s;
                     return TFormStatusDownload(nullptr, s).exec();
                 },
                 false});
    // No buttons: Enter leaves them, Escape closes them.
    l.push_back({"TFormSobre", nullptr, nullptr, L::Livre, nullptr, QString(), QDialog::Rejected,
                 QDialog::Rejected, [] { return TFormSobre(nullptr).exec(); }});
    // With no default button Enter must leave the dialog up; the Rejected expected after it comes
    // from the test closing the dialog.
    l.push_back({"TFormAjuda", nullptr, nullptr, L::Livre, nullptr, QString(), QDialog::Rejected,
                 QDialog::Rejected, [] { return TFormAjuda(nullptr, QByteArray("{\\rtf1 Ajuda}")).exec(); }});

    // The message boxes: Enter takes the focused button, Escape the box's cancelling one or its only one.
    l.push_back({"TFormErro", "OK", "OK", L::Livre, nullptr, QString(), mrOk, mrOk,
                 [] { return TFormErro(nullptr, "Falhou").exec(); }});
    // "OK" stands in both places, so the Enter, the Escape and the click runs all have to answer
    // mrOk.
    l.push_back({"TFormAviso", "OK", "OK", L::Livre, nullptr, QString(), mrOk, mrOk,
                 [] { return TFormAviso(nullptr, "Cuidado").exec(); }});
    l.push_back({"TFormInfo", "OK", "OK", L::Livre, nullptr, QString(), mrOk, mrOk,
                 [] { return TFormInfo(nullptr, "Pronto").exec(); }});
    // A question without a cancel choice: Escape answers nothing.
    l.push_back({"TFormConfirmacao", "Não", nullptr, L::Livre, nullptr, QString(), mrNao, QDialog::Rejected,
                 [] { return TFormConfirmacao(nullptr, "Continuar?").exec(); }, false});
    // Where "Não" drops the edits, its caller says so: Enter saves.
    l.push_back({"TFormConfirmacao", "Sim", nullptr, L::Livre, nullptr, QString(), mrSim, QDialog::Rejected,
                 [] { return TFormConfirmacao(nullptr, "Salvar?", RespostaSegura::Sim).exec(); }, false});
    // Unlike the two questions above, this one has a Cancelar, and Escape must answer as that
    // button does: mrCancelar, not the Rejected of a dialog closed from outside.
    l.push_back({"TFormAvisoNaoSalvo", "Salvar", "Cancelar", L::Livre, nullptr, QString(), mrSim, mrCancelar,
                 [] { return TFormAvisoNaoSalvo(nullptr, "Caldeira").exec(); }});

    // The packages' dialogs.
    l.push_back({"TFrMainProperty", "Salvar", "Cancelar", L::CancelarAEsquerda, Nome("editDescription"),
                 "Sala 3", kFeito, kNada, [] {
                     // The module's default values are written before the dialog is built, so it
                     // opens on a complete block. The door then reads the description back from
                     // the block: an accepted dialog that stored nothing answers kNada.
                     auto bloco = Enviado("BACnet/ValorAnalogico", "bacs");
                     bacs::EscreverValoresPadrao(*bloco, bacs::Contadores());
                     bacs::TFrMainProperty f(bloco.get(), nullptr);
                     const int r = f.exec();
                     return r == QDialog::Accepted &&
                                    bloco->ValorModuloAtual("bacs", "description") == u"Sala 3"
                                ? kFeito
                                : kNada;
                 }});
    l.push_back({"TformBacnetDestinationEditor", "Salvar", "Cancelar", L::CancelarAEsquerda,
                 Nome("editProcessID"), "7", QDialog::Accepted, QDialog::Rejected, [] {
                     // The destination outlives the editor, which is given a pointer to it.
                     bacs::KyBacnetDestination d;
                     bacs::TformBacnetDestinationEditor f(nullptr, &d);
                     return f.exec();
                 }});
    // The one row whose cancelling button reads "Cancel". The number is typed with a decimal comma
    // and has to come back as typed.
    l.push_back(
        {"TformEdit", "OK", "Cancel", L::CancelarAntesDoAceitar, Nome("editIN"), "2,5", kFeito, kNada, [] {
             lint::TformEdit f(nullptr);
             return f.exec() == QDialog::Accepted && f.TextoIN() == u"2,5" ? kFeito : kNada;
         }});
    // Opens on "0"; the typed "10" must replace it and be found in `valor` after the accept.
    l.push_back({"TFormMDBSParam", "OK", "Cancelar", L::CancelarAEsquerda,
                 Membro(&mdbs::TFormMDBSParam::editValue), "10", kFeito, kNada, [] {
                     mdbs::TFormMDBSParam f(nullptr, "0", mdbs::TFormMDBSParam::tInteiro32,
                                            "Adicionar offset aos registros selecionados:");
                     return f.exec() == QDialog::Accepted && f.valor == u"10" ? kFeito : kNada;
                 }});
    // An empty repository: OK asks for a selection and the picker stays.
    l.push_back(
        {"TformSelecionarPayloadRepositorio", "OK", "Cancelar", L::CancelarAEsquerda, Nome("comboPayload"),
         QString(), kFeito, payload::TformSelecionarPayloadRepositorio::kCancelar, [&caixas, pastaVazia] {
             // The test empties the record before the Enter run but not before the two that
             // follow, so it is emptied here too: the box Enter caused would otherwise be counted
             // again after Escape.
             caixas.caixas.clear();
             payload::TformSelecionarPayloadRepositorio f(nullptr, payload::RepositorioPayload(pastaVazia));
             const int r = f.exec();
             // Enter leaves the picker up, so its result would be that of the test closing it; the
             // one request for a selection is the proof that OK was pressed. Without that request
             // the picker's own result is passed on.
             const bool pediu = caixas.Contar(QString::fromUtf8("É necessário selecionar um payload")) == 1;
             return pediu ? kFeito : r;
         }});
    // Opens without a name and with a JSON payload; the name "ligar" is typed before Salvar.
    l.push_back({"TformAlterarPayload", "Salvar", "Cancelar", L::CancelarAEsquerda, Nome("editName"), "ligar",
                 tags::TformAlterarPayload::kSalvar, tags::TformAlterarPayload::kCancelar, [] {
                     tags::TformAlterarPayload f(nullptr, QString(), "{\"on\": 1}");
                     return f.exec();
                 }});
    // The row bears the name of the base that builds the buttons and opens one dialog of that
    // family, the analog input's.
    l.push_back({"DialogoForcar", "FORÇAR", "Cancelar", L::CancelarAEsquerda, Nome("editVal"), "21", kFeito,
                 kNada, [] {
                     kit::DebugFalso d;
                     io::TFormIODebugAI f(nullptr, &d);
                     // The result is left aside: what counts is whether a write reached the false
                     // debugger, so Escape and Cancelar must leave `escritas` empty.
                     f.exec();
                     return d.escritas.isEmpty() ? kNada : kFeito;
                 }});
    // A shipped controller's configuration, through its package as the program runs it.
    l.push_back({"FormConfigs", "Salvar", "Cancelar", L::AceitarAntesDoCancelar, nullptr, QString(), kFeito,
                 kNada, [] {
                     // The package stays loaded until the door returns, so the dialog's code is in
                     // memory for as long as it runs.
                     teste::PacoteTeste p("Equipamentos", "VAV");
                     EXPECT_TRUE(p.Carregado()) << p.Erro();
                     // The order matters: the version chooses the size, the size makes the buffer,
                     // the defaults fill it, and then the editor opens on a block that is valid
                     // for that same version.
                     const int versao = p.Funcao<FnGetEquipVersion>(contrato_equip::kGetEquipVersion)();
                     int tamanho = 0;
                     p.Funcao<FnConfigSize>(contrato_equip::kConfigSize)(static_cast<unsigned>(versao),
                                                                         &tamanho);
                     std::vector<std::uint8_t> bloco(static_cast<std::size_t>(tamanho));
                     p.Funcao<FnGetDefaults>(contrato_equip::kGetDefaults)(versao, bloco.data(), tamanho);
                     return p.Funcao<FnEditConfigs>(contrato_equip::kEditConfigs)(nullptr, versao,
                                                                                  bloco.data(), tamanho)
                                ? kFeito
                                : kNada;
                 }});
    // A transport's configuration, through its package.
    l.push_back(
        {"FormularioInterface", "Salvar", "Cancelar", L::Livre, nullptr, QString(), kFeito, kNada, [] {
             // The configuration is a copy in a string, and the export gets its bytes and the
             // address of its size, so both must stay alive during the call.
             PacoteInterface p("UdpModbus");
             EXPECT_TRUE(p.Carregado()) << p.Erro();
             std::string bloco = p.Bloco();
             int tamanho = static_cast<int>(bloco.size());
             return p.Funcao<FnShowConfigDialog>(contrato_interface::kShowConfigDialog)(nullptr, bloco.data(),
                                                                                        &tamanho)
                        ? kFeito
                        : kNada;
         }});
    // The row a list editor opens: the page alone with OK under it, no Cancelar.
    l.push_back({"PaginaEmDialogo", "OK", nullptr, L::Livre, nullptr, QString(), kFeito, kNada, [] {
                     // The page works on this block and the factory below captures it by
                     // reference; both stay in scope while Executar runs the dialog.
                     auto bloco = Enviado("Modbus/RegistroReal", "mdbs");
                     kit::PaginaEmDialogo p;
                     p.criarPagina = [&](QDialog* d) {
                         // The page is made with the dialog as its parent, which destroys it.
                         return new mdbs::TFrameMDBSPropertyEditor(d, bloco.get());
                     };
                     // An empty optional means the dialog was not accepted; the value itself is
                     // not looked at.
                     return p.Executar(nullptr).has_value() ? kFeito : kNada;
                 }});
    return l;
}

// Joins the recorded boxes' texts for the failure message, so that a box that got in the way of
// Enter can be seen there.
QString Textos(const DialogosRoteiro& r) {
    QStringList t;
    for (const auto& c : r.caixas)
        t << c.texto;
    return t.join(u'|');
}

class TodosOsDialogos : public ::testing::Test {
protected:
    // The bridge is installed before a row runs, since the packages' dialogs show their messages
    // through it.
    TodosOsDialogos() { InstalarPonteDialogosPacotes(); }
    QTemporaryDir tmp;
    DialogosRoteiro caixas;
};

TEST_F(TodosOsDialogos, EnterTakesTheDefaultEscapeCancelsAndTheButtonsStandWhereTheDialogPutsThem) {
    // Nothing creates this folder under the temporary one, so the payload picker finds an empty
    // repository.
    const std::vector<Linha> linhas = Linhas(caixas, tmp.path() + "/sem_payloads");
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.classe);
        caixas.caixas.clear();
        // Enter goes first, and the ASSERT below ends the whole test if no dialog appeared,
        // because the checks that follow would have nothing to measure.
        const Rodada enter = Rodar(l, Tecla::Enter);
        ASSERT_TRUE(enter.abriu);
        EXPECT_EQ(enter.resposta, l.aposEnter) << "Enter; boxes: " << Textos(caixas).toStdString();
        // The answer alone cannot tell that Enter was ignored, since a dialog closed by the test
        // gives Rejected as well; the flag can.
        if (l.aceitar == nullptr) {
            EXPECT_TRUE(enter.ficouAberto) << "Enter with no default button";
        }
        const Rodada escape = Rodar(l, Tecla::Escape);
        EXPECT_EQ(escape.resposta, l.aposEscape) << "Escape";
        // Checks both ways: a dialog that should close must not need the test's help, and one that
        // should stay must not close.
        EXPECT_EQ(escape.ficouAberto, !l.fechaComEscape) << "Escape";
        // The click has to give the same answer as Escape, and must close the dialog even though
        // the flag for Escape is not consulted here.
        if (l.cancelar != nullptr) {
            const Rodada cancelar = Rodar(l, Tecla::Cancelar);
            EXPECT_EQ(cancelar.resposta, l.aposEscape) << "Cancelar";
            EXPECT_FALSE(cancelar.ficouAberto) << "Cancelar";
        }
        // The places were measured before the key was sent, so the Escape run serves as well as
        // another.
        const QRect a = escape.aceitar, c = escape.cancelar;
        const int meio = escape.largura / 2;
        switch (l.lugar) {
        case Lugar::CancelarAEsquerda:
            // In a dialog 400 wide the middle is 200: a Cancelar at 10 with a width of 80 ends at
            // 89 and passes.
            EXPECT_LT(c.right(), meio) << "Cancelar at the left";
            EXPECT_GT(a.left(), meio) << "the default at the right";
            break;
        case Lugar::CancelarAntesDoAceitar:
            // right() is the last column inside the button, so two buttons that touch still pass
            // and two that overlap do not.
            EXPECT_LT(c.right(), a.left());
            break;
        case Lugar::AceitarAntesDoCancelar:
            EXPECT_LT(a.right(), c.left());
            break;
        case Lugar::Livre:
            break;
        }
    }

    // A dialog added later gets its row: its own, or its family's where a base builds the buttons.
    // A base is answered for by the dialogs derived from it.
    std::set<QString> comLinha;
    // Two rows may bear the same name, as the confirmation's do; the set keeps it once.
    for (const Linha& l : linhas)
        comLinha.insert(QString::fromLatin1(l.classe));
    const std::map<QString, QStringList> dialogos = DialogosDasFontes();
    // The chain without its first name: {A, B, QDialog} adds B and QDialog, so B needs no row of
    // its own as long as A is answered for.
    std::set<QString> bases;
    for (const auto& [classe, cadeia] : dialogos)
        for (const QString& b : cadeia.mid(1))
            bases.insert(b);
    // Guards the loop below, which would pass with nothing to check if the sources were not found.
    // With 31 rows the half is 15, so at least 16 dialogs must be read.
    EXPECT_GT(dialogos.size(), linhas.size() / 2) << "the sources were read";
    for (const auto& [classe, cadeia] : dialogos) {
        // A row for a class or for one of its bases is enough: a new dialog derived from
        // DialogoForcar is covered by that family's row.
        const bool respondida = std::any_of(cadeia.begin(), cadeia.end(),
                                            [&](const QString& c) { return comLinha.count(c) != 0; });
        EXPECT_TRUE(respondida || bases.count(classe) != 0) << classe.toStdString() << " has no row";
    }
}

} // namespace
