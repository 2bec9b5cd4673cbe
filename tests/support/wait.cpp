/*
 * Polls a condition about every 20 ms on the steady clock, with one last call after the deadline
 * has passed.
 */
#include "support/wait.hpp"

#include <chrono>
#include <thread>

bool wait_until(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}
