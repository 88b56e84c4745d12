/*
 * Sets up the generic list editor for BACnet requests: columns, print and spreadsheet settings,
 * the function that turns a block into a row of texts, and the page opened for a block. The
 * constructor hands all of this to the base class as one description. The Coluna enum, the column
 * list and the row texts are matched by position, so a change to one has to be made in the others.
 */
#include "TFrameBACCMainEditor.h"

#include <QDialog>

#include "ModuloBACC.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "TFrameBACCPropertyEditor.h"

namespace bacc {

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("bacc");

} // namespace

QStringList TFrameBACCMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b,
                                              LeituraEscritaModuloGenerica* primeiro) {
    // Every cell starts as "Erro" and is replaced only when its value can be read, so the row has
    // kColunas texts whatever the block contains.
    QStringList t;
    for (int c = 0; c < kColunas; ++c)
        t << kErro;
    QString v;
    qint64 n = 0;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), v))
        t[kColTipo] = v == QLatin1String("read")    ? QStringLiteral("Leitura")
                      : v == QLatin1String("write") ? QStringLiteral("Escrita")
                                                    : kErro;
    // Shown as stored, only in capitals: an unknown subtype is not turned into "Erro".
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), v))
        t[kColModo] = v.toUpper();
    // The names come from the equipment list of `primeiro` when it is given, otherwise from that
    // of the row's own block.
    if (kit::ValorInteiro(b, kSecao, "service", n))
        t[kColServico] = NomeServico(primeiro != nullptr ? primeiro : &b, n);
    // Shown as a signed 32-bit number, so a stored 4294967295 appears as -1.
    if (kit::ValorInteiro(b, kSecao, "device_id", n))
        t[kColDeviceId] = QString::number(static_cast<std::int32_t>(static_cast<quint64>(n)));
    if (kit::ValorInteiro(b, kSecao, "object", n))
        t[kColObjeto] = TextoObjeto(static_cast<std::uint32_t>(static_cast<quint64>(n)));
    if (kit::ValorInteiro(b, kSecao, "property", n))
        t[kColPropriedade] = QString::number(n);
    // A missing description is no error and leaves the cell blank.
    t[kColDescricao] = b.GetValorParamModulo(kSecao, QStringLiteral("description"), v) ? v : QString();
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

namespace {

kit::EditorLista::Descricao DescricaoDaLista() {
    kit::EditorLista::Descricao d;
    d.nomeObjeto = QStringLiteral("TFrameBACCMainEditor");
    d.tamanho = QSize(1219, 339);
    // The titles follow the order of Coluna. The device column is sorted as a number, because as
    // text "10" would come before "9".
    d.colunas = {{QStringLiteral("Diagrama"), 100},
                 {QStringLiteral("Tipo"), 100},
                 {QStringLiteral("Modo"), 100},
                 {QStringLiteral("Serviço"), 150},
                 {QStringLiteral("Device ID"), 150, Qt::AlignHCenter, kit::ColunaLista::Ordem::Inteiro, -1},
                 {QStringLiteral("Objeto"), 250},
                 {QStringLiteral("Propriedade"), 80},
                 {QStringLiteral("Descrição"), 279, Qt::AlignLeft}};
    // TextosLinha is static so that it can be passed here as a plain function pointer.
    d.textosLinha = &TFrameBACCMainEditor::TextosLinha;
    d.tituloImpressao = QStringLiteral("Tabela BACnet Client");
    // These seven titles belong to columns 1 to 7, the ones the loop below adds to
    // camposImpressao, and must stay in that order.
    d.colunasImpressao = {{QStringLiteral("Tipo"), 1, Qt::AlignHCenter},
                          {QStringLiteral("Modo"), 1, Qt::AlignHCenter},
                          {QStringLiteral("Serviço"), 1.5, Qt::AlignHCenter},
                          {QStringLiteral("Device ID"), 1.2, Qt::AlignHCenter},
                          {QStringLiteral("Objeto"), 2.5, Qt::AlignHCenter},
                          {QStringLiteral("Propriedade"), 1, Qt::AlignHCenter},
                          {QStringLiteral("Descrição"), 3, Qt::AlignRight}};
    // Every column but the diagram.
    for (int c = TFrameBACCMainEditor::kColTipo; c < TFrameBACCMainEditor::kColunas; ++c)
        d.camposImpressao << c;
    d.semLinhas = QStringLiteral("Não há ítens para serem impressos.");
    d.tituloPlanilha = QStringLiteral("BACnet Client");
    d.larguraPlanilha = 130;
    // The page's answer is not looked at: the rows are read again either way.
    d.criarPagina = [](QDialog* dialogo, LeituraEscritaModuloGenerica* bloco) {
        return new TFrameBACCPropertyEditor(dialogo, bloco);
    };
    return d;
}

} // namespace

TFrameBACCMainEditor::TFrameBACCMainEditor(QWidget* dono, ListaBlocosModulo* blocos,
                                           NotificacaoModulo* aoModificar)
    : kit::EditorLista(dono, blocos, aoModificar, DescricaoDaLista()) {}

} // namespace bacc
