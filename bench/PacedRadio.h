#pragma once
// The simulated radio the window benchmarks talk to: sending at the line speed, hearing only
// bytes sent at its own speed, and given to the programs as COM 1.
#include "tests/sim/SimRadio.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <string>

inline std::unique_ptr<sim::SimRadio> StartPacedRadio()
{
    sim::SimRadioOptions options;
    options.pace = true;
    options.emulateSpeed = true;
    auto radio = std::make_unique<sim::SimRadio>(options);
    std::string error;
    if (!radio->Start(&error)) {
        std::fprintf(stderr, "cannot start the simulated radio: %s\n", error.c_str());
        return nullptr;
    }
    qputenv("KLONRA_COM1", QByteArray::fromStdString(radio->DevicePath()));
    return radio;
}
