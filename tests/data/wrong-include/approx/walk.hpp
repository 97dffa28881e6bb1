#pragma once
// A planted include against the layers: approx may include numeric only.

#include "console/record_buffer.hpp"
#include "numeric/extended.hpp"
