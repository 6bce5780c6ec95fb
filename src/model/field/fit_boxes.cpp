// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/fit_boxes.hpp"

#include "core/conversions.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

namespace {

BoxText text(ParameterId id, double value, const NumberFormat& format)
{
    return {*parameter(id).box, fittedText(value, format)};
}

}  // namespace

std::string fittedText(double value, const NumberFormat& format)
{
    return FloatToStr(roundedToSignificant(value, kFittedDigits), format);
}

std::vector<BoxText> boxTexts(const KostiakovFit& fit, const NumberFormat& format)
{
    return {text(ParameterId::k, fit.k, format), text(ParameterId::a, fit.a, format),
            text(ParameterId::TIE, 0, format)};
}

std::vector<BoxText> boxTexts(const KostiakovLewisFit& fit, const NumberFormat& format)
{
    return {text(ParameterId::k, fit.k, format), text(ParameterId::a, fit.a, format),
            text(ParameterId::TIE, fit.TIE, format)};
}

std::vector<BoxText> boxTexts(const AdvanceFit& fit, const NumberFormat& format)
{
    return {text(ParameterId::p, fit.p, format), text(ParameterId::r, fit.r, format)};
}

std::vector<BoxText> boxTexts(const TwoPointFit& fit, const NumberFormat& format)
{
    return {text(ParameterId::p, fit.p, format), text(ParameterId::r, fit.r, format),
            text(ParameterId::k, fit.k, format), text(ParameterId::a, fit.a, format),
            text(ParameterId::TIE, fit.TIE, format)};
}

std::vector<BoxText> writeBoxTexts(FormPort& form, std::span<const BoxText> texts)
{
    std::vector<BoxText> before;
    before.reserve(texts.size());
    for (const BoxText& t : texts) {
        before.push_back({t.box, form.text(t.box)});
        form.setText(t.box, t.text);
    }
    return before;
}

}  // namespace tarvinel
