// Compiled by the test core_NoQtWidgets as a file of klonra_core is: the build must stop.
#include <QtWidgets/QWidget>
