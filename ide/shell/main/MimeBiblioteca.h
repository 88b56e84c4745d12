#pragma once

// What a drag from the library panel carries: the dragged block's file path (as the library keys
// it), UTF-8. Drops of any other type are refused.
inline constexpr char kMimeBlocoBiblioteca[] = "application/x-dravik-bloco-biblioteca";
