// Klonra: reads a radio's memory image over the cloning cable, shows it as sheets of cells,
// edits, saves, prints and writes it back.
#include "editor/app/WinMain.h"

int main(int argc, char** argv)
{
    return klonra::WinMain(argc, argv);
}
