// SPDX-License-Identifier: GPL-3.0-or-later
// What the window does for a student whose typing the handlers refuse.
//
// Every tick re-reads the eight parameter boxes, so while a number is being
// retyped ("300" deleted to type "250") the box is empty or half-written and
// the tick fails at its read, as it must: the profiles vanish and the clock
// runs on. Two helpers keep that from getting in the way:
//
// - RefusedBoxMarks tints a box whose text the tick (or the start-up)
//   refused and puts the reason in its tooltip, until the text converts,
//   so that a failure reported once does not leave the student guessing
//   which box is wrong.
// - ReportHoldBack holds back the report of any failing tick while the user
//   is typing in a parameter box (a keystroke within the last second and a
//   half), so that no modal box opens under the fingers and swallows the
//   next keystrokes: typing "-300" into L passes through "-" (refused) and
//   "-3" (an axis the chart refuses) before it is done. The report comes
//   once the user pauses, leaves the box or presses Enter, if the tick
//   still fails then.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "numeric/errors.hpp"
#include "model/parameters/form_port.hpp"

class QWidget;

namespace tarvinel {

class RefusedBoxMarks {
public:
    // The tint of a refused box: a light red behind the text.
    static const QColor kTint;

    // The boxes by EditBox, and each box's own tooltip to restore.
    RefusedBoxMarks(const std::array<QLineEdit*, kEditBoxCount>& boxes, std::array<QString, kEditBoxCount> tooltips);

    // Marks `box`, refused with `message`.
    void mark(EditBox box, const QString& message);
    // Marks `box` as the likely cause of a failure its text is not to blame
    // for by itself (a negative length, too light an irrigation for the
    // border strip): the mark stays until a tick or the start-up runs
    // through, or the text is refused.
    void markCause(EditBox box, const QString& message);
    // Clears the mark of every box refused whose text now converts, and
    // brings the message of those still refused up to date.
    void refresh();
    void clearAll();

    [[nodiscard]] bool isMarked(EditBox box) const noexcept { return marked_[index(box)]; }

private:
    static std::size_t index(EditBox box) noexcept { return static_cast<std::size_t>(box); }
    void clear(EditBox box);

    std::array<QLineEdit*, kEditBoxCount> boxes_;
    std::array<QString, kEditBoxCount> tooltips_;
    std::array<QPalette, kEditBoxCount> palettes_;
    std::array<bool, kEditBoxCount> marked_{};
    std::array<bool, kEditBoxCount> cause_{};  // marked by markCause
};

class ReportHoldBack : public QObject {
public:
    // About a second and a half without a keystroke counts as a pause.
    static constexpr std::chrono::milliseconds kPause{1500};

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `report` shows a held failure when its time comes, with the box whose
    // text the tick refused (null when it failed elsewhere).
    using Report = std::function<void(const Error&, const QLineEdit*)>;
    explicit ReportHoldBack(Report report, QObject* parent = nullptr);

    // A keystroke in the parameter box `box`: the user is typing, and the
    // pause starts again. Only keystrokes restart it, never a failing tick,
    // so a held report comes even while the run keeps failing.
    void typed(const QLineEdit* box);
    // Whether the user is typing: a keystroke within the last pause, in a
    // box that has not been left since.
    [[nodiscard]] bool typing() const;
    // Holds back `error` in place of any failure held before; `refused` is
    // the box whose text the tick refused, if it failed at a read.
    void hold(const Error& error, const QLineEdit* refused);
    // The focus left `box`: when it is the box typed in, the typing is over
    // and the held failure is reported.
    void left(const QWidget* box);
    // The typing is over (Enter, a pause): reports the held failure now, if
    // there is one.
    void flush();
    // Forgets the held failure: a tick ran through, or another report took
    // its place. The typing goes on.
    void drop();

    [[nodiscard]] bool holding() const noexcept { return held_.has_value(); }
    [[nodiscard]] const QLineEdit* box() const noexcept { return refused_.data(); }
    void setPause(std::chrono::milliseconds pause);
    // The clock that times the pause (tests drive one of their own).
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    void pauseTimedOut();

    Report report_;
    Clock clock_;
    std::chrono::milliseconds pauseLength_ = kPause;
    std::optional<Error> held_;
    QPointer<const QLineEdit> refused_;                                   // the box the held failure refused
    const QLineEdit* typedIn_ = nullptr;                                  // the box of the last keystroke
    std::optional<std::chrono::steady_clock::time_point> lastKeystroke_;  // cleared when the typing is over
    QTimer pause_;                                                        // wakes up when the pause may be over
};

}  // namespace tarvinel
