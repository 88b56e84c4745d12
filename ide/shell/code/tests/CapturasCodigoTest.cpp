/*
 * Fills a block project's "exec" routine with a sample of comments, words, numbers and quoted
 * text, marks one line, and saves pictures of that window and of the variables window. The one
 * thing checked is that the files could be written, so a wrong colour does not fail the test.
 */
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include "ApoioProjetos.h"
#include "TFormCodigo.h"
#include "TFormVarsConfig.h"

namespace {

class CapturasCodigo : public teste::ComGrupo {};

// The code editor with a marked error line and the variables editor, rendered offscreen into the
// build folder ("capturas") for a look by eye.
TEST_F(CapturasCodigo, CodeEditorWithAnErrorLineAndVariablesEditorAreRenderedToPng) {
    const QString pasta = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(pasta);
    auto salvar = [&](QWidget& w, const char* nome) {
        w.show();
        // Lets the pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        const QString arquivo = pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(w.grab().save(arquivo)) << arquivo.toStdString();
    };
    auto p = NovoBloco();
    Codigo* exec = p->GetCodigoPorNome("exec");
    exec->SetLinhas(*exec->GetProjeto()->Licenciar(Ato::Editar),
                    {"// erro entre o valor desejado e o medido", "get sp", "get pv", "subf",
                     "save this[erro]", "naoexiste 3", "load this[erro]", "dc \"fim\"", "/* ganho",
                     "   proporcional */", "ret"});
    exec->SetLinhaMarcada(6);
    auto* codigo = new TFormCodigo(nullptr, exec); // the document owns it
    codigo->resize(560, 320);
    salvar(*codigo, "editor_codigo_linha_erro");

    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("buf", tvArray, tvbInterna, "", 16, "");
    p->MudarConfigs(*p->Licenciar(Ato::Variaveis)).AddConfig("habil", tvBit, "", "", "1", 0, "");
    TFormVarsConfig vars(nullptr, p.get());
    vars.pCategorias[tvbConfiguracao]->click();
    salvar(vars, "editor_variaveis");
}

} // namespace
