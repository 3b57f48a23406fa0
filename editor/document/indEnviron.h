#pragma once
#include "core/cmcRecent.h"
#include "platform/SingleInstance.h"

#include <cstdint>
#include <string>

namespace platform {
class RegistryStore;
}

namespace klonra {

// The settings of Klonra and its single-instance lock. One object lives for the whole run:
// it takes the lock, loads the user's settings when this is the only instance, hands them out
// through its public fields, and writes them back when it is destroyed.
//
// Settings live in the per-user registry key given to the constructor (platform::RegistryStore,
// ~/.config/Ovek/Klonra.conf), subkeys "Global", "Recent File List", "View Option",
// "Window Position" and "Setup". Registry errors are never reported: on load any missing value
// or value of another type gives all defaults, on save it ends the save and writes nothing.
class indEnviron {
public:
    static constexpr std::int32_t kValidMarker = 753951; // BBT of settings that count as valid
    static constexpr int kRecentMax = 10;

    // Takes the lock named mutexName ("Ovek Klonra APP Exclusive Mutex"). When this process is
    // the sole instance, loads the settings under keyPath ("Software\\Ovek\\Klonra") and sets
    // the defaults when they are not valid; the defaults are those of a primary screen of
    // screenWidth x screenHeight pixels, which the caller measures (this class has no Qt
    // Widgets). A second instance loads nothing: every field stays zero and the recent list
    // empty.
    indEnviron(std::string mutexName, std::string keyPath, int screenWidth, int screenHeight);
    // Saves (under Save's condition), then releases the lock. A fatal end never gets here, so
    // it writes nothing.
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    bool IsSoleInstance() const { return sole_; }

    // Every field to its default; the window's size and place follow from the screen's size.
    void SetDefaults(int screenWidth, int screenHeight);
    // Reads every setting, clamped to its range; any failure gives all defaults instead.
    void Load();
    // Writes every setting, only in the sole instance and only when BBT holds kValidMarker.
    void Save();

    cmcRecent Recent{kRecentMax};  // recently used clone files, entry 0 the newest
    std::int32_t BBT = 0;          // kValidMarker when the settings are valid
    std::int32_t FontSize = 0;     // sheet font size in percent, 25 to 1000
    std::int32_t Toolbar = 0;      // tool bar shown: 0 or 1
    std::int32_t ComPort = 0;      // serial port number, 1 to 256
    std::int32_t ComSpeedHigh = 0; // clone at the high speed: 0 or 1
    // The main window's normal-state bounds and the tree panel's width, in pixels. On load
    // they are held to +-32767 (sizes 0 to 32767), so that sums such as Left + Width cannot
    // overflow.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t SplitterV = 0;
    std::uint8_t ModelType = 0; // 0 LMR, 1 PMR; other values are mended where the window is built
    // The word typed in the About box to open maker mode: "Setup"/"MakerWord" when the file
    // has it (it is read, never written), else the default.
    static constexpr const char* kDefaultMakerWord = "tugboat";
    std::string MakerWord = kDefaultMakerWord;

private:
    bool TryLoad(platform::RegistryStore& registry);
    bool TrySave(platform::RegistryStore& registry);

    const std::string mutexName_;
    const std::string keyPath_;
    const int screenWidth_;
    const int screenHeight_;
    platform::SingleInstance mutex_;
    const bool sole_;
};

} // namespace klonra
