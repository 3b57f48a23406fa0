#pragma once
#include "unit42/UnitDocumentView.h"
#include "unit42/UnitFieldsView.h"
#include "unitlink/widgets/WindowCloneHost.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabBar;
class QToolBar;
class QWidget;
class clsCmcProfileIO;

namespace platform {
class Timer;
}
namespace unitlink {
class clsCmcClone;
}

namespace xu42 {

class UnitDocument;
class UnitImage;
struct UnitSettings;

// The one main window of the XU-42 programmer: the speed dials on one tab page, the
// configuration and group codes on the other, the file, port and clone commands in its menus
// and tool bar. Every edit goes to the unit image when its control loses the focus or gets
// Enter; the file and clone commands take all controls first.
class frmDisp final : public QMainWindow,
                      public UnitFieldsView,
                      public UnitDocumentView,
                      public unitlink::WindowCloneHost {
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kTabTimerMs = 50;

    frmDisp(UnitImage& image, UnitDocument& document, UnitSettings& settings, clsCmcProfileIO* profile);
    ~frmDisp() override;

    // Window load: lists, the image, the recent files, page 0 in front.
    void Load();
    void SetWindowLayout();
    void SelectComPort(int n);
    void ShowComPort();
    // The clone read ("Read") or write ("Write").
    void StartClone(const std::string& kind);
    void ShowPassWord();
    void ShowAbout();
    void ToggleToolBar();
    // One tick of the tab timer.
    void TabTimer();
    int ToolbarOffset(int twips) const;

    // UnitFieldsView
    void PutFields(const UnitFields& fields) override;
    UnitFields GetFields() const override;
    // UnitDocumentView
    void SetCaption(const std::string& caption) override;
    void SetRecentItem(int item, bool visible, bool enabled, const std::string& caption) override;
    // UnitCloneHost
    std::vector<std::uint8_t> ImageToWrite() override;
    void TakeReadImage(const std::vector<std::uint8_t>& bytes) override;
    bool IsEdited() override;
    std::string AccessCodeText() override;
    QWidget* MainWindow() override { return this; }
    void ShowComPort(int port) override;

    // For tests and the start.
    QTabBar* Tab1() const { return tab1_; }
    QWidget* Page(int i) const { return pages_.at(static_cast<std::size_t>(i)); }
    QLineEdit* SpeedDial(int i) const { return speedDial_.at(static_cast<std::size_t>(i)); }
    QLineEdit* Config1(int i) const { return config1_.at(static_cast<std::size_t>(i)); }
    QComboBox* Config2(int i) const { return config2_.at(static_cast<std::size_t>(i)); }
    QCheckBox* Config3(int i) const { return config3_.at(static_cast<std::size_t>(i)); }
    QLineEdit* GroupCode(int i) const { return groupCode_.at(static_cast<std::size_t>(i)); }
    QAction* Key(const std::string& key) const;
    QAction* MenuFileSet(int i) const { return menuFileSet_.at(static_cast<std::size_t>(i)); }
    QAction* MenuCom(int n) const { return menuCom_.at(static_cast<std::size_t>(n - 1)); }
    QAction* MenuToolbar() const { return menuToolbar_; }
    QToolBar* Toolbar1() const { return toolbar1_; }
    bool TabChangePending() const { return tabChangePending_; }
    unitlink::clsCmcClone& Clone() { return *clone_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPages();
    void BuildRoutingTable(QWidget* page);
    // Stores one control into the image, as its lost focus or Enter does.
    void StoreControl(QObject* control);
    void TabAboutToChange(int index);

    UnitImage& image_;
    UnitDocument& document_;
    UnitSettings& settings_;
    clsCmcProfileIO* profile_;

    QWidget* tabStrip_ = nullptr;
    QTabBar* tab1_ = nullptr;
    std::array<QWidget*, 2> pages_{};
    std::array<QLineEdit*, 14> speedDial_{};
    std::array<QLineEdit*, 6> config1_{};
    std::array<QComboBox*, 2> config2_{};
    std::array<QCheckBox*, 5> config3_{};
    std::array<QLineEdit*, 16> groupCode_{};
    std::array<QAction*, 13> menuFileSet_{};
    std::array<QAction*, 4> menuCom_{};
    QAction* menuToolbar_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    bool tabChangePending_ = false;
    std::unique_ptr<platform::Timer> tabTimer_;
    std::unique_ptr<unitlink::clsCmcClone> clone_;
};

} // namespace xu42
