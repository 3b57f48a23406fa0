/*
 * Keeps the settings in memory as public members that start from the defaults below, beside a
 * recent list constructed with 10; IsSoleInstance answers true in every case.
 */
#pragma once
// Placeholder until the settings object lands.
#include "core/cmcRecent.h"
#include <cstdint>
#include <string>
class indEnviron {
public:
    indEnviron(const std::string&, const std::string&, int, int) {}
    bool IsSoleInstance() const { return true; }
    cmcRecent& Recent() { return recent_; }
    int FontSize = 100, Toolbar = 1, ComPort = 1, ComSpeedHigh = 0, Left = 100, Top = 50, Width = 800, Height = 600,
        SplitterV = 200;
    std::uint8_t ModelType = 0;
private:
    cmcRecent recent_{10};
};
