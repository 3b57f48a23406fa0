#include "editor/app/TForm1.h"

#include "core/cmcCellObj.h"
#include "core/cmcGTex.h"
#include "editor/app/WindowBounds.h"
#include "editor/app/cuiMain.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "platform/widgets/PaletteIcon.h"
#include "platform/widgets/QtFont.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

// The icons are compiled into the program as Qt resources; a static library's resources are
// registered by hand (outside any namespace, as the macro declares a global function).
static void InitIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace klonra {

namespace {

constexpr int kMinWidth = 400;
constexpr int kMinHeight = 200;

// Every image has a second drawing for a dark desktop (Qt resource folder "dark").
QIcon Image(QLatin1String name)
{
    return platform::PaletteIcon(QStringLiteral(":/icons/%1.png").arg(name),
                                 QStringLiteral(":/icons/dark/%1.png").arg(name));
}

QList<QIcon> ImageList(const char* const* names, int count)
{
    QList<QIcon> images;
    for (int i = 0; i < count; ++i)
        images.append(Image(QLatin1String(names[i])));
    return images;
}

} // namespace

const char* const TForm1::kTreeImageNames[10] = {
    "imgIcon_Tree_Rig",      "imgIcon_Tree_Folder01", "imgIcon_Tree_Note01", "imgIcon_Tree_Note02",
    "imgIcon_Tree_Bank0",    "imgIcon_Tree_Bank1",    "imgIcon_Tree_Bank2",  "imgIcon_Tree_Bank3",
    "imgIcon_Tree_WarnW_RB", "imgIcon_Tree_WarnE_RB",
};

const char* const TForm1::kBarImageNames[13] = {
    "imgIcon_Bar_File_New",    "imgIcon_Bar_File_Open",  "imgIcon_Bar_File_Save", "imgIcon_Bar_Com1",
    "imgIcon_Bar_Com2",        "imgIcon_Bar_Com3",       "imgIcon_Bar_Com4",      "imgIcon_Bar_Clone_Read",
    "imgIcon_Bar_Clone_Write", "imgIcon_Bar_Clone_Info", "imgIcon_Bar_Pcg_Pen",   "imgIcon_Bar_Pcg_Fill",
    "imgIcon_Bar_Pcg_Slider",
};

TForm1::TForm1(cuiMain& main, indEnviron& settings) : main_(main)
{
    cmcGTex& table = main_.Context().Texts();
    const QString caption = platform::ToQString(table.GetText("GI_Sys_AppTitle"));
    setWindowTitle(caption);

    cmcCellObj basic;
    basic.Parse(table.GetLine("GI_Form_Main_BasicCell", 0), nullptr, nullptr, false);
    if (basic.font)
        setFont(platform::ToQFont(*basic.font));

    WindowBounds workArea{0, 0, 1024, 768};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        workArea = {area.x(), area.y(), area.width(), area.height()};
    }
    const WindowBounds bounds = PullIntoWorkArea({settings.Left, settings.Top, settings.Width, settings.Height},
                                                 workArea, kMinWidth, kMinHeight);
    setMinimumSize(kMinWidth, kMinHeight);
    // The tool bar is shown or hidden by its setting alone: no menu of the window's own that
    // could hide a row behind the setting's back.
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);

    InitIcons();
    treeImages_ = ImageList(kTreeImageNames, 10);
    barImages_ = ImageList(kBarImageNames, 13);
    setWindowIcon(Image(QLatin1String("Klonra")));
    main_.BuildWindow(this, treeImages_, barImages_);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!main_.OnCloseQuery()) {
        event->ignore();
        return;
    }
    main_.OnClose();
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    main_.OnShow();
}

} // namespace klonra
