// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/refused_text.hpp"

#include <QLineEdit>
#include <utility>

#include "view/core/error_report.hpp"
#include "model/simulator.hpp"

namespace tarvinel {

const QColor RefusedBoxMarks::kTint{255, 218, 218};

RefusedBoxMarks::RefusedBoxMarks(const std::array<QLineEdit*, kEditBoxCount>& boxes,
                                 std::array<QString, kEditBoxCount> tooltips)
    : boxes_(boxes), tooltips_(std::move(tooltips))
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) palettes_[i] = boxes_[i]->palette();
}

void RefusedBoxMarks::mark(EditBox box, const QString& message)
{
    const std::size_t i = index(box);
    QLineEdit* edit = boxes_[i];
    if (!marked_[i]) {
        QPalette tinted = palettes_[i];
        tinted.setColor(QPalette::Base, kTint);
        edit->setPalette(tinted);
        marked_[i] = true;
    }
    edit->setToolTip(message);
    edit->setAccessibleDescription(message);
}

void RefusedBoxMarks::refresh()
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (!marked_[i]) continue;
        const auto box = static_cast<EditBox>(i);
        if (const auto refusal = readRefusal(boxes_[i]->text().toStdString()))
            mark(box, QString::fromStdString(reportMessage(*refusal)));
        else
            clear(box);
    }
}

void RefusedBoxMarks::clearAll()
{
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (marked_[i]) clear(static_cast<EditBox>(i));
}

void RefusedBoxMarks::clear(EditBox box)
{
    const std::size_t i = index(box);
    boxes_[i]->setPalette(palettes_[i]);
    boxes_[i]->setToolTip(tooltips_[i]);
    boxes_[i]->setAccessibleDescription(tooltips_[i]);
    marked_[i] = false;
}

ReportHoldBack::ReportHoldBack(Report report, QObject* parent) : QObject(parent), report_(std::move(report))
{
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    connect(&pause_, &QTimer::timeout, this, [this] { flush(); });
}

void ReportHoldBack::hold(const Error& error, QLineEdit* box)
{
    held_ = error;
    // A failure of another box takes the place of the one held, with a
    // pause of its own; ticks that fail again at the same box, while the
    // user types, leave the pause running from the last keystroke.
    if (box_ != box || !pause_.isActive()) pause_.start();
    box_ = box;
}

void ReportHoldBack::typed(const QLineEdit* box)
{
    if (held_ && box == box_) pause_.start();
}

void ReportHoldBack::left(const QWidget* box)
{
    if (held_ && box == box_) flush();
}

void ReportHoldBack::flush()
{
    pause_.stop();
    if (!held_) return;
    const Error error = std::move(*held_);
    const QLineEdit* box = box_.data();
    held_.reset();
    box_ = nullptr;
    report_(error, box);
}

void ReportHoldBack::drop()
{
    pause_.stop();
    held_.reset();
    box_ = nullptr;
}

}  // namespace tarvinel
