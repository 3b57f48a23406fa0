// The COM port dialog: what it accepts, what it refuses with its message, and Cancel.
#include "tests/editor/KlonraFixture.h"

#include "editor/app/cuiComPortDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace klonra;

namespace {

using editortest::KlonraTest;

TEST(cuiComPortDialog, PortOf)
{
    // Spaces around the number are ignored, but a stray character refuses the whole text: "12a" is
    // not read as 12. Since 0 is itself no valid port, it can stand for the empty result below.
    struct Case {
        const char* text;
        int port; // 0: refused
    } cases[] = {
        {"1", 1},  {"256", 256}, {" 12 ", 12}, {"4", 4},   {"0", 0}, {"257", 0},
        {"-3", 0}, {"", 0},      {"  ", 0},    {"12a", 0}, {"x", 0}, {"9999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cuiComPortDialog::PortOf(c.text).value_or(0), c.port);
    }
}

TEST_F(KlonraTest, TheComPortDialogStoresAGoodNumberOnly)
{
    BuildForm();
    environ_->ComPort = 3;
    // The queued function plays the user while Open runs, so it works on the live dialog and its
    // return value is the dialog's outcome.
    fakes_.forms.Queue([this](QDialog& dialog) {
        auto& ports = static_cast<cuiComPortDialog&>(dialog);
        EXPECT_EQ(ports.Edit()->text().toStdString(), "3");
        ports.Edit()->setText(QString());
        QTest::keyClicks(ports.Edit(), "12345");
        EXPECT_EQ(ports.Edit()->text().toStdString(), "1234") << "a fifth digit cannot be typed";
        ports.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "refused: the dialog stays";
        EXPECT_EQ(boxes_.Shown().size(), 1u);
        // Four characters just fit the edit's limit, and the spaces must not reach the stored
        // number.
        ports.Edit()->setText(" 17 ");
        ports.OkButton()->click();
        testsupport::Screenshot(&dialog, "klonra-comport");
        return dialog.result();
    });
    cuiComPortDialog::Open(form_.get(), context_);
    EXPECT_EQ(environ_->ComPort, 17);
    // Still the one box from refusing 1234: accepting 17 showed none.
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "The COM port number must be from 1 to 256.");
    EXPECT_EQ(boxes_.Shown()[0].Icon(), platform::MB_ICONERROR);

    fakes_.forms.Queue([](QDialog& dialog) {
        auto& ports = static_cast<cuiComPortDialog&>(dialog);
        ports.Edit()->setText("5");
        ports.CancelButton()->click();
        return dialog.result();
    });
    // The edit held a valid 5 when Cancel was clicked, so only the way of closing keeps it from
    // being stored.
    cuiComPortDialog::Open(form_.get(), context_);
    EXPECT_EQ(environ_->ComPort, 17) << "Cancel leaves the port";
}

} // namespace
