// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.hpp"

namespace tarvinel {

void HeadlessSession::ticks(int periods)
{
    for (int i = 0; i < periods; ++i) {
        if (form.timerEnabled()) simulator.Timer1Timer();
    }
}

}  // namespace tarvinel
