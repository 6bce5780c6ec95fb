// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/session.hpp"

namespace tarvinel {

void Session::FormCreate()
{
    simulator_.FormCreate();
    core_.evaluation.afterReset();
}

void Session::Timer1Timer()
{
    simulator_.Timer1Timer();
    core_.evaluation.afterTick(core_.state, profile(), form_);
}

void Session::Button3Click()
{
    simulator_.Button3Click();
    core_.evaluation.afterReset();
}

void HeadlessSession::ticks(int periods)
{
    for (int i = 0; i < periods; ++i) {
        if (form.timerEnabled()) simulator.Timer1Timer();
    }
}

}  // namespace tarvinel
