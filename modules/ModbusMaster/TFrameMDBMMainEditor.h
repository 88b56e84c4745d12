#pragma once

// The module's main editor: every Modbus master request of the project, one row per block,
// sortable by any column, edited by double click, with the list's print and spreadsheet export.

#include <QString>
#include <QStringList>

#include "EditorLista.h"

namespace mdbm {

class TFrameMDBMMainEditor : public kit::EditorLista {
public:
    enum Coluna {
        kColDiagrama,
        kColNome,
        kColTipo,
        kColModo,
        kColServico,
        kColEndereco,
        kColFuncao,
        kColRegistro,
        kColDescricao,
        kColunas
    };

    TFrameMDBMMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono);

    // The module window never calls it; a main editor writes nothing of its own.
    bool Aplicar() override { return false; }

    // The texts of one row, in column order; `primeiro` names the services. A value that is
    // absent or no number where a number is needed shows "Erro".
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco,
                                   LeituraEscritaModuloGenerica* primeiro);
    // "BIT", "UINT16".."INT32" by format, "FLOAT", or "Erro".
    static QString GetTextoModo(const QString& subtipo, qint64 formato);
    // "01 - Read coils" and the other codes of the list, or "Erro".
    static QString GetTextoFuncao(qint64 funcao);
    // The RTU slave as stored, or "a.b.c.d:port / unit" for an IP service ("Erro" for an address
    // that is no number, and for a service of neither kind).
    static QString GetTextoEndereco(const QString& servico, const QString& endereco1, const QString& porta,
                                    const QString* unidade);
};

} // namespace mdbm
