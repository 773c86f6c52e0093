// Steps every script on the demonstration takes the same way: the log-in
// with a user's key, leaving a screen by its Salir button, and leaving the
// system from the table screen after its question.
#pragma once
#include "app/qt/testing/window_driver.h"
#include <string>

namespace ludramek::qt::real {

// The key typed at the log-in and Enter; waits for the table screen.
void logIn(WindowDriver& d, const std::string& key);
// A tap on the top form's Salir button; waits for form `back` to take input.
void exitTo(WindowDriver& d, const std::string& back);
// Escape at the table screen and Sí to its question: the run ends.
void leaveSystem(WindowDriver& d);

} // namespace ludramek::qt::real
