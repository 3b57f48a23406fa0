// Compiled by the test core_NoQtWidgets as a file of each logic library is: the build must stop.
#include <QtWidgets/QWidget>
