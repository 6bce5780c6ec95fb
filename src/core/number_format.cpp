// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_format.hpp"

namespace tarvinel {

NumberFormat& numberFormat() noexcept
{
    static NumberFormat format;
    return format;
}

}  // namespace tarvinel
