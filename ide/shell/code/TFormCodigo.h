#pragma once

#include <QStringList>

#include "TFormMDIBase.h"

class Codigo;
class LexerKy;
class Opcoes;
class QLineEdit;
class QToolButton;
class QsciScintilla;

// The editor window of one code document: assembler with its colours, completion of the reserved
// words (Ctrl+Space, and after "."), a search bar (Ctrl+F) that wraps around, and the document's
// marked error line drawn white on red. Every change is copied into the document at once.
class TFormCodigo : public TFormMDIBase {
public:
    TFormCodigo(QWidget* dono, Codigo* codigo);
    ~TFormCodigo() override;

    Codigo* GetCodigo() const { return codigo_; }

    void Copiar();
    void Colar();
    void Recortar();
    // The code-editor settings: background, font and its colour and size, reserved-word colour.
    void AplicarOpcoes(const Opcoes& opcoes);
    // Shows the document's marked line (a compile error opened at its line).
    void Repintar() override;

    // The completion list for the word before the caret; nothing when no reserved word fits.
    void MostrarCompletion();
    // The words the last completion list offered.
    const QStringList& GetCompletion() const { return completion_; }
    void AlternarProcura();
    // Selects the next occurrence below (above) the caret, else the first from the start (end).
    bool ProcurarAbaixo();
    bool ProcurarAcima();

    QsciScintilla* seCodigo = nullptr;
    LexerKy* highliter = nullptr;
    QWidget* pfProcura = nullptr;
    QLineEdit* edProcura = nullptr;
    QToolButton* btBaixo = nullptr;
    QToolButton* btCima = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool PodeDescartar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The document's text into the editor, as read: not an edit.
    void MostrarDocumento();
    void seCodigoChange();
    void MarcarLinha(int linha);
    bool Procurar(bool abaixo);

    Codigo* codigo_;
    bool carregando_ = false;
    QStringList completion_;
};

// The editor window of a code document; null for any other document.
TFormMDIBase* CriarEditorCodigo(ComponenteProjeto* componente);
