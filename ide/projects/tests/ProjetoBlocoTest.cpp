/*
 * Checks a block project by taking it round its whole path: built in memory, saved as ".dvbloco"
 * XML, loaded through the group and compared with what went in. The fixture supplies the group,
 * the folder the files go to and a scripted dialog recorder, so a refused load or a failed save is
 * judged by both its result and the text shown. Changes to a project are made with a licence for a
 * stated act, taken just before the change. The modified flag ties the tests together: a save into
 * the project's own folder does work only while it is set, which is why several tests set it by
 * hand first.
 */
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <pugixml.hpp>

#include "ApoioProjetos.h"
#include "ArquivoXml.h"
#include "Textos.h"

namespace {

using teste::ComGrupo;

class Bloco : public ComGrupo {
protected:
    // Reads a ".dvbloco" as the group does.
    ProjetoBloco* Ler(const QString& arquivo) {
        // The cast is unchecked, so this is for block files only. A refused load comes back as
        // null and stays null through the cast, which is what the refusal test relies on.
        return static_cast<ProjetoBloco*>(grupo.CarregarProjeto(
            *grupo.Licenciar(Ato::ImportarProjeto, nullptr), grupo.CarregarXMLProjeto(arquivo), false));
    }
};

// The text is cut at the first separator only, so "a¿b¿c" gives "a" and "b¿c". A missing or empty
// graphic part becomes "0", while an empty logical part stays empty.
TEST(ProjetoBlocoVersao, SplitAtTheSeparator) {
    struct Caso {
        const char* texto;
        const char* logica;
        const char* grafica;
    } casos[] = {
        {"1.2¿3", "1.2", "3"}, {"1.2", "1.2", "0"}, {"¿", "", "0"}, {"", "", "0"}, {"a¿b¿c", "a", "b¿c"},
    };
    for (const Caso& c : casos) {
        // The separator is not ASCII, so the literals go through fromUtf8 to become one character.
        ProjetoBloco p(nullptr, "P", "", QString::fromUtf8(c.texto));
        EXPECT_EQ(p.GetTipo(), Projeto::kProjetoBloco);
        EXPECT_EQ(p.versaoLogica, QString::fromUtf8(c.logica)) << c.texto;
        EXPECT_EQ(p.versaoGrafica, QString::fromUtf8(c.grafica)) << c.texto;
    }
}

// The file as the tables of the format give it; the drawing is the kit's own text form.
TEST_F(Bloco, WritesTheFileAsTheFormatGivesIt) {
    // The lines below append to the lists NovoBloco has already filled, so the added entries come
    // last in the expected text.
    auto p = NovoBloco();
    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("buf", tvDynArray, tvbInterna, "", 300, "U8");
    // The type is written as "Bool" and the limits "0" and "1" given here come out empty; only the
    // default "1" reaches the file.
    p->MudarParams(*p->Licenciar(Ato::Variaveis)).AddParam("liga", tvBit, "0", "1", "1");
    p->MudarConfigs(*p->Licenciar(Ato::Variaveis)).AddConfig("hist", tvArray, "", "", "", 4, "S16");
    // An array type writes its size even when it is 0, whereas the "U32" accumulator gets no
    // tam_array at all.
    p->MudarAcumuladores(*p->Licenciar(Ato::Variaveis)).AddAcumulador("tab", tvDynArray, 0);
    p->MudarModulos(*p->Licenciar(Ato::Editar)).AddModulo("bacs")->AddParam("version", "2");
    // A module without parameters still gets an empty parametros element.
    p->MudarModulos(*p->Licenciar(Ato::Editar)).AddModulo("mdbs");
    // Index 1 is the help stored as ajudaEN. The bytes are written as upper-case hex, here "01AB",
    // and a help text that is not set still leaves its attribute, empty.
    p->SetAjuda(*p->Licenciar(Ato::Editar), 1, QByteArray("\x01\xAB", 2));
    ASSERT_TRUE(p->Salvar(pasta));
    QString texto = QString::fromUtf8(LerArquivo(pasta + "/PID.dvbloco"));
    // The match ends at the next quote, which is safe because a quote inside an attribute value is
    // written escaped.
    texto.replace(QRegularExpression(" desenho=\"[^\"]*\""), " desenho=\"…\"");
    // The comparison covers the whole text, so attribute order, indentation and the decimal comma
    // are fixed too. Line ends in the code are written as character references, because an XML
    // parser turns a raw line break in an attribute into a space and the lines would run together.
    EXPECT_EQ(
        texto.toStdString(),
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<projeto tipo=\"bloco\" descricao=\"Controle PID\" versao=\"1.0¿2\" categoria=\"Controle\" "
            "ajuda=\"7B5C7274663120616A7564617D\" ajudaEN=\"01AB\" ajudaES=\"\">\n"
            "  <bloco desenho=\"…\" icone=\"\">\n"
            "    <vars>\n"
            "      <var nome=\"sp\" tipo_var=\"Real\" tipo_var_bloco=\"e\" vdefault=\"0,0\" debug_as=\"\" "
            "/>\n"
            "      <var nome=\"pv\" tipo_var=\"Real\" tipo_var_bloco=\"e\" vdefault=\"2,5\" debug_as=\"\" "
            "/>\n"
            "      <var nome=\"erro\" tipo_var=\"Real\" tipo_var_bloco=\"v\" vdefault=\"\" debug_as=\"\" />\n"
            "      <var nome=\"buf\" tipo_var=\"DynArray\" tipo_var_bloco=\"v\" vdefault=\"\" "
            "tam_array=\"300\" "
            "debug_as=\"U8\" />\n"
            "    </vars>\n"
            "    <params>\n"
            "      <param nome=\"kp\" tipo_param=\"Real\" min=\"0,0\" max=\"100,0\" v_def=\"1,5\" />\n"
            "      <param nome=\"liga\" tipo_param=\"Bool\" min=\"\" max=\"\" v_def=\"1\" />\n"
            "    </params>\n"
            "    <configs>\n"
            "      <config nome=\"modo\" tipo_config=\"U8\" min=\"0\" max=\"3\" v_def=\"1\" debug_as=\"\" "
            "/>\n"
            "      <config nome=\"hist\" tipo_config=\"Array\" min=\"\" max=\"\" v_def=\"\" tam_array=\"4\" "
            "debug_as=\"S16\" />\n"
            "    </configs>\n"
            "    <acumuladores>\n"
            "      <acumulador nome=\"ciclos\" tipo_acumulador=\"U32\" />\n"
            "      <acumulador nome=\"tab\" tipo_acumulador=\"DynArray\" tam_array=\"0\" />\n"
            "    </acumuladores>\n"
            "    <codigos>\n"
            "      <codigo nome=\"exec\" src=\"get sp&#13;&#10;&#13;&#10;load this[erro]  "
            "&#13;&#10;ret&#13;&#10;\" />\n"
            "      <codigo nome=\"init\" src=\"// prepara&#13;&#10;get kp&#13;&#10;ret&#13;&#10;\" />\n"
            "    </codigos>\n"
            "    <modulos>\n"
            "      <modulo nome=\"bacs\">\n"
            "        <parametros>\n"
            "          <parametro nome=\"version\" valor=\"2\" />\n"
            "        </parametros>\n"
            "      </modulo>\n"
            "      <modulo nome=\"mdbs\">\n"
            "        <parametros />\n"
            "      </modulo>\n"
            "    </modulos>\n"
            "  </bloco>\n"
            "</projeto>\n"));
    EXPECT_FALSE(p->GetModificado());
}

TEST_F(Bloco, ReadsBackWhatItWrote) {
    // Stored numbers never follow the machine's locale.
    const QLocale antes;
    // Set before the project is built, so that the save and the load both run under it.
    QLocale::setDefault(QLocale(QLocale::German));
    auto p = NovoBloco();
    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("buf", tvDynArray, tvbInterna, "", 300, "U8");
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    {
        // The scope ends the buffer before its bytes are used. A real image is needed, since
        // loading refuses an icon that is not PNG.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    p->SetIcone(*p->Licenciar(Ato::Opcoes), png);
    p->MudarParams(*p->Licenciar(Ato::Variaveis)).AddParam("liga", tvBit, "0", "1", "1");
    p->MudarModulos(*p->Licenciar(Ato::Editar)).AddModulo("bacs")->AddParam("version", "2");
    ASSERT_TRUE(p->Salvar(pasta));
    ProjetoBloco* q = Ler(pasta + "/PID.dvbloco");
    // The default locale belongs to the whole process, so it is put back before the next ASSERT,
    // which would leave the test on failure.
    QLocale::setDefault(antes);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetNome(), "PID");
    EXPECT_EQ(q->GetDescricao(), "Controle PID");
    EXPECT_EQ(q->versaoLogica, "1.0");
    EXPECT_EQ(q->versaoGrafica, "2");
    EXPECT_EQ(q->categoria, "Controle");
    EXPECT_EQ(q->GetAjuda(0), p->GetAjuda(0));
    EXPECT_TRUE(q->GetAjuda(1).isEmpty());
    EXPECT_EQ(q->icone, png);
    // Three variables from NovoBloco plus "buf". The count is asserted because the loop below
    // indexes both lists.
    ASSERT_EQ(q->vars.Count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const VarBloco* a = p->vars[i];
        const VarBloco* b = q->vars[i];
        EXPECT_EQ(b->nome, a->nome);
        EXPECT_EQ(b->tipo_var, a->tipo_var);
        EXPECT_EQ(b->tipo_var_bloco, a->tipo_var_bloco);
        EXPECT_EQ(b->vdefault, a->vdefault);
        EXPECT_EQ(b->tam_array, a->tam_array);
        EXPECT_EQ(b->debug_as, a->debug_as);
    }
    ASSERT_EQ(q->params.Count(), 2u);
    EXPECT_EQ(q->params[0]->min, "0,0");
    EXPECT_EQ(q->params[0]->max, "100,0");
    EXPECT_EQ(q->params[0]->vdefault, "1,5");
    EXPECT_EQ(q->params[1]->min, ""); // a Bit's limits are not stored
    EXPECT_EQ(q->configs[0]->max, "3");
    EXPECT_EQ(q->acumuladores[0]->nome, "ciclos");
    ASSERT_EQ(q->modulos.Count(), 1u);
    // The number comes from the module's parameter named "version", stored as the text "2".
    EXPECT_EQ(q->modulos[0]->GetVersao(), 2);
    // The empty second line and the two trailing blanks survive, and the line end after "ret" does
    // not produce a fifth, empty line.
    EXPECT_EQ(q->GetCodigoPorNome("exec")->GetLinhas(),
              QStringList({"get sp", "", "load this[erro]  ", "ret"}));
    EXPECT_EQ(q->GetCodigoPorNome("init")->GetLinhas(), p->GetCodigoPorNome("init")->GetLinhas());
    ASSERT_NE(q->GetDesenho(), nullptr);
    EXPECT_EQ(q->GetDesenho()->GetNome(), Texto(textos::kDesenhoDoBloco));
    ASSERT_EQ(q->GetDesenho()->GetLinks().size(), 2u);
    // The pointers are compared, so the link must be bound to the loaded project's own variable
    // and not merely carry the right name.
    EXPECT_EQ(q->GetDesenho()->GetLinks()[1]->GetVar(), q->vars[1]);
    EXPECT_EQ(q->GetDesenho()->GetDesenho()->NumControles(), 3);
    EXPECT_FALSE(q->GetModificado());
    // The message after << is evaluated only on failure, so the first box is not touched when the
    // list is empty.
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
}

// One good file is saved and parsed, then each case spoils a copy of it in one place. The load
// must return null and show exactly one box, whose second part names the file and the cause.
TEST_F(Bloco, LoadingRefusesWhatIsNoBlockProject) {
    auto p = NovoBloco();
    ASSERT_TRUE(p->Salvar(pasta));
    pugi::xml_document bom;
    ASSERT_TRUE(CarregarXml(pasta + "/PID.dvbloco", bom));
    // Builds a step that appends an array entry named "a" with the given size text. It carries the
    // default and limit attributes of all three lists, so that one helper serves them and the size
    // is what gets refused. The inner lambda captures by value because it outlives this call.
    const auto array = [](const char* lista, const char* item, const char* tipo, const char* tam) {
        return [=](pugi::xml_node r) {
            auto v = r.child("bloco").child(lista).append_child(item);
            v.append_attribute("nome") = "a";
            v.append_attribute(tipo) = "Array";
            for (const char* k : {"vdefault", "v_def", "min", "max"})
                v.append_attribute(k) = "";
            v.append_attribute("tam_array") = tam;
        };
    };
    // The size is quoted as it stood in the file, so "dez" appears as "dez" in the message.
    const auto tamanho = [&](const char* t) {
        return QDir::toNativeSeparators(pasta + "/Ruim.dvbloco") + u'\n' +
               TextoF(textos::kTamanhoArrayForaDosLimites, {"Ruim", "a", QString::fromLatin1(t)});
    };
    // The others name the file and the value that could not be used.
    const auto valor = [&](const char* v) {
        return QDir::toNativeSeparators(pasta + "/Ruim.dvbloco") + u'\n' +
               TextoF(textos::kValorInvalidoProjeto, {QString::fromLatin1(v)});
    };
    // The function receives the root element. The bad sizes are a word, negative numbers and
    // 2147483648, one more than a signed 32-bit integer can hold.
    struct Caso {
        const char* nome;
        std::function<void(pugi::xml_node)> estragar;
        QString detalhe = {};
    } casos[] = {
        {"icon not PNG", [](pugi::xml_node r) { r.child("bloco").attribute("icone") = "0102"; },
         valor("icone")},
        {"no category", [](pugi::xml_node r) { r.remove_attribute("categoria"); }, valor("categoria")},
        {"no bloco", [](pugi::xml_node r) { r.remove_child("bloco"); }, valor("bloco")},
        {"size no number", array("vars", "var", "tipo_var", "dez"), tamanho("dez")},
        {"negative size", array("vars", "var", "tipo_var", "-5"), tamanho("-5")},
        {"size past 32 bits", array("configs", "config", "tipo_config", "2147483648"), tamanho("2147483648")},
        {"negative accumulator", array("acumuladores", "acumulador", "tipo_acumulador", "-1"), tamanho("-1")},
        {"unknown type",
         [](pugi::xml_node r) { r.child("bloco").child("vars").first_child().attribute("tipo_var") = "Xis"; },
         valor("tipo_var")},
        {"limit missing",
         [](pugi::xml_node r) { r.child("bloco").child("params").first_child().remove_attribute("min"); },
         valor("min")},
        {"module version no number",
         [](pugi::xml_node r) {
             // Here the detail is the number conversion's own sentence quoting 'v2', not the name
             // of an attribute as in the cases above.
             auto m = r.child("bloco").child("modulos").append_child("modulo");
             m.append_attribute("nome") = "x";
             auto pp = m.append_child("parametros").append_child("parametro");
             pp.append_attribute("nome") = "version";
             pp.append_attribute("valor") = "v2";
         },
         QDir::toNativeSeparators(pasta + "/Ruim.dvbloco") +
             QString::fromUtf8("\n'v2' não é um inteiro válido")},
    };
    for (const Caso& c : casos) {
        pugi::xml_document doc;
        // A fresh copy each time keeps the damage of one case out of the next.
        doc.reset(bom);
        c.estragar(doc.document_element());
        ASSERT_TRUE(SalvarXml(doc, pasta + "/Ruim.dvbloco"));
        // Emptied so that the count below speaks of this load alone.
        dialogos.caixas.clear();
        EXPECT_EQ(Ler(pasta + "/Ruim.dvbloco"), nullptr) << c.nome;
        ASSERT_EQ(dialogos.caixas.size(), 1u) << c.nome;
        EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kNaoFoiPossivelCarregarProjetoBloco) +
                                                (c.detalhe.isEmpty() ? QString() : u'\n' + c.detalhe))
            << c.nome;
    }

    // What older or hand-made files may hold: kinds "s" and "i", no help attributes.
    pugi::xml_document doc;
    doc.reset(bom);
    auto raiz = doc.document_element();
    raiz.remove_attribute("ajuda");
    raiz.remove_attribute("ajudaEN");
    auto vars = raiz.child("bloco").child("vars");
    // Both "s" and "i" are read as internal; a variable with no kind at all, the third one, is
    // read as an input.
    vars.child("var").attribute("tipo_var_bloco") = "s";
    vars.child("var").next_sibling().attribute("tipo_var_bloco") = "i";
    vars.child("var").next_sibling().next_sibling().remove_attribute("tipo_var_bloco");
    ASSERT_TRUE(SalvarXml(doc, pasta + "/Velho.dvbloco"));
    ProjetoBloco* q = Ler(pasta + "/Velho.dvbloco");
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->GetAjuda(0).isEmpty());
    EXPECT_EQ(q->vars[0]->tipo_var_bloco, tvbInterna);
    EXPECT_EQ(q->vars[1]->tipo_var_bloco, tvbInterna);
    EXPECT_EQ(q->vars[2]->tipo_var_bloco, tvbEntrada);
}

// A save that cannot write the project file names it and says why, and the project keeps no path
// to a file it did not write; a save over a file another program changed asks first.
TEST_F(Bloco, ASaveNamesTheFileItCouldNotWriteAndAsksOverAFileChangedOnDisk) {
    auto p = NovoBloco("B");
    const QString arquivo = pasta + "/B.dvbloco";
    // A folder that is not empty takes the file's path, so the project file can be neither opened
    // nor replaced there.
    QDir().mkpath(arquivo + "/ocupado");
    dialogos.caixas.clear();
    EXPECT_FALSE(p->Salvar(pasta));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // The reason is left empty to get the fixed start of the message; the real text must begin
    // with it and be longer.
    const QString prefixo = TextoF(textos::kNaoFoiPossivelSalvarBloco, {"B"}) + "\r\n" +
                            TextoF(textos::kFalhaGravarArquivo, {arquivo, QString()});
    EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(prefixo)) << dialogos.caixas[0].texto.toStdString();
    EXPECT_GT(dialogos.caixas[0].texto.size(), prefixo.size()) << "the system's reason follows";
    EXPECT_TRUE(p->GetArquivo().isEmpty());
    // The flag stays set after a failure, so the next save still has something to write.
    EXPECT_TRUE(p->GetModificado());

    QDir(arquivo).removeRecursively();
    ASSERT_TRUE(p->Salvar(pasta));
    // An XML comment at the end changes the bytes on disk but leaves the file well formed.
    const QByteArray outro = LerArquivo(arquivo) + "<!-- outro programa -->\n";
    EscreverArquivo(arquivo, outro);
    // The order matters: "no" leaves the other program's file in place, so the second turn still
    // meets a changed file. After a "yes" the file would be the project's own again and nothing
    // would be asked.
    for (const int resposta : {mrNao, mrSim}) {
        // Without this the second save in its own folder would have nothing to do and would not
        // reach the question.
        p->SetModificado(true);
        dialogos.caixas.clear();
        dialogos.respostas = {resposta};
        EXPECT_EQ(p->Salvar(pasta), resposta == mrSim);
        ASSERT_FALSE(dialogos.caixas.empty());
        EXPECT_EQ(dialogos.caixas[0],
                  (DialogosRoteiro::Caixa{TipoDialogo::Confirmacao,
                                          TextoF(textos::kArquivoAlteradoNoDisco, {arquivo})}));
        // Comparing the two booleans covers both turns: "no" keeps the foreign content and the
        // modified flag, "yes" replaces the one and clears the other.
        EXPECT_EQ(LerArquivo(arquivo) == outro, resposta == mrNao);
        EXPECT_EQ(p->GetModificado(), resposta == mrNao);
    }
}

TEST_F(Bloco, SavingAnUnchangedProjectIntoItsOwnFolderWritesNothing) {
    auto p = NovoBloco();
    ASSERT_TRUE(p->Salvar(pasta)) << (dialogos.caixas.empty() ? "" : dialogos.caixas[0].texto.toStdString());
    // With the file gone, any write would show as its return. An empty folder argument stands for
    // the project's own place.
    QFile::remove(pasta + "/PID.dvbloco");
    EXPECT_TRUE(p->Salvar(pasta));
    EXPECT_TRUE(p->Salvar(QString()));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/PID.dvbloco"));
    QTemporaryDir outra;
    // Another folder is written to even when nothing has changed, and the project's path moves
    // there.
    EXPECT_TRUE(p->Salvar(outra.path()));
    EXPECT_EQ(p->GetArquivo(), outra.path() + "/PID.dvbloco");
    EXPECT_TRUE(QFileInfo::exists(p->GetArquivo()));
}

TEST_F(Bloco, VariablesByNameAndTheirLinks) {
    auto p = NovoBloco();
    // The search ignores case and surrounding blanks, and it covers configs and params as well as
    // vars.
    EXPECT_EQ(p->GetVarPorNome("  MODO "), p->configs[0]);
    EXPECT_EQ(p->GetVarPorNome("Kp"), p->params[0]);
    EXPECT_EQ(p->GetVarPorNome("nada"), nullptr);
    const VarBloco* sp = p->vars[0];
    const OziLink* l = p->GetLinkPorVar(sp);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetVar(), sp);
    // Cleared first, so that the flag checked below can only come from removing the variable.
    p->GetDesenho()->SetModificado(false);
    p->RemoverVarDosLinks(*p->Licenciar(Ato::Editar), sp);
    // The link itself stays in the drawing; it only loses its variable.
    EXPECT_EQ(l->GetVar(), nullptr);
    EXPECT_EQ(l->nomeVar(), "") << "an unbound link keeps no name that would bind it again";
    EXPECT_TRUE(p->GetDesenho()->GetModificado());
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta));
    EXPECT_EQ(l->GetVar(), nullptr) << "the save bound the unbound link again";
    // A link that names a definition is bound by that name at the next save, but not by a save
    // while a build reads the drawing.
    for (OziLink* m : p->GetDesenho()->MudarLinks(*p->Licenciar(Ato::Editar)))
        if (m == l)
            m->SetNomeVar(QStringLiteral("sp"));
    ASSERT_EQ(l->nomeVar(), "sp");
    // While the project is listed as being built, the save still succeeds but leaves the link
    // unbound; once the build has ended, the same save binds it to "sp".
    grupo.GetEstado().IniciarCompilacao({p.get()});
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta));
    EXPECT_EQ(l->GetVar(), nullptr);
    grupo.GetEstado().TerminarCompilacao();
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta));
    EXPECT_EQ(l->GetVar(), sp);
}

TEST_F(Bloco, OptionsApplyEvenWhenTheNameIsTaken) {
    // The release hands the project over to the group, which then holds the name "Outro".
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("Outro").release());
    auto p = NovoBloco("Meu");
    // Only the taken name is turned down. The logical version "2.1" and the graphic number 7 are
    // joined as "2.1¿7", and the description and category are applied.
    p->AplicarOpcoes(*p->Licenciar(Ato::Opcoes), "Outro", "2.1", 7, "nova", QByteArray(), "Lógica");
    EXPECT_EQ(p->GetNome(), "Meu");
    EXPECT_EQ(p->GetVersao(), QString::fromUtf8("2.1¿7"));
    EXPECT_EQ(p->GetDescricao(), "nova");
    EXPECT_EQ(p->categoria, QString::fromUtf8("Lógica"));
}

} // namespace
