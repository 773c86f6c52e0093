#include "forms/documents/printing_form.h"

#include "app/runtime.h"

namespace ludramek::documents {

namespace {

FormDef printingFormDef(const std::string& name, const std::string& title) {
    FormDef d;
    d.name = name;
    d.title = title;
    d.width = 420;
    d.height = 90;
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static, .left = 12, .top = 30, .width = 170,
                          .height = 24, .caption = "Imprimiendo Documento:"});
    d.controls.push_back({.name = "lbldocumento", .kind = ControlKind::Label, .left = 190, .top = 30, .width = 210,
                          .height = 24});
    return d;
}

class PrintingForm : public Form {
public:
    PrintingForm(const std::string& name, const std::string& title, std::function<std::string(Runtime&)> shown,
                 std::function<void(Runtime&)> print)
        : Form(printingFormDef(name, title)) {
        onForm(Event::Opened, [this, shown = std::move(shown), print = std::move(print)] {
            c("lbldocumento").caption = shown(rt());
            print(rt());
            close();
        });
    }
};

} // namespace

std::unique_ptr<Form> makePrintingForm(const std::string& name, const std::string& title,
                                       std::function<std::string(Runtime&)> shown,
                                       std::function<void(Runtime&)> print) {
    return std::make_unique<PrintingForm>(name, title, std::move(shown), std::move(print));
}

} // namespace ludramek::documents
