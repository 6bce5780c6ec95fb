// SPDX-License-Identifier: GPL-3.0-or-later
// Not compiled: a file of the water's floor that reaches the run's handlers,
// which the floors' check must refuse.
#include "model/run/simulator.hpp"
