#pragma once
#include "unit42/UnitImage.h"

#include <string>

namespace xu42 {

// The unit's data files ("*.st2", and the initial file beside the program): 99 lines of four
// hex digits, one word each, every line ended by CR LF.
namespace DataFile {

enum class ReadResult {
    Accepted,   // words holds the file's 99 words
    Illegal,    // the contents are not 99 items of four characters; words untouched
    CannotRead, // the file could not be opened or read; words untouched
};

// Items end at a line end (CR LF, LF or CR) or a comma; blanks before an item are skipped.
// An item's leading hex digits, either case, give its word ("12G4" is 0012).
ReadResult ReadDataFile(const std::string& path, UnitImage::Words& words);

std::string FileText(const UnitImage::Words& words);
// Writes the words so that the file is either the new one or the old one untouched; false
// when it could not be written.
bool WriteDataFile(const std::string& path, const UnitImage::Words& words);

} // namespace DataFile

} // namespace xu42
