#pragma once

#include <memory>

#include <QWidget>

class Biblioteca;
class LibObj;
class ModeloBiblioteca;
class PreviaBiblioteca;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QTreeView;

// The library panel: the block library as a tree of categories and blocks, filtered by a search
// text; blocks (never categories) are dragged onto diagrams under the library's own MIME type,
// carrying the block's library key. The focused block is previewed with its version and
// description; F1 shows its help.
//
// The panel owns the process-wide library: its constructor creates and loads it, its destructor
// deletes it, so the library lives exactly as long as the panel.
class TFrameBiblioteca : public QWidget {
public:
    explicit TFrameBiblioteca(QWidget* dono = nullptr);
    ~TFrameBiblioteca() override;
    TFrameBiblioteca(const TFrameBiblioteca&) = delete;
    TFrameBiblioteca& operator=(const TFrameBiblioteca&) = delete;

    Biblioteca* Catalogo() const { return catalogo_.get(); }
    ModeloBiblioteca* Modelo() const { return modelo_; }
    // The entry a node of `vt` stands for; null for none.
    LibObj* GetObjPorNo(const QModelIndex& no) const;

    // Back to the idle search box ("X"): every node shown again.
    void LimparBusca();
    // The help of the focused block for the settings' language, in the help viewer (modal);
    // "Este bloco não contém ajuda." when it has none.
    void MostrarAjuda();

    QWidget* Panel1 = nullptr;
    QLineEdit* edBusca = nullptr;
    QToolButton* btLimparBusca = nullptr;
    QTreeView* vt = nullptr;
    QSplitter* cxSplitter1 = nullptr;
    QWidget* pfPropriedades = nullptr;
    QLabel* LMDPanelFill1 = nullptr;
    QWidget* diagrama = nullptr; // the preview
    QPlainTextEdit* memoDesc = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void TextoBuscaMudou(const QString& texto);
    void Filtrar(const QString& texto);
    void MostrarTudo(const QModelIndex& pai);
    // Hides the nodes below `pai` that hold no matching block; true when one of them does.
    bool FiltrarNo(const QModelIndex& pai, const QString& busca);
    void FocoMudou(const QModelIndex& no);

    std::unique_ptr<Biblioteca> catalogo_;
    ModeloBiblioteca* modelo_ = nullptr;
    PreviaBiblioteca* previa_ = nullptr;
    bool buscaDigitada_ = false;
};
