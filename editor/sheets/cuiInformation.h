#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class QDialog;
class QFrame;
class QPushButton;
class QWidget;

namespace platform {
class ImageList;
}

namespace klonra {

class cuiSheet;
struct KlonraContext;

// A small dialog with one sheet and an OK button (the radio's clone information). Its owner
// takes no input while it is open and gets the focus back when it closes, on every path. It
// deletes itself with its window.
class cuiInformation final : public QObject {
public:
    // context: the program's, for the sheet's layout and the button's text (outlives the dialog).
    cuiInformation(QWidget* owner, const std::string& caption, KlonraContext& context, const std::string& sheetName,
                   std::shared_ptr<const platform::ImageList> images);
    ~cuiInformation() override;

    QDialog* Form() const { return form_; }
    QPushButton* Button() const { return button_; }
    cuiSheet* Sheet() const { return sheet_; }

private:
    QPointer<QWidget> owner_;
    QPointer<QDialog> form_;
    QPointer<QPushButton> button_;
    cuiSheet* sheet_ = nullptr;
};

} // namespace klonra
