#pragma once

#include <QRectF>
#include <QString>

// The editor window of a project document, as the document drives it. The shell implements it; the
// document owns the window it is given and deletes it with itself.
class JanelaDocumento {
public:
    virtual ~JanelaDocumento() = default;
    virtual void SetTitulo(const QString& titulo) = 0;
    virtual void TrazerParaFrente() = 0;
    // Shows that area of the drawing at 100 % zoom and repaints (diagram windows only).
    virtual void MostrarArea(const QRectF&) {}
    virtual void Repintar() {}
    // New live values of a debug session arrived; a window may repaint only what shows them.
    virtual void ValoresAtualizados() { Repintar(); }
    // Whether the window is shown; one that cannot tell counts as shown.
    virtual bool Visivel() const { return true; }
};
