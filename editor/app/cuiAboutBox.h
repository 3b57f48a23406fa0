#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace klonra {

class cmcGTex;

// The About box: the program's icon, the text of "GI_App_About_Label_Reg" and a close button,
// side by side within the margins of a dialog. Its owner takes no input while it is open and gets it
// back, with the focus, when it closes. Every character typed in it goes to the key handler.
// The object deletes itself with its window.
class cuiAboutBox final : public QObject {
public:
    using KeyHandler = std::function<void(int key)>;

    cuiAboutBox(QWidget* owner, cmcGTex& table, KeyHandler onKey);
    ~cuiAboutBox() override;

    QDialog* Form() const { return form_; }
    QWidget* Icon() const { return icon_; }
    QLabel* Label() const { return label_; }
    QPushButton* Button() const { return button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> owner_;
    QPointer<QDialog> form_;
    QObject* formObject_ = nullptr; // the form, until it goes
    QWidget* icon_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
    KeyHandler onKey_;
};

} // namespace klonra
