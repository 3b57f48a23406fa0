// The program blocks: read from the files beside the program, written where the radio expects
// them, never past the end of an image, and the shipped placeholders known by their marker.
#include "editor/clone/ProgramBlocks.h"

#include "tests/editor/OwnProgramBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace klonra;

namespace {

namespace fs = std::filesystem;

// Checks how program blocks are loaded from a folder of two files and applied to a radio image,
// one file per model type. Each test loads a ProgramBlocks object first and then asks it to apply
// or classify, comparing the outcome with the raw file bytes read here. A file is a 9-byte hook
// followed by the block, and the two parts land at separate places in the image. Cases with
// altered files are written to a scratch folder, while the shipped folder is only read.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    // Binary mode keeps line-ending translation from altering the bytes on platforms that do it.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector and no error, so callers check the size
    // before they index.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramBlocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so two tests of this fixture do not share a
        // folder.
        folder_ = fs::path(testing::TempDir()) /
                  ("ProgramBlocksTest-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    const fs::path shipped_ = KLONRA_EDITOR_DATA;
};

TEST_F(ProgramBlocksTest, HookAndBlockLandWhereTheRadioExpectsThem)
{
    ProgramBlocks blocks;
    ASSERT_TRUE(blocks.Load(shipped_.string())) << blocks.ErrorText();
    const struct {
        int modelType;
        const char* file;
        int blockSize;
    } cases[] = {{0, "Z640Lmr.pgb", 635}, {1, "Z640Pmr.pgb", 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::uint8_t> file = ReadBytes(shipped_ / c.file);
        // Guards the indexing below, which reaches up to file[9 + blockSize - 1].
        ASSERT_EQ(file.size(), static_cast<std::size_t>(9 + c.blockSize));
        cmcEeprom image;
        image.Resize(8192);
        // A non-zero background makes stray writes visible, including writes of zero.
        image.Fill(0xA5);
        ASSERT_TRUE(blocks.Apply(image, c.modelType));
        for (int a = 0; a < image.Size(); ++a) {
            // Every byte outside the three written places must keep the background: byte 3, the
            // hook at 108 to 116, and the block from 5957. For model type 0, byte 5960 comes from
            // file[12], and the last one, 6591, from file[643].
            std::uint8_t expected = 0xA5;
            if (a == 3)
                expected = 6;
            else if (a >= 108 && a <= 116)
                expected = file[static_cast<std::size_t>(a - 108)];
            else if (a >= 5957 && a < 5957 + c.blockSize)
                expected = file[static_cast<std::size_t>(9 + a - 5957)];
            ASSERT_EQ(image.GetByte(a), expected) << "byte " << a;
        }
    }
}

// An image that cannot take the whole block gets nothing at all.
TEST_F(ProgramBlocksTest, AnImageTooSmallForTheBlockIsLeftAlone)
{
    ProgramBlocks blocks;
    ASSERT_TRUE(blocks.Load(shipped_.string())) << blocks.ErrorText();
    // The limits are the block's end: 5957 + 635 = 6592 for model type 0 and 5957 + 128 = 6085 for
    // type 1. One byte less still has room for byte 3 and the whole hook, so a partial write would
    // show.
    const struct {
        int modelType;
        int size;
        bool applied;
    } cases[] = {{0, 6591, false}, {0, 6592, true}, {1, 6084, false}, {1, 6085, true}, {1, 100, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model type " << c.modelType << " size " << c.size);
        cmcEeprom image;
        image.Resize(c.size);
        image.Fill(0xA5);
        const cmcEeprom before(image);
        EXPECT_EQ(blocks.Apply(image, c.modelType), c.applied);
        // Apply must not grow the image to make room.
        EXPECT_EQ(image.Size(), c.size);
        EXPECT_EQ(cmcEeprom::Differs(image, before), c.applied);
    }
}

// Placeholder files carry the marker, wherever it stands in them; a radio's own files do not.
TEST_F(ProgramBlocksTest, PlaceholdersAreKnownByTheirMarker)
{
    using Bytes = std::vector<std::uint8_t>;
    using editortest::OwnProgramBlockFile;
    const Bytes own[] = {OwnProgramBlockFile(0), OwnProgramBlockFile(1)};
    const Bytes shipped[] = {ReadBytes(shipped_ / "Z640Lmr.pgb"), ReadBytes(shipped_ / "Z640Pmr.pgb")};
    const std::string_view marker = ProgramBlocks::kPlaceholderMarker;
    // The marker written into a radio's own file at the byte given (the hook begins at 0).
    const auto marked = [&](int modelType, std::size_t at, std::size_t length) {
        // Works on a copy, so own stays unmarked for the other cases. The caller must keep at +
        // length within the file, as copy_n checks nothing.
        Bytes file = own[modelType];
        std::copy_n(marker.begin(), length, file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    const struct {
        const char* name;
        Bytes lmr;
        Bytes pmr;
        bool lmrPlaceholder;
        bool pmrPlaceholder;
    } cases[] = {
        {"the shipped files", shipped[0], shipped[1], true, true},
        {"a radio's own files", own[0], own[1], false, false},
        {"an own LMR file beside the PMR placeholder", own[0], shipped[1], false, true},
        {"the marker at the end of the block", marked(0, own[0].size() - marker.size(), marker.size()), own[1], true,
         false},
        {"the marker across hook and block", own[0], marked(1, 2, marker.size()), false, true},
        {"the marker without its last character", marked(0, 100, marker.size() - 1), own[1], false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editortest::WriteProgramBlockFile(folder_ / "Z640Lmr.pgb", c.lmr);
        editortest::WriteProgramBlockFile(folder_ / "Z640Pmr.pgb", c.pmr);
        ProgramBlocks blocks;
        // Placeholders load like other files; only IsPlaceholder tells them apart, separately for
        // each model type.
        ASSERT_TRUE(blocks.Load(folder_.string())) << blocks.ErrorText();
        EXPECT_EQ(blocks.IsPlaceholder(0), c.lmrPlaceholder);
        EXPECT_EQ(blocks.IsPlaceholder(1), c.pmrPlaceholder);
    }
}

// A failed load also drops blocks loaded before: nothing is applied until a load succeeds.
TEST_F(ProgramBlocksTest, AMissingOrMisSizedFileIsNamedAndNothingIsApplied)
{
    using Bytes = std::vector<std::uint8_t>;
    const Bytes lmr = ReadBytes(shipped_ / "Z640Lmr.pgb");
    const Bytes pmr = ReadBytes(shipped_ / "Z640Pmr.pgb");
    // 9 + 635 and 9 + 128 bytes. Stopping here also keeps pmr.end() - 1 below from being taken on
    // an empty vector.
    ASSERT_EQ(lmr.size(), 644u);
    ASSERT_EQ(pmr.size(), 137u);
    Bytes longer = pmr;
    longer.push_back(0);
    const struct {
        const char* name;
        std::optional<Bytes> lmrFile; // none: missing
        std::optional<Bytes> pmrFile;
        const char* named;
    } cases[] = {
        {"both missing", std::nullopt, std::nullopt, "Z640Lmr.pgb"},
        {"PMR missing", lmr, std::nullopt, "Z640Pmr.pgb"},
        {"PMR one byte short", lmr, Bytes(pmr.begin(), pmr.end() - 1), "Z640Pmr.pgb"},
        {"PMR one byte long", lmr, longer, "Z640Pmr.pgb"},
        {"LMR empty", Bytes(), pmr, "Z640Lmr.pgb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so that a file from the case before cannot stand
        // in for a missing one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // An empty Bytes still counts as a value here, so "LMR empty" differs from a missing file.
        if (c.lmrFile)
            editortest::WriteProgramBlockFile(folder_ / "Z640Lmr.pgb", *c.lmrFile);
        if (c.pmrFile)
            editortest::WriteProgramBlockFile(folder_ / "Z640Pmr.pgb", *c.pmrFile);

        ProgramBlocks blocks;
        // The good load comes first; otherwise IsLoaded() being false afterwards would not show
        // that the old blocks were dropped.
        ASSERT_TRUE(blocks.Load(shipped_.string()));
        EXPECT_FALSE(blocks.Load(folder_.string()));
        EXPECT_FALSE(blocks.IsLoaded());
        EXPECT_NE(blocks.ErrorText().find(c.named), std::string::npos) << blocks.ErrorText();
        cmcEeprom image;
        // Large enough for either block, so a refusal cannot be put down to the size.
        image.Resize(8192);
        EXPECT_FALSE(blocks.Apply(image, 0));
        EXPECT_FALSE(blocks.Apply(image, 1));
        // The image was not filled, so this relies on Resize giving zero bytes.
        for (int a = 0; a < image.Size(); ++a)
            ASSERT_EQ(image.GetByte(a), 0) << "byte " << a;
    }
}

} // namespace
