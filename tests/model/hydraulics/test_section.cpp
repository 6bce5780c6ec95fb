// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/section.hpp"

#include <gtest/gtest.h>

TEST(Placeholder, Builds) { SUCCEED(); }
