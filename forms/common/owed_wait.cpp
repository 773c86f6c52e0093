/*
 * Decides for each named workstation whether it is gone, by looking at its presence over and over
 * until none is left in doubt. A decision is kept in decided_ and not looked at again, while
 * firstAbsent_ remembers when an undecided one was first missed, so a later call goes on counting
 * from there.
 */
#include "forms/common/owed_wait.h"

#include "app/runtime.h"
#include "data/store.h"

#include <thread>

namespace ludramek {

namespace {

// How often a log-in looks again at a workstation found absent.
constexpr auto kLookEvery = std::chrono::milliseconds(250);

} // namespace

std::vector<bool> OwedWait::gone(const std::vector<OwedWorker>& workers) {
    using Clock = std::chrono::steady_clock;
    Store& store = rt_.store();
    const std::string own = store.workstation();
    Form* screen = rt_.top();
    bool told = false;
    for (;;) {
        std::string waitingFor;
        const auto now = Clock::now();
        for (const OwedWorker& w : workers) {
            if (decided_.count(w.workstation)) continue;
            if (w.workstation.empty() || w.workstation == own) {
                decided_[w.workstation] = true;
                continue;
            }
            switch (store.presenceOf(w.workstation)) {
            case Store::Presence::Present:
            // A presence that cannot be told counts as standing, so its lines are held back rather
            // than sent twice.
            case Store::Presence::Unknown: decided_[w.workstation] = false; break;
            case Store::Presence::Absent: {
                // Where holds cannot lapse, absence is final and needs no waiting time.
                if (!store.holdsCanLapse()) {
                    decided_[w.workstation] = true;
                    break;
                }
                // try_emplace keeps the time already stored, so later looks measure from the first
                // absence instead of starting the count again.
                const auto first = firstAbsent_.try_emplace(w.workstation, now).first->second;
                if (now - first >= kWorkstationGoneAfter) decided_[w.workstation] = true;
                else if (waitingFor.empty()) waitingFor = w.what;
                break;
            }
            }
        }
        // An empty text means that nobody is in doubt, so every worker's `what` must have text: an
        // undecided one without it would end the loop before at() below can find its answer.
        if (waitingFor.empty()) break;
        if (screen) rt_.host().waiting(*screen, "Esperando a la estación de " + waitingFor + "...");
        told = true;
        std::this_thread::sleep_for(kLookEvery);
    }
    if (told && screen) rt_.host().changed(*screen);
    std::vector<bool> out;
    for (const OwedWorker& w : workers) out.push_back(decided_.at(w.workstation));
    return out;
}

} // namespace ludramek
