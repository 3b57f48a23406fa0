#pragma once
#include "core/ImageSpan.h"

namespace klonra {

struct KlonraContext;

// Inserting memory channels moves the channels behind the place down, and the last ones fall
// off the end of the 128. The banks' total only counts channels inside banks, but an image may
// keep channels behind its last bank (after a change of bank mode, or as read or opened), and
// they are saved and written with it. Before a command inserts, this asks the user, in one box
// for the whole command, whether those channels may go.
//
// True when `inserts` inserts at index (of the memory-channel kind) may go ahead: none of the
// channels they push out is in use, or the user answered Yes to the box that names them.
bool AgreesToPushOut(const KlonraContext& context, ImageSpan image, int kind, int index, int inserts);

} // namespace klonra
