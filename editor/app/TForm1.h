#pragma once
#include <QIcon>
#include <QList>
#include <QMainWindow>

namespace klonra {

class cuiMain;
class indEnviron;

// The main form of Klonra: its caption, font and bounds from the text table and the settings,
// the two image lists (tree and tool bar), and the window that the main object builds into it.
class TForm1 final : public QMainWindow {
public:
    // The images in image-list order.
    static const char* const kTreeImageNames[10];
    static const char* const kBarImageNames[13];

    TForm1(cuiMain& main, indEnviron& settings);

    const QList<QIcon>& TreeImages() const { return treeImages_; }
    const QList<QIcon>& BarImages() const { return barImages_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    cuiMain& main_;
    QList<QIcon> treeImages_;
    QList<QIcon> barImages_;
};

} // namespace klonra
