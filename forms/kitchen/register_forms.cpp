// Kitchen tickets and voided-line tickets.
#include "forms/all_forms.h"
#include "forms/kitchen/ticket_form.h"

namespace ludramek {
void registerKitchenForms(FormRegistry& r) {
    for (const kitchen::KitchenRow& row : kitchen::kKitchenRows)
        r.add(std::string(row.programName), [&row] { return std::make_unique<TicketForm>(row); });
}
}
