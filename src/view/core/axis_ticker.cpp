// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/axis_ticker.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "view/core/chart_look.hpp"
#include "core/text.hpp"

namespace tarvinel {

using chart_look::kLabelSeparation;

int labelsThatFit(int axisLengthPx, int largestLabelPx) noexcept
{
    const double size = std::max(largestLabelPx, 1);
    return static_cast<int>(std::round(std::max(axisLengthPx, 0) / (size + size * kLabelSeparation)));
}

double labelStep(double range, int labelsFit) noexcept
{
    static constexpr std::array<double, 3> kMantissas{1, 2, 5};
    double decade = 1;
    std::size_t m = 0;
    double step = 1;
    // A step of infinity ends the loop for any finite range.
    while (std::round(range / step) > labelsFit && std::isfinite(step)) {
        if (++m == kMantissas.size()) {
            m = 0;
            decade *= 10;
        }
        step = kMantissas[m] * decade;
    }
    return step;
}

std::string formatAxisLabel(double value, const NumberFormat& format)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // The value's 15 significant digits d0 d1 ... d14 and its decimal
    // exponent: value = d0.d1...d14 x 10^exponent.
    std::array<char, 32> sci{};
    const auto [end, ec] =
        std::to_chars(sci.data(), sci.data() + sci.size(), std::fabs(value), std::chars_format::scientific, 14);
    (void)ec;  // 32 characters always hold "d.ddddddddddddddde+ddd"
    std::array<char, 15> digits{};
    digits[0] = sci[0];
    std::copy(sci.data() + 2, sci.data() + 16, digits.data() + 1);
    // The exponent after "e": a sign, then digits (from_chars takes no "+").
    const char* exponentText = sci.data() + 17;
    if (*exponentText == '+') ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);

    // The value in thousandths, as a string of decimal digits: the digits
    // up to the third decimal, rounded half up on the next one.
    const int kept = exponent + 1 + 3;
    std::string thousandths;
    for (int i = 0; i < kept; ++i) thousandths.push_back(i < 15 ? digits[static_cast<std::size_t>(i)] : '0');
    if (kept >= 0 && kept < 15 && digits[static_cast<std::size_t>(kept)] >= '5' && incrementDecimal(thousandths))
        thousandths.insert(thousandths.begin(), '1');  // 999...9 carried over into one more place
    if (thousandths.size() < 4) thousandths.insert(0, 4 - thousandths.size(), '0');

    const std::size_t firstNonZero = thousandths.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return "0";

    const std::size_t intDigits = thousandths.size() - 3;
    std::size_t intStart = std::min(firstNonZero, intDigits - 1);  // keep one "0"
    std::string out;
    if (value < 0) out.push_back('-');
    for (std::size_t i = intStart; i < intDigits; ++i) {
        if (i > intStart && (intDigits - i) % 3 == 0 && format.ThousandSeparator != 0)
            appendUtf8(out, format.ThousandSeparator);
        out.push_back(thousandths[i]);
    }
    std::size_t fracEnd = thousandths.size();
    while (fracEnd > intDigits && thousandths[fracEnd - 1] == '0') --fracEnd;
    if (fracEnd > intDigits) {
        appendUtf8(out, format.DecimalSeparator);
        out.append(thousandths, intDigits, fracEnd - intDigits);
    }
    return out;
}

std::string formatAxisLabel(double value) { return formatAxisLabel(value, numberFormat()); }

}  // namespace tarvinel
