// How the program starts its threads. What starts one takes a ThreadStarter,
// so that a test can put one in its place that fails as the system does when
// it has no thread to give (std::system_error, "Resource temporarily
// unavailable"); each says then what could not start, and goes on where it
// can.
#pragma once

#include <functional>
#include <thread>
#include <utility>

// Starts a thread running `run`; throws std::system_error when none can be
// started, as std::thread does.
using ThreadStarter = std::function<std::thread(std::function<void()> run)>;

inline std::thread StartThread(std::function<void()> run) { return std::thread(std::move(run)); }
