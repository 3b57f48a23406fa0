/*
 * Asks for a port number and gives it back only when it is in range. Open seeds the dialog from
 * the settings and copies the number back after acceptance; in between, OnOk passes the typed text
 * through PortOf and either stores the result or leaves the dialog up. The layout is computed once
 * from font metrics and text sizes, each control placed from the ones before it.
 */
#include "editor/app/cuiComPortDialog.h"

#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "platform/MessageBoxService.h"
#include "platform/QtText.h"
#include "platform/widgets/DialogRunner.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace klonra {

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 256;

} // namespace

std::optional<int> cuiComPortDialog::PortOf(const std::string& text)
{
    std::string trimmed = text;
    TrimBlanks(trimmed);
    // Only digits make a number (as the edit box was a decimal field); anything else is 0.
    int number = 0;
    if (!trimmed.empty()) {
        const bool sign = trimmed[0] == '-' || trimmed[0] == '+';
        // The search starts after a sign, and a lone "+" has no digits because its size is not
        // above 1. "12a" fails the search; both end as 0 and so as no port.
        const bool digits = trimmed.size() > (sign ? 1u : 0u) &&
                            trimmed.find_first_not_of("0123456789", sign ? 1 : 0) == std::string::npos;
        number = digits ? LeadingDecimal(trimmed) : 0;
    }
    if (number < kLowestPort || number > kHighestPort)
        return std::nullopt;
    return number;
}

cuiComPortDialog::cuiComPortDialog(QWidget* owner, cmcGTex& table, platform::MessageBoxService& boxes, int comPort)
    : QDialog(owner), table_(table), boxes_(boxes)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(platform::ToQString(table.GetLine("GI_AppInd_Opt_ComSel_Caption", 0)));
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    label_ = new QLabel(platform::ToQString(table.GetBlock("GI_AppInd_Opt_ComSel_Notice")), this);
    label_->setTextFormat(Qt::PlainText);
    // The label needs its final size here: the edit box, the buttons and the dialog are all
    // measured from it.
    label_->adjustSize();
    label_->move(line, line);

    edit_ = new QLineEdit(QString::number(comPort), this);
    // Four characters hold "+256", a sign and the highest port.
    edit_->setMaxLength(4);
    edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit_->setGeometry(label_->x() + metrics.horizontalAdvance(QStringLiteral("WW")),
                       label_->y() + label_->height() + line / 2, metrics.horizontalAdvance(QStringLiteral("255WWWW")),
                       line + 6);

    ok_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Opt_ComSel_Buttons", 0)), this);
    cancel_ = new QPushButton(platform::ToQString(table.GetLine("GI_AppInd_Opt_ComSel_Buttons", 1)), this);
    const int buttonWidth =
        metrics.horizontalAdvance(platform::ToQString(table.GetLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0)));
    const int buttonHeight = 2 * QFontMetrics(ok_->font()).height();
    const int buttonTop = edit_->y() + 4 * edit_->height();
    // Placed from the right, flush with the label's edge. With a label at 16, 300 wide, and
    // buttons of 80 by 32, Cancel starts at 236 and OK at 140.
    cancel_->setGeometry(label_->x() + label_->width() - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    ok_->setGeometry(cancel_->x() - buttonHeight / 2 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(label_->width() + 2 * label_->x(), buttonTop + buttonHeight * 3 / 2);
}

void cuiComPortDialog::OnOk()
{
    const std::optional<int> port = PortOf(platform::FromQString(edit_->text()));
    if (!port) {
        ShowTitledBox(boxes_, table_, table_.GetBlock("GI_AppInd_Opt_ComSel_OutofRange"),
                      platform::MB_OK | platform::MB_ICONERROR);
        edit_->setFocus();
        return;
    }
    // Stored before accept(), since Open reads Port() once the run has ended.
    port_ = *port;
    accept();
}

void cuiComPortDialog::Open(QWidget* owner, const KlonraContext& context)
{
    indEnviron& settings = context.Settings();
    cuiComPortDialog dialog(owner, context.Texts(), context.services.Boxes(), settings.ComPort);
    if (owner != nullptr)
        dialog.move(owner->geometry().center() - dialog.rect().center());
    if (context.services.Dialogs().Run(dialog) == QDialog::Accepted)
        settings.ComPort = dialog.Port();
}

} // namespace klonra
