#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "BlocoLib.h"
#include "ListaBlocosLib.h"

class Opcoes;

// The catalogue of installed library blocks: the library folder read once into a tree of
// categories and blocks. Read-only after loading, so the build thread may look up blocks.
class Biblioteca {
public:
    // The process-wide library (created on first use with the settings' library folder).
    static Biblioteca* GetInstancia();
    static void Destruir(); // shut-down

    // Registers the diagram shape classes with the drawing kit.
    explicit Biblioteca(const QString& pastaBiblioteca);
    ~Biblioteca();
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    // Reads the library folder into a new root category named "Biblioteca". Blocks without their
    // object and damaged block files are reported (modal error) and skipped.
    void Carregar();

    ListaBlocosLib* GetRaiz() const { return raiz_.get(); }
    const QString& GetPasta() const { return pasta_; }

    // The entry reached from the root by the child indices of a tree node (empty: the root).
    LibObj* GetObjPorIndices(const std::vector<int>& indices) const;
    BlocoLib* GetBlocoPorNome(const QString& nome) const;
    // Library-relative path, "\" or "/" separated, compared without regard to case.
    BlocoLib* GetBlocoPorArquivo(const QString& arquivo) const;

    // The stored form of a real value (see Numeros.h): "5" gives "5,0", "5.5" gives "5,5".
    static QString AjustarValorFloat(const QString& texto);

    // Reads one library block file; null (nothing shown) when it cannot be read. `relativo` is the
    // library-relative key of the file.
    static BlocoLib* CarregarBloco(const QString& caminho, const QString& relativo, QString* erro = nullptr);

private:
    void CarregarPasta(const QString& pasta, const QString& relativo, ListaBlocosLib* categoria);

    QString pasta_;
    std::unique_ptr<ListaBlocosLib> raiz_;
};
