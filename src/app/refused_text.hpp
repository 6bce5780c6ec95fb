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
// - ReportHoldBack holds back the report of such a failure while the user
//   is typing in that very box, so that no modal box opens under the
//   fingers and swallows the next keystrokes; the report comes once the
//   user pauses, leaves the box or presses Enter, if the text is still
//   refused then.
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

#include "numeric/errors.hpp"
#include "model/form_port.hpp"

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
    // Clears the mark of every marked box whose text now converts, and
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
};

class ReportHoldBack : public QObject {
public:
    // About a second and a half without a keystroke counts as a pause.
    static constexpr std::chrono::milliseconds kPause{1500};

    // `report` shows a held failure, raised at the box given, when its
    // time comes.
    using Report = std::function<void(const Error&, const QLineEdit*)>;
    explicit ReportHoldBack(Report report, QObject* parent = nullptr);

    // Holds back `error`, raised while reading `box`, in place of any
    // failure held before; the pause starts now unless the user is typing.
    void hold(const Error& error, QLineEdit* box);
    // A keystroke in `box`: the pause starts again.
    void typed(const QLineEdit* box);
    // The focus left `box`.
    void left(const QWidget* box);
    // Reports the held failure now, if there is one.
    void flush();
    // Forgets the held failure: its text converts now, or another failure
    // took its place.
    void drop();

    [[nodiscard]] bool holding() const noexcept { return held_.has_value(); }
    [[nodiscard]] const QLineEdit* box() const noexcept { return box_.data(); }
    void setPause(std::chrono::milliseconds pause) { pause_.setInterval(pause); }

private:
    Report report_;
    std::optional<Error> held_;
    QPointer<QLineEdit> box_;
    QTimer pause_;
};

}  // namespace tarvinel
