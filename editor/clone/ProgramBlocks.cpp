/*
 * Reads the two program block files and writes the one for a model type into an image. Load comes
 * first and takes both files or neither; IsPlaceholder then tells whether a file holds the marker
 * text, and Apply writes the hook, the block and the layout version. Apply itself tests only
 * loading and image size, so a caller has to ask IsPlaceholder before it.
 */
#include "editor/clone/ProgramBlocks.h"

#include "editor/clone/ModelImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace klonra {

namespace {

constexpr int kLayoutVersionAt = 3;
constexpr std::uint8_t kLayoutVersion = 6;

} // namespace

const char* ProgramBlocks::FileName(int modelType)
{
    return modelType == kModelTypePmr ? kPmrFile : kLmrFile;
}

bool ProgramBlocks::IsPlaceholder(int modelType) const
{
    const Block& blocks = modelType == kModelTypePmr ? pmr_ : lmr_;
    // The whole file is searched, hook and block, wherever a hand-made file put the marker.
    std::vector<std::uint8_t> file(blocks.hook);
    // Joining the two parts also finds a marker that starts in the hook and runs on into the
    // block. Before the first load both are empty and the answer is false.
    file.insert(file.end(), blocks.block.begin(), blocks.block.end());
    return std::search(file.begin(), file.end(), kPlaceholderMarker.begin(), kPlaceholderMarker.end()) != file.end();
}

bool ProgramBlocks::LoadBlock(const std::string& folder, const char* file, int blockSize, Block& out)
{
    const std::string path = (std::filesystem::path(folder) / file).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "Cannot read the program block file " + path + ".";
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 9 + 635 = 644 bytes for LMR, 9 + 128 = 137 for PMR; a longer file is refused like a shorter
    // one.
    const std::size_t expected = static_cast<std::size_t>(kHookSize + blockSize);
    if (in.bad() || bytes.size() != expected) {
        error_ = "The program block file " + path + " holds " + std::to_string(bytes.size()) + " bytes instead of " +
                 std::to_string(expected) + ".";
        return false;
    }
    out.hook.assign(bytes.begin(), bytes.begin() + kHookSize);
    out.block.assign(bytes.begin() + kHookSize, bytes.end());
    return true;
}

bool ProgramBlocks::Load(const std::string& folder)
{
    loaded_ = false;
    error_.clear();
    Block lmr;
    Block pmr;
    // The first bad file ends the load, so the error text names that one.
    if (!LoadBlock(folder, kLmrFile, kLmrBlockSize, lmr) || !LoadBlock(folder, kPmrFile, kPmrBlockSize, pmr))
        return false;
    lmr_ = std::move(lmr);
    pmr_ = std::move(pmr);
    loaded_ = true;
    return true;
}

bool ProgramBlocks::Apply(cmcEeprom& image, int modelType) const
{
    const Block& blocks = modelType == kModelTypePmr ? pmr_ : lmr_;
    // The last address needed is 5957 + 635 - 1 = 6591 for LMR and 6084 for PMR.
    const int blockSize = static_cast<int>(blocks.block.size());
    // Nothing at all is written into an image that cannot take the whole block: half a block
    // of code is worse than none.
    if (!loaded_ || !image.IsAddress(kBlockAt + std::max(kClearedSize, blockSize) - 1))
        return false;
    const std::vector<std::uint8_t> cleared(kClearedSize, 0);
    image.WriteBlock(kBlockAt, cleared.data(), kClearedSize);
    image.WriteBlock(kHookAt, blocks.hook.data(), kHookSize);
    image.WriteBlock(kBlockAt, blocks.block.data(), blockSize);
    image.SetByte(kLayoutVersionAt, kLayoutVersion);
    return true;
}

} // namespace klonra
