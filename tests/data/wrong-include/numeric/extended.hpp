#pragma once
// Along the layers: numeric includes only itself.

#include "numeric/extended_rounding.hpp"
