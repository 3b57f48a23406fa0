#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Reads a clone file into a radio image, so that a simulated radio can start with a user's
// data. The file is text:
//   26220000               model code and extra code, 8 decimal digits
//   #Comment=...           lines that begin with '#' are skipped
//   AAAACCDDDD...          data lines: address (4 hex digits), count (2), count data bytes
// Lines end in LF or CR LF; the last line may lack its line end. Hex digits of either case.
//
// `image` is made SimRadioOptions::kImageSize bytes long (new bytes 0) and takes the bytes of
// the file. False, with `error` naming the file line, on a file that cannot be read, a header
// other than model 2622, or a data line that is malformed or runs past the image; `image` is
// then left as it was.
bool LoadCloneFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& error);

} // namespace sim
