// Steps every script on the demonstration takes the same way: the log-in
// with a user's key, leaving a screen by its Salir button, leaving the
// system from the table screen after its question, and a table's road from
// a product typed to its payment in cash.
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
// A product's code typed on the order screen and Enter.
void typeProduct(WindowDriver& d, const std::string& code);
// F10 on the order screen: the invoice's customer by its id, then the
// payment screen.
void invoice(WindowDriver& d, const std::string& rif);
// What is left to pay, in cash, and Sí to the question; back on the map.
void payInCash(WindowDriver& d);

} // namespace ludramek::qt::real
