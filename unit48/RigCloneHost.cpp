/*
 * Connects the clone exchange to the unit data in master_: a write copies bytes out of Edit_Image,
 * and a read comes in through Base_Image. The window may still be null, and the port display is
 * then skipped.
 */
#include "unit48/RigCloneHost.h"

#include "unit48/clsRig_Master.h"
#include "unit48/frmMain.h"

#include <algorithm>

namespace xu48 {

std::vector<std::uint8_t> RigCloneHost::ImageToWrite()
{
    return {master_.Edit_Image.begin(), master_.Edit_Image.begin() + clsRig_Master::kImageSize};
}

void RigCloneHost::TakeReadImage(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t n = std::min<std::size_t>(bytes.size(), clsRig_Master::kImageSize);
    std::copy_n(bytes.begin(), n, master_.Base_Image.begin());
    // Adjust_All comes before the copy, so that Edit_Image receives the normalised bytes and both
    // images agree.
    master_.Adjust_All();
    master_.Edit_Image = master_.Base_Image;
    master_.Data_Set();
    master_.Group_Disp_Set();
    master_.set_EditOn(true);
}

bool RigCloneHost::IsEdited()
{
    return master_.EditOn();
}

std::string RigCloneHost::AccessCodeText()
{
    std::string text;
    // to_string takes the byte as a number, so the digits 1, 0, 7 give "107".
    for (const std::uint8_t digit : master_.Pass_Digits)
        text += std::to_string(digit);
    return text;
}

QWidget* RigCloneHost::MainWindow()
{
    return window_;
}

void RigCloneHost::ShowComPort(int port)
{
    if (window_ != nullptr)
        window_->ShowComPort(port);
}

} // namespace xu48
