#pragma once
class QDialog;

namespace platform {

// Runs a modal dialog of ours (an input form built in code) and returns its result
// (QDialog::Accepted or QDialog::Rejected). Every such dialog goes through it, so that tests
// can play the user's part instead of waiting for one.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int Run(QDialog& dialog) = 0;
};

// The runner in use: the one a test set, else the default, QDialog::exec() unless a test main
// set another default; SetDialogRunner(nullptr) returns to the default, and
// SetDefaultDialogRunner(nullptr) to exec(). A runner set must outlive its use.
DialogRunner& Dialogs();
void SetDialogRunner(DialogRunner* runner);
void SetDefaultDialogRunner(DialogRunner* runner);

} // namespace platform
