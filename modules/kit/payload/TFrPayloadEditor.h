#pragma once

// The payload text editor of the MQTT publish and HTTP POST pages: the text, taken from the
// repository or a file, and saved to a file.

#include <functional>

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace payload {

class TFrPayloadEditor : public QWidget {
public:
    // The file the user chose (empty: cancelled); `salvar` asks before overwriting. Tests replace it.
    using EscolhaArquivo = std::function<QString(QWidget* dono, bool salvar)>;
    static void DefinirEscolhaArquivo(EscolhaArquivo escolha);

    // `altura`: 372 on the MQTT page, 313 on the HTTP POST page.
    explicit TFrPayloadEditor(QWidget* dono = nullptr, int altura = 372);

    virtual void SetPayload(const QString& texto);
    // The memo's text, line breaks as CR LF.
    virtual QString GetPayload() const;

    QPlainTextEdit* Memo() const { return memoPayload_; }

    // The block's payload is a repository entry that could not be read: why, shown above the
    // empty text. Until the user gives a text, the page writes none, and the block keeps naming
    // that entry.
    void MostrarNaoLido(const QString& motivo);
    // Whether the page writes the text: false only while it stands for an entry not read.
    bool TextoParaGravar() const { return !naoLido_; }

    void ImportarRepositorio();
    void ImportarArquivo();
    void ExportarArquivo();

private:
    QLabel* motivo_;
    QPlainTextEdit* memoPayload_;
    bool naoLido_ = false;
};

} // namespace payload
