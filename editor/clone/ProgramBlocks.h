#pragma once
#include "core/cmcEeprom.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// The program blocks that a clone write puts into radios that ask for them: per model type a
// 9-byte hook at image bytes 108-116 and a block from byte 5957 (635 bytes LMR, 128 bytes
// PMR). They are data files beside the program, Z640Lmr.pgb and Z640Pmr.pgb, each the hook
// followed by the block. The files shipped with Klonra are placeholders, not code for any
// radio; each carries kPlaceholderMarker, so that they are never written into one.
class ProgramBlocks {
public:
    static constexpr int kHookAt = 108;
    static constexpr int kHookSize = 9;
    static constexpr int kBlockAt = 5957;
    static constexpr int kClearedSize = 128;
    static constexpr int kLmrBlockSize = 635;
    static constexpr int kPmrBlockSize = 128;
    static constexpr const char* kLmrFile = "Z640Lmr.pgb";
    static constexpr const char* kPmrFile = "Z640Pmr.pgb";
    // The text scripts/make-program-blocks.py puts at the start of every placeholder block.
    static constexpr std::string_view kPlaceholderMarker = "KLONRA-PLACEHOLDER-PROGRAM-BLOCK";

    // The file of the model type (0 LMR, 1 PMR), without its folder.
    static const char* FileName(int modelType);

    // Reads both files from the folder. False, with ErrorText() naming the file and the fault,
    // when a file cannot be read or does not hold exactly its hook and block; the blocks are
    // then unloaded.
    bool Load(const std::string& folder);
    bool IsLoaded() const { return loaded_; }
    // Whether the loaded file of the model type holds the placeholder marker anywhere.
    bool IsPlaceholder(int modelType) const;
    const std::string& ErrorText() const { return error_; }

    // Clears 128 bytes from 5957, writes the model type's hook and block (0 LMR, 1 PMR) and
    // sets byte 3 (layout version) to 6. Writes nothing and returns false when the blocks are
    // not loaded or the image is too small to hold them.
    bool Apply(cmcEeprom& image, int modelType) const;

private:
    struct Block {
        std::vector<std::uint8_t> hook;
        std::vector<std::uint8_t> block;
    };

    bool LoadBlock(const std::string& folder, const char* file, int blockSize, Block& out);

    Block lmr_;
    Block pmr_;
    bool loaded_ = false;
    std::string error_;
};

} // namespace klonra
