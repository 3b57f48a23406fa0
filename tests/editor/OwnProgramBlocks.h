#pragma once
// Stand-ins for a radio's own program block files, which a user puts beside the program in
// place of the shipped placeholders: the right sizes, bytes of no text, no placeholder marker.
#include "editor/clone/ProgramBlocks.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace klonra;

namespace editortest {

// The file of the model type (0 LMR, 1 PMR): the hook, then the block.
inline std::vector<std::uint8_t> OwnProgramBlockFile(int modelType)
{
    const int block = modelType == 1 ? ProgramBlocks::kPmrBlockSize : ProgramBlocks::kLmrBlockSize;
    const int size = ProgramBlocks::kHookSize + block;
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < size; ++n)
        bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11 + modelType));
    return bytes;
}

inline void WriteProgramBlockFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Both files into the folder.
inline void WriteOwnProgramBlocks(const std::filesystem::path& folder)
{
    WriteProgramBlockFile(folder / ProgramBlocks::kLmrFile, OwnProgramBlockFile(0));
    WriteProgramBlockFile(folder / ProgramBlocks::kPmrFile, OwnProgramBlockFile(1));
}

} // namespace editortest
