// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/refused_text.hpp"

#include <QLineEdit>
#include <utility>

#include "view/core/error_report.hpp"
#include "model/run/simulator.hpp"

namespace tarvinel {

const QColor RefusedBoxMarks::kTint{255, 218, 218};

RefusedBoxMarks::RefusedBoxMarks(const std::array<QLineEdit*, kEditBoxCount>& boxes,
                                 std::array<QString, kEditBoxCount> tooltips)
    : boxes_(boxes), tooltips_(std::move(tooltips))
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) palettes_[i] = boxes_[i]->palette();
}

void RefusedBoxMarks::markCause(EditBox box, const QString& message)
{
    mark(box, message);
    cause_[index(box)] = true;
}

void RefusedBoxMarks::mark(EditBox box, const QString& message)
{
    const std::size_t i = index(box);
    cause_[i] = false;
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
        else if (!cause_[i])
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
    cause_[i] = false;
}

ReportHoldBack::ReportHoldBack(Report report, QObject* parent)
    : QObject(parent), report_(std::move(report)), clock_([] { return std::chrono::steady_clock::now(); })
{
    pause_.setSingleShot(true);
    pause_.setInterval(pauseLength_);
    connect(&pause_, &QTimer::timeout, this, [this] { pauseTimedOut(); });
}

void ReportHoldBack::setPause(std::chrono::milliseconds pause)
{
    pauseLength_ = pause;
    pause_.setInterval(pause);
}

void ReportHoldBack::typed(const QLineEdit* box)
{
    typedIn_ = box;
    lastKeystroke_ = clock_();
    pause_.start(pauseLength_);
}

bool ReportHoldBack::typing() const { return lastKeystroke_ && clock_() - *lastKeystroke_ < pauseLength_; }

void ReportHoldBack::hold(const Error& error, const QLineEdit* refused)
{
    held_ = error;
    refused_ = refused;
}

void ReportHoldBack::left(const QWidget* box)
{
    if (box == nullptr || box != typedIn_) return;
    flush();
}

// The timer only wakes the hold-back up; the clock says whether the pause
// is over (a clock of the tests' own may not have moved).
void ReportHoldBack::pauseTimedOut()
{
    if (!lastKeystroke_) return;
    const auto since = clock_() - *lastKeystroke_;
    if (since < pauseLength_) {
        pause_.start(std::chrono::ceil<std::chrono::milliseconds>(pauseLength_ - since));
        return;
    }
    flush();
}

void ReportHoldBack::flush()
{
    pause_.stop();
    lastKeystroke_.reset();
    typedIn_ = nullptr;
    if (!held_) return;
    const Error error = std::move(*held_);
    const QLineEdit* refused = refused_.data();
    held_.reset();
    refused_ = nullptr;
    report_(error, refused);
}

void ReportHoldBack::drop()
{
    held_.reset();
    refused_ = nullptr;
}

}  // namespace tarvinel
