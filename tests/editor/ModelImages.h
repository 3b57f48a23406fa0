#pragma once
// The shipped text table's lines and the shipped initial images (KLONRA_EDITOR_DATA is the
// source folder editor/data), read as the program reads them, and seeded images of random
// bytes in the model's size.
#include "core/cmcEeprom.h"
#include "core/cmcQclFile.h"
#include "core/cmcRange.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace klonra;

namespace editortest {

// The text table beside the program, a line each without its line end, for a table held in
// memory.
inline std::vector<std::string> ShippedLines()
{
    std::ifstream file(platform::ProgramFolder() + "/Klonra.OVL", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Reads a shipped file as the program reads its initial image: model 0x2622, extra 0, map
// revision 2 only, every byte of 0..7679 present and nothing else.
inline cmcEeprom ReadShippedImage(const std::string& name)
{
    static const cmcRange kCloneRange[] = {{0, 7679}, {1, 0}};
    cmcEeprom image;
    image.Resize(8192);
    cmcQclFile file;
    file.SetImage(&image);
    file.SetModelCode(0x2622);
    file.SetExtraCode(0);
    file.SetMapRevCheck([](void*, int mapRev) { return mapRev == 2; }, nullptr);
    EXPECT_EQ(file.Read(std::string(KLONRA_EDITOR_DATA) + "/" + name, kCloneRange), cmcQclFile::kOk) << name;
    return image;
}

// The initial image of the model type (0 LMR, 1 PMR).
inline cmcEeprom ReadInitialImage(int modelType)
{
    return ReadShippedImage(modelType == 1 ? "Z640Pmr.kcl" : "Z640Lmr.kcl");
}

inline cmcEeprom RandomImage(unsigned seed)
{
    std::mt19937 random(seed);
    cmcEeprom image;
    image.Resize(8192);
    for (int a = 0; a < image.Size(); ++a)
        image.SetByte(a, static_cast<std::uint8_t>(random()));
    return image;
}

} // namespace editortest
