#include "platform/SerialPort.h"

#include "platform/posix/PosixSerialPort.h"

namespace platform {
namespace {

PosixSerialPortFactory g_posix;
SerialPortFactory* g_factory = &g_posix;

} // namespace

std::unique_ptr<SerialPort> PosixSerialPortFactory::Create()
{
    return std::make_unique<PosixSerialPort>();
}

SerialPortFactory& SerialPorts()
{
    return *g_factory;
}

void SetSerialPortFactory(SerialPortFactory* factory)
{
    g_factory = factory != nullptr ? factory : &g_posix;
}

} // namespace platform
