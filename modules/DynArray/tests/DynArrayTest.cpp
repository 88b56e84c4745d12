// The dynamic array module: identity, the page's limits and what applying writes, and pages that
// cannot open.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "PacoteModuloTeste.h"
#include "TTFrameDYNA_PropertyEditor.h"

using kit::BlocoFalso;

namespace {

// Fills the fake block with a complete, valid definition: elements of size 4, limits 1 to 100 and
// the count held in parameter N. Each test starts from this and changes only what it is about.
void Definir(BlocoFalso& b, const QString& contagem = "10") {
    b.Padrao("dyna", "param_name", "N")
        .Padrao("dyna", "array_name", "DADOS")
        .Padrao("dyna", "sizeof", "4")
        .Padrao("dyna", "min", "1")
        .Padrao("dyna", "max", "100")
        .Padrao("dyna", "label", "Elementos:")
        .Param("N", contagem);
}

} // namespace

TEST(DynArray, IdentityAndExports) {
    kit::PacoteModuloTeste p("DynArray");
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    EXPECT_EQ(p.Info(), (kit::InfoModulo{"dyna", "DynArray", 0x442, "1.00"}));
    // The list of exports found must come back empty: this module has no precompile step, debug
    // form or forced state to offer.
    EXPECT_EQ(p.Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                           contrato_modulo::kBlockIsForced}),
              QStringList());
    // Placing writes nothing: count and array stay as the library gives them.
    BlocoFalso b;
    Definir(b);
    // The package sets no default-values entry, yet the export still has to exist and be callable
    // without touching the block.
    p.Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
    EXPECT_TRUE(b.escritas.isEmpty());
    ListaBlocosModulo blocos;
    QStringList codigo;
    ListaErrosModulo erros;
    // Compiling has to fail with a single error line carrying the module's fixed message, even for
    // empty block and code lists.
    EXPECT_FALSE(p.Funcao<FnCompile>(contrato_modulo::kCompile)(&blocos, &codigo, &erros, nullptr));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].texto, "Module DynArray doesn't need compilation!");
}

TEST(DynArray, ApplyingWritesArraySizeThenCount) {
    teste::AplicacaoTeste();
    BlocoFalso b;
    Definir(b);
    dynarray::TTFrameDYNA_PropertyEditor pagina(&b, nullptr);
    EXPECT_EQ(pagina.Label->text(), "Elementos:");
    EXPECT_EQ(pagina.editValue->minimum(), 1);
    EXPECT_EQ(pagina.editValue->maximum(), 100);
    EXPECT_EQ(pagina.editValue->value(), 10);
    pagina.editValue->setValue(25);
    EXPECT_TRUE(pagina.Aplicar());
    // 25 elements of size 4 give an array size of 100. The list also fixes the order, with the
    // array resized before the count is written.
    EXPECT_EQ(b.escritas, QStringList({"array DADOS=100", "param N=25"}));
}

// A typed count beyond the maximum is cropped to it when the field is left.
TEST(DynArray, TypedCountIsCroppedToTheLimits) {
    teste::AplicacaoTeste();
    BlocoFalso b;
    Definir(b);
    dynarray::TTFrameDYNA_PropertyEditor pagina(&b, nullptr);
    // The inner line edit is reached directly because setValue on the spin box would clamp the
    // number itself and bypass the handling of typed text.
    QLineEdit* texto = pagina.editValue->findChild<QLineEdit*>();
    ASSERT_NE(texto, nullptr);
    texto->setText("500");
    // Nothing moves the focus here, so it is the interpretText call inside Aplicar that turns the
    // pending 500 into 100, and the array size becomes 4 × 100 = 400.
    EXPECT_TRUE(pagina.Aplicar());
    EXPECT_EQ(pagina.editValue->value(), 100);
    EXPECT_EQ(b.escritas, QStringList({"array DADOS=400", "param N=100"}));
}

// A library definition or a count that cannot be read: no page, and nothing leaves the export.
TEST(DynArray, PageDoesNotOpenOnBadDefinitions) {
    teste::AplicacaoTeste();
    kit::PacoteModuloTeste p("DynArray");
    auto criar = p.Funcao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
    ASSERT_NE(criar, nullptr);
    // One way of spoiling a valid block, with the name that identifies it in a failure message.
    struct Caso {
        const char* nome;
        void (*estragar)(BlocoFalso&);
    };
    // The cases cover each way of failing: a missing default, text that is no integer in the
    // definition or in the count, a count parameter that does not exist, a size of 2000000000 ×
    // 100 that overflows int, and a minimum of 200 above the maximum of 100.
    const Caso casos[] = {
        {"sem sizeof",
         [](BlocoFalso& b) {
             // The block is replaced by an empty one and refilled with everything except "sizeof",
             // so that this is the only default missing.
             b = BlocoFalso();
             b.Padrao("dyna", "param_name", "N").Padrao("dyna", "array_name", "D").Param("N", "1");
             b.Padrao("dyna", "min", "1").Padrao("dyna", "max", "9").Padrao("dyna", "label", "x");
         }},
        {"min não inteiro", [](BlocoFalso& b) { b.Padrao("dyna", "min", "x"); }},
        {"contagem não inteira", [](BlocoFalso& b) { b.Param("N", "1,5"); }},
        {"contagem ausente", [](BlocoFalso& b) { b.Padrao("dyna", "param_name", "OUTRO"); }},
        {"estouro", [](BlocoFalso& b) { b.Padrao("dyna", "sizeof", "2000000000"); }},
        {"limites trocados", [](BlocoFalso& b) { b.Padrao("dyna", "min", "200"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso ruim;
        Definir(ruim);
        c.estragar(ruim);
        EXPECT_EQ(criar(&ruim, nullptr, nullptr), nullptr);
        EXPECT_TRUE(ruim.escritas.isEmpty());
    }
    // The same export has to open a page for an intact block, which shows that the nulls above
    // come from the spoiled values.
    BlocoFalso bom;
    Definir(bom);
    TFrameModuloGenerico* pagina = criar(&bom, nullptr, nullptr);
    ASSERT_NE(pagina, nullptr);
    // The page was created without an owner widget, so the test has to delete it.
    delete pagina;
}
