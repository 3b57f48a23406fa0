#pragma once
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace unitlink {

// What the option-unit clone exchange needs of the program it runs in: the image it writes,
// where a complete read goes, the edited flag for the read confirmation, the access code it
// presents, the progress it shows while an exchange runs, and the window its boxes belong to. The
// engine creates no window: the host shows the progress (unitlink/widgets has the window). The
// engine calls these on the GUI thread only; none of them may show a modal window of its own
// except through the platform's services and RunProgress.
//
// The image travels as bytes, word i of the unit being bytes 2i (high) and 2i+1 (low); the
// engine's configuration says how many words (UnitCloneConfig::recordCount).
//
// The COM port number and line speed are the serial form's (clsCmcClone::Com(): Com_Port,
// Com_Speed), set by the program from its settings and menus. CloneStart returns once the
// exchange has ended and its box, if any, was closed: what a program does after every exchange
// (taking the form's fields first, activating its window after) goes around that call.
class UnitCloneHost {
public:
    virtual ~UnitCloneHost() = default;

    // The progress reported to the host runs from 0 to this.
    static constexpr int kProgressMax = 100;

    // The bytes a write sends, taken once when the first record is due (the working image,
    // unchanged: no normalising). Missing bytes at the end go out as 0.
    virtual std::vector<std::uint8_t> ImageToWrite() = 0;

    // A read completed with every word: recordCount * 2 bytes. The host makes them its image and
    // redisplays it; nothing is handed over after a failed read. The XU-48 programmer puts them
    // into Base_Image, normalises it (Adjust_All), copies all of Base_Image into Edit_Image,
    // redisplays (Data_Set, Group_Disp_Set) and then sets EditOn; the XU-42 programmer takes
    // them as its unit image, untitled and unmodified.
    virtual void TakeReadImage(const std::vector<std::uint8_t>& bytes) = 0;

    // True when the working image was edited: a read then asks before it overwrites it.
    virtual bool IsEdited() = 0;

    // The access code as decimal digits, first digit first ("70958"). It is sent as five
    // characters: a shorter text is padded with "0" on the left, a longer one keeps its last five.
    virtual std::string AccessCodeText() = 0;

    // The main window, over which the exchange's boxes are shown; null shows them over the
    // active window.
    virtual QWidget* MainWindow() = 0;

    // Shows the exchange's progress, modally, and returns once CloseProgress has closed it; the
    // exchange runs on the ticks of the serial form's timer meanwhile. The bar starts at
    // barLeftTwips and is the inner width less barMarginTwips wide (UnitCloneConfig).
    virtual void RunProgress(int barLeftTwips, int barMarginTwips) = 0;
    // The progress so far, 0 to kProgressMax.
    virtual void ShowProgress(int value) = 0;
    // The exchange has ended: RunProgress returns.
    virtual void CloseProgress() = 0;

    // The port number changed (frmCom::Reset): the host shows it in its COM menu and tool bar.
    virtual void ShowComPort(int /*port*/) {}
};

} // namespace unitlink
