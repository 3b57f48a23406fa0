#include "editor/app/indEnviron.h"
