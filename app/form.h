// The form model: a form is its controls (the definition kept as data beside
// its code), a table of (control, event) -> procedure, and its own procedures
// and data. Hosts (headless, Qt) draw and drive forms; form code never sees a
// host's toolkit.
#pragma once
// The form model in parts; including this header brings in all of them.
#include "app/form_controls.h"
#include "app/form_events.h"
#include "app/form_keys.h"
#include "app/form_messages.h"
#include "app/form_object.h"
