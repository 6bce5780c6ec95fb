// SPDX-License-Identifier: GPL-3.0-or-later
// The files a lesson is exported to, chosen by the extension of the file's
// name, and the failure to write one. A picture (PNG, SVG) shows what the
// window shows; a PDF is the one-page report; a CSV holds the depth
// profile. A file is written whole or not at all.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvinel {

enum class ExportFormat { Png, Svg, Pdf, Csv };

// The format named by the extension of `path`, in any case (".png",
// ".PNG"); nothing for another extension or none.
[[nodiscard]] std::optional<ExportFormat> exportFormatOf(std::string_view path) noexcept;

// The extensions, as a person reads them: ".png, .svg, .pdf or .csv".
inline constexpr std::string_view kExportExtensions = ".png, .svg, .pdf or .csv";

// A file that could not be written: its name and the reason, as the system
// or the writer gave it ("Permission denied", "No space left on device").
// Nothing of the file is left behind. Its what() is "Cannot write 'FILE':
// REASON.".
class ExportError : public std::runtime_error {
public:
    ExportError(std::string file, std::string reason);
    [[nodiscard]] const std::string& file() const noexcept { return file_; }
    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

}  // namespace tarvinel
