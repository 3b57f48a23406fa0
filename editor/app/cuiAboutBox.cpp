#include "editor/app/cuiAboutBox.h"

#include "core/cmcGTex.h"
#include "platform/QtText.h"
#include "platform/widgets/IconView.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace klonra {

namespace {

constexpr int kIconSize = 32;

} // namespace

cuiAboutBox::cuiAboutBox(QWidget* owner, cmcGTex& table, KeyHandler onKey) : owner_(owner), onKey_(std::move(onKey))
{
    // Not a child of the owner: a disabled parent would disable the box too. It stays in front
    // of the owner as its transient window.
    form_ = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form_->setAttribute(Qt::WA_DeleteOnClose);
    formObject_ = form_;
    if (owner != nullptr && owner->window()->windowHandle() != nullptr) {
        form_->winId();
        form_->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    form_->setWindowTitle(platform::ToQString(table.GetLine("GI_App_About_Caption", 0)));
    connect(form_, &QObject::destroyed, this, [this] {
        formObject_ = nullptr;
        deleteLater();
    });

    // The icon, the text and the button side by side, inside the margins and with the spacing
    // the style gives a dialog (they grow with the scale and the font); the button keeps an
    // icon's width of room beside the text, as it always had.
    const QIcon appIcon = owner != nullptr ? owner->window()->windowIcon() : QApplication::windowIcon();
    icon_ = new platform::IconView(appIcon, form_);
    icon_->setFixedSize(kIconSize, kIconSize);

    label_ = new QLabel(form_);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(platform::ToQString(table.GetBlock("GI_App_About_Label_Reg")));

    button_ = new QPushButton(platform::ToQString(table.GetLine("GI_App_About_Button", 0)), form_);
    button_->setDefault(true);
    button_->setMinimumWidth(kIconSize * 5 / 2);
    connect(button_, &QPushButton::clicked, form_, &QDialog::reject); // the button is default and cancel

    auto* row = new QHBoxLayout(form_);
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(label_, 0, Qt::AlignTop);
    row->addSpacing(kIconSize);
    row->addWidget(button_, 0, Qt::AlignTop);
    row->activate();

    if (owner != nullptr) {
        QRect frame(QPoint(0, 0), form_->size());
        frame.moveCenter(owner->window()->geometry().center());
        form_->move(frame.topLeft());
        owner->window()->setEnabled(false);
    }
    // Every key typed anywhere in the box: the button leaves the characters to the form.
    form_->installEventFilter(this);
    form_->show();
}

cuiAboutBox::~cuiAboutBox()
{
    if (owner_ != nullptr) {
        owner_->window()->setEnabled(true);
        owner_->window()->activateWindow();
        owner_->window()->setFocus();
    }
    if (form_ != nullptr)
        delete form_.data();
}

bool cuiAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as plain objects: the filter also sees the events of the form's destruction.
    if (watched == formObject_ && event->type() == QEvent::KeyPress && onKey_) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= 0x20 && code <= 0xFF)
                onKey_(static_cast<int>(code));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace klonra
