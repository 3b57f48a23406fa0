// Maker mode: opened by the command-line switch or by the maker word typed in the About box,
// always after its caution box; once on, the status bar shows it in a panel of its own.
#include "core/CellIdNames.h"
#include "editor/app/cuiAboutBox.h"
#include "tests/editor/KlonraFixture.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

using namespace klonra;

namespace {

// The switch must be a whole argument: a slash and then the word with nothing behind it.
// "/tugboatx" and a bare "tugboat" therefore fail, and so does the right form of a word that is
// not the one passed in.
TEST(MakerSwitchTest, TheWordBehindASlashInAnyCase)
{
    struct Case {
        QStringList arguments;
        const char* word;
        bool on;
    };
    // Case is ignored on both sides: "/TUGBOAT" matches the word "tugboat", and "/sesame" matches
    // a word given as "Sesame".
    const Case cases[] = {
        {{"/opt/klonra/Klonra", "/TUGBOAT"}, "tugboat", true},
        {{"/opt/klonra/Klonra", "/TugBoat", "file.kcl"}, "tugboat", true},
        {{"/tugboat"}, "tugboat", true}, // the program's own path counts
        {{"/opt/klonra/Klonra", "/tugboatx"}, "tugboat", false},
        {{"/opt/klonra/Klonra", "tugboat"}, "tugboat", false},
        {{"/opt/klonra/Klonra", "/sesame"}, "Sesame", true},
        {{"/opt/klonra/Klonra", "/tugboat"}, "sesame", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indMain::HasMakerSwitch(c.arguments, c.word), c.on) << c.arguments.join(' ').toStdString();
}

class MakerModeTest : public editortest::KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
    // Opens the box by the bus event, not by a direct call. The event is posted, so the pointer is
    // read after Beat(). The tests assert that it is not null before they use it.
    cuiAboutBox* OpenAbout()
    {
        bus_->Post(EvShowAbout, 0, 0);
        Beat(); // the bus delivers it
        return main_->AboutBox();
    }
    // The keys go to the box's button, so the word has to be noticed while it is typed there,
    // without any text field.
    void Type(cuiAboutBox* about, const char* text) { QTest::keyClicks(about->Button(), QString::fromLatin1(text)); }
};

TEST_F(MakerModeTest, AboutBoxDisablesTheMainFormUntilItCloses)
{
    cuiAboutBox* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(form_->isEnabled());
    EXPECT_EQ(about->Form()->windowTitle().toStdString(), table_.GetLine("GI_App_About_Caption", 0));
    EXPECT_EQ(about->Label()->text().toStdString(), table_.GetBlock("GI_App_About_Label_Reg"));
    // Nothing overlaps, and everything keeps the style's dialog margins from the box's edges.
    QWidget* box = about->Form();
    const QRect icon = about->Icon()->geometry();
    const QRect label = about->Label()->geometry();
    const QRect button = about->Button()->geometry();
    EXPECT_FALSE(icon.intersects(label));
    EXPECT_FALSE(label.intersects(button));
    // QRect::right() is the last column inside the rectangle, so right() + 1 is the first one
    // beyond it. An icon at x 10 with width 32 has right() 41, and the label must then start at 43
    // or later.
    EXPECT_GT(label.left(), icon.right() + 1) << "the text stands apart from the icon";
    QStyle* style = box->style();
    const QMargins margins(style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box),
                           style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, box),
                           style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, box),
                           style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, box));
    // With zero margins the containment check below would accept parts that touch the edges of the
    // box, so it would prove nothing about the spacing.
    ASSERT_GT(margins.left() + margins.top(), 0);
    const QRect inside = box->rect().marginsRemoved(margins);
    for (const QRect& part : {icon, label, button})
        EXPECT_TRUE(inside.contains(part)) << "(" << part.x() << "," << part.y() << " " << part.width() << "x"
                                           << part.height() << ") in a box of " << box->width() << "x" << box->height();
    EXPECT_EQ(box->minimumSize(), box->size()) << "fixed, as it is laid out";
    EXPECT_EQ(box->maximumSize(), box->size());
    testsupport::Screenshot(box, "about");

    // Pending events are run before the checks, so that anything the close leaves for the event
    // loop has been done when the pointer and the main form are looked at.
    about->Button()->click();
    testsupport::FlushEvents();
    EXPECT_EQ(main_->AboutBox(), nullptr);
    EXPECT_TRUE(form_->isEnabled());
}

TEST_F(MakerModeTest, TheMakerWordTypedInTheAboutBoxOffersMakerMode)
{
    cuiAboutBox* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // One letter short of the word: nothing may be offered yet.
    Type(about, "tugboa");
    EXPECT_TRUE(boxes_.Shown().empty());

    // The answer is queued before the typing because the caution box comes up while the keys are
    // being handled. The earlier "tugboa" and the stray "xx" show that the word counts when it
    // ends what was typed, whatever stands before it. Cancel leaves the mode off, and the word can
    // be typed again.
    boxes_.QueueAnswer(platform::IDCANCEL);
    Type(about, "xxTuGbOaT");
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, table_.GetBlock("GI_Mess_Maker_Caution"));
    EXPECT_FALSE(main_->makerMode);

    boxes_.QueueAnswer(platform::IDOK);
    Type(about, "tugboat");
    EXPECT_TRUE(main_->makerMode);
    boxes_.ClearShown();
    Type(about, "tugboat");
    EXPECT_TRUE(boxes_.Shown().empty()) << "maker mode is on already: no second box";
    about->Button()->click();
    testsupport::FlushEvents();
}

TEST_F(MakerModeTest, TheWordIsTheSetting)
{
    // The setting replaces the usual word, so "tugboat" now brings up nothing. Upper-case typing
    // matches the lower-case setting.
    environ_->MakerWord = "sesame";
    cuiAboutBox* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    Type(about, "tugboat");
    EXPECT_TRUE(boxes_.Shown().empty());
    boxes_.QueueAnswer(platform::IDOK);
    Type(about, "SESAME");
    EXPECT_TRUE(main_->makerMode);
    about->Button()->click();
    testsupport::FlushEvents();
}

TEST_F(MakerModeTest, TheMakerPanelComesBesideTheMessagePanel)
{
    // Calling openMakerMode() directly still brings up the caution box, so its OK has to be
    // waiting.
    boxes_.QueueAnswer(platform::IDOK);
    main_->openMakerMode();
    ASSERT_TRUE(main_->makerMode);
    testsupport::FlushEvents();

    QWidget* maker = main_->MakerPanel();
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(main_->StatusPanel(), nullptr);
    EXPECT_TRUE(main_->StatusPanel()->isVisible());
    EXPECT_TRUE(maker->isVisible());
    EXPECT_GE(main_->StatusPanel()->width(), 100);
    EXPECT_GT(maker->x(), main_->StatusPanel()->x());
    EXPECT_EQ(main_->MakerStatusText(), table_.GetText("GI_StatusPanel_Maker"));

    // Dark red with the text in white, centred.
    const QImage picture = maker->grab().toImage();
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0x80, 0, 0));
    bool white = false;
    // Searches the middle half of the panel, for example columns 20 to 59 of 80, and stops at the
    // first pure white pixel. Text pushed to one side would leave that part red.
    for (int x = picture.width() / 4; x < picture.width() * 3 / 4 && !white; ++x)
        for (int y = 0; y < picture.height() && !white; ++y)
            white = picture.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
    Screenshot("maker-mode");

    // The message panel still shows the status text.
    bus_->SendText(EvStatusMessage, 0, 0, "Status here");
    EXPECT_EQ(main_->StatusText(), "Status here");
}

} // namespace
