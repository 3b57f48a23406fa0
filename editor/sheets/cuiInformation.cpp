#include "editor/sheets/cuiInformation.h"

#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/cuiFitSheet.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace klonra {

namespace {

constexpr int kPanelBorder = 8;
constexpr int kButtonGap = 5;

} // namespace

cuiInformation::cuiInformation(QWidget* owner, const std::string& caption, KlonraContext& context,
                               const std::string& sheetName, std::shared_ptr<const platform::ImageList> images)
    : owner_(owner)
{
    // Not a child of the owner: a disabled parent would disable the dialog too. It stays in
    // front of the owner as its transient window.
    form_ = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (owner != nullptr && owner->window()->windowHandle() != nullptr) {
        form_->winId();
        form_->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    form_->setWindowTitle(platform::ToQString(caption));
    // The object owns its window; closing it (OK, Esc, the close button) ends both.
    connect(form_, &QDialog::finished, this, [this] { deleteLater(); });

    auto* panel = new QFrame(form_);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* inner = new QFrame(panel);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(2);

    // Its lines are as long as the radio's answer makes them: the sheet is as wide as they are.
    sheet_ = new cuiFitSheet(inner, nullptr, 0, 0, context, sheetName, std::move(images));
    sheet_->SetSheetName(sheetName);
    sheet_->Build();
    if (sheet_->Grid() != nullptr)
        sheet_->Grid()->SetScrollBars(cuiGrid::kNoScrollBars);

    // The panel holds the sheet at its full size; the form grows around it and the button.
    // Measured once the panels have their sizes: a hidden window's layouts wait for showing.
    inner->resize(100, 100);
    form_->resize(200, 200);
    form_->setWindowOpacity(0.0);
    form_->show();
    QCoreApplication::sendPostedEvents();
    form_->hide();
    form_->setWindowOpacity(1.0);
    const int sheetWidth = sheet_->ExtraWidth();
    const int sheetHeight = sheet_->ExtraHeight();
    inner->setGeometry(kPanelBorder, kPanelBorder, sheetWidth + 4, sheetHeight + 4);
    panel->setGeometry(0, 0, inner->width() + 2 * kPanelBorder, inner->height() + 2 * kPanelBorder);

    button_ = new QPushButton(platform::ToQString(context.Texts().GetLine("GI_AppInd_Button_OkCancel", 0)), form_);
    button_->setDefault(true);
    button_->adjustSize();
    const int width = std::max(panel->width(), button_->width() + 2 * kButtonGap);
    const int height = panel->height() + button_->height() + 10;
    form_->setFixedSize(width, height);
    button_->move(width - button_->width() - kButtonGap, height - button_->height() - kButtonGap);
    connect(button_, &QPushButton::clicked, form_, &QDialog::accept);

    // Centred over the owner, inside the work area.
    QRect frame(QPoint(0, 0), form_->size());
    if (owner != nullptr)
        frame.moveCenter(owner->geometry().center());
    if (const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
    form_->move(frame.topLeft());

    if (owner_ != nullptr)
        owner_->setEnabled(false);
    form_->show();
    button_->setFocus();
}

cuiInformation::~cuiInformation()
{
    // The owner takes input again whichever way the dialog went.
    if (owner_ != nullptr) {
        owner_->setEnabled(true);
        owner_->activateWindow();
        owner_->setFocus();
    }
    cuiSheet::Dispose(sheet_);
    delete form_.data();
}

} // namespace klonra
