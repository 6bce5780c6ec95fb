// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson file's field sheets: the readings a class took, kept under
// "fieldReadings", and the checks the reader makes of them.
#include <cmath>
#include <string>

#include "model/lesson/lesson_format.hpp"
#include "model/lesson/lesson_format_checks.hpp"

namespace tarvinel {

namespace lesson_detail {

void refuse(std::string_view fileName, const std::string& what)
{
    throw LessonFileError("A aula '" + std::string(fileName) + "' não pode ser aberta: " + what);
}

void checkHydraulicSettings(std::string_view fileName, const Json& readings, const std::string& pointer)
{
    if (const auto volume = readings.find("runoffVolume"); volume != readings.end()) {
        if (!volume->is_number() || !std::isfinite(volume->get<double>()) || volume->get<double>() < 0) {
            refuse(fileName, "o volume escoado em '" + pointer +
                                 "/runoffVolume' deve ser um número não negativo, e é " + volume->dump() + ".");
        }
    }
    if (const auto which = readings.find("hydraulicParameters"); which != readings.end()) {
        if (!which->is_string() || !hydraulicFitParametersNamed(which->get<std::string>())) {
            refuse(fileName, "os parâmetros do ajuste em '" + pointer +
                                 "/hydraulicParameters' devem ser \"k,a\", \"k,a,TIE\" ou \"k,a,n\", e são " +
                                 which->dump() + ".");
        }
    }
}

void checkSheet(std::string_view fileName, const Json& rows, const std::string& pointer)
{
    if (!rows.is_array()) refuse(fileName, "espera-se uma lista de leituras em '" + pointer + "'.");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const bool pair = row.is_array() && row.size() == 2 && row[0].is_number() && row[1].is_number() &&
                          std::isfinite(row[0].get<double>()) && std::isfinite(row[1].get<double>());
        if (!pair) {
            refuse(fileName, "a leitura em '" + pointer + "/" + std::to_string(i) +
                                 "' não é um par de números: " + row.dump() + ".");
        }
    }
}

}  // namespace lesson_detail

namespace {

using lesson_detail::Json;

std::vector<FieldReading> sheetOf(const Json& object, const char* name)
{
    std::vector<FieldReading> readings;
    const auto rows = object.find(name);
    if (rows == object.end()) return readings;
    for (const Json& row : *rows) readings.push_back({row[0].get<double>(), row[1].get<double>()});
    return readings;
}

}  // namespace

FieldSheets fieldSheetsOf(const LessonDocument& document)
{
    FieldSheets sheets;
    if (!document.fieldReadings) return sheets;
    const Json object = Json::parse(*document.fieldReadings);
    sheets.infiltration = sheetOf(object, "infiltration");
    sheets.advance = sheetOf(object, "advance");
    sheets.hydraulicAdvance = sheetOf(object, "hydraulicAdvance");
    sheets.hydraulicInflow = sheetOf(object, "hydraulicInflow");
    sheets.hydraulicOutflow = sheetOf(object, "hydraulicOutflow");
    sheets.hydraulicRecession = sheetOf(object, "hydraulicRecession");
    if (const auto volume = object.find("runoffVolume"); volume != object.end())
        sheets.runoffVolume = volume->get<double>();
    if (const auto which = object.find("hydraulicParameters"); which != object.end())
        sheets.hydraulicParameters =
            hydraulicFitParametersNamed(which->get<std::string>()).value_or(sheets.hydraulicParameters);
    return sheets;
}

void setFieldSheets(LessonDocument& document, const FieldSheets& sheets)
{
    Json object = document.fieldReadings ? Json::parse(*document.fieldReadings) : Json::object();
    const auto put = [&object](const char* name, const std::vector<FieldReading>& readings) {
        object.erase(name);
        if (readings.empty()) return;
        Json rows = Json::array();
        for (const FieldReading& r : readings) rows.push_back(Json::array({r.first, r.second}));
        object[name] = rows;
    };
    put("infiltration", sheets.infiltration);
    put("advance", sheets.advance);
    put("hydraulicAdvance", sheets.hydraulicAdvance);
    put("hydraulicInflow", sheets.hydraulicInflow);
    put("hydraulicOutflow", sheets.hydraulicOutflow);
    put("hydraulicRecession", sheets.hydraulicRecession);
    object.erase("runoffVolume");
    if (sheets.runoffVolume) object["runoffVolume"] = *sheets.runoffVolume;
    // "k,a", the default, is not written.
    object.erase("hydraulicParameters");
    if (sheets.hydraulicParameters != HydraulicFitParameters::KA)
        object["hydraulicParameters"] = std::string(nameOf(sheets.hydraulicParameters));
    if (object.empty()) {
        document.fieldReadings.reset();
    } else {
        document.fieldReadings = object.dump();
    }
}

}  // namespace tarvinel
