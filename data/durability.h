// How a change lands: a commit of the store (data/store.h) or a file written
// whole (data/safe_file.h). Every change survives the process being killed;
// a Fast one may still be lost to a power cut (the disk has not been flushed
// yet). A Synced one is on the disk when it returns: what leaves the machine
// (a printed or fiscal document, a close's reports) rests on Synced changes,
// so nothing printed or sent rests on one a power cut can take back.
#pragma once

namespace ludramek {

enum class Durability { Fast, Synced };

} // namespace ludramek
