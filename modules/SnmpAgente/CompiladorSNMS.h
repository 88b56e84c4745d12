#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "CompiladorModulo.h"
#include "SNMS_Bloco.h"

namespace snms {

// The blocks of one build: at most one equipment block, the object blocks, and their table.
class CompiladorSNMS : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    // The table into `saida`, objects sorted by OID; false, writing nothing, on any fault.
    bool GerarTabela(QStringList& saida) override;

    std::vector<std::unique_ptr<SNMS_Bloco>> blocos_;
    quint32 oidEquipamento_ = 0;
    QString nomeEquipamento_;
    bool temEquipamento_ = false;
    bool equipamentoRepetido_ = false;
};

} // namespace snms
