#pragma once
#include "core/ImageSpan.h"

namespace klonra {

class cmcCellCapsule;
class cmcEvMan;
class datCh;
class datClipCh;
struct KlonraContext;

// The commands of a record row's pop-up menu: Copy, Paste, Carry Up, Carry Down, Clear,
// Delete and Insert on the records of the row's kind, over the indexes low..high that the
// sheet shows (a bank's channels for memory channels). Records go through the channel
// clipboard; blank records come from the initial image. Memory channels are inserted and
// deleted by EvInsertChannel and EvDeleteChannel, whose handlers (InsertChannel,
// DeleteChannel) also keep the bank table; custom-edit words are shifted here, among
// themselves. The questions and the status texts go through the context (its text table, bus
// and boxes), which must outlive the object.
class ChannelCommands {
public:
    ChannelCommands(const KlonraContext& context, ImageSpan image, ImageSpan initial, datClipCh& clipboard);

    // The command by its pop-up cell id (CL_PMenu_Copy .. CL_PMenu_Insert) on the current
    // record, which is decoded again afterwards. A command's range is the capsule's selection
    // block, else the current record; it touches no index outside low..high, nor a memory
    // channel outside the bank.
    void Run(int command, cmcCellCapsule& capsule, datCh& record, int low, int high, int bank);

    // EvInsertChannel: a blank memory channel (kind 1 or 2) at channel, which must lie in the
    // bank or just behind its last channel, while the banks hold fewer than 128 channels; the
    // bank grows by one. Then EvAddBankRow and EvRefreshBankTitle on the bus (may be none).
    // False (and nothing changed) when refused.
    static bool InsertChannel(cmcEvMan* bus, ImageSpan image, ImageSpan initial, int kind, int bank, int channel);
    // EvDeleteChannel: the bank's channel at channel removed, the channels behind it moving
    // up; the bank shrinks by one. Then EvRemoveBankRow, EvRefreshBankTitle and
    // EvRedrawIndexAtLeast. False (and nothing changed) when the channel is not one of the
    // bank's.
    static bool DeleteChannel(cmcEvMan* bus, ImageSpan image, ImageSpan initial, int kind, int bank, int channel);

private:
    void Copy(cmcCellCapsule& capsule, const datCh& record, int low, int high);
    void Paste(cmcCellCapsule& capsule, const datCh& record, int low, int high);
    // step -1 carries the range up, +1 down.
    void Carry(cmcCellCapsule& capsule, const datCh& record, int low, int high, int step);
    void Clear(cmcCellCapsule& capsule, const datCh& record, int low, int high);
    void Delete(cmcCellCapsule& capsule, const datCh& record, int low, int high, int bank);
    void Insert(cmcCellCapsule& capsule, const datCh& record, int low, int high, int bank);
    // Records of a kind without banks (custom-edit words) make room or close a gap at index
    // among the records up to high.
    void ShiftRecords(int kind, int index, int high, bool insert);

    const KlonraContext& context_;
    ImageSpan image_;
    ImageSpan initial_;
    datClipCh& clipboard_;
};

} // namespace klonra
