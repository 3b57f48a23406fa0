/*
 * Gives the process one replaceable source of serial ports, with the POSIX factory as its
 * fallback.
 */
#include "platform/SerialPort.h"

#include "platform/ServiceSlot.h"
#include "platform/posix/PosixSerialPort.h"

namespace platform {
namespace {

PosixSerialPortFactory g_posix;
// Needs just the address of g_posix, so it can be initialised at compile time.
constinit ServiceSlot<SerialPortFactory> g_slot{g_posix};

} // namespace

std::unique_ptr<SerialPort> PosixSerialPortFactory::Create()
{
    return std::make_unique<PosixSerialPort>();
}

SerialPortFactory& SerialPorts()
{
    return g_slot.Get();
}

void SetSerialPortFactory(SerialPortFactory* factory)
{
    g_slot.Install(factory);
}

} // namespace platform
