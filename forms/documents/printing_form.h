// The small screen every printing form shows while it works: "Imprimiendo
// Documento:" and the document or table in lbldocumento. The form does its
// whole job in its opening and closes itself, whatever happened.
#pragma once
#include "app/form.h"

#include <functional>
#include <memory>
#include <string>

namespace ludramek::documents {

// `shown` gives the caption of lbldocumento; `print` does the work.
std::unique_ptr<Form> makePrintingForm(const std::string& name, const std::string& title,
                                       std::function<std::string(Runtime&)> shown,
                                       std::function<void(Runtime&)> print);

} // namespace ludramek::documents
