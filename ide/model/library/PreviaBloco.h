#pragma once

#include <memory>

#include <QImage>
#include <QSize>
#include <QString>

class BlocoLib;

namespace dgr {
class Desenho;
}

// What the library panel shows of a block: its drawing with the links bound to the block's
// variables and without the texts that only a placed instance can fill.
namespace PreviaBloco {

// The block's drawing in a drawing without a window: every control in one group, the links bound
// (the drawing must not outlive the block), nothing selected, the grid hidden, texts holding a tag
// emptied. Null, with the reason, when the drawing text is damaged.
std::unique_ptr<dgr::Desenho> Criar(const BlocoLib& bloco, QString* erro = nullptr);

// The preview painted at the given size: the drawing fitted and centred; each link point a small
// square in the colour of its variable's type, with the variable's name beside it; the logic
// version, when there is one, in a tag at the top right. A damaged drawing paints nothing but the
// tag.
QImage Renderizar(const BlocoLib& bloco, QSize tamanho);

} // namespace PreviaBloco
