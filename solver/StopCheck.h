// Internal to solver/: the caller's stop flag and a phase's time limit, looked at from every long loop.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

enum class StopReason { None, Stopped, TimeLimit };

class StopCheck {
public:
    using Clock = std::chrono::steady_clock;

    StopCheck(const std::atomic<bool>* stop, Clock::time_point deadline) : stop(stop), deadline(deadline) {}

    // Counts work (cells visited, entries looked at) and looks at the flag and the clock once enough of it
    // has been done to take some tens of microseconds, so that a loop may call this after every step, however
    // small or large its steps are. True once the phase must end; it stays true.
    bool Spend(std::size_t work) {
        spent += work;
        return spent >= Budget ? Look() : reason != StopReason::None;
    }

    // Looks at the flag and the clock now.
    bool Look() {
        spent = 0;
        if (reason != StopReason::None) return true;
        if (stop && stop->load(std::memory_order_relaxed)) reason = StopReason::Stopped;
        lastLook = Clock::now();
        if (reason == StopReason::None && lastLook >= deadline) reason = StopReason::TimeLimit;
        return reason != StopReason::None;
    }

    bool Fired() const { return reason != StopReason::None; }
    StopReason Reason() const { return reason; }
    // When the clock was last read; progress reports go by it rather than reading the clock again.
    Clock::time_point LastLook() const { return lastLook; }

private:
    static constexpr std::size_t Budget = std::size_t{1} << 15;

    const std::atomic<bool>* stop;
    Clock::time_point deadline;
    Clock::time_point lastLook{};
    std::size_t spent = 0;
    StopReason reason = StopReason::None;
};
