#pragma once

namespace klonra {

// The start of Klonra: the four program-wide objects in their order (settings, text table,
// event bus, main object), the sole-instance test, the main form and the message loop, and
// the shutdown in reverse order. Returns the exit code: 0 (also for a second instance, which
// ends silently); fatal errors end the process with 3 on their own.
int WinMain(int argc, char** argv);

} // namespace klonra
