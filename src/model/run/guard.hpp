// SPDX-License-Identifier: GPL-3.0-or-later
// The guard around every event handler: the one place where an error that
// escapes a handler is caught. The handlers catch nothing; an error ends a
// handler at the step that raised it, with every earlier step left done,
// and the guard hands it to what the caller does with errors: the window
// opens a box, the batch driver prints a line, the soak counts it, the
// fuzzer checks it.
#pragma once

#include <exception>
#include <utility>

namespace tarvinel {

// Runs `handler()`; an error that escapes it is passed to
// `onError(const std::exception&)`. Returns whether the handler ran through.
template <class Handler, class OnError>
bool runGuarded(Handler&& handler, OnError&& onError)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        std::forward<OnError>(onError)(error);
        return false;
    }
    return true;
}

}  // namespace tarvinel
