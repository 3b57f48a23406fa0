/*
 * Carries the program's settings between the registry and the fields of indEnviron over one run.
 * The constructor takes the lock and loads, and the destructor saves; an instance that did not get
 * the lock does neither. Load and Save each hand a registry store to TryLoad or TrySave, which go
 * through the same subkeys and value names in the same order and stop at the first failure. A name
 * changed in one must therefore change in the other, or the next load falls back to defaults.
 */
#include "editor/document/indEnviron.h"

#include "platform/RegistryStore.h"

#include <algorithm>
#include <optional>

namespace klonra {

namespace {

constexpr std::int32_t kMaxCoordinate = 32767;

const char* const kGlobal = "Global";
const char* const kRecentFiles = "Recent File List";
const char* const kViewOption = "View Option";
const char* const kWindowPosition = "Window Position";
const char* const kSetup = "Setup";

std::string RecentName(int i)
{
    return "Recent" + std::to_string(i);
}

} // namespace

// Members initialise in the order the header declares them: mutexName_ must come before mutex_,
// which takes it, and mutex_ before sole_, which asks it.
indEnviron::indEnviron(std::string mutexName, std::string keyPath, int screenWidth, int screenHeight)
    : mutexName_(std::move(mutexName)), keyPath_(std::move(keyPath)), screenWidth_(screenWidth),
      screenHeight_(screenHeight), mutex_(mutexName_), sole_(mutex_.IsFirst())
{
    if (!sole_)
        return;
    Load();
    // Catches settings that were read completely but carry another marker; after a failed read,
    // Load has already set the defaults and with them the marker.
    if (BBT != kValidMarker)
        SetDefaults(screenWidth_, screenHeight_);
}

indEnviron::~indEnviron()
{
    // Runs before the members are destroyed, so the lock is still held while the settings are
    // written.
    Save();
}

void indEnviron::SetDefaults(int screenWidth, int screenHeight)
{
    ComPort = 1;
    ComSpeedHigh = 0;
    BBT = kValidMarker;
    // A load that failed partway may already have added paths.
    Recent.Clear();
    FontSize = 100;
    Toolbar = 1;
    // 90 % of the screen, truncated, at most 800 x 600; in 64 bits so no screen overflows it.
    const std::int64_t w = screenWidth;
    const std::int64_t h = screenHeight;
    // A 1920 x 1080 screen gives 800 x 600 at Left 560, Top 144; a 640 x 480 one gives 576 x 432
    // at 32, 14.
    Width = static_cast<std::int32_t>(std::min<std::int64_t>(w * 9 / 10, 800));
    Height = static_cast<std::int32_t>(std::min<std::int64_t>(h * 9 / 10, 600));
    Left = static_cast<std::int32_t>((w - Width) / 2);
    Top = static_cast<std::int32_t>((h - Height) * 3 / 10);
    SplitterV = 200;
    ModelType = 0;
}

void indEnviron::Load()
{
    platform::RegistryStore registry(keyPath_);
    if (!TryLoad(registry))
        SetDefaults(screenWidth_, screenHeight_);
    // The word that opens maker mode: a setting of its own, read when someone put it in the
    // file, and never written back, so that the file does not carry it in the clear.
    MakerWord = kDefaultMakerWord;
    if (registry.OpenKeyReadOnly(keyPath_ + "\\" + kSetup)) {
        if (const std::optional<std::string> word = registry.ReadString("MakerWord"); word && !word->empty())
            MakerWord = *word;
    }
}

bool indEnviron::TryLoad(platform::RegistryStore& registry)
{
    auto open = [&](const char* subkey) { return registry.OpenKeyReadOnly(keyPath_ + "\\" + subkey); };
    // Reads from the subkey opened last and leaves the field alone when the value is missing. The
    // cast brings back negative numbers: -8 is stored as 4294967288.
    auto read = [&](const std::string& name, std::int32_t& field) {
        const std::optional<std::uint32_t> value = registry.ReadDword(name);
        if (value)
            field = static_cast<std::int32_t>(*value);
        return value.has_value();
    };

    if (!open(kGlobal) || !read("BBT", BBT) || !read("ComPort", ComPort) || !read("ComSpeedHigh", ComSpeedHigh))
        return false;
    // A number out of range is pulled to the nearest limit and does not fail the load: port 300
    // becomes 256.
    ComPort = std::clamp(ComPort, 1, 256);
    ComSpeedHigh = std::clamp(ComSpeedHigh, 0, 1);

    if (!open(kRecentFiles))
        return false;
    for (int i = 0; i < kRecentMax; ++i) {
        const std::optional<std::string> path = registry.ReadString(RecentName(i));
        // TrySave fills unused slots with empty strings, so even a short list has all its names.
        if (!path)
            return false;
        Recent.Add(*path);
    }

    if (!open(kViewOption) || !read("FontSize Percentage", FontSize) || !read("Toolbar Visible", Toolbar))
        return false;
    FontSize = std::clamp(FontSize, 25, 1000);
    Toolbar = Toolbar != 0 ? 1 : 0;

    if (!open(kWindowPosition) || !read("Left", Left) || !read("Top", Top) || !read("Width", Width) ||
        !read("Height", Height) || !read("SplitterV", SplitterV))
        return false;
    Left = std::clamp(Left, -kMaxCoordinate, kMaxCoordinate);
    Top = std::clamp(Top, -kMaxCoordinate, kMaxCoordinate);
    Width = std::clamp(Width, 0, kMaxCoordinate);
    Height = std::clamp(Height, 0, kMaxCoordinate);
    SplitterV = std::clamp(SplitterV, 0, kMaxCoordinate);

    std::int32_t modelType = 0;
    if (!open(kSetup) || !read("ModelType", modelType))
        return false;
    // Keeps the low eight bits without clamping: 258 becomes 2.
    ModelType = static_cast<std::uint8_t>(modelType);
    return true;
}

void indEnviron::Save()
{
    if (!sole_ || BBT != kValidMarker)
        return;
    platform::RegistryStore registry(keyPath_);
    // All or nothing: the file is written only once every value is in place.
    if (TrySave(registry))
        (void)registry.Flush();
}

bool indEnviron::TrySave(platform::RegistryStore& registry)
{
    auto open = [&](const char* subkey) { return registry.OpenKey(keyPath_ + "\\" + subkey); };
    auto write = [&](const char* name, std::int32_t value) {
        return registry.WriteDword(name, static_cast<std::uint32_t>(value));
    };

    if (!open(kGlobal) || !write("BBT", BBT) || !write("ComPort", ComPort) || !write("ComSpeedHigh", ComSpeedHigh))
        return false;
    if (!open(kRecentFiles))
        return false;
    const int count = Recent.Count();
    // Writes every slot, so that paths from a longer, older list do not stay behind.
    for (int i = 0; i < kRecentMax; ++i) {
        const std::string path = i < count ? Recent.Entries()[static_cast<std::size_t>(i)] : std::string();
        if (!registry.WriteString(RecentName(i), path))
            return false;
    }
    // Each open must precede its writes, which go to the subkey opened last.
    return open(kViewOption) && write("FontSize Percentage", FontSize) && write("Toolbar Visible", Toolbar) &&
           open(kWindowPosition) && write("Left", Left) && write("Top", Top) && write("Width", Width) &&
           write("Height", Height) && write("SplitterV", SplitterV) && open(kSetup) && write("ModelType", ModelType);
}

} // namespace klonra
