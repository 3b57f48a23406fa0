#pragma once
// The bank table of the memory image: up to 8 banks that follow each other in channel order.
// Bank b's channel count is the big-endian 16-bit value at image bytes 400 + 2b.

constexpr int kBankCount = 8;

bool IsBankIndex(int b);

// Channel count of bank b of the working image; 0 for an invalid b.
int BankChannelCount(int b);

// Sum of the counts of banks 0..n-1 (only valid bank indexes are added).
int BankFirstChannel(int n);
