// The small screen every printing form shows while it works: "Imprimiendo
// Documento:" and the document or table in lbldocumento. The form answers a
// call of kind C: it does its whole job in its opening, from the call's
// request, and closes itself, whatever happened.
#pragma once
#include "app/form.h"

#include <functional>
#include <memory>
#include <string>

namespace ludramek::documents {

// The screen's definition: its name, its title, the two texts.
FormDef printingFormDef(const std::string& name, const std::string& title);

template <Call C>
class PrintingForm : public Called<C> {
public:
    using Shown = std::function<std::string(const typename C::Request&)>;
    using Print = std::function<void(Runtime&, const typename C::Request&)>;
    PrintingForm(const std::string& name, const std::string& title, Shown shown, Print print)
        : Called<C>(printingFormDef(name, title)) {
        this->onForm(Event::Opened, [this, shown = std::move(shown), print = std::move(print)] {
            this->c("lbldocumento").caption = shown(this->request());
            print(this->rt(), this->request());
            this->close();
        });
    }
};

// `shown` gives the caption of lbldocumento; `print` does the work.
template <Call C>
std::unique_ptr<Form> makePrintingForm(const std::string& name, const std::string& title,
                                       typename PrintingForm<C>::Shown shown, typename PrintingForm<C>::Print print) {
    return std::make_unique<PrintingForm<C>>(name, title, std::move(shown), std::move(print));
}

} // namespace ludramek::documents
