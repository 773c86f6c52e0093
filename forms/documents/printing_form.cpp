/*
 * Builds the fixed layout of the small working screen, a static text beside an empty label.
 */
#include "forms/documents/printing_form.h"

namespace ludramek::documents {

FormDef printingFormDef(const std::string& name, const std::string& title) {
    FormDef d;
    d.name = name;
    d.title = title;
    d.width = 420;
    d.height = 90;
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static, .left = 12, .top = 30, .width = 170,
                          .height = 24, .caption = "Imprimiendo Documento:"});
    // Left without a caption: PrintingForm finds this label by name and fills it on opening.
    d.controls.push_back({.name = "lbldocumento", .kind = ControlKind::Label, .left = 190, .top = 30, .width = 210,
                          .height = 24});
    return d;
}

} // namespace ludramek::documents
