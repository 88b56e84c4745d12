#pragma once

#include <vector>

#include <QString>

class ListaAcumuladoresBloco;
class ListaConfigsBloco;
class ListaParamsBloco;
class ListaVarsBloco;
class VarBloco;

// The frame of a library block's call, slot by slot in load order: the base address of the
// instance's data when the block has any, its inputs in variable-list order, then its parameters.
// The block build numbers the block's `.attr param` lines by it and the diagram compiler loads the
// init and the exec calls by it, so both sides always agree on every slot.
class QuadroBloco {
public:
    enum TipoSlot { kBase, kEntrada, kParametro, kVazio };

    struct Slot {
        TipoSlot tipo;
        const VarBloco* var; // the input or parameter; null for the base and the empty slot
    };

    QuadroBloco(const ListaVarsBloco& vars, const ListaParamsBloco& params, const ListaConfigsBloco& configs,
                const ListaAcumuladoresBloco& acumuladores);

    // One rule for slot 0: the block keeps data of its own (internal variables, configurations or
    // accumulators, whatever their size), addressed as offsets from the base. Decided by count, not
    // by size: a block whose only data is a dynamic array still needs its base.
    static bool TemBase(const ListaVarsBloco& vars, const ListaConfigsBloco& configs,
                        const ListaAcumuladoresBloco& acumuladores);

    // The variable whose address is the base: the first internal variable, else the first
    // configuration, else the first accumulator (the order of an instance's `.var` lines). Null
    // when the block has no data.
    static const VarBloco* VarBase(const ListaVarsBloco& vars, const ListaConfigsBloco& configs,
                                   const ListaAcumuladoresBloco& acumuladores);

    const std::vector<Slot>& GetSlots() const { return slots_; }
    // The count of `cframe`: never 0, which the assembler refuses. A block with neither data, inputs
    // nor parameters gets one empty slot that it never reads.
    int GetNumSlots() const { return static_cast<int>(slots_.size()); }
    // The slot of an input or parameter (exact name); -1 when the frame has none.
    int GetSlot(const QString& nome) const;
    const VarBloco* GetBase() const { return base_; }

private:
    std::vector<Slot> slots_;
    const VarBloco* base_;
};
