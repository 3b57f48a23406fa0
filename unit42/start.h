#pragma once
#include "adjust/profile/clsCmcProfileIO.h"
#include "unit42/UnitDocument.h"
#include "unit42/UnitImage.h"
#include "unit42/UnitSettings.h"
#include "unit42/frmDisp.h"

#include <memory>
#include <string>

namespace xu42 {

// The XU-42 programmer's objects: settings, unit image, file state and the main window.
class XU42Program {
public:
    static constexpr const char* kMutexName = "Ovek Klonra XU42 Exclusive Mutex";
    static constexpr const char* kProfileName = "KlonraXU42.ini";

    // programFolder holds the settings file and the initial file.
    explicit XU42Program(const std::string& programFolder);

    // Loads the settings and the initial file and builds the window (hidden). False, after its
    // message, when the initial file cannot be read: the program then ends without a window.
    bool Start();

    frmDisp& Window() { return *window_; }
    UnitImage& Image() { return image_; }
    UnitDocument& Document() { return document_; }
    UnitSettings& Settings() { return settings_; }

private:
    clsCmcProfileIO profile_;
    UnitSettings settings_;
    UnitImage image_;
    UnitDocument document_;
    std::unique_ptr<frmDisp> window_;
};

// The whole program: a second instance ends silently; returns the exit code.
int Main();

} // namespace xu42
