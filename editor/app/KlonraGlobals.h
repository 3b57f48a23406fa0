#pragma once
// The program-wide objects of Klonra beyond the core's text table and event bus: the settings
// and the main object. The program sets them at start in the order it builds them and clears
// them at the end; tests set their own.
class cuiMain;
class indCellHost;
class indEnviron;
class ValueEditorHost;

struct KlonraGlobals {
    indEnviron* environ = nullptr;
    cuiMain* main = nullptr;
    // The host of the cell behaviour: the main object, or a test's stand-in.
    indCellHost* cellHost = nullptr;
    // What the value editors open their windows through: the main object, or a test's fake.
    ValueEditorHost* valueHost = nullptr;
};

KlonraGlobals& Globals();
// The settings and the main object; fatal when the program has not set them.
indEnviron& Environ();
cuiMain& MainObject();
indCellHost& CellHost();
ValueEditorHost& ValueHost();
