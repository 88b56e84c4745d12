#pragma once

// The payload text editor of the MQTT publish and HTTP POST pages: the text, taken from the
// repository or a file, and saved to a file.

#include <functional>

#include <QWidget>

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

    void ImportarRepositorio();
    void ImportarArquivo();
    void ExportarArquivo();

private:
    QPlainTextEdit* memoPayload_;
};

} // namespace payload
