/*
 * Appends one record to the LOGIN journal and reports a failure by a message and a false result
 * instead of stopping the caller; the file is opened and closed within the call.
 */
#include "forms/access/login_journal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/login.h"
#include "data/record_read.h"
#include "data/store.h"
#include <string>

namespace ludramek {

namespace L = layout::LOGIN;

bool writeLoginRecord(Runtime& rt, std::string_view tipo, std::string_view usuario) {
    // The status byte and the reserve are not set: written as zero bytes.
    Record rec(L::def, std::string(size_t(L::def.recordLength), '\0'));
    rec.setText(L::FECHA, rt.session().fechaSistema.view());
    rec.setText(L::HORA, rt.clock().timeHHMMSSCC());
    rec.setText(L::TIPO, tipo);
    rec.setText(L::USUARIO, usuario);

    Store& store = rt.store();
    auto file = store.connect(L::def);
    file->open(OpenMode::InputOutput);
    // Only a missing file is created and opened again; if makeFile fails, the status of the first
    // open stays and leads to the message below.
    if (file->status() == fs_status::FILE_MISSING && !makeFile(store, L::def).failed()) file->open(OpenMode::InputOutput);
    bool written = false;
    if (file->ok()) {
        file->write(rec);
        written = file->ok();
    }
    // The message is built before close(), while the file still holds the status of the failed
    // step.
    if (!written)
        rt.message(failureMessage(*file, "Problemas al actualizar Login!"), "Ludramek - frmacceso",
                   MsgIcon::Exclamation);
    file->close();
    return written;
}

} // namespace ludramek
