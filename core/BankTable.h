#pragma once
// The bank table of the memory image. The radio's 128 memory channels fall into up to 8
// banks that follow each other in channel order: bank 0 holds the first channels, bank 1 the
// next ones, and so on. The image holds each bank's channel count (big-endian 16-bit at
// bytes 400 + 2b), a flag bit (byte 326, bank b = bit 7 - b) and a name (8 bytes at
// 640 + 8b). Functions without an image argument work on the working image and the current
// model type.
#include "core/ImageSpan.h"

#include <cstdint>

namespace klonra {

constexpr int kBankCount = 8;
constexpr int kChannelCount = 128;

bool IsBankIndex(int b);

int GetBankChCount(ImageSpan image, int b);                      // 0 for an invalid b
int SetBankChCount(ImageSpan image, int b, std::uint16_t count); // valid b only; the stored count
bool IsBankMode(ImageSpan image);                                // bank 1 has channels
bool ResetBankLayout(ImageSpan image, bool banks);               // 4 + 4 channels, or bank 0 = 128

int BankChannelCount(int b);
int BankChannelCountOf(ImageSpan image, int b);
int SetBankChannelCount(int b, std::uint16_t count);

int BankFirstChannel(int n); // sum of the counts of banks 0..n-1
int BankLastChannel(int n);  // sum of the counts of banks 0..n, minus 1, at least 0
int TotalChannelCount();
int BankOfChannel(int channel); // 8 when no bank holds it

bool GetBankFlag(int b);         // false for an invalid b
bool SetBankFlag(int b, bool v); // valid b only; returns GetBankFlag

// Memory-channel records of bank n (kind by the model type) that are in use; only real
// channels 0..127 count, however large the counts in the image are.
int BankValidChannelCount(int n);
int TotalValidChannelCount();

// The record-kind table.
int KindFirstIndex(int kind);
int KindLastIndex(int kind);
bool KindIsEditable(int kind);

// The same on a given image, for records stored into an image other than the working one.
int BankFirstChannelOf(ImageSpan image, int n);
int TotalChannelCountOf(ImageSpan image);
int BankOfChannelIn(ImageSpan image, int channel);
bool GetBankFlagIn(ImageSpan image, int b);
bool SetBankFlagIn(ImageSpan image, int b, bool v);

// The working image of the workspace.
ImageSpan WorkingImage();

} // namespace klonra
