// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The text fader's cycle by its tick rules, brought to any moment at once, so that
// no timer has to run while nobody looks. Times are milliseconds on one steady clock.
//
// A tick with the level full moves on to the next line (after the last, the first
// again, counting a round) at level 0 and sets the fade delay; every tick then adds
// the fade step, to at most full, and once full sets the line delay. The first tick
// comes FirstDelay after the start. With a repeat count, the tick that would begin
// one round too many stops the cycle instead, on the last line at full level.
class FaderCycle {
public:
    static constexpr int FullLevel = 100;
    static constexpr int FirstDelay = 5;

    // Delays of at least 1 ms and a step of at least 1: anything less would tick
    // without time passing.
    void setLineDelay(int ms);
    void setFadeDelay(int ms);
    void setFadeStep(int step);
    void setRepeatCount(int count); // 0: forever
    void setLineCount(int count);
    int lineDelay() const { return m_lineDelay; }
    int fadeDelay() const { return m_fadeDelay; }
    int fadeStep() const { return m_fadeStep; }
    int repeatCount() const { return m_repeatCount; }

    // From where the cycle stands: the first tick FirstDelay after now.
    void start(std::int64_t now);
    void stop();
    bool isRunning() const { return m_running; }

    // Applies every tick due at or before now, as the rules give them one by one.
    void advanceTo(std::int64_t now);
    // When the next tick is due, while running.
    std::int64_t nextTick() const { return m_nextTick; }

    int level() const { return m_level; }
    int current() const { return m_current; }   // -1 before the first line
    int previous() const { return m_previous; } // -1 while there was none
    int delay() const { return m_delay; }       // set by the last tick, to the next one

private:
    void tick();
    void skipWholeRounds(std::int64_t now);

    int m_lineDelay = 1250;
    int m_fadeDelay = 30;
    int m_fadeStep = 4;
    int m_repeatCount = 0;
    int m_lineCount = 0;

    bool m_running = false;
    std::int64_t m_nextTick = 0;
    int m_delay = FirstDelay;
    int m_level = FullLevel;
    int m_current = -1;
    int m_previous = -1;
    int m_rounds = 0;
};
