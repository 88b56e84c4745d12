/*
 * Shows the project's Modbus requests as a list, with one row of texts per block. The generic list
 * editor does the work; the code here hands it a description with the columns, the print and
 * spreadsheet layout, the page that edits a block, and TextosLinha, which makes a row. TextosLinha
 * reads the block's values and passes them to the GetTexto functions, which turn codes into words.
 * These functions are static and use no editor state, so a row depends only on the blocks passed
 * in.
 */
#include "TFrameMDBMMainEditor.h"

#include <QDialog>

#include "EditIPv4.h"
#include "KyBlocoMDBM.h"
#include "ModuloMDBM.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "TFrameMDBMPropertyEditor.h"

namespace mdbm {

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("mdbm");

bool Valor(LeituraEscritaModuloGenerica& b, const char* nome, QString& v) {
    return b.GetValorParamModulo(kSecao, QString::fromLatin1(nome), v);
}

} // namespace

// The format matters to the integer subtypes alone: a bit or float row shows its text even when
// the format is absent.
QString TFrameMDBMMainEditor::GetTextoModo(const QString& subtipo, qint64 formato) {
    if (subtipo == QLatin1String("bit") || subtipo == QLatin1String("bit_mult"))
        return QStringLiteral("BIT");
    if (subtipo == QLatin1String("int") || subtipo == QLatin1String("int_mult")) {
        static const char* const kFormatos[] = {"UINT16", "INT16", "UINT32", "INT32"};
        // TextosLinha passes -1 for a format that is absent or no number, which falls outside the
        // table and gives "Erro".
        return formato >= 0 && formato < 4 ? QString::fromLatin1(kFormatos[formato]) : kErro;
    }
    if (subtipo == QLatin1String("float") || subtipo == QLatin1String("float_mult"))
        return QStringLiteral("FLOAT");
    return kErro;
}

QString TFrameMDBMMainEditor::GetTextoFuncao(qint64 funcao) {
    static const struct {
        int codigo;
        const char* texto;
    } kFuncoes[] = {{1, "01 - Read coils"},
                    {2, "02 - Read inputs"},
                    {3, "03 - Read holding registers"},
                    {4, "04 - Read input registers"},
                    {5, "05 - Write coil"},
                    {6, "06 - Write single register"},
                    {15, "15 - Write multiple coils"},
                    {16, "16 - Write multiple registers"}};
    // Searched rather than indexed, because the codes jump from 6 to 15.
    for (const auto& f : kFuncoes)
        if (f.codigo == funcao)
            return QString::fromLatin1(f.texto);
    return kErro;
}

QString TFrameMDBMMainEditor::GetTextoEndereco(const QString& servico, const QString& endereco1,
                                               const QString& porta, const QString* unidade) {
    const Canal canal = CanalDoServico(servico);
    if (canal == Canal::Serial)
        return endereco1;
    // A request on a service of neither kind reaches no slave, and the build refuses it.
    if (canal == Canal::Nenhum)
        return kErro;
    qint64 ip = 0;
    // The bounds are those of a 32-bit address, so the cast below loses nothing.
    if (!kit::TextoParaInteiroEntre(endereco1, 0, 0xFFFFFFFFLL, ip))
        return kErro;
    return widgets::EditIPv4::FormatarIP(static_cast<quint32>(ip)) + QStringLiteral(":") + porta +
           QStringLiteral(" / ") + (unidade != nullptr ? *unidade : QStringLiteral("1"));
}

QStringList TFrameMDBMMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b,
                                              LeituraEscritaModuloGenerica* primeiro) {
    QStringList t;
    // Every cell starts as "Erro", so a lookup that fails below needs no branch of its own. The
    // cells must all exist before they are set by column number.
    for (int c = 0; c < kColunas; ++c)
        t << kErro;
    QString v, subtipo;
    qint64 n = 0;
    // Type and subtype come from the block's defaults, the other values from what is stored in it.
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), v))
        t[kColTipo] = v == QLatin1String("read")    ? QStringLiteral("Leitura")
                      : v == QLatin1String("write") ? QStringLiteral("Escrita")
                                                    : kErro;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), subtipo))
        t[kColModo] = GetTextoModo(subtipo, kit::ValorInteiro(b, kSecao, "format", n) ? n : -1);
    // The address depends on the service's name, so it is worked out inside this branch and after
    // the name: without a service number both cells stay "Erro".
    if (kit::ValorInteiro(b, kSecao, "service", n)) {
        // The service number as the build keeps it: its low 8 bits.
        t[kColServico] = KyBlocoMDBM::GetNomeServico(primeiro != nullptr ? primeiro : &b,
                                                     static_cast<std::uint8_t>(static_cast<quint64>(n)));
        QString e1, porta, unidade;
        if (Valor(b, "slave_addr1", e1)) {
            Valor(b, "slave_addr2", porta);
            const bool temUnidade = Valor(b, "slave_addr3", unidade);
            t[kColEndereco] = GetTextoEndereco(t[kColServico], e1, porta, temUnidade ? &unidade : nullptr);
        }
    }
    if (kit::ValorInteiro(b, kSecao, "modbus_fun", n))
        t[kColFuncao] = GetTextoFuncao(n);
    if (Valor(b, "register", v))
        t[kColRegistro] = v;
    // Description and name may be left out, so their absence shows as blank and not as an error.
    t[kColDescricao] = Valor(b, "description", v) ? v : QString();
    t[kColNome] = Valor(b, "name", v) ? v : QString();
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

namespace {

kit::EditorLista::Descricao DescricaoDaLista() {
    using O = kit::ColunaLista::Ordem;
    kit::EditorLista::Descricao d;
    d.nomeObjeto = QStringLiteral("TFrameMDBMMainEditor");
    d.tamanho = QSize(1219, 339);
    // The order must be that of the enum Coluna, by which TextosLinha places its texts. Registro
    // asks for integer order, since as text 100 would sort before 20.
    d.colunas = {{QStringLiteral("Diagrama"), 100, Qt::AlignLeft},
                 {QStringLiteral("Name"), 100},
                 {QStringLiteral("Tipo"), 100},
                 {QStringLiteral("Modo"), 100},
                 {QStringLiteral("Serviço"), 150},
                 {QStringLiteral("Endereço"), 150},
                 {QStringLiteral("Função Modbus"), 200},
                 {QStringLiteral("Registro"), 80, Qt::AlignHCenter, O::Inteiro, -1},
                 {QStringLiteral("Descrição"), 229, Qt::AlignLeft}};
    d.textosLinha = &TFrameMDBMMainEditor::TextosLinha;
    d.tituloImpressao = QStringLiteral("Tabela Modbus Mestre");
    d.colunasImpressao = {
        {QStringLiteral("Tipo"), 1, Qt::AlignHCenter},      {QStringLiteral("Modo"), 1, Qt::AlignHCenter},
        {QStringLiteral("Serviço"), 1.5, Qt::AlignHCenter}, {QStringLiteral("Endereço"), 2, Qt::AlignHCenter},
        {QStringLiteral("Função"), 2.2, Qt::AlignHCenter},  {QStringLiteral("Reg."), 0.8, Qt::AlignHCenter},
        {QStringLiteral("Descrição"), 3, Qt::AlignRight}};
    using C = TFrameMDBMMainEditor;
    // Paired by position with the seven printed columns above: a column added to one list needs
    // its field in the other. Diagram and name are not printed.
    d.camposImpressao = {C::kColTipo,   C::kColModo,     C::kColServico,  C::kColEndereco,
                         C::kColFuncao, C::kColRegistro, C::kColDescricao};
    d.semLinhas = QStringLiteral("Não há propriedades para serem impressas.");
    d.tituloPlanilha = QStringLiteral("Dados Modbus Mestre");
    d.larguraPlanilha = 130;
    // The dialog is passed as the page's parent.
    d.criarPagina = [](QDialog* dialogo, LeituraEscritaModuloGenerica* bloco) {
        return new TFrameMDBMPropertyEditor(dialogo, bloco);
    };
    // The page refuses an IP address that is none: the dialog stays open until it is mended.
    d.aplicarAoConfirmar = true;
    return d;
}

} // namespace

// The description comes from a free function because the base needs it before this object's own
// part exists.
TFrameMDBMMainEditor::TFrameMDBMMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                           QWidget* dono)
    : kit::EditorLista(dono, blocos, aoModificar, DescricaoDaLista()) {}

} // namespace mdbm
