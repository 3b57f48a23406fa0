#pragma once
#include "core/ImageSpan.h"

#include <vector>

namespace klonra {

// Moving records of one kind within the working image: what inserting and deleting memory
// channels (and resizing a bank) does to the records behind the place. A record's attribute
// bits that belong to its place, not to its contents, stay where they are.
namespace RecordShift {

// Bits of the caller's change word.
enum Change : int {
    kRecordCopied = 0x08,
    kRecordsShifted = 0x20,
};

// The record at (kind, index) of the source image written into the target at the same place,
// keeping the target's whole attribute byte.
void CopyKeepingAttributes(ImageSpan target, ImageSpan source, int kind, int index, int& changes);

// Deletes the record at index among records 0..count-1: the records behind it move up one
// place, each taking the bank flag of its new place; the last record becomes the initial
// image's.
void ShiftUp(ImageSpan image, ImageSpan initial, int kind, int index, int count, int& changes);

// Inserts at index among records 0..count-1: the records from index on move down one place
// (the last one is lost), each taking the bank flag of its new place; the record at index
// becomes the initial image's.
void ShiftDown(ImageSpan image, ImageSpan initial, int kind, int index, int count, int& changes);

// The records in use that `inserts` successive inserts at index push off the end of the
// records 0..count-1, lowest first: those from max(index, count - inserts) on.
std::vector<int> PushedOut(ImageSpan image, int kind, int index, int inserts, int count);

// True when none of the records first..last is in use.
bool AllEmpty(ImageSpan image, int kind, int first, int last);

} // namespace RecordShift

} // namespace klonra
