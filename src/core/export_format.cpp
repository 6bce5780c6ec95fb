// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export_format.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tarvinel {

namespace {

bool sameLetters(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<ExportFormat> exportFormatOf(std::string_view path) noexcept
{
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A name that is its extension alone (".png") names no file of a kind.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    constexpr std::array<std::pair<std::string_view, ExportFormat>, 4> kKnown{{
        {"png", ExportFormat::Png},
        {"svg", ExportFormat::Svg},
        {"pdf", ExportFormat::Pdf},
        {"csv", ExportFormat::Csv},
    }};
    for (const auto& [known, format] : kKnown) {
        if (sameLetters(extension, known)) return format;
    }
    return std::nullopt;
}

ExportError::ExportError(std::string file, std::string reason)
    : std::runtime_error("Cannot write '" + file + "': " + reason + "."), file_(std::move(file)),
      reason_(std::move(reason))
{
}

}  // namespace tarvinel
