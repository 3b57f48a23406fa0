/*
 * Checks how program settings are loaded from a file, corrected, reset and written back when the
 * settings object is destroyed. The fixture points the configuration and runtime directories at a
 * temporary directory, so each test starts with no stored settings. Tests put text in the file,
 * construct an indEnviron, compare its fields as one value, and read the file again after the
 * object's scope has ended. The order matters: writing happens at destruction, so the inner blocks
 * decide when the file may be inspected and when the next object can become the sole instance.
 */
#include "editor/document/indEnviron.h"
#include "platform/RegistryStore.h"

#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

using namespace klonra;

namespace {

// All settings objects here share this name, so two alive at once compete for one lock.
constexpr const char* kMutex = "Ovek Klonra APP Exclusive Mutex";
// The last two parts of the key recur in the file path set by SetUp; the two have to change
// together.
constexpr const char* kKey = "Software\\Ovek\\Klonra";

// The settings as a value, to compare whole.
struct Fields {
    // The constants below fill this struct by position, so a reordered field would silently shift
    // their values.
    std::int32_t BBT, FontSize, Toolbar, ComPort, ComSpeedHigh, Left, Top, Width, Height, SplitterV;
    int ModelType;
    std::vector<std::string> recent;
    bool operator==(const Fields&) const = default;
};

// GoogleTest finds this function by its name and argument type, and uses it to show readable
// fields when a comparison fails.
void PrintTo(const Fields& f, std::ostream* out)
{
    *out << "BBT " << f.BBT << ", FontSize " << f.FontSize << ", Toolbar " << f.Toolbar << ", ComPort " << f.ComPort
         << ", ComSpeedHigh " << f.ComSpeedHigh << ", bounds " << f.Left << " " << f.Top << " " << f.Width << " "
         << f.Height << ", SplitterV " << f.SplitterV << ", ModelType " << f.ModelType << ", recent {";
    for (const std::string& path : f.recent)
        *out << " \"" << path << "\"";
    *out << " }";
}

// Takes a snapshot that stays valid after the settings object is gone. The maker word is not part
// of it, so that setting needs its own checks.
Fields Of(const indEnviron& e)
{
    // The order must match the declaration of Fields, since nearly all members are integers and a
    // swap would still compile.
    return {e.BBT, e.FontSize, e.Toolbar, e.ComPort,   e.ComSpeedHigh, e.Left,
            e.Top, e.Width,    e.Height,  e.SplitterV, e.ModelType,    e.Recent.Entries()};
}

// The bounds belong to a 1024 by 768 screen: left is (1024 - 800) / 2 = 112, and top is three
// tenths of 768 - 600, 50.4 cut to 50.
const Fields kDefaults1024 = {753951, 100, 1, 1, 0, 112, 50, 800, 600, 200, 0, {}};
// What an instance that is not the sole one holds, as it takes neither stored values nor defaults.
const Fields kZero = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};

// Every setting, none at its default. The empty recent entries load as one empty entry.
const char* const kStoredText = "[Global]\n"
                                "\"BBT\"=dword:000b811f\n"
                                "\"ComPort\"=dword:00000003\n"
                                "\"ComSpeedHigh\"=dword:00000001\n"
                                "[Recent File List]\n"
                                "\"Recent0\"=\"/home/tech/a.qcl\"\n"
                                "\"Recent1\"=\"/home/tech/b.qcl\"\n"
                                "\"Recent2\"=\"\"\n\"Recent3\"=\"\"\n\"Recent4\"=\"\"\n\"Recent5\"=\"\"\n"
                                "\"Recent6\"=\"\"\n\"Recent7\"=\"\"\n\"Recent8\"=\"\"\n\"Recent9\"=\"\"\n"
                                "[View Option]\n"
                                "\"FontSize Percentage\"=dword:00000096\n"
                                "\"Toolbar Visible\"=dword:00000000\n"
                                "[Window Position]\n"
                                "\"Left\"=dword:0000000a\n"
                                "\"Top\"=dword:00000014\n"
                                "\"Width\"=dword:000002bc\n"
                                "\"Height\"=dword:000001f4\n"
                                "\"SplitterV\"=dword:00000096\n"
                                "[Setup]\n"
                                "\"ModelType\"=dword:00000001\n";
// The same values in decimal: 0xb811f is 753951, 0x96 is 150, 0x2bc is 700 and 0x1f4 is 500.
const Fields kStored = {753951, 150, 0, 3, 1, 10, 20, 700, 500, 150, 1, {"/home/tech/a.qcl", "/home/tech/b.qcl", ""}};

using testsupport::ReadAll;

class indEnvironTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a directory.
        ASSERT_TRUE(dir_.isValid());
        const std::string root = dir_.path().toStdString();
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1); // the lock file of this test alone
        file_ = root + "/config/Ovek/Klonra.conf";
    }
    void TearDown() override
    {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    void Write(const std::string& text)
    {
        // A fresh temporary directory has no config folders yet, and opening the stream would not
        // create them.
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before a settings object reads it. Older content is replaced.
        std::ofstream(file_, std::ios::binary) << text;
    }

    // A value as the file holds it, through the store; none when missing or of the other type.
    static std::optional<std::uint32_t> Dword(const char* subkey, const char* name)
    {
        platform::RegistryStore store(kKey);
        if (!store.OpenKeyReadOnly(std::string(kKey) + "\\" + subkey))
            return std::nullopt;
        return store.ReadDword(name);
    }
    // An empty string means the value is stored but blank; nullopt means it is not there. The
    // recent list tests depend on that difference.
    static std::optional<std::string> String(const char* subkey, const std::string& name)
    {
        platform::RegistryStore store(kKey);
        if (!store.OpenKeyReadOnly(std::string(kKey) + "\\" + subkey))
            return std::nullopt;
        return store.ReadString(name);
    }

    QTemporaryDir dir_;
    std::string file_;
};

TEST_F(indEnvironTest, LoadsClampsOrFallsBackToTheDefaults)
{
    // Each row changes at most one line of the stored text, so a different result can be put down
    // to that line.
    struct Row {
        const char* name;
        const char* line;                    // the start of the stored line to change; nullptr: no file
        const char* rest;                    // what follows it instead; nullptr removes the line
        std::function<void(Fields&)> change; // from the stored fields; nullptr: all defaults
    };
    // Two outcomes are covered. A readable number out of range is corrected alone: 0x12c is 300
    // and becomes port 256, while 0xffffffff counts as -1 and becomes port 1. The model type keeps
    // its low byte, so 0x105 gives 5. A missing, malformed or wrongly typed value, or another BBT,
    // discards the whole file in favour of the defaults.
    const Row rows[] = {
        {"stored values", "", "", [](Fields&) {}},
        {"no file", nullptr, nullptr, nullptr},
        {"ComPort 0", "\"ComPort\"=", "dword:0", [](Fields& f) { f.ComPort = 1; }},
        {"ComPort 300", "\"ComPort\"=", "dword:12c", [](Fields& f) { f.ComPort = 256; }},
        {"ComPort -1", "\"ComPort\"=", "dword:ffffffff", [](Fields& f) { f.ComPort = 1; }},
        {"ComSpeedHigh 5", "\"ComSpeedHigh\"=", "dword:5", [](Fields& f) { f.ComSpeedHigh = 1; }},
        {"ComSpeedHigh -1", "\"ComSpeedHigh\"=", "dword:ffffffff", [](Fields& f) { f.ComSpeedHigh = 0; }},
        {"FontSize 10", "\"FontSize Percentage\"=", "dword:a", [](Fields& f) { f.FontSize = 25; }},
        {"FontSize 5000", "\"FontSize Percentage\"=", "dword:1388", [](Fields& f) { f.FontSize = 1000; }},
        {"Toolbar 7", "\"Toolbar Visible\"=", "dword:7", [](Fields& f) { f.Toolbar = 1; }},
        {"ModelType 0x105", "\"ModelType\"=", "dword:105", [](Fields& f) { f.ModelType = 5; }},
        {"Left -8 is sane", "\"Left\"=", "dword:fffffff8", [](Fields& f) { f.Left = -8; }},
        {"Left far off", "\"Left\"=", "dword:80000000", [](Fields& f) { f.Left = -32767; }},
        {"Top far off", "\"Top\"=", "dword:7fffffff", [](Fields& f) { f.Top = 32767; }},
        {"Width -1", "\"Width\"=", "dword:ffffffff", [](Fields& f) { f.Width = 0; }},
        {"Height 40000", "\"Height\"=", "dword:9c40", [](Fields& f) { f.Height = 32767; }},
        {"SplitterV 100000", "\"SplitterV\"=", "dword:186a0", [](Fields& f) { f.SplitterV = 32767; }},
        {"a file in the last place", "\"Recent9\"=", "\"/home/tech/j.qcl\"",
         [](Fields& f) { f.recent.push_back("/home/tech/j.qcl"); }},
        {"BBT 123", "\"BBT\"=", "dword:7b", nullptr},
        {"garbage value", "\"ComPort\"=", "dword:zz", nullptr},
        {"ComPort as text", "\"ComPort\"=", "\"3\"", nullptr},
        {"Recent3 as a number", "\"Recent3\"=", "dword:0", nullptr},
        {"no Recent9", "\"Recent9\"=", nullptr, nullptr},
        {"no SplitterV", "\"SplitterV\"=", nullptr, nullptr},
        {"no Setup/ModelType", "\"ModelType\"=", nullptr, nullptr},
        {"no Setup", "[Setup]", nullptr, nullptr}, // ModelType lands in Window Position
        {"no Global", "[Global]", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The settings object of the previous row wrote its values when it was destroyed, and the
        // "no file" row must not find them.
        std::filesystem::remove(file_);
        if (row.line != nullptr) {
            std::string text = std::string("\n") + kStoredText; // every line follows a line end
            // An empty start, as in the first row, leaves the stored text unchanged.
            if (*row.line != '\0') {
                // When the line is not found, npos + 1 wraps to 0, which the next check catches.
                const std::size_t at = text.find(std::string("\n") + row.line) + 1;
                ASSERT_NE(at, 0u);
                // The range includes the line end, so removing a line leaves no blank one behind;
                // a replacement brings its own.
                const std::size_t end = text.find('\n', at) + 1;
                text.replace(at, end - at, row.rest != nullptr ? std::string(row.line) + row.rest + "\n" : "");
            }
            // Drops the line end that was put in front for the search.
            Write(text.substr(1));
        }
        Fields expected = kDefaults1024;
        if (row.change) {
            expected = kStored;
            row.change(expected);
        }
        // Lives for one pass of the loop, which frees the lock so that the next row can be the
        // sole instance again.
        const indEnviron settings(kMutex, kKey, 1024, 768);
        EXPECT_TRUE(settings.IsSoleInstance());
        EXPECT_EQ(Of(settings), expected);
    }
}

TEST_F(indEnvironTest, AFirstRunWritesTheDefaultsAtTheEnd)
{
    {
        // The block ends this object's life, and with it comes the write that the checks below
        // read.
        const indEnviron settings(kMutex, kKey, 1024, 768);
        EXPECT_EQ(Of(settings), kDefaults1024);
        EXPECT_FALSE(std::filesystem::exists(file_)) << "nothing is written before the end";
    }
    const struct {
        const char* subkey;
        const char* name;
        std::uint32_t value;
    } dwords[] = {
        {"Global", "BBT", 753951},
        {"Global", "ComPort", 1},
        {"Global", "ComSpeedHigh", 0},
        {"View Option", "FontSize Percentage", 100},
        {"View Option", "Toolbar Visible", 1},
        {"Window Position", "Left", 112},
        {"Window Position", "Top", 50},
        {"Window Position", "Width", 800},
        {"Window Position", "Height", 600},
        {"Window Position", "SplitterV", 200},
        {"Setup", "ModelType", 0},
    };
    for (const auto& d : dwords)
        EXPECT_EQ(Dword(d.subkey, d.name), d.value) << d.subkey << "/" << d.name;
    // The list is empty, yet all ten places are written as blanks. Loading needs them: a file
    // without Recent9 falls back to the defaults.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(String("Recent File List", "Recent" + std::to_string(i)), "") << i;
    EXPECT_EQ(String("Recent File List", "Recent10"), std::nullopt);
}

// The maker word is a setting: taken from the file when someone put it there, never written.
TEST_F(indEnvironTest, TheMakerWordComesFromTheFileOrItsDefault)
{
    {
        const indEnviron settings(kMutex, kKey, 1024, 768);
        EXPECT_EQ(settings.MakerWord, "tugboat");
    }
    EXPECT_EQ(String("Setup", "MakerWord"), std::nullopt) << "the default is not stored in the clear";
    // Setup is the last section of the stored text, so the appended line lands in it.
    Write(std::string(kStoredText) + "\"MakerWord\"=\"lighthouse\"\n");
    const indEnviron settings(kMutex, kKey, 1024, 768);
    EXPECT_EQ(settings.MakerWord, "lighthouse");
    EXPECT_EQ(Of(settings), kStored) << "a file with the word loads as before";
}

TEST_F(indEnvironTest, TheEndOfARunWritesWhatItChanged)
{
    // Declared outside the block because the settings object is gone when the file is compared
    // with it.
    std::vector<std::string> newest;
    {
        indEnviron settings(kMutex, kKey, 1024, 768);
        settings.ComPort = 4;
        settings.ComSpeedHigh = 1;
        settings.FontSize = 120;
        settings.Toolbar = 0;
        settings.Left = -8;
        settings.Top = 30;
        settings.Width = 640;
        settings.Height = 480;
        settings.SplitterV = 180;
        settings.ModelType = 1;
        // One more than the list holds: radio0 drops out and radio10 ends up in front.
        for (int i = 0; i < 11; ++i)
            settings.Recent.InsertTop("/home/tech/radio" + std::to_string(i) + ".qcl");
        newest = settings.Recent.Entries();
    }
    // Must stop the test on failure, as the loop below indexes ten entries.
    ASSERT_EQ(newest.size(), 10u);
    EXPECT_EQ(newest.front(), "/home/tech/radio10.qcl");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(String("Recent File List", "Recent" + std::to_string(i)), newest[static_cast<std::size_t>(i)]);
    EXPECT_EQ(String("Recent File List", "Recent10"), std::nullopt) << "only ten are written";
    // A negative position is stored as its 32-bit two's complement, so -8 reads back as
    // 0xfffffff8.
    EXPECT_EQ(Dword("Window Position", "Left"), 0xfffffff8u);

    // Loading again proves that the written file passes the same checks as any other, with the
    // negative position intact.
    const indEnviron again(kMutex, kKey, 1024, 768);
    EXPECT_EQ(Of(again), (Fields{753951, 120, 0, 4, 1, -8, 30, 640, 480, 180, 1, newest}));
}

TEST_F(indEnvironTest, OnlyTheSoleInstanceWithValidSettingsWrites)
{
    Write(kStoredText);
    {
        const indEnviron first(kMutex, kKey, 1024, 768);
        ASSERT_TRUE(first.IsSoleInstance());
        {
            // Created while the first still holds the lock.
            indEnviron second(kMutex, kKey, 1024, 768);
            EXPECT_FALSE(second.IsSoleInstance());
            EXPECT_EQ(Of(second), kZero) << "a second instance loads nothing";
            // With the marker set, only the missing lock can hold back the write when this object
            // ends.
            second.BBT = indEnviron::kValidMarker; // not even then
        }
        // Compared while the first instance is still alive, so its own write at the end cannot
        // hide one by the second.
        EXPECT_EQ(ReadAll(file_), kStoredText);
    }
    // The first instance may write at its end, so the file is cleared before the next case looks
    // for one.
    std::filesystem::remove(file_);
    {
        indEnviron settings(kMutex, kKey, 1024, 768);
        EXPECT_TRUE(settings.IsSoleInstance()) << "the lock went with the first instance";
        // The opposite case: this object has the lock, and only the marker is wrong.
        settings.BBT = 0;
    }
    EXPECT_FALSE(std::filesystem::exists(file_)) << "settings not marked valid are not written";
}

TEST_F(indEnvironTest, DefaultsFollowTheScreen)
{
    // The size is nine tenths of the screen, at most 800 by 600, and is truncated before the
    // position is computed. For 795 by 595 that gives 715 by 535, then left 80 / 2 = 40 and top 60
    // * 0.3 = 18; untruncated sizes would give 39 and 17.
    const struct {
        int width, height;
        std::int32_t left, top, w, h;
    } screens[] = {
        {1024, 768, 112, 50, 800, 600}, {800, 600, 40, 18, 720, 540},
        {640, 480, 32, 14, 576, 432},   {1920, 1080, 560, 144, 800, 600},
        {1366, 768, 283, 50, 800, 600}, {1025, 669, 112, 20, 800, 600}, // halves and more truncate: 112.5, 20.7
        {795, 595, 40, 18, 715, 535},                                   // 715.5, 535.5
    };
    indEnviron settings(kMutex, kKey, 1024, 768);
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Changed on each pass so that the comparison also shows the port and the recent list
        // being reset, not just the bounds.
        settings.ComPort = 9;
        settings.Recent.InsertTop("/x.qcl");
        settings.SetDefaults(s.width, s.height);
        EXPECT_EQ(Of(settings), (Fields{753951, 100, 1, 1, 0, s.left, s.top, s.w, s.h, 200, 0, {}}));
    }
}

} // namespace
