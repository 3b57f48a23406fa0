#pragma once

namespace klonra {

// The operations that ask the model for their address ranges (cuiMain::CloneRanges). The
// numbers are those the model's range table is written in.
enum class CloneRangeKind {
    DirectWrite = 0, // a clone write in one, to a radio that carries our layout: no bytes below 256
    Read = 1,        // a clone read, the read-back of a phased write, and a write in maker mode
    FileSave = 2,    // the bytes a clone file holds
    FileLoad = 3,    // the bytes a clone file or initial image must cover
    MergedWrite = 4, // the write after the read-back, with the radio's own first bytes
    PreWrite = 5,    // the marked bytes the radio takes before it restarts
    SplitWrite = 6,  // everything above 255 with the pre-write's bytes last; nothing asks for it
};

} // namespace klonra
