#include "editor/sheets/cuiSheet.h"

#include "platform/QtText.h"

#include <QLabel>
#include <QVBoxLayout>

cuiSheet::cuiSheet(QWidget* parent, const std::string& sheetName) : QWidget(parent), sheetName_(sheetName)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(platform::ToQString(sheetName), this);
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
}

void cuiSheet::SetPosition(int col, int row, int leftCol, int topRow)
{
    col_ = col;
    row_ = row;
    leftCol_ = leftCol;
    topRow_ = topRow;
}
