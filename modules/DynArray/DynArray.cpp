// The dynamic array module package: an IDE-only module with one page. Nothing leaves an export
// as an exception; a page that cannot open answers null, which the property dialog reports.

#include "ExportsPacote.h"
#include "ModuloDYNA.h"
#include "TTFrameDYNA_PropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = dynarray::kIdentidade,
    .pagina = kit::PaginaDe<dynarray::TTFrameDYNA_PropertyEditor>,
    .semCompilacao = dynarray::kMensagemCompilar,
};

DRAVIK_EXPORTS_MODULO(kPacote)
