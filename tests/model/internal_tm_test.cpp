// The unit list (filled in below).
#include "model/internal_tm.h"
